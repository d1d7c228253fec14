// Whether the library uses glibc's gettext internals (its cache counter, the
// thread's locale names, its alias file) and reads glibc's catalogue files
// itself (MessageCatalogue). The build decides (TESMARA_USE_GLIBC_EXTENSIONS,
// on by default where glibc is found); without them the plain gettext
// interface serves, on any C library.
#pragma once

#include <cstdlib> // defines __GLIBC__ on glibc

#if defined(TESMARA_USE_GLIBC_EXTENSIONS) && TESMARA_USE_GLIBC_EXTENSIONS
#if !defined(__GLIBC__)
#error "TESMARA_USE_GLIBC_EXTENSIONS needs glibc"
#endif
#define TESMARA_GLIBC_GETTEXT 1
#else
#define TESMARA_GLIBC_GETTEXT 0
#endif
