// The score submission's HTTP client: exact request bytes, kept connections, bounded answers.
#include "platform/http_client.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/host_resolve.h"
#include "platform/http_reader.h"

namespace platform {

namespace {

// The longest request sent: a request line far beyond what a web server takes is refused here
// rather than sent.
constexpr size_t MaxRequestBytes = 16384;
// The cookies kept per service: as many and as large as RFC 6265 asks a client to keep at
// least, and never a Cookie header beyond what common servers accept.
constexpr size_t MaxCookies = 50;
constexpr size_t MaxCookieBytes = 4096;
// Measured on the joined "name=value; name=value" text, without the "Cookie: " in front of it.
constexpr size_t MaxCookieHeaderBytes = 8192;

// Changes ASCII letters only and ignores the locale, which suits the scheme, header names and
// header tokens compared with it.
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

// Digits only: no sign, no blanks, no empty text. The limit of 18 digits keeps value below 10^18,
// so the multiplication cannot overflow 64 bits. After a false return value may hold the digits
// read so far ("12x" leaves 12), so callers must not use it.
bool ParseDecimal(const std::string& text, uint64_t& value) {
    if (text.empty() || text.size() > 18) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return true;
}

// The same contract as ParseDecimal for chunk sizes; 15 hex digits are at most 60 bits, so value
// cannot overflow. "1A" gives 1 * 16 + 10 = 26.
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

bool HasControlCharacter(const std::string& s) {
    for (char c : s) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be
        // negative and count as a control character.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    }
    return false;
}

// Whether a kept connection can carry another request: still open, and nothing unread on it
// (stray bytes would be taken for the next answer). Asked before sending, since once a request
// is out it may have been acted on and is never sent again.
bool KeptConnectionUsable(int fd) {
    char byte;
    // Peeking leaves the stream untouched. A result of 0 means the peer has closed, 1 means an
    // unread byte; only "would block" shows an open and quiet connection.
    const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

// Sends everything or returns false, at the deadline or on a socket error. Part of the bytes may
// be out by then, so the connection cannot be used for another request.
bool SendAll(int fd, const std::string& bytes, int64_t deadline) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const int wait = RemainingMs(deadline);
        if (wait == 0) return false;
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, wait);
        if (ready < 0 && errno == EINTR) continue;
        // A timed-out or failed poll is not judged here: the loop goes round and the check of the
        // remaining time ends it.
        if (ready <= 0) continue;
        // The socket is non-blocking, so send may take only part of the bytes, and sent moves on
        // by that much. MSG_NOSIGNAL turns a write to a closed connection into an error instead of
        // a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            return false;
        }
    }
    return true;
}

// The Cookie header's value for these cookies, in their order.
std::string CookieLine(const std::vector<std::pair<std::string, std::string>>& cookies) {
    std::string line;
    for (const auto& cookie : cookies) {
        if (!line.empty()) line += "; ";
        line += cookie.first + "=" + cookie.second;
    }
    return line;
}

// This text is the Host header, the key of the cookie jars and the mark of whom the kept
// connection belongs to, so all three tell ports apart. Host "::1" with port 8080 gives
// "[::1]:8080"; port 80 is left out.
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
    // An IPv6 literal has colons of its own, so the port is looked for only after the closing
    // bracket.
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
    // An "@" would mean a user name in front of the host, which is refused rather than looked up
    // as part of the name.
    if (a.Host.empty() || a.Host.find('@') != std::string::npos) return false;
    // With no port, or nothing after the colon, the port THTTPAddress starts with stays.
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

// The values go in as they are, so the address must come from ParseHTTPAddress and the cookies
// from CookieHeader, whose entries KeepCookie has checked for line breaks. No Connection header is
// sent: HTTP/1.1 keeps the connection open by default.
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

// Can be called repeatedly: socket_ is -1 after the first call, so no descriptor is closed twice.
void TIdHTTP::CloseConnection() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
    connectedTo_.clear();
}

