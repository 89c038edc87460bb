// Default libFuzzer options of a target, put before the command line's own so
// that the command line still overrides them.
//
// -entropic=0: the entropic schedule looks every feature of every run up in
// its list of rare features, which stays unpruned for the first thousands of
// runs; over the tens of thousands of features a window or font path covers
// that costs more than the input itself in a run of a few seconds.
#pragma once

#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static char entropic[] = "-entropic=0";
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + (args.empty() ? 0 : 1), entropic);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}
