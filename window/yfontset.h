// Face names by charset in four styles: set 0 sans-serif, 1 serif, 2 fixed pitch
// and 3 the interface style. The four shared sets are built on first use and
// released through the at-exit chain.
#pragma once

#include "foundation/ystr.h"

#include <cstdint>

class YFontSet {
public:
    static constexpr int kFaceCount = 67; // charsets 0x20..0x62
    static constexpr int kFirstCharset = 0x20;

    YFontSet() = default;
    YFontSet(const YFontSet&) = delete;
    YFontSet& operator=(const YFontSet&) = delete;
    ~YFontSet() { Free(); }

    // Fills the faces from the table column of the index (3 for one outside 0..2).
    bool Load(int index);
    void Free();
    // "Arial" without faces; otherwise the entry of the charset, entry 0 for a
    // charset outside 0x20..0x62.
    void FaceFor(int charset, YStr& face) const;
    int Index() const { return index_; }
    bool HasFaces() const { return faces_ != nullptr; }

private:
    int index_ = 0;
    YStr* faces_ = nullptr;
};

// Builds the four sets once and registers their release.
void YFontSets_Init();
// Runs the releases registered earlier, then frees the four sets.
bool YFontSets_Cleanup();
void YFontSets_FreeAll();
// The shared set of the index (3 for one outside 0..3); null when missing.
const YFontSet* YFontSets_Get(int index);
// The face of the shared set for the charset; "Arial" when the sets are missing.
void YFontSets_FaceFor(int index, int charset, YStr& face);
