// A hint that an address will be read soon, so that its cache miss overlaps
// the work before the read; a no-op where the compiler offers no such hint.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define BRENVOLT_PREFETCH(address) __builtin_prefetch(address)
#else
#define BRENVOLT_PREFETCH(address) ((void)(address))
#endif
