// A file over a pipe handle owned by someone else.
#pragma once

#include "foundation/yfile.h"

class YPipe : public YFile {
public:
    explicit YPipe(int buffering = 0) : YFile(buffering) {}
    ~YPipe() override;

    // Closes what was held, then takes the pipe handle, not owned: closing the
    // object never closes the pipe.
    void Attach(void* handle);
    // Copies up to the string's capacity of waiting bytes without removing
    // them; the bytes available, or -1 when the pipe cannot be read.
    int Peek(YStr& s);
};
