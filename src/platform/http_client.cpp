#include "platform/http_client.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

// The longest status, header or chunk-size line we take; anything longer is a broken answer.
constexpr size_t MaxLineLength = 16384;

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int RemainingMs(int64_t deadline) {
    const int64_t left = deadline - NowMs();
    return left <= 0 ? 0 : static_cast<int>(left);
}

std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

bool ParseDecimal(const std::string& text, uint64_t& value) {
    if (text.empty() || text.size() > 18) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

bool ParseHex(const std::string& text, uint64_t& value) {
    if (text.empty() || text.size() > 15) return false;
    value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return false;
        value = value * 16 + static_cast<uint64_t>(digit);
    }
    return true;
}

// Buffered reads from a socket, every wait bounded by the request's deadline.
class TReader {
public:
    TReader(int fd, int64_t deadline) : fd_(fd), deadline_(deadline) {}

    bool Received() const { return received_; }
    bool Reset() const { return reset_; }

    // One line without its CR LF (or bare LF); false when the connection ended first.
    bool ReadLine(std::string& line, const std::string& body) {
        for (;;) {
            const size_t lf = buffer_.find('\n', pos_);
            if (lf != std::string::npos) {
                size_t end = lf;
                if (end > pos_ && buffer_[end - 1] == '\r') --end;
                if (end - pos_ > MaxLineLength) Fail("Line too long", body);
                line.assign(buffer_, pos_, end - pos_);
                pos_ = lf + 1;
                return true;
            }
            if (buffer_.size() - pos_ > MaxLineLength + 1) Fail("Line too long", body);
            if (!Fill(body)) return false;
        }
    }

    // Appends up to count bytes to out; false when the connection ended before all came.
    bool Read(uint64_t count, std::string& out) {
        while (count > 0) {
            if (pos_ == buffer_.size() && !Fill(out)) return false;
            const size_t take =
                static_cast<size_t>(std::min<uint64_t>(count, buffer_.size() - pos_));
            out.append(buffer_, pos_, take);
            pos_ += take;
            count -= take;
        }
        return true;
    }

    // Everything up to the end of the connection.
    void ReadToEnd(std::string& out) {
        do {
            out.append(buffer_, pos_, std::string::npos);
            pos_ = buffer_.size();
        } while (Fill(out));
    }

    [[noreturn]] static void Fail(const std::string& why, const std::string& body) {
        throw EIdHTTPError(why, body);
    }

private:
    // More bytes from the socket; false at its end (a reset counts as an end, and is noted).
    bool Fill(const std::string& body) {
        if (pos_ > 0 && pos_ == buffer_.size()) {
            buffer_.clear();
            pos_ = 0;
        }
        char chunk[8192];
        for (;;) {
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
                received_ = true;
                return true;
            }
            if (n == 0) return false;
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            reset_ = true;
            return false;
        }
    }

    int fd_;
    int64_t deadline_;
    std::string buffer_;
    size_t pos_ = 0;
    bool received_ = false;
    bool reset_ = false;
};

bool SendAll(int fd, const std::string& bytes, int64_t deadline) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const int wait = RemainingMs(deadline);
        if (wait == 0) return false;
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            return false;
        }
    }
    return true;
}

std::string Authority(const THTTPAddress& address) {
    const bool literal6 = address.Host.find(':') != std::string::npos;
    std::string host = literal6 ? "[" + address.Host + "]" : address.Host;
    if (address.Port != 80) host += ":" + std::to_string(address.Port);
    return host;
}

} // namespace

