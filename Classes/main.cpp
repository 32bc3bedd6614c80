#include "Foundation/BuildInfo.h"
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
        {
            std::printf("usage: OrbelPlayer [--help]\n");
            return 0;
        }
    }
    std::printf("OrbelPlayer %s\n", GetEngineVersionString());
    return 0;
}
