// Starting, watching and stopping the built score service, each wait bounded.
#include "support/service_process.h"

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

const char* const Setpriv = "/usr/bin/setpriv";

// Whether others may pass through every folder above `path`.
bool OthersReach(const std::string& path) {
    // The search starts at 1 to skip the root slash. For "/a/b/c" it checks "/a" and "/a/b" but
    // not "/a/b/c" itself. One folder that cannot be read by stat, or that lacks the execute bit
    // for others, decides the answer.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        struct stat st {};
        if (::stat(path.substr(0, slash).c_str(), &st) != 0 || !(st.st_mode & S_IXOTH)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool TServiceProgram::CanRunAsNobody(const std::string& folder) {
    if (::geteuid() != 0 || ::access(Setpriv, X_OK) != 0) return false;
    if (!OthersReach(PYREWICK_SCORESERVER) || !OthersReach(folder)) return false;
    // A trial run, since the right paths alone do not show that setpriv may change the user here.
    // Only exit status 0 within five seconds counts.
    TServiceProgram help({"--help"}, "/dev/null", true);
    return help.WaitForEnd(5000) == 0;
}

TServiceProgram::TServiceProgram(const std::vector<std::string>& args, const std::string& errorFile,
                                 bool asNobody)
    : errorFile_(errorFile) {
    std::vector<std::string> line;
    if (asNobody) line = {Setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    line.push_back(PYREWICK_SCORESERVER);
    line.insert(line.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `line`, so `line` must be complete before this loop
    // and stay unchanged until the spawn.
    for (std::string& a : line) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // posix_spawn returns an error number, 0 for success, and does not search PATH for argv[0].
    started_ = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
}

TServiceProgram::~TServiceProgram() {
    // Once the child has been reaped, its number may belong to another process, so it must not be
    // signalled.
    if (started_ && !ended_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

int TServiceProgram::WaitForEnd(int ms) {
    if (!started_) return -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!ended_) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            // An exit gives its own status; an end by SIGKILL, signal 9, gives 128 + 9 = 137.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        // Checked after waitpid, so a wait of 0 ms still looks once; WaitUntilServing relies on
        // this.
        if (std::chrono::steady_clock::now() >= until) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
}

bool TServiceProgram::WaitUntilServing(int port, int ms) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(0, 200000);
    client.set_read_timeout(1, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        // A program that has ended can never answer, so there is no point in using up the
        // remaining time.
        if (WaitForEnd(0) >= 0) return false;
        auto res = client.Get("/");
        if (res && res->status == 200) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void TServiceProgram::Signal(int signal) {
    if (started_ && !ended_) ::kill(pid_, signal);
}

std::string TServiceProgram::Errors() const {
    std::ifstream in(errorFile_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace testsupport
