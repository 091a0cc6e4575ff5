#include "records/text_reader.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/regular_file.h"

namespace records {

TTextReader::TTextReader(const std::string& Path) {
    // Only a regular file of a sane size is read. Anything else in its place (a
    // folder, a FIFO that would wait for a writer, a link to an endless device)
    // or a file far larger than the game ever writes reads as a missing file,
    // with no exception to stop the load.
    std::vector<uint8_t> bytes;
    if (platform::ReadRegularFile(Path, SaveFileLimit, bytes) == platform::TFileRead::Ok) {
        Text.assign(bytes.begin(), bytes.end());
    }
}

bool TTextReader::AtLineEnd() const {
    if (Pos >= Text.size()) {
        return true;
    }
    if (Text[Pos] == '\n') {
        return true;
    }
    return Text[Pos] == '\r' && Pos + 1 < Text.size() && Text[Pos + 1] == '\n';
}

void TTextReader::SkipLineEnd() {
    if (Pos < Text.size() && Text[Pos] == '\r') {
        ++Pos;
    }
    if (Pos < Text.size() && Text[Pos] == '\n') {
        ++Pos;
    }
}

void TTextReader::SkipRestOfLine() {
    while (!AtLineEnd()) {
        ++Pos;
    }
    SkipLineEnd();
}

std::string TTextReader::ReadLine() {
    const std::size_t start = Pos;
    while (!AtLineEnd()) {
        ++Pos;
    }
    std::string line = Text.substr(start, Pos - start);
    SkipLineEnd();
    return line;
}

std::int32_t TTextReader::ReadNumberLine() {
    while (Pos < Text.size()) {
        if (Text[Pos] == ' ' || Text[Pos] == '\t') {
            ++Pos;
        } else if (AtLineEnd()) {
            SkipLineEnd();
        } else {
            break;
        }
    }
    if (Pos >= Text.size()) {
        return 0;
    }
    const std::size_t start = Pos;
    while (!AtLineEnd() && Text[Pos] != ' ' && Text[Pos] != '\t') {
        ++Pos;
    }
    const std::int32_t value = ParseNumber(Text.substr(start, Pos - start));
    SkipRestOfLine();
    return value;
}

std::int32_t ParseNumber(const std::string& Text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < Text.size() && (Text[i] == '-' || Text[i] == '+')) {
        negative = Text[i] == '-';
        ++i;
    }
    if (i == Text.size()) {
        return BadNumberValue;
    }
    // Accumulate the magnitude in 64 bits; -2147483648 must still fit.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (; i < Text.size(); ++i) {
        if (Text[i] < '0' || Text[i] > '9') {
            return BadNumberValue;
        }
        magnitude = magnitude * 10 + (Text[i] - '0');
        if (magnitude > limit) {
            return BadNumberValue;
        }
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace records
