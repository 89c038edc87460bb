// Descriptor-backed kernel objects (files, pipes, standard streams) and the
// stat queries behind attributes and find data.
#pragma once

#include "platform/kernel/kernel_handles.h"
#include "platform/winfile.h"

#include <cstdint>
#include <string>

namespace ykernel {

class FileObject : public Object {
public:
    FileObject(int fd, bool readable, bool writable, bool pipe, bool owned = true);
    ~FileObject() override;
    Kind GetKind() const override { return Kind::File; }
    int InheritFd() const override { return fd_; }
    std::string InheritText() const override { return pipe_ ? "pipe" : "file"; }

    int Fd() const { return fd_; }
    bool Readable() const { return readable_; }
    bool Writable() const { return writable_; }
    bool IsPipe() const { return pipe_; }
    void SetLockFd(int fd) { lockFd_ = fd; }
    void DeleteOnClose(std::string path) { deletePath_ = std::move(path); }

private:
    int fd_;
    int lockFd_ = -1;
    bool readable_, writable_, pipe_, owned_;
    std::string deletePath_;
};

std::shared_ptr<FileObject> LookupFile(HANDLE handle);

struct FileInfo {
    DWORD attributes = 0;
    std::uint64_t size = 0;
    FILETIME created = {}, accessed = {}, written = {};
    DWORD device = 0; // major and minor in the kernel's 32-bit encoding
    std::uint64_t inode = 0;
    DWORD links = 0;
};
// Follows symbolic links (a dangling link describes itself). False with errno.
bool QueryPath(const std::string& path, FileInfo* info);
bool QueryFd(int fd, const std::string& name, FileInfo* info);

} // namespace ykernel
