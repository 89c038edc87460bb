// The kernel-object table: handles are ids (tag, generation, slot), never pointers.
#pragma once

#include "platform/winobject.h"

#include <memory>
#include <string>
#include <vector>

namespace ykernel {

enum class Kind { File, Find, Thread, Mutex, Mapping, Process, ChildThread };

class Object {
public:
    virtual ~Object() = default;
    virtual Kind GetKind() const = 0;
    // WaitForSingleObject; the base cannot be waited for.
    virtual DWORD Wait(DWORD milliseconds);
    // SuspendThread and ResumeThread; the base is no thread.
    virtual DWORD Suspend();
    virtual DWORD Resume();
    // For handles passed to a child process: the descriptor kept across exec
    // (-1: not inheritable) and a description the child rebuilds it from.
    virtual int InheritFd() const { return -1; }
    virtual std::string InheritText() const { return {}; }
};

HANDLE InsertHandle(std::shared_ptr<Object> object, bool inherit = false);
// Null (and ERROR_INVALID_HANDLE) for a value that is not a live handle.
std::shared_ptr<Object> LookupHandle(HANDLE handle);
// Null (and ERROR_INVALID_HANDLE) also when the object is of another kind.
template <class T> std::shared_ptr<T> LookupHandleOf(HANDLE handle, Kind kind) {
    std::shared_ptr<Object> object = LookupHandle(handle);
    if (object && object->GetKind() != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return std::static_pointer_cast<T>(object);
}
bool RemoveHandle(HANDLE handle, Kind kind);
bool RemoveAnyHandle(HANDLE handle);
bool HandleInherits(HANDLE handle, bool* inherit);
bool SetHandleInherits(HANDLE handle, bool inherit);

// The inheritable handles, described for a child process ("value kind fd text"
// lines after a first line that the child fills with its process id, see
// kPidField), and their descriptors.
std::string DescribeInheritable(std::vector<int>* fds);
// The child rebuilds them under the same values at its first table access.
std::shared_ptr<Object> RebuildFile(int fd, const std::string& text);
std::shared_ptr<Object> RebuildMapping(int fd, const std::string& text);

// A new object for the calling thread (what DuplicateHandle makes of GetCurrentThread()).
std::shared_ptr<Object> CurrentThreadObject();

inline const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));
inline const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));

constexpr const char* kInheritVariable = "Y_KERNEL_HANDLES";
constexpr size_t kPidField = 10; // digits, written between fork and exec

} // namespace ykernel
