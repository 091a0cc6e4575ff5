// Line by line reading of the save files.
#include "records/text_reader.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/regular_file.h"

namespace records {

TTextReader::TTextReader(const std::string& path) {
    // Only a regular file of a sane size is read. Anything else in its place (a
    // folder, a FIFO that would wait for a writer, a link to an endless device)
    // or a file far larger than the game ever writes reads as a missing file,
    // with no exception to stop the load.
    std::vector<uint8_t> bytes;
    if (platform::ReadRegularFile(path, SaveFileLimit, bytes) == platform::TFileRead::Ok)
        text_.assign(bytes.begin(), bytes.end());
}

bool TTextReader::AtLineEnd() const {
    if (pos_ >= text_.size()) return true;
    if (text_[pos_] == '\n') return true;
    return text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n';
}

void TTextReader::SkipLineEnd() {
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
}

void TTextReader::SkipRestOfLine() {
    while (!AtLineEnd()) ++pos_;
    SkipLineEnd();
}

std::string TTextReader::ReadLine() {
    const size_t start = pos_;
    while (!AtLineEnd()) ++pos_;
    std::string line = text_.substr(start, pos_ - start);
    SkipLineEnd();
    return line;
}

int32_t TTextReader::ReadNumberLine() {
    while (pos_ < text_.size()) {
        if (text_[pos_] == ' ' || text_[pos_] == '\t') {
            ++pos_;
        } else if (AtLineEnd()) {
            SkipLineEnd();
        } else {
            break;
        }
    }
    if (pos_ >= text_.size()) return 0;
    const size_t start = pos_;
    while (!AtLineEnd() && text_[pos_] != ' ' && text_[pos_] != '\t') ++pos_;
    const int32_t value = ParseNumber(text_.substr(start, pos_ - start));
    SkipRestOfLine();
    return value;
}

int32_t ParseNumber(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return BadNumberValue;
    // Accumulate the magnitude in 64 bits; -2147483648 must still fit.
    const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                   : std::numeric_limits<int32_t>::max();
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return BadNumberValue;
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit) return BadNumberValue;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

} // namespace records
