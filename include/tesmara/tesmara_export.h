// Symbol visibility for the shared library: the library is built with hidden
// default visibility, and only what is marked TESMARA_EXPORT is exported.
#pragma once

#define TESMARA_EXPORT __attribute__((visibility("default")))
#define TESMARA_NO_EXPORT __attribute__((visibility("hidden")))
