// gzip streams over a file handle, with zlib's names and meanings.
#pragma once

#include "platform/winfile.h"

struct GzStream;
using GZFILE = GzStream*;

// Takes over the handle on success: gzclose closes it. Modes as zlib's
// ("rb", "wb", "wb6" for level 6...). Null on failure (the handle stays open).
GZFILE gzdopen(HANDLE file, const char* mode);
// Bytes written (len on success), 0 on error.
int gzwrite(GZFILE file, const void* buf, unsigned len);
// Bytes read; 0 at the end of the input (see gzclose for whether the stream
// was complete); -1 on damaged data.
int gzread(GZFILE file, void* buf, unsigned len);
// 0 (Z_OK) when every byte was written, or the whole stream was read; a
// reader whose stream was cut short gets -5 (Z_BUF_ERROR). Closes the handle.
int gzclose(GZFILE file);

// Whole buffers in zlib's format (zlib's compressBound, compress2 and
// uncompress): 0 (Z_OK) on success, with *outSize the bytes made; a failed
// uncompress leaves in *outSize the bytes made before the damage or the end.
unsigned long ZlibCompressBound(unsigned long inSize);
int ZlibCompress(void* out, unsigned long* outSize, const void* in, unsigned long inSize,
                 int level);
int ZlibUncompress(void* out, unsigned long* outSize, const void* in, unsigned long inSize);
