// Rows of the back buffer converted and scaled for the window.
#include "platform/sdl/sdl_pixels.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PYREWICK_AVX2 1
#endif

namespace platform::sdl {

namespace {

// One pixel in any 32-bit layout.
inline uint32_t ConvertOne(uint32_t p, const TPixelLayout& layout) {
    // The source pixel is 5-6-5: red in the top five bits, green in the middle six, blue in the
    // low five.
    const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    // The top bits of each channel are repeated below it so that the full range is reached: 31
    // gives 248 | 7 = 255, where a plain shift would stop at 248, and 0 stays 0.
    return (((r << 3) | (r >> 2)) << layout.RedShift) |
           (((g << 2) | (g >> 4)) << layout.GreenShift) |
           (((b << 3) | (b >> 2)) << layout.BlueShift) | layout.Fixed;
}

// The layouts of nearly every window (XRGB, ARGB, XBGR, ABGR) go many pixels at a time in
// 16-bit lanes: blue or red with green in the low half of each pixel, the other with
// alpha in the high half.
bool FastLayout(const TPixelLayout& layout, bool& redHigh) {
    // redHigh is written even when the answer is false, and means something only when it is true.
    redHigh = layout.RedShift == 16 && layout.BlueShift == 0;
    const bool redLow = layout.RedShift == 0 && layout.BlueShift == 16;
    // The vector loops take only the upper 16 bits of Fixed, so a layout with bits set below the
    // top byte has to go through ConvertOne.
    return layout.GreenShift == 8 && (redHigh || redLow) && (layout.Fixed & 0xFFFFFF) == 0;
}

// The widening by multiplying, the high half of the product kept: a 5-bit channel at the
// top of a lane times 264 gives (c << 3) | (c >> 2), the 6-bit green where it lies times
// 8320 gives (g << 2) | (g >> 4).
constexpr short RedBlueScale = 264, GreenScale = 8320;
// 0xF800 does not fit a signed short. The cast keeps its bits, and the multiplications that follow
// are unsigned.
constexpr short RedBits = static_cast<short>(0xF800), GreenBits = 0x07E0;

#if defined(__SSE2__)
// Eight pixels.
template <bool RedHigh>
inline void Convert8(__m128i p, __m128i top, uint32_t* dst) {
    const __m128i scale = _mm_set1_epi16(RedBlueScale);
    // The high half of the product is a division by 65536. Full red is 63488 * 264 = 16760832,
    // which gives 255.
    const __m128i r = _mm_mulhi_epu16(_mm_and_si128(p, _mm_set1_epi16(RedBits)), scale);
    const __m128i g =
        _mm_mulhi_epu16(_mm_and_si128(p, _mm_set1_epi16(GreenBits)), _mm_set1_epi16(GreenScale));
    // The shift moves blue to the top of the lane and pushes red and green out, so no mask is
    // needed.
    const __m128i b = _mm_mulhi_epu16(_mm_slli_epi16(p, 11), scale);
    const __m128i low = _mm_or_si128(RedHigh ? b : r, _mm_slli_epi16(g, 8));
    const __m128i high = _mm_or_si128(RedHigh ? r : b, top);
    // Interleaving the low and high halves rebuilds 32-bit pixels, 0-3 here and 4-7 in the next
    // store. The stores are unaligned because a span may start at any pixel.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi16(low, high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4), _mm_unpackhi_epi16(low, high));
}

// Carries on from pixel i and returns the first pixel not converted, leaving fewer than eight for
// the caller.
template <bool RedHigh>
int ConvertNarrow(const uint16_t* src, int count, uint32_t* dst, int i, uint32_t fixed) {
    const __m128i top = _mm_set1_epi16(static_cast<short>(fixed >> 16));
    for (; i + 8 <= count; i += 8)
        Convert8<RedHigh>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), top, dst + i);
    return i;
}

// Eight pixels brought up to the frame if they differ; true if they did.
template <bool RedHigh>
inline bool Update8(const uint16_t* frame, uint16_t* shown, uint32_t* out, __m128i top) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frame));
    const __m128i same =
        _mm_cmpeq_epi16(p, _mm_loadu_si128(reinterpret_cast<const __m128i*>(shown)));
    // The mask has one bit per byte, so 0xFFFF means that all eight pixels are equal.
    if (_mm_movemask_epi8(same) == 0xFFFF) return false;
    // The whole block is stored and converted even if one pixel differs. The equal ones get the
    // colour they already had, provided the window matched the shown frame before.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(shown), p);
    Convert8<RedHigh>(p, top, out);
    return true;
}

