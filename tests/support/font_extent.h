// Where big-font text ends, by the text routine's own pen and glyph advances.
#pragma once
#include <cstdint>
#include <string>

namespace testsupport {

// The column right of the last glyph's ink of a big-font text drawn from x (x when the
// text has no glyph). Needs the fonts loaded and their widths prepared.
int32_t BigTextInkEnd(const std::string& text, int32_t x);
// The farthest column right of a typed letter's ink, when letters are taken while the pen
// stands left of limit.
int32_t FarthestTypedInkEnd(int32_t limit);

} // namespace testsupport
