// Line by line reading of the save files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace records {

// The game writes save files of a few hundred bytes; one beyond this is not
// one of them and reads as an empty file.
constexpr size_t SaveFileLimit = 1 << 20;

// Reads the save files line by line. A line ends at LF, with or without a CR
// before it. Past the end every line is empty and every number 0; a file that
// cannot be opened, is not a regular file or is larger than SaveFileLimit
// reads as an empty one.
class TTextReader {
public:
    explicit TTextReader(const std::string& path);

    // The whole next line, without its line end.
    std::string ReadLine();

    // Skips blanks, tabs and line ends, reads the number that follows up to
    // the next blank, tab or line end, then skips the rest of its line.
    int32_t ReadNumberLine();

private:
    bool AtLineEnd() const;
    void SkipLineEnd();
    void SkipRestOfLine();

    std::string text_;
    size_t pos_ = 0;
};

// A number line whose text is not a signed decimal 32-bit integer (only a
// hand-edited file has one) reads as this. 0 is the value of a missing line,
// so such a line behaves like no line at all and a flag reads as off.
constexpr int32_t BadNumberValue = 0;

// Parses the whole of text as an optional "-" or "+" and decimal digits that
// fit in 32 bits; anything else gives BadNumberValue.
int32_t ParseNumber(const std::string& text);

} // namespace records
