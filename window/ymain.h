// The program entry: operating-system check, application folders, the
// start-up hand-shake with a parent process, and the whole life of the
// application object.
#pragma once

#include "foundation/ystr.h"
#include "platform/wintypes.h"

#include <cstdint>

class YWinApp;

// Builds the program's application object (a class derived from YWinApp,
// made with YAlloc_New); the entry deletes it.
using YAppFactory = YWinApp* (*)();
void YMain_SetAppFactory(YAppFactory factory);

// Where the entry takes the operating-system code from; null restores
// YGetWindowsVersion.
using YSystemCodeSource = std::uint32_t (*)();
void YMain_SetSystemCodeSource(YSystemCodeSource source);

// Runs the program; returns its exit code: -3 on a system that is too old,
// otherwise the result of the application's Run (-1 when no application
// object could be made).
int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand);

// Shows the refusal when the code is below Windows XP SP3 and returns -3;
// 0 otherwise.
int YMain_CheckSystem(std::uint32_t code);
// Logs a negative application result and tells the user.
void YMain_ReportFailure(int result);

HINSTANCE YMain_Instance();
int YMain_ShowCommand();
// Null outside the entry's run of the application.
YWinApp* YMain_App();
// Set once the application's InitInstance has returned.
bool YMain_StartupComplete();

// The four handles of the start-up hand-shake, in the parent's order;
// the third is the pipe the parent writes its answer into.
struct YHandShake {
    std::uint32_t handle[4] = {};
};
constexpr int kHandShakePipe = 2;
// Null when no parent prepared a hand-shake.
const YHandShake* YMain_HandShake();

// "YRTIBPROCID" and this process's id in decimal, in a process-wide string.
const YStr& YShMem_ProcessName();

// Closes the hand-shake handles and frees their record; with exitNow the
// process then ends with the exit code.
void YApp_EndProcess(int exitCode, bool exitNow);
