// A SQLite file layer over the default one that counts what the store asks of the disk.
#pragma once
#include <atomic>

namespace testsupport {

// While a value lives, every SQLite connection opened by default goes through it; it counts
// the syncs of write-ahead logs and the mappings of shared-memory indexes, and can make
// writes fail as on a full disk.
class TCountingVfs {
public:
    TCountingVfs();
    ~TCountingVfs();
    TCountingVfs(const TCountingVfs&) = delete;
    TCountingVfs& operator=(const TCountingVfs&) = delete;

    int WalSyncs() const;
    int ShmMaps() const;
    // While set, every write of the database or its log fails as on a full disk.
    void FailWrites(bool fail);
};

} // namespace testsupport
