#include "Foundation/BuildInfo.h"

const char* GetEngineVersionString()
{
    return "4.5.3p2";
}
