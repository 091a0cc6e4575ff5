// The HTTP client of the score submission and the request bytes it writes.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/errors.h"

namespace platform {

// A failed request. Partial holds what had arrived of a 2xx body before the failure.
class EIdHTTPError : public EError {
public:
    EIdHTTPError(const std::string& message, std::string partial)
        : EError(message), Partial(std::move(partial)) {}
    std::string Partial;
};

// The parts of a plain "http://host[:port]/path?query" address.
struct THTTPAddress {
    std::string Host;
    uint16_t Port = 80;
    std::string PathAndQuery = "/";
};

// False when the text is not such an address.
bool ParseHTTPAddress(const std::string& url, THTTPAddress& address);

// The score submission's web client: a blocking GET over plain HTTP/1.1 that writes its request
// exactly as the web service expects it, header order included. It keeps the cookies the
// service sets (within bounds) and a connection the service leaves open for the rest of its
// life. A request goes out at most once: a kept connection found closed before sending is
// replaced, but any failure after sending is the request's failure.
class TIdHTTP {
public:
    TIdHTTP() = default;
    ~TIdHTTP();
    TIdHTTP(const TIdHTTP&) = delete;
    TIdHTTP& operator=(const TIdHTTP&) = delete;

    // The body of a 2xx answer, byte for byte. Anything else throws EIdHTTPError, and so does an
    // answer beyond the reader's bounds (THTTPReader).
    std::string Get(const std::string& url);

    // The whole request, looking up the host, connecting and every wait for data together,
    // gives up after this.
    int TimeoutMs = 4000;

private:
    struct TCookieJar {
        std::vector<std::pair<std::string, std::string>> Entries; // in the order first set
    };
    void Exchange(const THTTPAddress& address, const std::string& request, int64_t deadline,
                  std::string& body);
    void Connect(const THTTPAddress& address, int64_t deadline);
    void CloseConnection();
    void KeepCookie(const std::string& authority, const std::string& setCookie);
    std::string CookieHeader(const std::string& authority) const;

    int socket_ = -1;
    std::string connectedTo_;                // "host:port" of the open connection
    std::map<std::string, TCookieJar> jars_; // per "host:port"
};

// The request bytes the client sends; cookies is the Cookie header's value, empty for none.
std::string BuildHTTPRequest(const THTTPAddress& address, const std::string& cookies);

} // namespace platform
