// A disk that fails the way real ones do, for the key-value store's tests: while one lives it is
// SQLite's default file system, passing every call to the real one except those its fault
// spoils. Unlike file permissions these faults hold for root too.
//
//   test::FaultyDisk disk(test::FaultyDisk::Fault::Full);
//   KeyValueStore store(path);            // opened on a full disk
//   disk.Set(test::FaultyDisk::Fault::None);  // space again
#pragma once

namespace iv::test {

class FaultyDisk {
public:
    enum class Fault {
        None,
        Full,       // nothing grows: writes, size changes and a new shared-memory index fail
        ReadOnly,   // files open for reading only, as on a read-only mount
        ReadError,  // every read fails with an I/O error
    };
    explicit FaultyDisk(Fault fault);
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;
    void Set(Fault fault);
};

}  // namespace iv::test
