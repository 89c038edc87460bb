// datagen <source folder> <output folder>: builds the program data file and
// copies its companion files; a fault in a source ends with its file, line
// and reason.
#include "tools/datagen/ydatagen.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <source folder> <output folder>\n", argv[0]);
        return 2;
    }
    try {
        YDataGen_Run(argv[1], argv[2]);
    } catch (const YDataError& error) {
        std::fprintf(stderr, "datagen: %s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "datagen: %s\n", error.what());
        return 1;
    }
    return 0;
}
