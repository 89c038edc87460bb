// Unique temporary files, and the probe that proves the temporary folder works.
#pragma once

#include "foundation/ystr.h"

class YFileClass;

// Results of YFile_CreateTemp.
constexpr int kTempReserved = 0;
constexpr int kTempNotCreated = -11;
constexpr int kTempNoFreeName = -12;
constexpr int kTempCandidates = 30;

// Creates a new, empty file "~" + prefix + "-" + process tag (yleftover.h) + "-" +
// time stamp + counter + ".tmp"
// in the temporary folder, exclusively; name out is its path (empty on failure).
// The file object is closed on return. Returns whether a file was reserved.
bool YFile_CreateTemp(YStr& nameOut, YFileClass& file, const YStr& prefix, int* resultOut);

class YWriteTest {
public:
    YWriteTest() = default;
    ~YWriteTest();
    YWriteTest(const YWriteTest&) = delete;
    YWriteTest& operator=(const YWriteTest&) = delete;

    // Reserves a probe, writes the current time into it and reads it back.
    bool Run();
    // Deletes the probe of a successful test and forgets it.
    void Reset();

    int result = 0; // 0, -11/-12 from the reservation, -1 read back differs, or a system error
    YStr probeName;
    bool ok = false;
    YStr prefix;
};
