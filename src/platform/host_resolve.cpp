// Name resolution bounded by a deadline: loopback names, literals, and a lookup thread.
#include "platform/host_resolve.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/http_client.h"

namespace platform {

namespace {

// Lookups given up on but still running; past this many a new one is refused at once rather
// than leaving another thread behind.
constexpr int MaxAbandonedLookups = 4;
std::atomic<int> AbandonedLookups{0};

TEndpoint Endpoint(const void* address, socklen_t length) {
    TEndpoint e;
    std::memcpy(&e.Address, address, length);
    e.Length = length;
    return e;
}

TEndpoint IPv4(const in_addr& address, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr = address;
    a.sin_port = htons(port);
    return Endpoint(&a, sizeof a);
}

TEndpoint IPv6(const in6_addr& address, uint16_t port) {
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_addr = address;
    a.sin6_port = htons(port);
    return Endpoint(&a, sizeof a);
}

// What a lookup thread and the request waiting for it share; whichever lets go last frees it.
struct TLookup {
    std::mutex Mutex;
    std::condition_variable Done;
    bool Finished = false;
    bool Abandoned = false;
    std::vector<TEndpoint> Endpoints;
};

void RunLookup(const std::shared_ptr<TLookup>& lookup, const std::string& host, uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::vector<TEndpoint> endpoints;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) == 0) {
        for (addrinfo* ai = found; ai; ai = ai->ai_next) {
            if (ai->ai_addrlen > sizeof(sockaddr_storage)) continue;
            endpoints.push_back(Endpoint(ai->ai_addr, ai->ai_addrlen));
        }
        ::freeaddrinfo(found);
    }
    std::lock_guard<std::mutex> lock(lookup->Mutex);
    lookup->Endpoints = std::move(endpoints);
    lookup->Finished = true;
    if (lookup->Abandoned) --AbandonedLookups;
    lookup->Done.notify_all();
}

} // namespace

int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string TEndpoint::Text() const {
    char text[INET6_ADDRSTRLEN] = "";
    if (Address.ss_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&Address);
        ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
        return std::string(text) + ":" + std::to_string(ntohs(a->sin_port));
    }
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&Address);
    ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
    return "[" + std::string(text) + "]:" + std::to_string(ntohs(a->sin6_port));
}

bool IsLoopbackName(const std::string& host) {
    std::string name = host;
    if (!name.empty() && name.back() == '.') name.pop_back();
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    const std::string top = "localhost";
    if (name == top) return true;
    if (name.size() <= top.size() + 1) return false;
    const size_t dot = name.size() - top.size() - 1;
    if (name.compare(dot, std::string::npos, "." + top) != 0) return false;
    // Every label in front is a real one: no empty label anywhere.
    if (name[0] == '.' || name.find("..") != std::string::npos) return false;
    return true;
}

std::vector<TEndpoint> ResolveHost(const std::string& host, uint16_t port, int64_t deadline) {
    in_addr v4{};
    in6_addr v6{};
    if (IsLoopbackName(host)) {
        // The IPv4 loopback first: a service that listens on one of the two listens there.
        v4.s_addr = htonl(INADDR_LOOPBACK);
        return {IPv4(v4, port), IPv6(in6addr_loopback, port)};
    }
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return {IPv4(v4, port)};
    if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) return {IPv6(v6, port)};

    // getaddrinfo cannot be told to give up, so it runs on a thread of its own that the
    // request can leave behind at its deadline.
    if (AbandonedLookups.load() >= MaxAbandonedLookups) {
        throw EIdHTTPError("Host not found: " + host + " (name lookups do not answer)", "");
    }
    auto lookup = std::make_shared<TLookup>();
    try {
        std::thread(RunLookup, lookup, host, port).detach();
    } catch (const std::system_error&) {
        throw EIdHTTPError("Host not found: " + host + " (no thread to look it up)", "");
    }
    std::unique_lock<std::mutex> lock(lookup->Mutex);
    const auto until = std::chrono::steady_clock::time_point(std::chrono::milliseconds(deadline));
    if (!lookup->Done.wait_until(lock, until, [&] { return lookup->Finished; })) {
        lookup->Abandoned = true;
        ++AbandonedLookups;
        throw EIdHTTPError("Host not found in time: " + host, "");
    }
    if (lookup->Endpoints.empty()) throw EIdHTTPError("Host not found: " + host, "");
    return lookup->Endpoints;
}

} // namespace platform
