// Test seam of the kernel's files: an injected write failure.
#pragma once

namespace yplat::headless {

// On the calling thread, the write to a file (not a pipe) that follows skip
// more writes fails with ERROR_DISK_FULL and writes nothing; once.
void FailFileWrite(int skip);
// Disarms a failure not yet reached.
void ClearFileWriteFailure();

} // namespace yplat::headless