// Needs a width of at least 8, or the last block would start before the row; UpdateRows sees to
// that.
template <bool RedHigh>
void UpdateNarrow(const TRowsToUpdate& u, uint32_t fixed, int& first, int& last) {
    const __m128i top = _mm_set1_epi16(static_cast<short>(fixed >> 16));
    const uint16_t* f = u.Frame;
    uint16_t* s = u.Shown;
    uint8_t* o = u.Window;
    // The last block ends at the row's end, over the one before it where the width is not
    // a multiple of the block.
    const int end = u.Width - 8;
    // Stride counts pixels and Pitch counts bytes, which is why the window pointer stays a byte
    // pointer until each row begins.
    for (int y = 0; y < u.Height; ++y, f += u.Stride, s += u.Stride, o += u.Pitch) {
        auto* out = reinterpret_cast<uint32_t*>(o);
        bool changed = false;
        // The end is exclusive because the last block is done separately. For a width of 20, end
        // is 12: blocks start at 0 and 8, then at 12. Pixels 12-15 are met twice, but by then the
        // shown frame already agrees with them.
        for (int i = 0; i < end; i += 8) changed |= Update8<RedHigh>(f + i, s + i, out + i, top);
        changed |= Update8<RedHigh>(f + end, s + end, out + end, top);
        if (!changed) continue;
        // last is still -1 until a row has changed, so first is set once, by the topmost changed
        // row.
        if (last < 0) first = y;
        last = y;
    }
}
#endif

#if defined(PYREWICK_AVX2)
// Sixteen pixels. Unpacking works within each 128-bit half, so the quarters are put in
// the order 0, 2, 1, 3 first: the low halves then hold pixels 0-7, the high ones 8-15.
template <bool RedHigh>
__attribute__((target("avx2"))) inline void Convert16(__m256i p, __m256i top, uint32_t* dst) {
    p = _mm256_permute4x64_epi64(p, 0xD8);
    const __m256i scale = _mm256_set1_epi16(RedBlueScale);
    const __m256i r = _mm256_mulhi_epu16(_mm256_and_si256(p, _mm256_set1_epi16(RedBits)), scale);
    const __m256i g = _mm256_mulhi_epu16(_mm256_and_si256(p, _mm256_set1_epi16(GreenBits)),
                                         _mm256_set1_epi16(GreenScale));
    const __m256i b = _mm256_mulhi_epu16(_mm256_slli_epi16(p, 11), scale);
    const __m256i low = _mm256_or_si256(RedHigh ? b : r, _mm256_slli_epi16(g, 8));
    const __m256i high = _mm256_or_si256(RedHigh ? r : b, top);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_unpacklo_epi16(low, high));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 8), _mm256_unpackhi_epi16(low, high));
}

// Returns the first pixel not converted, at most 15 short of count; ConvertNarrow goes on from
// there.
template <bool RedHigh>
__attribute__((target("avx2"))) int ConvertWide(const uint16_t* src, int count, uint32_t* dst,
                                                uint32_t fixed) {
    const __m256i top = _mm256_set1_epi16(static_cast<short>(fixed >> 16));
    int i = 0;
    for (; i + 16 <= count; i += 16)
        Convert16<RedHigh>(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), top,
                           dst + i);
    return i;
}

template <bool RedHigh>
__attribute__((target("avx2"))) inline bool Update16(const uint16_t* frame, uint16_t* shown,
                                                     uint32_t* out, __m256i top) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(frame));
    const __m256i d =
        _mm256_xor_si256(p, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(shown)));
    // The exclusive or is zero only where pixels agree, so an all-zero result means there is
    // nothing to store or convert.
    if (_mm256_testz_si256(d, d)) return false;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(shown), p);
    Convert16<RedHigh>(p, top, out);
    return true;
}

// The same walk as UpdateNarrow with blocks of sixteen, so the width must be at least 16.
template <bool RedHigh>
__attribute__((target("avx2"))) void UpdateWide(const TRowsToUpdate& u, uint32_t fixed, int& first,
                                                int& last) {
    const __m256i top = _mm256_set1_epi16(static_cast<short>(fixed >> 16));
    const uint16_t* f = u.Frame;
    uint16_t* s = u.Shown;
    uint8_t* o = u.Window;
    const int end = u.Width - 16; // the last block, as in UpdateNarrow
    for (int y = 0; y < u.Height; ++y, f += u.Stride, s += u.Stride, o += u.Pitch) {
        auto* out = reinterpret_cast<uint32_t*>(o);
        bool changed = false;
        for (int i = 0; i < end; i += 16) changed |= Update16<RedHigh>(f + i, s + i, out + i, top);
        changed |= Update16<RedHigh>(f + end, s + end, out + end, top);
        if (!changed) continue;
        if (last < 0) first = y;
        last = y;
    }
}

// Tested before any of the AVX2 functions is entered, since a processor without these instructions
// would fault on them.
const bool HasAvx2 = __builtin_cpu_supports("avx2");
#endif

