// The error log: one line per error that should not happen.
#pragma once

#include <string>

class YStr;

// Adds one to the error count and appends "ERR:code:module:line" (module "??"
// when none is given) to the log. The file is opened and closed by every call.
void YErrorLog(int code, const char* module, int line);
// Errors logged since start.
int YErrorLog_Count();
// The log file: the program's full path + ".log" when that folder takes it,
// else $XDG_STATE_HOME/quenlab (default ~/.local/state/quenlab) + the program's
// file name + ".log". Decided at the first line written.
// Empty before then.
void YErrorLog_GetPath(YStr& out);
// Fixes the log file in place of that choice; test programs give each of their
// processes a log of its own.
void YErrorLog_SetPath(const std::u16string& path);
