// The libraries the platform layer works through, with the versions they
// report while the program runs (the build's version for those that report none
// and for those opened at their first use: printing, the desktop bus, TIFF).
#pragma once

#include <string>
#include <vector>

namespace yplat {

struct LibraryVersion {
    std::string name;
    std::string version;
};

// In a fixed order: display and drawing, fonts, picture codecs, compression,
// printing and the desktop bus (the last two when the build has them).
std::vector<LibraryVersion> LinkedLibraries();

} // namespace yplat
