// Rows of the back buffer converted and scaled for the window.
#include "platform/sdl/sdl_pixels.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace platform::sdl {

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// The loop below sixteen pixels at a time, on processors that have AVX2 (nearly all); the
// pixels it leaves, fewer than sixteen, go the other way. Returns how many it did.
__attribute__((target("avx2"))) int ConvertWide(const uint16_t* src, int count, uint32_t* dst,
                                                bool redHigh, uint32_t fixed) {
    const __m256i top = _mm256_set1_epi16(static_cast<short>(fixed >> 16));
    const __m256i f8 = _mm256_set1_epi16(0xF8), fc = _mm256_set1_epi16(0xFC),
                  three = _mm256_set1_epi16(3), seven = _mm256_set1_epi16(7);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i r = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 8), f8),
                                          _mm256_srli_epi16(p, 13));
        const __m256i g = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 3), fc),
                                          _mm256_and_si256(_mm256_srli_epi16(p, 9), three));
        const __m256i b = _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(p, 3), f8),
                                          _mm256_and_si256(_mm256_srli_epi16(p, 2), seven));
        const __m256i low = _mm256_or_si256(redHigh ? b : r, _mm256_slli_epi16(g, 8));
        const __m256i high = _mm256_or_si256(redHigh ? r : b, top);
        // Unpacking works within each 128-bit half: pixels 0-3 and 8-11, then 4-7 and 12-15.
        const __m256i a = _mm256_unpacklo_epi16(low, high), c = _mm256_unpackhi_epi16(low, high);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_permute2x128_si256(a, c, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8),
                            _mm256_permute2x128_si256(a, c, 0x31));
    }
    return i;
}

const bool HasAvx2 = __builtin_cpu_supports("avx2");
#endif

} // namespace

void ConvertRow(const uint16_t* src, int count, uint32_t* dst, const TPixelLayout& layout) {
    int i = 0;
#if defined(__SSE2__)
    // The layouts of nearly every window (XRGB, ARGB, XBGR, ABGR): eight pixels at a time
    // in 16-bit lanes, blue or red with green in the low half of each pixel, the other
    // with alpha in the high half.
    const bool redHigh = layout.RedShift == 16 && layout.BlueShift == 0,
               redLow = layout.RedShift == 0 && layout.BlueShift == 16;
    if (layout.GreenShift == 8 && (redHigh || redLow) && (layout.Fixed & 0xFFFFFF) == 0) {
#if defined(__x86_64__) && defined(__GNUC__)
        if (HasAvx2) i = ConvertWide(src, count, dst, redHigh, layout.Fixed);
#endif
        const __m128i top = _mm_set1_epi16(static_cast<short>(layout.Fixed >> 16));
        const __m128i f8 = _mm_set1_epi16(0xF8), fc = _mm_set1_epi16(0xFC),
                      three = _mm_set1_epi16(3), seven = _mm_set1_epi16(7);
        for (; i + 8 <= count; i += 8) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i r =
                _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 8), f8), _mm_srli_epi16(p, 13));
            const __m128i g = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 3), fc),
                                           _mm_and_si128(_mm_srli_epi16(p, 9), three));
            const __m128i b = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), f8),
                                           _mm_and_si128(_mm_srli_epi16(p, 2), seven));
            const __m128i low = _mm_or_si128(redHigh ? b : r, _mm_slli_epi16(g, 8));
            const __m128i high = _mm_or_si128(redHigh ? r : b, top);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi16(low, high));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4),
                             _mm_unpackhi_epi16(low, high));
        }
    }
#endif
    const int rs = layout.RedShift, gs = layout.GreenShift, bs = layout.BlueShift;
    const uint32_t fixed = layout.Fixed;
    for (; i < count; ++i) {
        const uint32_t p = src[i];
        const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
        dst[i] = (((r << 3) | (r >> 2)) << rs) | (((g << 2) | (g >> 4)) << gs) |
                 (((b << 3) | (b >> 2)) << bs) | fixed;
    }
}

std::vector<int> NearestColumns(int sourceWidth, int width) {
    std::vector<int> columns(static_cast<size_t>(width > 0 ? width : 0));
    for (int x = 0; x < width; ++x)
        columns[static_cast<size_t>(x)] =
            static_cast<int>(static_cast<long long>(x) * sourceWidth / width);
    return columns;
}

void ScaleRow(const uint16_t* src, const std::vector<int>& columns, uint16_t* dst) {
    for (size_t i = 0; i < columns.size(); ++i) dst[i] = src[columns[i]];
}

} // namespace platform::sdl
