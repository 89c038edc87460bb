// The stream that carries shape sets: a temporary (or named) file, or a byte buffer in
// memory; and the shape file.
#pragma once

#include "foundation/yfile.h"
#include "foundation/ystr.h"
#include "imaging/yshape.h"

#include <cstdint>

class YTempStream : public YFile {
public:
    YTempStream() : YFile(0) {}
    ~YTempStream() override;

    // "cm" starts an empty buffer to write, "rm" reads the buffer from its start; "c"
    // makes a new temporary file, other modes reopen the one made before.
    bool Open(const char* mode);
    // Opens a named file in file mode; the stream will not delete it.
    bool OpenPath(const char* mode, const YStr& path);
    // False when a write or the close failed.
    bool Close();
    int Write(const void* bytes, int n) override;
    int Read(void* buffer, int n) override;
    std::int64_t GetSize() override;
    std::int64_t Tell() override;
    bool AtEnd() const;

    bool IsMemory() const { return memoryMode_ != 0; }
    const YStr& TempPath() const { return tempPath_; }

private:
    void DeleteTemp();

    YStr tempPath_;
    int memoryMode_ = 0;
    YStr buffer_;
    int readPos_ = 0;
};

// Header 0x10100, 0, 0, then the set stream of all shapes at origin (0, 0). Both return
// the set-stream bytes, 0 when the file cannot be made, opened or wholly written, or is of
// another format. Both go to the file in chunks of 64 KB. end, when given, tells a set read
// to its terminator from one cut short, refused or of another format (kRefused).
int YShapeSet_SaveFile(const YStr& path, const YShapeSet& set);
int YShapeSet_LoadFile(const YStr& path, YShapeSet& set, YShapeReadEnd* end = nullptr);
