#include "window/ysignalrcv.h"

#include "foundation/ypipe.h"
#include "platform/wintime.h"
#include "window/ymain.h"
#include "window/ymainpause.h"

#include <cstdint>

namespace {

HANDLE HandleOf(std::uint32_t value) {
    return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(value));
}

// Waits for bytes in the pipe; 0 when start-up completed first.
int WaitForAnswer(YPipe& pipe) {
    YStr none;
    for (;;) {
        const int available = pipe.Peek(none);
        if (available > 0) return available;
        if (YMain_StartupComplete()) return 0;
        Sleep(kSignalPollMs);
    }
}

// With the main thread paused: true when the answer lets start-up go on.
bool ReadAnswer(YPipe& pipe, int available) {
    std::uint8_t answer[kSignalReadMax] = {};
    const int n = pipe.Read(answer, available < kSignalReadMax ? available : kSignalReadMax);
    return n > 0 && answer[0] == 'c';
}

} // namespace

void YSignalRcvThread::Run() {
    const YHandShake* handShake = YMain_HandShake();
    if (!handShake) return;
    YPipe pipe;
    pipe.Attach(HandleOf(handShake->handle[kHandShakePipe]));
    const int available = WaitForAnswer(pipe);
    if (available == 0) return;
    YMainThread_Pause();
    const bool goOn = ReadAnswer(pipe, available);
    pipe.Close();
    if (!goOn) YApp_EndProcess(0, true);
    YMainThread_Resume();
}
