// Host names to addresses within a request's time-out, the loopback names without a resolver.
#pragma once
#include <cstdint>
#include <string>
#include <sys/socket.h>
#include <vector>

namespace platform {

// The steady clock in milliseconds: what deadlines are counted in.
int64_t SteadyMs();

// One address to connect to.
struct TEndpoint {
    sockaddr_storage Address{};
    socklen_t Length = 0;
    std::string Text() const; // "127.0.0.1:80", "[::1]:80"
};

// True for "localhost" and the names below it ("scores.localhost"), in any case and with or
// without the final dot: they always mean this machine (RFC 6761), so they are answered here,
// even where no hosts file names them.
bool IsLoopbackName(const std::string& host);

// The addresses of host, in the order to try them. Loopback names and address literals are
// answered at once; any other name is asked of the system's resolver, but the answer is waited
// for only until deadline (SteadyMs), so a name server that does not answer costs no more than
// the request's own time-out. Throws EIdHTTPError when there is no address by then.
std::vector<TEndpoint> ResolveHost(const std::string& host, uint16_t port, int64_t deadline);

} // namespace platform
