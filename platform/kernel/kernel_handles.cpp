/*
 * Keeps the process-wide table that maps handle values to shared kernel objects. A handle encodes
 * a slot and that slot's generation, so a stale value is refused after its slot has been reused.
 * The free functions at the end forward to one Table, whose methods all take its Lock first; the
 * first Lock also imports handles passed down by a parent process. Describe writes the lines that
 * ImportLine reads back in the child, so the two formats must change together.
 */
#include "platform/kernel/kernel_handles.h"

#include "platform/kernel/kernel_internal.h"

#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace ykernel {

DWORD Object::Wait(DWORD) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

DWORD Object::Suspend() {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
}

DWORD Object::Resume() {
    // An object that is no thread fails here just as in Suspend, with the last error set and -1
    // returned.
    return Suspend();
}

namespace {

constexpr std::uintptr_t kTag = 0x40000000u;
// Covers all bits above the low 28, so a value with anything but the tag up there, such as a
// pointer or a pseudo handle of -1, is no table handle.
constexpr std::uintptr_t kTagMask = ~static_cast<std::uintptr_t>(0x0FFFFFFFu);
constexpr unsigned kSlotBits = 16;
constexpr std::uintptr_t kSlotMask = (1u << kSlotBits) - 1;
constexpr unsigned kGenerationMask = 0x0FFF;
constexpr size_t kMaxSlots = size_t{1} << kSlotBits;

struct Entry {
    std::shared_ptr<Object> object;
    unsigned generation = 0;
    bool inherit = false;
};

// Slot 3 in generation 1 gives 0x40010003: tag on top, twelve generation bits, then sixteen slot
// bits.
std::uintptr_t Encode(size_t slot, unsigned generation) {
    return kTag | (static_cast<std::uintptr_t>(generation) << kSlotBits) | slot;
}

class Table {
public:
    HANDLE Insert(std::shared_ptr<Object> object, bool inherit) {
        Lock lock(*this);
        size_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else if (entries_.size() < kMaxSlots) {
            slot = entries_.size();
            entries_.emplace_back();
        } else {
            SetLastError(ERROR_TOO_MANY_OPEN_FILES);
            return nullptr;
        }
        Entry& entry = entries_[slot];
        // Runs from 1 to 4095 and back to 1, skipping 0. An old handle to this slot stops matching
        // here and could match again only after the generation has gone full circle.
        entry.generation = entry.generation % kGenerationMask + 1;
        entry.object = std::move(object);
        entry.inherit = inherit;
        return reinterpret_cast<HANDLE>(Encode(slot, entry.generation));
    }

    std::shared_ptr<Object> Lookup(HANDLE handle) {
        Lock lock(*this);
        Entry* entry = Find(handle);
        if (!entry) return nullptr;
        return entry->object;
    }

    bool Remove(HANDLE handle, const Kind* kind) {
        // Locals are destroyed in reverse order, so the object's destructor runs with the mutex
        // free.
        std::shared_ptr<Object> object; // released after the lock
        Lock lock(*this);
        Entry* entry = Find(handle);
        if (!entry) return false;
        if (kind && entry->object->GetKind() != *kind) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        // The move leaves the slot null, so Find refuses a second removal. The generation stays
        // for the next Insert to advance.
        object = std::move(entry->object);
        entry->inherit = false;
        free_.push_back(reinterpret_cast<std::uintptr_t>(handle) & kSlotMask);
        return true;
    }

    // Either pointer may be null: a null set only reads the flag, a null get only writes it.
    bool Inherit(HANDLE handle, const bool* set, bool* get) {
        Lock lock(*this);
        Entry* entry = Find(handle);
        if (!entry) return false;
        if (set) entry->inherit = *set;
        if (get) *get = entry->inherit;
        return true;
    }

    std::string Describe(std::vector<int>* fds) {
        Lock lock(*this);
        std::ostringstream text;
        for (size_t slot = 0; slot < entries_.size(); ++slot) {
            const Entry& entry = entries_[slot];
            if (!entry.object || !entry.inherit) continue;
            int fd = entry.object->InheritFd();
            if (fd < 0) continue;
            fds->push_back(fd);
            // Handle 0x40010003 on a file with descriptor 5 becomes "1073807363 0 5 file". The
            // kind travels as its enum number, so parent and child must agree on the order of
            // Kind.
            text << Encode(slot, entry.generation) << ' '
                 << static_cast<int>(entry.object->GetKind()) << ' ' << fd << ' '
                 << entry.object->InheritText() << '\n';
        }
        return text.str();
    }

private:
    // Member order matters: the guard is built before the mutex is taken and destroyed after its
    // release, so a thread is not suspended while it holds the table.
    class Lock {
    public:
        explicit Lock(Table& table) : lock_(table.mutex_) { table.ImportOnce(); }