bool ParseHTTPAddress(const std::string& url, THTTPAddress& address) {
    const std::string scheme = "http://";
    if (Lower(url.substr(0, scheme.size())) != scheme) return false;
    const size_t start = scheme.size();
    size_t slash = url.find('/', start);
    if (slash == std::string::npos) slash = url.size();
    const std::string hostPort = url.substr(start, slash - start);
    THTTPAddress a;
    std::string portText;
    if (!hostPort.empty() && hostPort[0] == '[') {
        const size_t close = hostPort.find(']');
        if (close == std::string::npos) return false;
        a.Host = hostPort.substr(1, close - 1);
        const std::string rest = hostPort.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return false;
            portText = rest.substr(1);
        }
    } else {
        const size_t colon = hostPort.find(':');
        a.Host = hostPort.substr(0, colon);
        if (colon != std::string::npos) portText = hostPort.substr(colon + 1);
    }
    if (a.Host.empty() || a.Host.find('@') != std::string::npos) return false;
    if (!portText.empty()) {
        uint64_t port = 0;
        if (!ParseDecimal(portText, port) || port == 0 || port > 65535) return false;
        a.Port = static_cast<uint16_t>(port);
    }
    a.PathAndQuery = slash < url.size() ? url.substr(slash) : "/";
    // Bytes that would end the request line or the request itself are never sent.
    for (char c : a.PathAndQuery) {
        if (c == '\r' || c == '\n' || c == ' ' || c == '\0') return false;
    }
    address = a;
    return true;
}

std::string BuildHTTPRequest(const THTTPAddress& address, const std::string& cookies) {
    std::string r = "GET " + address.PathAndQuery + " HTTP/1.1\r\n";
    r += "Content-Type: text/html\r\n";
    r += "Host: " + Authority(address) + "\r\n";
    r += "Accept: text/html, */*\r\n";
    r += "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n";
    if (!cookies.empty()) r += "Cookie: " + cookies + "\r\n";
    r += "\r\n";
    return r;
}

TIdHTTP::~TIdHTTP() { CloseConnection(); }

void TIdHTTP::CloseConnection() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
    connectedTo_.clear();
}

