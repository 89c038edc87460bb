// Share modes between openers, as byte-range locks (open file description
// locks) beyond any real data, so they hold across processes and threads.
#pragma once

#include "platform/wintypes.h"

#include <string>

namespace ykernel {

enum ShareAccess : unsigned { kAccessRead = 1, kAccessWrite = 2, kAccessDelete = 4 };

// Checks the open of dataFd (whose access bits are `access`, share mode
// `share`) against the live opens of the same file and records it. Returns
// the descriptor holding the records (dataFd itself, a new one, or -1 when
// none could be made), or -2 on a conflict (ERROR_SHARING_VIOLATION set).
int AcquireShare(int dataFd, bool dataReadable, unsigned access, DWORD share);

// Runs `change` (unlink, rename) on path unless a live open denies deletion.
// The change returns 0 or an errno value; the result is the Win32 outcome.
bool ChangeUnlessShared(const std::string& path, int (*change)(const std::string&, const void*),
                        const void* context);

} // namespace ykernel
