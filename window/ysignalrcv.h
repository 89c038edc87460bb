// The receiver of the start-up hand-shake: while start-up runs it polls the
// parent's pipe; the parent's answer lets start-up go on ("c") or ends the
// process with exit code 0.
#pragma once

#include "foundation/yhandle.h"

constexpr int kSignalPollMs = 100;
constexpr int kSignalReadMax = 20;

class YSignalRcvThread : public YThread {
public:
    void Run() override;
};
