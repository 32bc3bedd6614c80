/*
 * Joins the version and changeset literals at compile time, so callers get static strings they
 * must not free.
 */
#include "Foundation/BuildInfo.h"

#ifndef ORBEL_BUILD_CHANGESET
#define ORBEL_BUILD_CHANGESET "unknown"
#endif

#define ORBEL_ENGINE_VERSION "4.5.3p2"

const char* GetEngineVersionString()
{
    return ORBEL_ENGINE_VERSION;
}

const char* GetBuildChangeset()
{
    return ORBEL_BUILD_CHANGESET;
}

const char* GetFullEngineVersionString()
{
    return ORBEL_ENGINE_VERSION " (" ORBEL_BUILD_CHANGESET ")";
}
