#pragma once
#include <sqlite3.h>

#include <cassert>
#include <cstring>

namespace bd::test {

// A SQLite VFS wrapping the default one that fails chosen disk operations, so tests can
// play a day on a disk that fills up or breaks. While a FaultyDisk lives it is SQLite's
// default VFS (every connection the game opens goes through it); it counts the writes,
// syncs and opens it passes on and fails the armed ones. One at a time, main thread only.
class FaultyDisk {
public:
    enum class Fault {
        None,
        FullFromNthWrite,   // the Nth write and every later one: SQLITE_FULL (a disk that filled up)
        NthOperationOnce,   // the Nth write, sync or open, once: SQLITE_IOERR_WRITE / _FSYNC / CANTOPEN
    };

    FaultyDisk()
    {
        assert(active_ == nullptr && "one FaultyDisk at a time");
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "bd-faulty-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        active_ = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyDisk()
    {
        sqlite3_vfs_unregister(&vfs_);
        active_ = nullptr;
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // Starts counting from zero with `fault` armed at the `n`th operation (1-based).
    void Arm(Fault fault, int n)
    {
        fault_ = fault;
        n_ = n;
        writes_ = 0;
        operations_ = 0;
        failures_ = 0;
    }
    void Heal() { fault_ = Fault::None; }

    int writes() const { return writes_; }
    int operations() const { return operations_; }  // writes, syncs and opens
    int failures() const { return failures_; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    enum class Kind { Write, Sync, Open };

    // True when this operation is to fail.
    bool Counts(Kind kind)
    {
        ++operations_;
        bool fail = false;
        switch (fault_) {
        case Fault::None: break;
        case Fault::FullFromNthWrite:
            if (kind == Kind::Write) {
                fail = ++writes_ >= n_;
            }
            break;
        case Fault::NthOperationOnce:
            writes_ += kind == Kind::Write ? 1 : 0;
            fail = operations_ == n_;
            break;
        }
        failures_ += fail ? 1 : 0;
        return fail;
    }

    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
    {
        auto* self = static_cast<FaultyDisk*>(vfs->pAppData);
        auto* wrapper = reinterpret_cast<File*>(file);
        wrapper->base.pMethods = nullptr;
        if (self->Counts(Kind::Open)) {
            return SQLITE_CANTOPEN;
        }
        wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        const int code = self->real_->xOpen(self->real_, name, wrapper->real, flags, outFlags);
        if (code == SQLITE_OK && wrapper->real->pMethods != nullptr) {
            wrapper->base.pMethods = &kMethods;
        }
        return code;
    }

    static int Close(sqlite3_file* file)
    {
        sqlite3_file* real = Real(file);
        return real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
    }
    static int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
    {
        return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
    }
    static int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
    {
        if (active_->Counts(Kind::Write)) {
            return active_->fault_ == Fault::FullFromNthWrite ? SQLITE_FULL : SQLITE_IOERR_WRITE;
        }
        return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size)
    {
        return Real(file)->pMethods->xTruncate(Real(file), size);
    }
    static int Sync(sqlite3_file* file, int flags)
    {
        if (active_->Counts(Kind::Sync)) {
            return SQLITE_IOERR_FSYNC;
        }
        return Real(file)->pMethods->xSync(Real(file), flags);
    }
    static int FileSize(sqlite3_file* file, sqlite3_int64* size)
    {
        return Real(file)->pMethods->xFileSize(Real(file), size);
    }
    static int Lock(sqlite3_file* file, int level) { return Real(file)->pMethods->xLock(Real(file), level); }
    static int Unlock(sqlite3_file* file, int level) { return Real(file)->pMethods->xUnlock(Real(file), level); }
    static int CheckReservedLock(sqlite3_file* file, int* out)
    {
        return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
    }
    static int FileControl(sqlite3_file* file, int op, void* arg)
    {
        return Real(file)->pMethods->xFileControl(Real(file), op, arg);
    }
    static int SectorSize(sqlite3_file* file) { return Real(file)->pMethods->xSectorSize(Real(file)); }
    static int DeviceCharacteristics(sqlite3_file* file)
    {
        return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
    }
    static int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out)
    {
        return Real(file)->pMethods->xShmMap(Real(file), page, size, extend, out);
    }
    static int ShmLock(sqlite3_file* file, int offset, int n, int flags)
    {
        return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* file) { Real(file)->pMethods->xShmBarrier(Real(file)); }
    static int ShmUnmap(sqlite3_file* file, int deleteFlag)
    {
        return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
    }
    // No memory-mapped reads: every page comes through Read, as on a plain disk.
    static int Fetch(sqlite3_file*, sqlite3_int64, int, void** out)
    {
        *out = nullptr;
        return SQLITE_OK;
    }
    static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

    static constexpr sqlite3_io_methods kMethods = {
        3,        &Close,   &Read,        &Write,     &Truncate,   &Sync,    &FileSize,
        &Lock,    &Unlock,  &CheckReservedLock,       &FileControl, &SectorSize,
        &DeviceCharacteristics, &ShmMap,  &ShmLock,   &ShmBarrier, &ShmUnmap, &Fetch, &Unfetch,
    };

    static inline FaultyDisk* active_ = nullptr;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    Fault fault_ = Fault::None;
    int n_ = 0;
    int writes_ = 0;
    int operations_ = 0;
    int failures_ = 0;
};

} // namespace bd::test
