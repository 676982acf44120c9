#pragma once

// OSRIC_ADDRESS_SANITIZER is defined when the test is built with
// AddressSanitizer, under gcc or clang.
#if defined(__SANITIZE_ADDRESS__)
#define OSRIC_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSRIC_ADDRESS_SANITIZER 1
#endif
#endif
