// Runs a piece of a test in a process of its own with its own network and its own /etc.
#pragma once
#include <functional>
#include <map>
#include <string>

namespace testsupport {

// The outcome of RunInOwnNetwork.
enum class TIsolated { Passed, Failed, Unavailable };

// Forks a child that gets a network of its own (only the loopback, up) and an /etc holding
// nothing but the given files (name below /etc, contents), so that what the machine's own
// /etc/hosts or name servers say plays no part. The child runs body, whose true is a pass, and
// is killed after limitSeconds. Unavailable when the machine does not let the child isolate
// itself (no namespaces, not root); the test then skips.
TIsolated RunInOwnNetwork(const std::map<std::string, std::string>& etcFiles,
                          const std::function<bool()>& body, unsigned limitSeconds = 30);

} // namespace testsupport
