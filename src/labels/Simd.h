#pragma once

#include <cstdint>

// SIMDe: its SSE2 calls are the SSE2 instructions themselves on x86-64 and
// become NEON on arm64, so one source serves both. With the build option
// ETIKOR_PORTABLE_SIMD (SIMDE_NO_NATIVE) it is plain C even on x86-64, which
// keeps that path built and tested where the tests run.
#include <simde/x86/sse2.h>

// The few 16-byte steps the label reader and decoder take, unaligned.
namespace Simd {

using Bytes = simde__m128i;

inline Bytes Load(const void* p) { return simde_mm_loadu_si128(p); }
inline void Store(void* p, Bytes v) { simde_mm_storeu_si128(p, v); }
inline void Copy16(void* to, const void* from) { Store(to, Load(from)); }
inline Bytes Splat(char c) { return simde_mm_set1_epi8(c); }
inline Bytes Zero() { return simde_mm_setzero_si128(); }
// 0xFF in each byte where a and b agree, 0 elsewhere.
inline Bytes Equal(Bytes a, Bytes b) { return simde_mm_cmpeq_epi8(a, b); }
inline Bytes Or(Bytes a, Bytes b) { return simde_mm_or_si128(a, b); }
// The top bit of each byte, byte 0 in bit 0.
inline std::uint32_t TopBits(Bytes v) { return std::uint32_t(simde_mm_movemask_epi8(v)); }

} // namespace Simd
