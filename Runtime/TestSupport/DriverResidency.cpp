/*
 * Walks the shared objects loaded in the process, gathers the paths that look like Mesa driver
 * libraries and pins each of them in memory with dlopen.
 */
#include "TestSupport/DriverResidency.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
int CollectDriverLibrary(struct dl_phdr_info* info, size_t, void* data)
{
    const char* name = info->dlpi_name;
    if (name && (std::strstr(name, "libgallium") || std::strstr(name, "_dri.so")))
        static_cast<std::vector<std::string>*>(data)->push_back(name);
    // Zero lets the walk go on to the next library; another value would end it here.
    return 0;
}
}

void KeepGLDriverResident()
{
    std::vector<std::string> libraries;
    dl_iterate_phdr(CollectDriverLibrary, &libraries);
    // RTLD_NOLOAD only finds a copy already in memory, so a driver loaded after this call is not
    // pinned.
    for (const std::string& library : libraries)
        dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
