// The service program at start: files it cannot use, a database another service holds, and
// a full disk are refused with a message naming the file, never a signal.
#include <gtest/gtest.h>

#include <httplib.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <functional>

#include "records/result_code.h"
#include "scoreserver/score_store.h"
#include "support/raw_server.h"
#include "support/scratch_folder.h"
#include "support/service_process.h"

using testsupport::TServiceProgram;

namespace {

constexpr int Bound = 5000; // ms for any start or end

const std::string Script = "/cgi/version.pl";

// Asks for a token and sends a result with it: the submission's status, -1 without one.
int Submit(int port, const std::string& name) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(5, 0);
    auto version = client.Get((Script + "?version&prg=Pyrewick").c_str());
    // Without a version answer there is no token to send, so -1 here means that nothing was
    // submitted.
    if (!version || version->status != 200) return -1;
    const std::string message =
        records::ResultMessage(name, 5, records::VersionAnswerField(version->body), "");
    auto res = client.Get(
        (Script + "?hs&prg=Pyrewick&inf=" + records::BitsToCode(records::TextToBits(message)))
            .c_str());
    // An HTTP status, whether or not the result was accepted; -1 also stands for a connection that
    // failed or timed out.
    return res ? res->status : -1;
}

std::vector<std::string> Arguments(int port, const std::string& database) {
    return {"--port", std::to_string(port), "--database", database};
}

// Makes the database and its key as a first start would, owned by nobody.
void MakeDatabaseOfNobody(const std::string& database) {
    { scoreserver::TScoreStore store(database); }
    // The store above lives in its own braces, so it has closed its files before they change
    // owner.
    ASSERT_EQ(::chown(database.c_str(), 65534, 65534), 0);
    const std::string key = database + ".key";
    // A missing key file is accepted here; any other failure ends the setup.
    ASSERT_TRUE(::chown(key.c_str(), 65534, 65534) == 0 || errno == ENOENT) << key;
}

} // namespace

