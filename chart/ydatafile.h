// The program data file: a pack of named entries (thread palettes, stitch
// textures, conversion lists, older-chart colour maps), each read by first
// extracting it into a temporary file.
#pragma once

#include "foundation/ystr.h"

#include <cstdint>

// Largest file an entry may expand to, so that a damaged data file cannot
// fill the temporary folder.
constexpr std::int64_t kYDataEntryLimit = std::int64_t{64} << 20;

// Results of an extraction.
constexpr int kYDataExtracted = 0;
constexpr int kYDataNoTempFile = 1;
constexpr int kYDataNotExtracted = 3;

// One entry extracted into a temporary file, deleted with the object.
class YDataEntryFile {
public:
    YDataEntryFile() = default;
    ~YDataEntryFile();
    YDataEntryFile(const YDataEntryFile&) = delete;
    YDataEntryFile& operator=(const YDataEntryFile&) = delete;

    // Reserves a temporary file and extracts the entry (type id not compared)
    // into it; kYDataExtracted, kYDataNoTempFile or kYDataNotExtracted.
    int Extract(const YStr& dataPath, const YStr& entry);
    // Deletes the temporary file.
    void Remove();

    const YStr& Path() const { return path_; }
    // The pack's own result code of the last extraction.
    int PackCode() const { return packCode_; }

private:
    YStr path_;
    int packCode_ = 0;
};
