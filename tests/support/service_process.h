// The built score service run as a program of its own, its standard error kept in a file.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class TServiceProgram {
public:
    // Starts PYREWICK_SCORESERVER with the arguments; as user nobody (through setpriv) when
    // asked. Its standard error goes to `errorFile`.
    TServiceProgram(const std::vector<std::string>& args, const std::string& errorFile,
                    bool asNobody = false);
    // Kills the program if it still runs.
    ~TServiceProgram();
    TServiceProgram(const TServiceProgram&) = delete;
    TServiceProgram& operator=(const TServiceProgram&) = delete;

    bool Started() const { return started_; }
    // Its exit status, 128 + the signal that ended it, or -1 while it still runs after `ms`.
    int WaitForEnd(int ms);
    // True once it answers on the port, within `ms`; false if it ended or the time ran out.
    bool WaitUntilServing(int port, int ms);
    void Signal(int signal);
    std::string Errors() const;

    // Whether this test run can start the service as nobody with its files in `folder`:
    // root, setpriv, and every folder above both the program and `folder` open to others.
    static bool CanRunAsNobody(const std::string& folder);

private:
    pid_t pid_ = 0;
    bool started_ = false, ended_ = false;
    int status_ = -1;
    std::string errorFile_;
};

} // namespace testsupport
