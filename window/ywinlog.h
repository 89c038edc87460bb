// Diagnostics of the window layer: live window and window-object counts and
// the errors it reports.
#pragma once

constexpr int kErrWindowCreate = 0x1000;
constexpr int kErrClassRegister = 0x1001;

// Records an error of the given source module and line in the error log, and
// keeps the last error and a count for diagnostics.
void YWinLog_Error(int code, const char* module, int line);
int YWinLog_LastError();
int YWinLog_ErrorCount();

// Window handles created by window objects and not yet destroyed.
int YWinCount_Windows();
void YWinCount_AddWindow(int delta);
// Window objects constructed and not yet destroyed.
int YWinCount_Objects();
void YWinCount_AddObject(int delta);
