// The deadline for each connection's next request head.
#include "scoreserver/connection_clock.h"

#include <sys/socket.h>

namespace scoreserver {

void TConnectionClock::Waiting(int fd) {
    const TClock::time_point due = TClock::now() + headLimit_;
    std::lock_guard<std::mutex> lock(mutex_);
    due_[fd] = due;
}

void TConnectionClock::HeadRead(int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = due_.find(fd);
    if (it != due_.end()) it->second = TClock::time_point::max();
}

void TConnectionClock::Closed(int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    due_.erase(fd);
}

int TConnectionClock::Sweep(TClock::time_point now) {
    int cut = 0;
    // Under the lock: a descriptor is forgotten before it is let go of, so the number shut down
    // here is still the connection it was entered for.
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [fd, due] : due_) {
        if (due > now) continue;
        ::shutdown(fd, SHUT_RDWR);
        due = TClock::time_point::max();
        ++cut;
    }
    return cut;
}

size_t TConnectionClock::Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return due_.size();
}

} // namespace scoreserver
