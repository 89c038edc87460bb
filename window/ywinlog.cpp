/*
 * Keeps the last error and running counts in plain variables without locking. The counts move by a
 * signed delta: YWin0 passes -1 on WM_DESTROY, and a creation has to be matched by +1.
 */
#include "window/ywinlog.h"

#include "foundation/yerrorlog.h"

namespace {
int lastError = 0;
int errorCount = 0;
int liveWindows = 0;
int liveObjects = 0;
} // namespace

void YWinLog_Error(int code, const char* module, int line) {
    lastError = code;
    ++errorCount;
    YErrorLog(code, module, line);
}

int YWinLog_LastError() {
    return lastError;
}

int YWinLog_ErrorCount() {
    return errorCount;
}

int YWinCount_Windows() {
    return liveWindows;
}

void YWinCount_AddWindow(int delta) {
    liveWindows += delta;
}

int YWinCount_Objects() {
    return liveObjects;
}

void YWinCount_AddObject(int delta) {
    liveObjects += delta;
}
