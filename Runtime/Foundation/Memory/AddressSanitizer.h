#pragma once

// ORBEL_ADDRESS_SANITIZER is 1 in builds under the address sanitizer, whichever compiler made
// them: gcc says so with __SANITIZE_ADDRESS__, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define ORBEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORBEL_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ORBEL_ADDRESS_SANITIZER
#define ORBEL_ADDRESS_SANITIZER 0
#endif