    private:
        SuspendGuard guard_;
        std::lock_guard<std::mutex> lock_;
    };

    // Call with the lock held, and drop the pointer before releasing it: growing entries_ may move
    // the entries.
    Entry* Find(HANDLE handle) {
        auto value = reinterpret_cast<std::uintptr_t>(handle);
        size_t slot = value & kSlotMask;
        unsigned generation = (value >> kSlotBits) & kGenerationMask;
        if ((value & kTagMask) != kTag || slot >= entries_.size() ||
            entries_[slot].generation != generation || !entries_[slot].object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        return &entries_[slot];
    }

    // Handles inherited from a parent process keep their values.
    void ImportOnce() {
        if (imported_) return;
        // The import runs under the table's mutex, which is not recursive, so the Rebuild
        // functions must not call back into the handle functions.
        imported_ = true;
        const char* description = std::getenv(kInheritVariable);
        if (!description) return;
        std::istringstream lines(description);
        std::string line;
        // The first line names the process meant; a grandchild that got the
        // variable by accident ignores it.
        if (std::getline(lines, line) &&
            std::strtoul(line.c_str(), nullptr, 10) == static_cast<unsigned long>(getpid()))
            while (std::getline(lines, line))
                ImportLine(line);
        // Removed even if the process id did not match, so that later children do not receive it
        // through the environment.
        unsetenv(kInheritVariable);
    }

    void ImportLine(const std::string& line) {
        std::istringstream fields(line);
        std::uintptr_t value = 0;
        int kind = -1, fd = -1;
        if (!(fields >> value >> kind >> fd)) return;
        std::string text;
        std::getline(fields >> std::ws, text);
        size_t slot = value & kSlotMask;
        // F_GETFD fails for a descriptor that is not open here; such a line is ignored.
        if ((value & kTagMask) != kTag || fcntl(fd, F_GETFD) < 0) return;
        // The descriptor had to survive the exec into this process; from here on it closes at the
        // next one, matching the cleared inherit flag below.
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        std::shared_ptr<Object> object;
        if (kind == static_cast<int>(Kind::File)) object = RebuildFile(fd, text);
        if (kind == static_cast<int>(Kind::Mapping)) object = RebuildMapping(fd, text);
        if (!object) return;
        if (entries_.size() <= slot) entries_.resize(slot + 1);
        entries_[slot] = Entry{std::move(object),
                               static_cast<unsigned>(value >> kSlotBits) & kGenerationMask, false};
        // Rebuilt in full because resizing may have opened gaps. Importing slot 3 into an empty
        // table leaves 0, 1 and 2 free.
        free_.clear();
        for (size_t i = 0; i < entries_.size(); ++i)
            if (!entries_[i].object) free_.push_back(i);
    }

    std::mutex mutex_;
    std::vector<Entry> entries_;
    std::vector<size_t> free_;
    bool imported_ = false;
};

Table& TheTable() {
    static Table* table = new Table; // never destroyed: threads may outlive main
    return *table;
}

} // namespace

HANDLE InsertHandle(std::shared_ptr<Object> object, bool inherit) {
    return TheTable().Insert(std::move(object), inherit);
}

std::shared_ptr<Object> LookupHandle(HANDLE handle) {
    return TheTable().Lookup(handle);
}

bool RemoveHandle(HANDLE handle, Kind kind) {
    return TheTable().Remove(handle, &kind);
}

bool RemoveAnyHandle(HANDLE handle) {
    return TheTable().Remove(handle, nullptr);
}

bool HandleInherits(HANDLE handle, bool* inherit) {
    return TheTable().Inherit(handle, nullptr, inherit);
}

bool SetHandleInherits(HANDLE handle, bool inherit) {
    return TheTable().Inherit(handle, &inherit, nullptr);
}

std::string DescribeInheritable(std::vector<int>* fds) {
    return TheTable().Describe(fds);
}

} // namespace ykernel
