// Prefetch: asks for the cache line that holds `address`, without waiting for it. Only a hint:
// it never faults, whatever the address (null included), and changes nothing.
//
// GCC drops a __builtin_prefetch that stands in a conditional branch, or in a loop, as if it
// were dead code (nothing depends on it), which is just where a lookup wants one. On x86 the
// instruction is therefore written out as a volatile asm statement, which the compiler keeps
// where it stands.
#pragma once

inline void Prefetch(const void* address) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#elif defined(__GNUC__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}
