#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// A new folder for one benchmark's files, made under TMPDIR (else /tmp) and named by the prefix
// and six random characters; the benchmark removes it. A folder that cannot be made ends the
// program with the reason, as a benchmark cannot run without it.
inline std::string MakeBenchmarkFolder(const char* prefix)
{
    const char* root = std::getenv("TMPDIR");
    std::string name = std::string(root != nullptr && *root != '\0' ? root : "/tmp") + "/" + prefix + "XXXXXX";
    if (mkdtemp(name.data()) == nullptr)
    {
        std::perror(("cannot make the benchmark folder " + name).c_str());
        std::exit(1);
    }
    return name;
}