void TIdHTTP::Connect(const THTTPAddress& address, int64_t deadline) {
    CloseConnection();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(address.Port);
    if (::getaddrinfo(address.Host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
        throw EIdHTTPError("Host not found: " + address.Host, "");
    }
    for (addrinfo* ai = found; ai && socket_ < 0; ai = ai->ai_next) {
        const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                ai->ai_protocol);
        if (fd < 0) continue;
        bool connected = ::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0;
        if (!connected && errno == EINPROGRESS) {
            for (;;) {
                pollfd p{fd, POLLOUT, 0};
                const int ready = ::poll(&p, 1, RemainingMs(deadline));
                if (ready < 0 && errno == EINTR) continue;
                if (ready > 0) {
                    int error = 0;
                    socklen_t len = sizeof error;
                    connected =
                        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
                }
                break;
            }
        }
        if (connected) {
            socket_ = fd;
        } else {
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    if (socket_ < 0) throw EIdHTTPError("Can't connect to " + Authority(address), "");
    connectedTo_ = Authority(address);
}

std::string TIdHTTP::Get(const std::string& url) {
    THTTPAddress address;
    if (!ParseHTTPAddress(url, address)) throw EIdHTTPError("Not a plain HTTP address: " + url, "");
    const int64_t deadline = NowMs() + TimeoutMs;
    const std::string authority = Authority(address);
    const std::string request = BuildHTTPRequest(address, CookieHeader(authority));
    std::string body;
    try {
        const bool reused = socket_ >= 0 && connectedTo_ == authority;
        if (!reused) Connect(address, deadline);
        if (!Exchange(address, request, deadline, reused, body)) {
            // The connection kept from before was closed by the service meanwhile: a new one.
            body.clear();
            Connect(address, deadline);
            Exchange(address, request, deadline, false, body);
        }
    } catch (...) {
        CloseConnection();
        throw;
    }
    return body;
}

bool TIdHTTP::Exchange(const THTTPAddress& address, const std::string& request, int64_t deadline,
                       bool reused, std::string& body) {
    if (!SendAll(socket_, request, deadline)) {
        if (reused) return false;
        TReader::Fail("Can't send the request", body);
    }
    TReader reader(socket_, deadline);
    std::string line;
    int status = 0;
    bool http10 = false;
    bool chunked = false, haveLength = false, closeAfter = false, keepAlive10 = false;
    uint64_t length = 0;
    do { // interim 1xx answers are passed over
        if (!reader.ReadLine(line, body)) {
            if (reused && !reader.Received()) return false;
            TReader::Fail("Connection closed before the answer", body);
        }
        if (line.size() < 12 || line.compare(0, 7, "HTTP/1.") != 0 || line[8] != ' ' ||
            (line.size() > 12 && line[12] != ' ')) {
            TReader::Fail("Malformed status line", body);
        }
        uint64_t code = 0;
        if (!ParseDecimal(line.substr(9, 3), code)) TReader::Fail("Malformed status line", body);
        status = static_cast<int>(code);
        http10 = line[7] == '0';
        chunked = haveLength = closeAfter = keepAlive10 = false;
        for (;;) {
            if (!reader.ReadLine(line, body))
                TReader::Fail("Connection closed in the headers", body);
            if (line.empty()) break;
            const size_t colon = line.find(':');
            if (colon == std::string::npos || colon == 0) TReader::Fail("Malformed header", body);
            const std::string name = Lower(Trim(line.substr(0, colon)));
            const std::string value = Trim(line.substr(colon + 1));
            if (name == "content-length") {
                if (!ParseDecimal(value, length)) TReader::Fail("Malformed Content-Length", body);
                haveLength = true;
            } else if (name == "transfer-encoding") {
                chunked = Lower(value).find("chunked") != std::string::npos;
            } else if (name == "connection") {
                closeAfter = Lower(value).find("close") != std::string::npos;
                keepAlive10 = Lower(value).find("keep-alive") != std::string::npos;
            } else if (name == "set-cookie") {
                KeepCookie(Authority(address), value);
            }
        }
    } while (status >= 100 && status < 200);

    if (status < 200 || status > 299) {
        TReader::Fail("HTTP status " + std::to_string(status), "");
    }
    bool keep = !closeAfter && (!http10 || keepAlive10);
    if (status == 204 || status == 304) {
        // no body
    } else if (chunked) {
        for (;;) {
            if (!reader.ReadLine(line, body)) TReader::Fail("Connection closed in the body", body);
            uint64_t size = 0;
            if (!ParseHex(Trim(line.substr(0, line.find(';'))), size)) {
                TReader::Fail("Malformed chunk size", body);
            }
            if (size == 0) break;
            if (!reader.Read(size, body)) TReader::Fail("Connection closed in the body", body);
            if (!reader.ReadLine(line, body) || !line.empty()) {
                TReader::Fail("Malformed chunk end", body);
            }
        }
        do { // trailers up to the empty line
            if (!reader.ReadLine(line, body)) TReader::Fail("Connection closed in the body", body);
        } while (!line.empty());
    } else if (haveLength) {
        if (!reader.Read(length, body)) TReader::Fail("Connection closed in the body", body);
    } else {
        reader.ReadToEnd(body);
        if (reader.Reset()) TReader::Fail("Connection reset in the body", body);
        keep = false;
    }
    if (!keep) CloseConnection();
    return true;
}

void TIdHTTP::KeepCookie(const std::string& authority, const std::string& setCookie) {
    const std::string pair = setCookie.substr(0, setCookie.find(';'));
    const size_t eq = pair.find('=');
    if (eq == std::string::npos) return;
    const std::string name = Trim(pair.substr(0, eq));
    const std::string value = Trim(pair.substr(eq + 1));
    if (name.empty()) return;
    auto& entries = jars_[authority].Entries;
    for (auto& entry : entries) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    entries.emplace_back(name, value);
}

std::string TIdHTTP::CookieHeader(const std::string& authority) const {
    const auto jar = jars_.find(authority);
    if (jar == jars_.end()) return "";
    std::string header;
    for (const auto& entry : jar->second.Entries) {
        if (!header.empty()) header += "; ";
        header += entry.first + "=" + entry.second;
    }
    return header;
}

} // namespace platform
