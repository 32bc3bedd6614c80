/*
 * Defines the version flags, which start false through constant initialisation, before any dynamic
 * initialiser runs.
 */
#include "Foundation/Utilities/SystemVersionFlags.h"

bool SystemVersionAtLeast4_2 = false;
bool SystemVersionAtLeast4_3 = false;
bool SystemVersionAtLeast5_0 = false;
bool SystemVersionAtLeast6_0 = false;
bool SystemVersionAtLeast7_0 = false;
bool SystemVersionAtLeast8_0 = false;
