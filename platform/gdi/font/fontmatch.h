// Face matching through fontconfig, with the substitutes we ship for the faces
// Windows programs name. Internal to the font engine.
#pragma once

#include "platform/wintypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yplat {

// One face in one font file.
struct FaceFile {
    std::string path;
    int index = 0;
    std::string family;

    bool operator==(const FaceFile& other) const {
        return path == other.path && index == other.index;
    }
};

struct FontQuery {
    std::string name; // UTF-8, as the program wrote it
    int weight = 400; // 1..1000
    bool italic = false;
    BYTE charset = 0;
    BYTE pitchAndFamily = 0;
};

// Lower-cases ASCII, folds full-width forms to ASCII and trims blanks, so that
// "ＭＳ ゴシック " and "ms ゴシック" compare equal.
std::string NormalizeFaceName(std::string_view name);

// Our substitute families for a Windows face name, best first; empty when the
// name is not one we know.
const std::vector<std::string>& SubstituteFamilies(std::string_view name);

// True for the faces whose bytes are Symbol codes rather than Unicode.
bool IsSymbolFaceName(std::string_view name);

// The face whose glyphs and metrics a font uses: the named face when installed,
// else a substitute, else a face for the charset and pitch. Empty when the
// system has no scalable face at all.
std::optional<FaceFile> MatchFace(const FontQuery& query);

// Faces to try, in order, for characters the matched face lacks: those for the
// query's charset first, then general ones.
std::vector<FaceFile> FallbackFaces(const FontQuery& query);

// Any installed face that covers the character, preferring the query's style.
std::optional<FaceFile> FaceCovering(char32_t ch, const FontQuery& query);

// fontconfig's language tag for a charset ("ja", "ko", "zh-cn", ...), or null.
const char* LanguageOfCharset(BYTE charset);

} // namespace yplat
