// The HTTP client's reader: lines and bodies off a socket within a deadline and fixed bounds.
#include "platform/http_reader.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

#include "platform/host_resolve.h"
#include "platform/http_client.h"

namespace platform {

int RemainingMs(int64_t deadline) {
    const int64_t left = deadline - SteadyMs();
    // Clamped at 0 because poll takes a negative timeout as wait without end; Fill treats 0 as
    // timed out.
    return left <= 0 ? 0 : static_cast<int>(left);
}

void THTTPReader::Fail(const std::string& why, const std::string& body) {
    throw EIdHTTPError(why, body);
}

// Body is not touched here; it only travels along so that a failure can carry what had arrived of
// it.
bool THTTPReader::ReadLine(std::string& line, const std::string& body) {
    for (;;) {
        const size_t lf = buffer_.find('\n', pos_);
        if (lf != std::string::npos) {
            size_t end = lf;
            // With "OK\r\n" at pos_ 0, lf is 3 and end becomes 2. The end > pos_ test keeps an
            // empty line from looking at a byte before pos_.
            if (end > pos_ && buffer_[end - 1] == '\r') --end;
            if (end - pos_ > MaxLineLength) Fail("Line too long", body);
            headBytes_ += lf + 1 - pos_;
            if (headBytes_ > MaxHeadBytes) Fail("Answer head too long", body);
            line.assign(buffer_, pos_, end - pos_);
            pos_ = lf + 1;
            return true;
        }
        // The extra one leaves room for a CR whose LF is still to come: 16384 characters and a CR
        // may wait, one byte more may not.
        if (buffer_.size() - pos_ > MaxLineLength + 1) Fail("Line too long", body);
        if (!Fill(body)) return false;
    }
}

void THTTPReader::Take(size_t count, std::string& body) {
    // Body is filled exactly to the bound before failing, so the exception carries all that was
    // allowed.
    if (body.size() + count > MaxBodyBytes) {
        body.append(buffer_, pos_, MaxBodyBytes - body.size());
        Fail("Answer too long", body);
    }
    body.append(buffer_, pos_, count);
    pos_ += count;
}

bool THTTPReader::Read(uint64_t count, std::string& body) {
    while (count > 0) {
        // Waits only once the buffer is used up, so a count of 0 never touches the socket.
        if (pos_ == buffer_.size() && !Fill(body)) return false;
        const size_t take = static_cast<size_t>(std::min<uint64_t>(count, buffer_.size() - pos_));
        Take(take, body);
        count -= take;
    }
    return true;
}

void THTTPReader::ReadToEnd(std::string& body) {
    // Bytes that came in along with the head are taken before the first wait.
    do {
        Take(buffer_.size() - pos_, body);
    } while (Fill(body));
}

// More bytes from the socket; false at its end (a reset counts as an end, and is noted).
bool THTTPReader::Fill(const std::string& body) {
    // Only what is not yet taken is kept.
    buffer_.erase(0, pos_);
    pos_ = 0;
    char chunk[16384];
    for (;;) {
        // Worked out anew each round, so interrupted or empty waits cannot stretch the deadline.
        const int wait = RemainingMs(deadline_);
        if (wait == 0) Fail("Read timed out", body);
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) Fail("Socket error", body);
        if (ready == 0) continue; // the deadline check above ends it
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n > 0) {
            buffer_.append(chunk, static_cast<size_t>(n));
            return true;
        }
        if (n == 0) return false;
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
        reset_ = true;
        return false;
    }
}

} // namespace platform
