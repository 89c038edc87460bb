// FreeType faces loaded once per file and index, with the table values the
// metrics need. Internal to the font engine; callers hold EngineMutex().
#pragma once

#include "platform/gdi/font/fontmatch.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>

namespace yplat {

struct FontFace {
    FT_Face face = nullptr;
    std::string path; // the file and face index it was loaded from
    int index = 0;
    std::string family;
    int unitsPerEm = 2048;
    int winAscent = 0; // OS/2 usWinAscent (hhea ascender without OS/2)
    int winDescent = 0;
    int hheaAscent = 0;
    int hheaDescent = 0; // positive below the baseline
    int lineGap = 0;
    int avgCharWidth = 0;
    int xMin = 0;
    int xMax = 0;
    int underlinePosition = 0; // centre of the stroke, negative below the baseline
    int underlineThickness = 0;
    int strikeoutPosition = 0; // top of the stroke above the baseline
    int strikeoutSize = 0;
    int weightClass = 400;
    bool italic = false;
    bool fixedPitch = false;

    ~FontFace();
    bool HasChar(char32_t ch) const { return FT_Get_Char_Index(face, ch) != 0; }
};

// Guards FreeType and every cache of the font engine.
std::recursive_mutex& EngineMutex();
FT_Library FreeTypeLibrary();

// The loaded face of a file, shared; null when FreeType cannot open it.
std::shared_ptr<FontFace> LoadFace(const FaceFile& file);

} // namespace yplat
