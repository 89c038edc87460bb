// Test seams of the kernel's files: an injected write failure, and a file
// that may not be opened.
#pragma once

namespace yplat::headless {

// On the calling thread, the write to a file (not a pipe) that follows skip
// more writes fails with ERROR_DISK_FULL and writes nothing; once.
void FailFileWrite(int skip);
// Disarms a failure not yet reached.
void ClearFileWriteFailure();

// On the calling thread, every open of the file at the UTF-8 path fails with
// ERROR_ACCESS_DENIED, as for a file the user may not read, until cleared.
void DenyFileOpen(const char* path);
void ClearFileOpenDenial();

} // namespace yplat::headless
