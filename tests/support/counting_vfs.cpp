// The counting SQLite file layer: every call goes on to the default layer, some are counted.
#include "support/counting_vfs.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

// Puts a wrapper around SQLite's default file layer and registers it as the new default, so
// connections that name no layer go through it. Open pairs each file with a TFile, whose method
// table passes calls on to the real file stored right behind it. On the way Sync and ShmMap count,
// and Write can refuse. The counters, the switch and both layer records belong to the whole
// process, so only one TCountingVfs may live at a time, made before the connections it is to
// watch.
std::atomic<int> walSyncs{0}, shmMaps{0};
std::atomic<bool> failWrites{false};
sqlite3_vfs* real = nullptr;
sqlite3_vfs counting;

// SQLite allocates szOsFile bytes per open file and uses their start as a sqlite3_file, so base
// must stay the first member. The real layer's record begins directly after this struct, hence
// this + 1.
struct TFile {
    sqlite3_file base;
    bool isWal;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

TFile* Of(sqlite3_file* f) { return reinterpret_cast<TFile*>(f); }

int Close(sqlite3_file* f) { return Of(f)->Real()->pMethods->xClose(Of(f)->Real()); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
    return Of(f)->Real()->pMethods->xRead(Of(f)->Real(), p, n, at);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
    // Refused before the real layer is called, so the file keeps its old contents. Truncate and
    // Sync still go through.
    if (failWrites) return SQLITE_FULL;
    return Of(f)->Real()->pMethods->xWrite(Of(f)->Real(), p, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Of(f)->Real()->pMethods->xTruncate(Of(f)->Real(), size);
}
int Sync(sqlite3_file* f, int flags) {
    // Counted before the call, so a sync that fails counts too.
    if (Of(f)->isWal) ++walSyncs;
    return Of(f)->Real()->pMethods->xSync(Of(f)->Real(), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Of(f)->Real()->pMethods->xFileSize(Of(f)->Real(), size);
}
int Lock(sqlite3_file* f, int level) {
    return Of(f)->Real()->pMethods->xLock(Of(f)->Real(), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Of(f)->Real()->pMethods->xUnlock(Of(f)->Real(), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Of(f)->Real()->pMethods->xCheckReservedLock(Of(f)->Real(), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Of(f)->Real()->pMethods->xFileControl(Of(f)->Real(), op, arg);
}
int SectorSize(sqlite3_file* f) { return Of(f)->Real()->pMethods->xSectorSize(Of(f)->Real()); }
int DeviceCharacteristics(sqlite3_file* f) {
    return Of(f)->Real()->pMethods->xDeviceCharacteristics(Of(f)->Real());
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
    // Counts calls, not distinct regions: the same region mapped by two connections adds two.
    ++shmMaps;
    return Of(f)->Real()->pMethods->xShmMap(Of(f)->Real(), region, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Of(f)->Real()->pMethods->xShmLock(Of(f)->Real(), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Of(f)->Real()->pMethods->xShmBarrier(Of(f)->Real()); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Of(f)->Real()->pMethods->xShmUnmap(Of(f)->Real(), deleteFlag);
}
// Memory-mapped reads of the database file are left out: the layer then reads through xRead.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** p) {
    *p = nullptr;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// Version 3 tells SQLite that the table reaches as far as Fetch and Unfetch. The entries are
// matched by position, so their order is fixed.
const sqlite3_io_methods Methods = {3,
                                    Close,
                                    Read,
                                    Write,
                                    Truncate,
                                    Sync,
                                    FileSize,
                                    Lock,
                                    Unlock,
                                    CheckReservedLock,
                                    FileControl,
                                    SectorSize,
                                    DeviceCharacteristics,
                                    ShmMap,
                                    ShmLock,
                                    ShmBarrier,
                                    ShmUnmap,
                                    Fetch,
                                    Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    TFile* file = Of(f);
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the real
    // file has its methods.
    file->base.pMethods = nullptr;
    file->isWal = (flags & SQLITE_OPEN_WAL) != 0;
    const int rc = real->xOpen(real, name, file->Real(), flags, outFlags);
    // Decided by the real file's methods and not by rc, so a real file that needs closing after a
    // failed open still gets its xClose.
    if (file->Real()->pMethods) file->base.pMethods = &Methods;
    return rc;
}

} // namespace

TCountingVfs::TCountingVfs() {
    real = sqlite3_vfs_find(nullptr);
    if (!real) throw std::runtime_error("no SQLite file layer");
    // The copy keeps the default layer's other functions, such as delete and access, so only the
    // name, file size and open differ.
    counting = *real;
    counting.zName = "counting";
    // Room for both records: with a TFile of 16 bytes and a real record of 120, SQLite allocates
    // 136.
    counting.szOsFile = static_cast<int>(sizeof(TFile)) + real->szOsFile;
    counting.xOpen = Open;
    walSyncs = 0;
    shmMaps = 0;
    failWrites = false;
    sqlite3_vfs_register(&counting, 1);
}

TCountingVfs::~TCountingVfs() {
    sqlite3_vfs_unregister(&counting);
    // Registering a layer that is already known only makes it the default again.
    sqlite3_vfs_register(real, 1);
}

int TCountingVfs::WalSyncs() const { return walSyncs; }
int TCountingVfs::ShmMaps() const { return shmMaps; }
void TCountingVfs::FailWrites(bool fail) { failWrites = fail; }

} // namespace testsupport