// Each case prepares a data folder as root, then starts the service as user 65534 and checks that
// it either serves or names the file it could not use. Root has to do the setup but must not run
// the service, since file modes do not hold root back.
TEST(ScoreServerStartup, FilesNobodyCannotUseAreRefusedByName) {
    {
        testsupport::TScratchFolder probe;
        if (!TServiceProgram::CanRunAsNobody(probe.Path())) {
            GTEST_SKIP() << "needs root, setpriv, and the service and the test folders open to"
                            " others, to run the service as nobody";
        }
    }
    const struct {
        const char* what;
        std::function<void(const std::string& folder, const std::string& database)> setUp;
        std::string refused; // "database" or "key"; empty when the service is to start
    } cases[] = {
        {"a fresh database in a folder of its own", [](auto&, auto&) {}, ""},
        {"a database of its own", [](auto&, auto& db) { MakeDatabaseOfNobody(db); }, ""},
        {"a read-only database",
         [](auto&, auto& db) {
             MakeDatabaseOfNobody(db);
             // The owner changes first and the mode second; as root the test can do both, while
             // the service is bound by the result.
             ASSERT_EQ(::chmod(db.c_str(), 0444), 0);
         },
         "database"},
        {"a database in a read-only folder",
         [](auto& folder, auto& db) {
             MakeDatabaseOfNobody(db);
             // The database file itself stays writable, but the service can create nothing beside
             // it, such as SQLite's log.
             ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
         },
         "database"},
        {"no database in a read-only folder",
         [](auto& folder, auto&) { ASSERT_EQ(::chmod(folder.c_str(), 0555), 0); }, "database"},
        {"a key it cannot read",
         [](auto&, auto& db) {
             MakeDatabaseOfNobody(db);
             // Root owns the key again, and its mode gives other users no access, so only the key
             // stands in the service's way.
             ASSERT_EQ(::chown((db + ".key").c_str(), 0, 0), 0);
         },
         "key"},
        {"no key in a read-only folder",
         [](auto& folder, auto& db) {
             MakeDatabaseOfNobody(db);
             ASSERT_EQ(::unlink((db + ".key").c_str()), 0);
             // A log left by a crash: the database can be opened, the key cannot be made.
             const int log = ::open((db + "-wal").c_str(), O_WRONLY | O_CREAT, 0644);
             ASSERT_GE(log, 0);
             ::close(log);
             // The log must belong to the service's user too, or the database would be refused
             // before the key is reached.
             ASSERT_EQ(::chown((db + "-wal").c_str(), 65534, 65534), 0);
             ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
         },
         "key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TScratchFolder scratch;
        // mkdtemp makes the folder with mode 0700. Without this change the other user could not
        // pass through it to the data folder.
        ASSERT_EQ(::chmod(scratch.Path().c_str(), 0755), 0);
        const std::string folder = scratch.File("data"), database = folder + "/scores.db";
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        c.setUp(folder, database);
        // An ASSERT inside a setUp function returns only from that function, so the failure has to
        // be looked for here.
        if (HasFatalFailure()) return;

        const int port = testsupport::ClosedPort();
        // The error file lies outside the data folder. It is opened before setpriv changes the
        // user, so a read-only data folder cannot keep the messages from being written.
        TServiceProgram service(Arguments(port, database), scratch.File("errors"), true);
        ASSERT_TRUE(service.Started());
        if (c.refused.empty()) {
            EXPECT_TRUE(service.WaitUntilServing(port, Bound)) << service.Errors();
            EXPECT_EQ(Submit(port, "NOBODY"), 200);
            service.Signal(SIGTERM);
            // A requested stop is a normal exit with status 0; dying from SIGTERM would show as
            // 128 + 15 = 143.
            EXPECT_EQ(service.WaitForEnd(Bound), 0);
        } else {
            EXPECT_EQ(service.WaitForEnd(Bound), 1);
            const std::string errors = service.Errors();
            // The key's path begins with the database's path, so the path alone would not tell the
            // two apart; the words before it do.
            const std::string named = c.refused == "key" ? "the key file " + database + ".key"
                                                         : "the database " + database;
            EXPECT_NE(errors.find(named), std::string::npos) << errors;
        }
    }
}

TEST(ScoreServerStartup, AStrayFolderInPlaceOfTheDatabaseIsRefusedByName) {
    testsupport::TScratchFolder scratch;
    scratch.MakeFolder("scores.db");
    TServiceProgram service(Arguments(testsupport::ClosedPort(), scratch.File("scores.db")),
                            scratch.File("errors"));
    ASSERT_TRUE(service.Started());
    // Status 1 is a refusal by the program itself. A crash would give more than 128, and a service
    // still running would give -1.
    EXPECT_EQ(service.WaitForEnd(Bound), 1);
    EXPECT_NE(service.Errors().find("scoreserver: the database " + scratch.File("scores.db")),
              std::string::npos)
        << service.Errors();
}

TEST(ScoreServerStartup, ASecondServiceOnTheSameDatabaseIsRefusedAndTheFirstGoesOn) {
    testsupport::TScratchFolder scratch;
    const std::string database = scratch.File("scores.db");
    const int first = testsupport::ClosedPort();
    TServiceProgram one(Arguments(first, database), scratch.File("one"));
    // The first service must be answering, and so hold the database, before the second one starts.
    ASSERT_TRUE(one.WaitUntilServing(first, Bound)) << one.Errors();

    // A port of its own, so that the refusal can come only from the shared database and not from a
    // busy port.
    TServiceProgram two(Arguments(testsupport::ClosedPort(), database), scratch.File("two"));
    ASSERT_TRUE(two.Started());
    EXPECT_EQ(two.WaitForEnd(Bound), 1);
    EXPECT_NE(two.Errors().find(database), std::string::npos) << two.Errors();

    // The first service must still be able to store a result, not merely be alive.
    EXPECT_EQ(Submit(first, "FIRST"), 200);
    one.Signal(SIGTERM);
    EXPECT_EQ(one.WaitForEnd(Bound), 0);
}

namespace {

// A small ext4 disk of its own, mounted through a loop device until the value goes.
class TSmallDisk {
public:
    // Does not throw when a disk cannot be had: it leaves mounted_ false and a reason in why_,
    // which the test uses to skip itself. The scratch folder must outlive this object, because
    // both the image and the mount point lie in it.
    explicit TSmallDisk(const testsupport::TScratchFolder& scratch)
        : image_(scratch.File("disk.img")), mount_(scratch.File("disk")) {
        if (::geteuid() != 0) {
            why_ = "needs root to mount a disk";
            return;
        }
        if (::truncate(image_.c_str(), 0) != 0 && errno != ENOENT) return;
        scratch.Write("disk.img", "");
        // The image is 4 << 20 = 4194304 bytes, small enough to fill quickly. mkfs needs the file
        // at its full size first, as it takes the size of the disk from it.
        if (::truncate(image_.c_str(), 4 << 20) != 0 || ::mkdir(mount_.c_str(), 0755) != 0 ||
            Run("mkfs.ext4 -q -F " + image_) != 0) {
            why_ = "cannot make an ext4 image (mkfs.ext4 from e2fsprogs)";
            return;
        }
        if (Run("mount -o loop " + image_ + " " + mount_) != 0) {
            why_ = "cannot mount a loop device here";
            return;
        }
        mounted_ = true;
    }
    ~TSmallDisk() {
        // If the plain unmount fails, for example because a file is still open, the mount is
        // detached at once and released when its last user is gone. It has to leave the tree
        // before the scratch folder is removed.
        if (mounted_ && ::umount2(mount_.c_str(), 0) != 0) ::umount2(mount_.c_str(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    std::string File(const std::string& name) const { return mount_ + "/" + name; }

    // Writes until no block is left; the bytes written.
    int64_t Fill() const {
        const int fd = ::open(File("filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return -1;
        const std::string block(1024, 'f');
        int64_t written = 0;
        // The bound is 8388608 bytes, twice the image, so the loop ends even if no write fails.
        while (written < (8 << 20)) { // more than the disk holds
            const ssize_t n = ::write(fd, block.data(), block.size());
            if (n <= 0) break;
            // A write may take fewer bytes than asked, so only what it reports is counted.
            written += n;
        }
        ::fsync(fd);
        ::close(fd);
        return written;
    }

private:
    static int Run(const std::string& command) {
        // Gives 0 only when the command succeeded; its output is dropped, so why_ carries the
        // explanation.
        return std::system((command + " >/dev/null 2>&1").c_str());
    }
    std::string image_, mount_, why_ = "cannot make a disk image";
    bool mounted_ = false;
};

} // namespace

TEST(ScoreServerStartup, ARestartOnAFullDiskIsRefusedWithAMessageNotASignal) {
    testsupport::TScratchFolder scratch;
    TSmallDisk disk(scratch);
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    const std::string database = disk.File("scores.db");
    {
        // Killed while it runs: its log is left as a crash leaves it.
        const int port = testsupport::ClosedPort();
        // The database lies on the small disk but the error files in the scratch folder, so the
        // service can still report once the disk is full.
        TServiceProgram service(Arguments(port, database), scratch.File("before"));
        ASSERT_TRUE(service.WaitUntilServing(port, Bound)) << service.Errors();
        ASSERT_EQ(Submit(port, "KEPT"), 200);
        service.Signal(SIGKILL);
        // Killed by signal 9, so 137. The wait also makes sure that the first service has let go
        // of the database before the second one asks for it.
        ASSERT_EQ(service.WaitForEnd(Bound), 128 + SIGKILL);
    }
    ASSERT_GT(disk.Fill(), 0);

    const int port = testsupport::ClosedPort();
    TServiceProgram service(Arguments(port, database), scratch.File("errors"));
    ASSERT_TRUE(service.Started());
    const int ended = service.WaitForEnd(Bound);
    // Two endings are accepted: a refusal at start with status 1, or, when the wait gives -1, a
    // service that came up in spite of the full disk.
    if (ended >= 0) {
        // If a signal ended it, the subtraction recovers its number: a status of 139 is reported
        // as signal 11.
        EXPECT_EQ(ended, 1) << "ended by signal " << ended - 128;
        EXPECT_NE(service.Errors().find(database), std::string::npos) << service.Errors();
    } else {
        // Serving instead: it must refuse what it cannot store, and go on.
        EXPECT_TRUE(service.WaitUntilServing(port, Bound));
        // The service must answer with a server error; the -1 of a missing answer fails this check
        // too.
        EXPECT_GE(Submit(port, "LOST"), 500);
        EXPECT_TRUE(service.WaitUntilServing(port, Bound));
        service.Signal(SIGTERM);
        EXPECT_EQ(service.WaitForEnd(Bound), 0);
    }
}
