/*
 * Lets zlib's gzip streams run on the platform's file handles, and passes whole-buffer compression
 * straight to zlib. A stream works on a duplicate of the handle's descriptor and remembers the
 * handle, so closing the stream releases both.
 */
#include "platform/wingzip.h"

#include "platform/kernel/kernel_fileobj.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

struct GzStream {
    gzFile stream;
    HANDLE handle;
};

GZFILE gzdopen(HANDLE file, const char* mode) {
    auto object = ykernel::LookupFile(file);
    if (!object || !mode) return nullptr;
    // zlib closes the descriptor it is given, so it gets a duplicate; the handle's own descriptor
    // stays open until CloseHandle.
    int fd = fcntl(object->Fd(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    gzFile stream = ::gzdopen(fd, mode);
    if (!stream) {
        close(fd);
        return nullptr;
    }
    return new GzStream{stream, file};
}

int gzwrite(GZFILE file, const void* buf, unsigned len) {
    if (!file) return 0;
    return ::gzwrite(file->stream, buf, len);
}

int gzread(GZFILE file, void* buf, unsigned len) {
    if (!file) return -1;
    return ::gzread(file->stream, buf, len);
}

int gzclose(GZFILE file) {
    if (!file) return Z_STREAM_ERROR;
    // zlib closes first, since this writes out data still buffered; its result is kept as the
    // return value.
    int result = ::gzclose(file->stream);
    CloseHandle(file->handle);
    delete file;
    return result;
}

unsigned long ZlibCompressBound(unsigned long inSize) {
    return ::compressBound(inSize);
}

int ZlibCompress(void* out, unsigned long* outSize, const void* in, unsigned long inSize,
                 int level) {
    return ::compress2(static_cast<Bytef*>(out), outSize, static_cast<const Bytef*>(in), inSize,
                       level);
}

int ZlibUncompress(void* out, unsigned long* outSize, const void* in, unsigned long inSize) {
    return ::uncompress(static_cast<Bytef*>(out), outSize, static_cast<const Bytef*>(in), inSize);
}
