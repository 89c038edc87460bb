// The program data file "YRT5004.DAT": its entries built from the sources in
// resources/data/ and written as a pack container, byte for byte the same
// for the same sources.
#pragma once

#include "tools/datagen/ythreadtable.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

constexpr const char* kYDataFileName = "YRT5004.DAT";
constexpr const char* kYDataFileType = "YRT5004_DATA";
// The parameters of the stitch texture picture "RIMG" in the source folder.
constexpr const char* kYRimgParams = "rimg.txt";

// Files copied beside the program with the data file.
inline constexpr const char* kYDataFileCompanions[] = {"readme_e.txt", "readme_j.txt",
                                                       "CREDITS.txt"};

struct YDataEntry {
    std::string name;
    std::string bytes;
    int flags = 0; // kYDocPackGzip for the text entries
};

// The thread tables of every palette code, read from the source folder.
std::map<int, YThreadTable> YDataGen_ReadPalettes(const std::filesystem::path& sourceDir);

// The older-chart colour maps "C11", "C11B", "C21", "C21B", "C31", "C41":
// 24-bit pictures of one size, each new map equal to its old map.
std::vector<YDataEntry> YDataGen_ColorMaps(const std::map<int, YThreadTable>& palettes);
constexpr int kYColorMapWidth = 64;

// Every entry, in the order the file holds them: "RIMG", the palettes, the
// conversion lists, the colour maps. Throws YDataError.
std::vector<YDataEntry> YDataGen_BuildEntries(const std::filesystem::path& sourceDir);

// Writes the pack (through a sibling temporary file, so a failure leaves no
// half-written file). Throws YDataError.
void YDataGen_WritePack(const std::filesystem::path& pack, const std::vector<YDataEntry>& entries);

// Builds the data file into the output folder and copies the companion files
// there. Throws YDataError.
void YDataGen_Run(const std::filesystem::path& sourceDir, const std::filesystem::path& outDir);

// The whole content of a file; throws YDataError when it cannot be read.
std::string YDataGen_ReadFile(const std::filesystem::path& path);
