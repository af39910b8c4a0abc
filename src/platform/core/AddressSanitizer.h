// IRONVALE_ASAN is defined when the build runs under AddressSanitizer (g++ and clang++ say so
// in different ways), and then the sanitizer's interface is included.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define IRONVALE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IRONVALE_ASAN 1
#endif
#endif

#if defined(IRONVALE_ASAN)
#include <sanitizer/asan_interface.h>
#endif
