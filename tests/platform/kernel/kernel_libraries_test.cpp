/*
 * Takes the list of linked libraries once and checks that its names are unique, its versions fit
 * on one line and the expected libraries are in it.
 */
#include "platform/winlibs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

TEST(KernelLibrariesTest, EachLibraryOnceWithAVersion) {
    const std::vector<yplat::LibraryVersion> list = yplat::LinkedLibraries();
    std::set<std::string> names;
    for (const yplat::LibraryVersion& library : list) {
        EXPECT_TRUE(names.insert(library.name).second) << library.name;
        // Being an ASSERT, this ends the test on an empty version, so version[0] in the last loop
        // has a character to read.
        ASSERT_FALSE(library.version.empty()) << library.name;
        EXPECT_EQ(library.version.find_first_of("\n\r"), std::string::npos) << library.name;
    }
    for (const char* name : {"cairo", "FreeType", "Fontconfig", "libpng", "LibTIFF", "zlib",
                             "Zstandard", "OpenJPEG", "GIFLIB", "libjpeg-turbo", "libX11"})
        EXPECT_TRUE(names.count(name)) << name;
    // The codecs that report at run time give dotted numbers.
    for (const yplat::LibraryVersion& library : list) {
        if (library.name == "libX11") continue;
        // The cast matters because isdigit is undefined for negative char values.
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(library.version[0])) &&
                    library.version.find('.') != std::string::npos)
            << library.name << " " << library.version;
    }
}
