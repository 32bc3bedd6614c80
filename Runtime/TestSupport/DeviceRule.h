#pragma once

#include <gtest/gtest.h>

// The one rule for tests that need a device. CI has a headless GL context (and a virtual X
// display for the window tests), so a test that cannot get one fails: a skip would hide a broken
// device. Only a feature the device's level lacks (ES 2.0 against ES 3.0, a driver setting) skips,
// with GTEST_SKIP() and the reason.
#define ORBEL_REQUIRE_DEVICE(available, what)                                                    \
    do                                                                                           \
    {                                                                                            \
        if (!(available))                                                                        \
            FAIL() << (what) << " could not be made; CI has one, so this test fails rather than skips"; \
    } while (0)
