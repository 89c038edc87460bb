#include "window/ywinlog.h"

namespace {
int lastError = 0;
int errorCount = 0;
int liveWindows = 0;
int liveObjects = 0;
} // namespace

void YWinLog_Error(int code, const char*, int) {
    lastError = code;
    ++errorCount;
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