// Tries the addresses in ResolveHost's order until one connects, all under the one deadline. The
// old connection is dropped first, so if the lookup or every attempt fails the object is left
// unconnected.
void TIdHTTP::Connect(const THTTPAddress& address, int64_t deadline) {
    CloseConnection();
    for (const TEndpoint& endpoint : ResolveHost(address.Host, address.Port, deadline)) {
        if (socket_ >= 0 || RemainingMs(deadline) == 0) break;
        const int fd =
            ::socket(endpoint.Address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        const auto* to = reinterpret_cast<const sockaddr*>(&endpoint.Address);
        bool connected = ::connect(fd, to, endpoint.Length) == 0;
        if (!connected && errno == EINPROGRESS) {
            for (;;) {
                pollfd p{fd, POLLOUT, 0};
                const int ready = ::poll(&p, 1, RemainingMs(deadline));
                if (ready < 0 && errno == EINTR) continue;
                if (ready > 0) {
                    int error = 0;
                    socklen_t len = sizeof error;
                    // A failed connection attempt also ends the poll, so being writable proves
                    // nothing; SO_ERROR tells how the attempt ended.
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
    if (socket_ < 0) throw EIdHTTPError("Can't connect to " + Authority(address), "");
    connectedTo_ = Authority(address);
}

// One deadline covers lookup, connecting, sending and reading. Errors in the address or the
// request's length are thrown before the connection is touched, so a kept one survives them.
std::string TIdHTTP::Get(const std::string& url) {
    THTTPAddress address;
    if (!ParseHTTPAddress(url, address)) throw EIdHTTPError("Not a plain HTTP address: " + url, "");
    const int64_t deadline = SteadyMs() + TimeoutMs;
    const std::string authority = Authority(address);
    const std::string request = BuildHTTPRequest(address, CookieHeader(authority));
    if (request.size() > MaxRequestBytes) throw EIdHTTPError("Request too long", "");
    std::string body;
    try {
        const bool reuse =
            socket_ >= 0 && connectedTo_ == authority && KeptConnectionUsable(socket_);
        if (!reuse) Connect(address, deadline);
        Exchange(address, request, deadline, body);
    } catch (...) {
        // After a failure the rest of the answer may still be on its way and would be read as the
        // answer to the next request, so the connection goes.
        CloseConnection();
        throw;
    }
    return body;
}

// Sends the request and reads one whole answer, then decides whether the connection is kept. The
// checks count on THTTPReader::Fail not returning.
void TIdHTTP::Exchange(const THTTPAddress& address, const std::string& request, int64_t deadline,
                       std::string& body) {
    if (!SendAll(socket_, request, deadline)) THTTPReader::Fail("Can't send the request", body);
    THTTPReader reader(socket_, deadline);
    std::string line;
    int status = 0;
    bool http10 = false;
    bool chunked = false, haveLength = false, closeAfter = false, keepAlive10 = false;
    uint64_t length = 0;
    do { // interim 1xx answers are passed over
        if (!reader.ReadLine(line, body)) {
            THTTPReader::Fail("Connection closed before the answer", body);
        }
        // In "HTTP/1.1 200 OK" the minor version is at 7, a blank at 8 and the code at 9 to 11.
        // The reason may be missing, but a twelfth character must then be the last.
        if (line.size() < 12 || line.compare(0, 7, "HTTP/1.") != 0 || line[8] != ' ' ||
            (line.size() > 12 && line[12] != ' ')) {
            THTTPReader::Fail("Malformed status line", body);
        }
        uint64_t code = 0;
        if (!ParseDecimal(line.substr(9, 3), code))
            THTTPReader::Fail("Malformed status line", body);
        status = static_cast<int>(code);
        http10 = line[7] == '0';
        // Reset for each answer, so the headers of an interim one do not decide how the final body
        // is read.
        chunked = haveLength = closeAfter = keepAlive10 = false;
        for (;;) {
            if (!reader.ReadLine(line, body))
                THTTPReader::Fail("Connection closed in the headers", body);
            if (line.empty()) break;
            const size_t colon = line.find(':');
            if (colon == std::string::npos || colon == 0)
                THTTPReader::Fail("Malformed header", body);
            const std::string name = Lower(Trim(line.substr(0, colon)));
            const std::string value = Trim(line.substr(colon + 1));
            if (name == "content-length") {
                if (!ParseDecimal(value, length))
                    THTTPReader::Fail("Malformed Content-Length", body);
                haveLength = true;
            } else if (name == "transfer-encoding") {
                chunked = Lower(value).find("chunked") != std::string::npos;
            } else if (name == "connection") {
                closeAfter = Lower(value).find("close") != std::string::npos;
                keepAlive10 = Lower(value).find("keep-alive") != std::string::npos;
            } else if (name == "set-cookie") {
                // Cookies are taken before the status is judged, so those of an error answer are
                // kept too.
                KeepCookie(Authority(address), value);
            }
        }
    } while (status >= 100 && status < 200);

    if (status < 200 || status > 299) {
        THTTPReader::Fail("HTTP status " + std::to_string(status), "");
    }
    // HTTP/1.1 stays open unless told "close"; HTTP/1.0 closes unless told "keep-alive".
    bool keep = !closeAfter && (!http10 || keepAlive10);
    if (status == 204 || status == 304) {
        // no body
    } else if (chunked) {
        for (;;) {
            if (!reader.ReadLine(line, body))
                THTTPReader::Fail("Connection closed in the body", body);
            uint64_t size = 0;
            // Anything after ";" is a chunk extension and is dropped: "1a;x=y" announces 26 bytes.
            if (!ParseHex(Trim(line.substr(0, line.find(';'))), size)) {
                THTTPReader::Fail("Malformed chunk size", body);
            }
            if (size == 0) break;
            if (!reader.Read(size, body)) THTTPReader::Fail("Connection closed in the body", body);
            // The line break after a chunk's data is not part of its size and must be read off
            // before the next size line.
            if (!reader.ReadLine(line, body) || !line.empty()) {
                THTTPReader::Fail("Malformed chunk end", body);
            }
        }
        do { // trailers up to the empty line
            if (!reader.ReadLine(line, body))
                THTTPReader::Fail("Connection closed in the body", body);
        } while (!line.empty());
    } else if (haveLength) {
        if (!reader.Read(length, body)) THTTPReader::Fail("Connection closed in the body", body);
    } else {
        // With neither chunks nor a length only the peer's close marks the end, so a reset must
        // count as a cut-off body and the connection cannot be reused.
        reader.ReadToEnd(body);
        if (reader.Reset()) THTTPReader::Fail("Connection reset in the body", body);
        keep = false;
    }
    // Bytes beyond the answer would be taken for the next one: such a connection is not kept.
    if (!keep || !reader.Drained()) CloseConnection();
}

// Only the part before the first ";" is used, split at its first "=": "id=a=b; Path=/" gives name
// "id" and value "a=b".
void TIdHTTP::KeepCookie(const std::string& authority, const std::string& setCookie) {
    const std::string pair = setCookie.substr(0, setCookie.find(';'));
    const size_t eq = pair.find('=');
    if (eq == std::string::npos) return;
    const std::string name = Trim(pair.substr(0, eq));
    const std::string value = Trim(pair.substr(eq + 1));
    // A cookie too large, or one that would put a line break into a request, is not kept.
    if (name.empty() || name.size() + value.size() > MaxCookieBytes) return;
    if (HasControlCharacter(name) || HasControlCharacter(value)) return;
    // The jar as it would be with this cookie, kept only while it stays within its bounds.
    TCookieJar& jar = jars_[authority];
    // Works on a copy, so a cookie that would break a limit leaves the jar as it was, including
    // the old value of the same name.
    auto entries = jar.Entries;
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [&](const auto& entry) { return entry.first == name; });
    // A known name is replaced in place, keeping its position in the header, and is accepted even
    // when the jar is full.
    if (same != entries.end()) {
        same->second = value;
    } else {
        if (entries.size() >= MaxCookies) return;
        entries.emplace_back(name, value);
    }
    if (CookieLine(entries).size() > MaxCookieHeaderBytes) return;
    jar.Entries = std::move(entries);
}

// Looks up with find, so asking about an unknown service creates no jar; the empty result makes
// BuildHTTPRequest leave the header out.
std::string TIdHTTP::CookieHeader(const std::string& authority) const {
    const auto jar = jars_.find(authority);
    return jar == jars_.end() ? "" : CookieLine(jar->second.Entries);
}

} // namespace platform
