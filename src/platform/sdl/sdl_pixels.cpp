// Rows of the back buffer converted and scaled for the window.
#include "platform/sdl/sdl_pixels.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::sdl {

void ConvertRow(const uint16_t* src, int count, uint32_t* dst, const TPixelLayout& layout) {
    int i = 0;
#if defined(__SSE2__)
    // The layouts of nearly every window (XRGB, ARGB, XBGR, ABGR): eight pixels at a time
    // in 16-bit lanes, blue or red with green in the low half of each pixel, the other
    // with alpha in the high half.
    const bool redHigh = layout.RedShift == 16 && layout.BlueShift == 0,
               redLow = layout.RedShift == 0 && layout.BlueShift == 16;
    if (layout.GreenShift == 8 && (redHigh || redLow) && (layout.Fixed & 0xFFFFFF) == 0) {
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