// Takes any layout and any width, and writes only the pixels that differ.
void UpdateOneAtATime(const TRowsToUpdate& u, const TPixelLayout& layout, int& first, int& last) {
    const uint16_t* f = u.Frame;
    uint16_t* s = u.Shown;
    uint8_t* o = u.Window;
    for (int y = 0; y < u.Height; ++y, f += u.Stride, s += u.Stride, o += u.Pitch) {
        auto* out = reinterpret_cast<uint32_t*>(o);
        bool changed = false;
        for (int x = 0; x < u.Width; ++x) {
            if (f[x] == s[x]) continue;
            s[x] = f[x];
            out[x] = ConvertOne(f[x], layout);
            changed = true;
        }
        if (!changed) continue;
        if (last < 0) first = y;
        last = y;
    }
}

} // namespace

// Gives the upper limit for the loop a caller may ask of UpdateRows.
TPixelLoop WidestPixelLoop() {
#if defined(PYREWICK_AVX2)
    if (HasAvx2) return TPixelLoop::Avx2;
#endif
#if defined(__SSE2__)
    return TPixelLoop::Sse2;
#else
    return TPixelLoop::OneAtATime;
#endif
}

// Converts in steps of falling width, each taking over at i. With AVX2 and 29 pixels in a fast
// layout, 16 go in the first step, 8 in the second and 5 singly. Other layouts go singly from the
// start.
void ConvertRow(const uint16_t* src, int count, uint32_t* dst, const TPixelLayout& layout) {
    int i = 0;
#if defined(__SSE2__)
    bool redHigh = false;
    if (FastLayout(layout, redHigh)) {
#if defined(PYREWICK_AVX2)
        if (HasAvx2)
            i = redHigh ? ConvertWide<true>(src, count, dst, layout.Fixed)
                        : ConvertWide<false>(src, count, dst, layout.Fixed);
#endif
        i = redHigh ? ConvertNarrow<true>(src, count, dst, i, layout.Fixed)
                    : ConvertNarrow<false>(src, count, dst, i, layout.Fixed);
    }
#endif
    for (; i < count; ++i) dst[i] = ConvertOne(src[i], layout);
}

void UpdateRows(const TRowsToUpdate& rows, const TPixelLayout& layout, int& first, int& last,
                TPixelLoop loop) {
    // These values stand if nothing changed: first lies beyond last, so a walk from first to last
    // covers no row. The loops also need last to start negative.
    first = rows.Height;
    last = -1;
    if (rows.Width <= 0) return;
    // Taking the smaller value needs the enumerators ordered from narrowest to widest. A caller
    // can thus ask for a narrower loop but never for one the machine lacks.
    loop = std::min(loop, WidestPixelLoop());
    bool redHigh = false;
    if (!FastLayout(layout, redHigh)) loop = TPixelLoop::OneAtATime;
    (void)redHigh; // without vector loops
    // A block wider than the row would reach outside it, so the loop steps down: a width of 12
    // goes from AVX2 to SSE2, and a width of 5 goes on to single pixels.
    if (loop == TPixelLoop::Avx2 && rows.Width < 16) loop = TPixelLoop::Sse2;
    if (loop == TPixelLoop::Sse2 && rows.Width < 8) loop = TPixelLoop::OneAtATime;
#if defined(PYREWICK_AVX2)
    if (loop == TPixelLoop::Avx2) {
        if (redHigh)
            UpdateWide<true>(rows, layout.Fixed, first, last);
        else
            UpdateWide<false>(rows, layout.Fixed, first, last);
        return;
    }
#endif
#if defined(__SSE2__)
    if (loop == TPixelLoop::Sse2) {
        if (redHigh)
            UpdateNarrow<true>(rows, layout.Fixed, first, last);
        else
            UpdateNarrow<false>(rows, layout.Fixed, first, last);
        return;
    }
#endif
    UpdateOneAtATime(rows, layout, first, last);
}

// Column x shows source column floor(x * sourceWidth / width), the rule WindowToSurface uses for
// points. From 800 to 1600, column 3 shows source column 1. The result stays below sourceWidth, as
// x is below width. A width of zero or less gives an empty list, and the division is never
// reached.
std::vector<int> NearestColumns(int sourceWidth, int width) {
    std::vector<int> columns(static_cast<size_t>(width > 0 ? width : 0));
    for (int x = 0; x < width; ++x)
        columns[static_cast<size_t>(x)] =
            static_cast<int>(static_cast<long long>(x) * sourceWidth / width);
    return columns;
}

// dst needs room for one pixel per entry of columns, and src must reach the largest column named
// there. Pixels stay in 16 bits, so a widened row still has to be converted.
void ScaleRow(const uint16_t* src, const std::vector<int>& columns, uint16_t* dst) {
    for (size_t i = 0; i < columns.size(); ++i) dst[i] = src[columns[i]];
}

} // namespace platform::sdl
