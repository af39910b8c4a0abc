/*
 * Wraps SQLite's default file system in one that can fail on demand. The constructor copies the
 * real one, swaps in its own open call and registers the copy as the default. Each file opened
 * through it then carries a method table that either returns an error for the current fault or
 * forwards to the real file stored behind its header. The fault and both file systems are shared
 * by the whole process, so the code relies on one FaultyDisk living at a time.
 */
#include "support/FaultyDisk.h"

#include <sqlite3.h>

#include <cstring>

namespace iv::test {

namespace {
using Fault = FaultyDisk::Fault;

// Read again on each call, so a change also reaches files that are already open. ReadOnly is the
// exception: only Open looks at it.
Fault current = Fault::None;
sqlite3_vfs* real = nullptr;
sqlite3_vfs faulty;

// A file of the faulty disk: its own header, then the real file system's file.
struct File {
    // Must stay the first member, since SQLite's pointer to it is cast to File*.
    sqlite3_file base;
};
// Adding 1 skips one whole File. With an 8-byte header, the real file starts at byte 8 of the
// block SQLite allocated.
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1); }
const sqlite3_io_methods& Methods(sqlite3_file* f) { return *Real(f)->pMethods; }

int Close(sqlite3_file* f) { return Methods(f).xClose(Real(f)); }
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    if (current == Fault::ReadError) return SQLITE_IOERR_READ;
    return Methods(f).xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (current == Fault::Full) return SQLITE_FULL;
    return Methods(f).xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (current == Fault::Full) return SQLITE_FULL;
    return Methods(f).xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Methods(f).xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Methods(f).xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Methods(f).xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Methods(f).xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Methods(f).xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Methods(f).xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Methods(f).xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Methods(f).xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // A full disk cannot give the shared-memory index its pages.
    if (current == Fault::Full && extend) return SQLITE_IOERR_SHMSIZE;
    return Methods(f).xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Methods(f).xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Methods(f).xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Methods(f).xShmUnmap(Real(f), deleteFlag); }
// A null page with SQLITE_OK makes SQLite fall back to an ordinary read.
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    (void)f, (void)offset, (void)amount;
    *out = nullptr;  // no memory-mapped reads: every read goes through Read
    return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    (void)f, (void)offset, (void)page;
    return SQLITE_OK;
}

// Version 3 is what lets SQLite use the shared-memory and fetch entries. The entries are
// positional and must keep the struct's order.
const sqlite3_io_methods kMethods = {3,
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
    // SQLite closes a file only if its methods are set, so a failed open must leave this null.
    f->pMethods = nullptr;
    // Read-write with create (2 | 4) becomes read-only (1), so a missing file is not created
    // either.
    if (current == Fault::ReadOnly && (flags & SQLITE_OPEN_READWRITE))
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    const int rc = real->xOpen(real, name, Real(f), flags, outFlags);
    if (rc == SQLITE_OK && Real(f)->pMethods) f->pMethods = &kMethods;
    return rc;
}
}  // namespace

FaultyDisk::FaultyDisk(Fault fault) {
    sqlite3_initialize();
    real = sqlite3_vfs_find(nullptr);
    faulty = *real;
    faulty.zName = "faulty-disk";
    // SQLite allocates this many bytes per file: room for the header and the real file behind it.
    faulty.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    faulty.pNext = nullptr;
    faulty.xOpen = Open;
    sqlite3_vfs_register(&faulty, 1);
    current = fault;
}

FaultyDisk::~FaultyDisk() {
    current = Fault::None;
    sqlite3_vfs_unregister(&faulty);
    // Makes the real file system the default again.
    sqlite3_vfs_register(real, 1);
}

void FaultyDisk::Set(Fault fault) { current = fault; }

}  // namespace iv::test
