#pragma once

// Whether the phone-system version the player stands in for is at least 4.2, 4.3, 5.0, 6.0, 7.0
// and 8.0: set once at process start (the app shell's main, from the platform's stated system
// version) and read-only afterwards. All false until then.
extern bool SystemVersionAtLeast4_2;
extern bool SystemVersionAtLeast4_3;
extern bool SystemVersionAtLeast5_0;
extern bool SystemVersionAtLeast6_0;
extern bool SystemVersionAtLeast7_0;
extern bool SystemVersionAtLeast8_0;
