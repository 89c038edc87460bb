// ytest_cupsd_run <folder>: writes the tests' scheduler folder afresh and prints
// the command that runs its cupsd in the foreground, an argument a line, for
// tools/test to start one scheduler for the whole run.
#include "ytest_cupsd.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    std::string why;
    if (!ytest::WriteCupsdFolder(argv[1], why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    for (const std::string& arg : ytest::CupsdCommand(argv[1]))
        std::printf("%s\n", arg.c_str());
    return 0;
}
