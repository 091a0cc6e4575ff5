// A load driver for the web service: many kept-alive HTTP/1.1 connections from one thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace httpload {

// One answer as read off the wire.
struct TAnswer {
    int Status = 0;
    std::string Body;
    bool Close = false;   // the service said "Connection: close"
    double Seconds = 0;   // from the last byte of its request sent to the last byte read
    double AtSeconds = 0; // when it was complete, from the start of the run
};

// Reads answers out of the bytes of one connection, as they come.
class TAnswerReader {
public:
    // Takes more bytes; false when they are not HTTP (the answers so far stay).
    bool Feed(const char* data, size_t size);
    // Answers complete so far, taken out.
    std::vector<TAnswer> Take();
    // The peer closed: a body that runs to the close is complete then.
    void End();

private:
    bool Parse();
    std::string buffer_;
    std::vector<TAnswer> done_;
    bool bad_ = false;
};

// One connection's conversation: Next gives the bytes of the next request (one or more requests
// written at once), or an empty string to close, and how many answers they bring.
struct TConversation {
    std::string SourceAddress; // 127.0.0.x to connect from; empty: the system's choice
    // When the service closes after an answer and Next has more: go on over a new connection.
    bool Reconnect = false;
    std::function<std::string(const std::vector<TAnswer>& answers, int& expected)> Next;
    std::vector<TAnswer> Answers;
    std::string Error;     // empty when it went as scripted
    double EndSeconds = 0; // when it closed or failed, from the start of the run
};

// Runs every conversation at once against 127.0.0.1:port until each has closed, failed, or the
// time limit ran out (those get the error "time limit"). Needs two descriptors per connection.
void Run(uint16_t port, std::vector<TConversation>& conversations, double limitSeconds);

// A conversation of `count` requests of the same bytes, one after the other.
TConversation Repeat(const std::string& request, int count, const std::string& source = "");

// A request as the game writes it: its four header lines, no Connection header.
std::string GameRequest(const std::string& target, uint16_t port);

// The game's two requests on one connection: the version request, then the result built with
// the token of its answer, as the game sends them.
TConversation GamePair(uint16_t port, const std::string& name, int32_t score,
                       const std::string& source = "");

// A blocking connection to 127.0.0.1:port from the given 127.x address, for peers that hold it
// idle or write to it by hand; -1 on failure.
int ConnectFrom(const std::string& source, uint16_t port);

// The p-th percentile (0-100) of the values, nearest rank; 0 for none.
double Percentile(std::vector<double> values, double p);

} // namespace httpload
