// Reading one HTTP answer off a socket: lines and bodies, bounded in time and in size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Remaining milliseconds to deadline (SteadyMs), 0 once it has passed.
int RemainingMs(int64_t deadline);

// Buffered reads from a socket. Every wait ends at the request's deadline, and what a service
// can make the client keep is bounded: a failure beyond a bound throws EIdHTTPError with what
// had arrived of the body.
class THTTPReader {
public:
    // The longest status, header or chunk-size line taken.
    static constexpr size_t MaxLineLength = 16384;
    // Everything of an answer but its body (status lines, headers, chunk-size lines, trailers):
    // far above any real answer, and endless header lines end here.
    static constexpr size_t MaxHeadBytes = 64 * 1024;
    // The longest body taken; the score service's answers are a few dozen bytes.
    static constexpr size_t MaxBodyBytes = 1024 * 1024;

    THTTPReader(int fd, int64_t deadline) : fd_(fd), deadline_(deadline) {}

    bool Reset() const { return reset_; }
    // True when nothing received is left over after what was read.
    bool Drained() const { return pos_ == buffer_.size(); }

    // One line of the answer's head without its CR LF (or bare LF); false when the connection
    // ended first.
    bool ReadLine(std::string& line, const std::string& body);
    // Appends count bytes to body; false when the connection ended before all came.
    bool Read(uint64_t count, std::string& body);
    // Appends everything up to the end of the connection.
    void ReadToEnd(std::string& body);

    [[noreturn]] static void Fail(const std::string& why, const std::string& body);

private:
    bool Fill(const std::string& body);
    void Take(size_t count, std::string& body);

    int fd_;
    int64_t deadline_;
    std::string buffer_; // received, not yet taken from pos_ on
    size_t pos_ = 0;
    size_t headBytes_ = 0;
    bool reset_ = false;
};

} // namespace platform
