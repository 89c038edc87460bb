// English names of charsets and of Windows language ids.
#include "foundation/ycharset.h"
#include "foundation/ystr.h"

namespace {

// Pairs a charset code with its display text. The name points at a string literal, which lasts as
// long as the program, so an entry owns nothing and nothing has to be released.
struct CharsetName {
    std::uint8_t charset;
    const char* name;
};

// Codes absent here, such as 0xF0, 0xFE and 0xFF, still have a meaning as charsets; YCharsetName
// shows them as a number. The first match wins, so a second entry for the same code would never be
// reached. 0xFA is also the value of kCharsetNoPreference, so a missing preference is shown as
// "Unicode (16-2)".
constexpr CharsetName kCharsetNames[] = {
    {0x20, "Latin (Basic)"},
    {0x21, "Latin"},
    {0x22, "Vietnamese"},
    {0x23, "Latin (Ext)"},
    {0x24, "Greek"},
    {0x25, "Greek Ploytonic"},
    {0x26, "Greek (Ext)"},
    {0x27, "Cyrillic"},
    {0x28, "Cyrillic (Ext)"},
    {0x29, "IPA"},
    {0x2A, "Armenian"},
    {0x2B, "Georgian Mkhedruli"},
    {0x2C, "Georgian Khutsuri"},
    {0x2D, "Georgian"},
    {0x2E, "Hebrew"},
    {0x2F, "Hebrew (Ext)"},
    {0x30, "Arabic"},
    {0x31, "Arabic (Ext)"},
    {0x32, "Urdu"},
    {0x33, "Urdu (Ext)"},
    {0x34, "Thai"},
    {0x35, "Japanese Kanji"},
    {0x36, "Japanese Hankaku"},
    {0x37, "Jananese (UC4)"},
    {0x38, "Kanbun"},
    {0x39, "Korean"},
    {0x3A, "Korean (UC4)"},
    {0x3B, "Traditional Chinese"},
    {0x3C, "Traditional Chinese (UC4)"},
    {0x3D, "Simplified Chinese"},
    {0x3E, "Simplified Chinese (UC4)"},
    {0x3F, "Yijing Hexagram"},
    {0x40, "CJK"},
    {0x41, "Kangxi"},
    {0x42, "Syriac"},
    {0x43, "Thaana"},
    {0x44, "Devanagari"},
    {0x45, "Bengali"},
    {0x46, "Gurumikhi"},
    {0x47, "Gujarati"},
    {0x48, "Oriya"},
    {0x49, "Tamil"},
    {0x4A, "Telugu"},
    {0x4B, "Kannada"},
    {0x4C, "Malayalam"},
    {0x4D, "Sinhala"},
    {0x4E, "Lao"},
    {0x4F, "Tibetan"},
    {0x50, "Myanmar"},
    {0x51, "Ethiopic"},
    {0x52, "Cherokee"},
    {0x53, "UC Aboriginal"},
    {0x54, "Ogham"},
    {0x55, "Runic"},
    {0x56, "Tagalog"},
    {0x57, "Hanunoo"},
    {0x58, "Buhid"},
    {0x59, "Tagbanwa"},
    {0x5A, "Khmer"},
    {0x5B, "Mongolian"},
    {0x5C, "Limbu"},
    {0x5D, "Tai Le"},
    {0x5E, "Yi"},
    {0x5F, "Symbol Basic"},
    {0x60, "Symbol (Ext1)"},
    {0x61, "Symbol (Ext2)"},
    {0x62, "Symbol (Windows)"},
    {0x70, "Jananese (UC2)"},
    {0x71, "Korean (UC2)"},
    {0x72, "Traditional Chinese (UC2)"},
    {0x73, "Simplified Chinese (UC2)"},
    {0xF7, "Unicode (16-4)"},
    {0xF8, "Unicode (32-4)"},
    {0xFA, "Unicode (16-2)"},
    {0xFC, "Control"},
    {0xFD, "YVMark"},
};

// The id takes 16 bits, the size of a Windows language id; the largest one listed, 20490, fits.
struct LangName {
    std::uint16_t langId;
    const char* name;
};

// These are the same ids that YCharset_FromLangId looks up, written in decimal: 1033 is 0x0409.
// The low ten bits are the language and the bits above them its regional variant, so 1033 = 1 *
// 1024 + 9 and 2057 = 2 * 1024 + 9 are both English.
constexpr LangName kLangNames[] = {
    {1025, "Arabic (Saudi Arabia)"},
    {1026, "Bulgarian"},
    {1027, "Catalan"},
    {1028, "Chinese (Taiwan)"},
    {1029, "Czech"},
    {1030, "Danish"},
    {1031, "German (Standard)"},
    {1032, "Greek"},
    {1033, "English (United States)"},
    {1034, "Spanish (Traditional Sort)"},
    {1035, "Finnish"},
    {1036, "French (Standard)"},
    {1037, "Hebrew"},
    {1038, "Hungarian"},
    {1039, "Icelandic"},
    {1040, "Italian (Standard)"},
    {1041, "Japanese"},
    {1042, "Korean"},
    {1043, "Dutch (Standard)"},
    {1044, "Norwegian (Bokmal)"},
    {1045, "Polish"},
    {1046, "Portuguese (Brazilian)"},
    {1048, "Romanian"},
    {1049, "Russian"},
    {1050, "Croatian"},
    {1051, "Slovak"},
    {1052, "Albanian"},
    {1053, "Swedish"},
    {1054, "Thai"},
    {1055, "Turkish"},
    {1056, "Urdu"},
    {1057, "Indonesian"},
    {1058, "Ukrainian"},
    {1059, "Belarusian"},
    {1060, "Slovenian"},
    {1061, "Estonian"},
    {1062, "Latvian"},
    {1063, "Lithuanian"},
    {1065, "Farsi"},
    {1066, "Vietnamese"},
    {1067, "Armenian"},
    {1068, "Azeri (Latin)"},
    {1069, "Basque"},
    {1071, "Macedonian"},
    {1078, "Afrikaans"},
    {1079, "Georgian"},
    {1080, "Faeroese"},
    {1081, "Hindi"},
    {1086, "Malay (Malaysia)"},
    {1087, "Kazakh"},
    {1089, "Swahili"},
    {1091, "Uzbek (Latin)"},
    {1092, "Tatar"},
    {1097, "Tamil"},
    {1102, "Marathi"},
    {1103, "Sanskrit"},
    {1111, "Konkani"},
    {2049, "Arabic (Iraq)"},
    {2052, "Chinese (PRC)"},
    {2055, "German (Swiss)"},
    {2057, "English (United Kingdom)"},
    {2058, "Spanish (Mexican)"},
    {2060, "French (Belgian)"},
    {2064, "Italian (Swiss)"},
    {2067, "Dutch (Belgian)"},
    {2068, "Norwegian (Nynorsk)"},
    {2070, "Portuguese (Standard)"},
    {2074, "Serbian (Latin)"},
    {2077, "Swedish (Finland)"},
    {2092, "Azeri (Cyrillic)"},
    {2110, "Malay (Brunei Darussalam)"},
    {2115, "Uzbek (Cyrillic)"},
    {3073, "Arabic (Egypt)"},
    {3076, "Chinese (Hong Kong)"},
    {3079, "German (Austrian)"},
    {3081, "English (Australian)"},
    {3082, "Spanish (Modern Sort)"},
    {3084, "French (Canadian)"},
    {3098, "Serbian (Cyrillic)"},
    {4097, "Arabic (Libya)"},
    {4100, "Chinese (Singapore)"},
    {4103, "German (Luxembourg)"},
    {4105, "English (Canadian)"},
    {4106, "Spanish (Guatemala)"},
    {4108, "French (Swiss)"},
    {5121, "Arabic (Algeria)"},
    {5124, "Chinese (Macau)"},
    {5127, "German (Liechtenstein)"},
    {5129, "English (New Zealand)"},
    {5130, "Spanish (Costa Rica)"},
    {5132, "French (Luxembourg)"},
    {6145, "Arabic (Morocco)"},
    {6153, "English (Irish)"},
    {6154, "Spanish (Panama)"},
    {6156, "French (Monaco)"},
    {7169, "Arabic (Tunisia)"},
    {7177, "English (South Africa)"},
    {7178, "Spanish (Dominican Republic)"},
    {8193, "Arabic (Oman)"},
    {8201, "English (Jamaica)"},
    {8202, "Spanish (Venezuela)"},
    {9217, "Arabic (Yemen)"},
    {9225, "English (Caribbean)"},
    {9226, "Spanish (Colombia)"},
    {10241, "Arabic (Syria)"},
    {10249, "English (Belize)"},
    {10250, "Spanish (Peru)"},
    {11265, "Arabic (Jordan)"},
    {11273, "English (Trinidad)"},
    {11274, "Spanish (Argentina)"},
    {12289, "Arabic (Lebanon)"},
    {12297, "English (Zimbabwe)"},
    {12298, "Spanish (Ecuador)"},
    {13313, "Arabic (Kuwait)"},
    {13321, "English (Philippines)"},
    {13322, "Spanish (Chile)"},
    {14337, "Arabic (UAE)"},
    {14346, "Spanish (Uruguay)"},
    {15361, "Arabic (Bahrain)"},
    {15370, "Spanish (Paraguay)"},
    {16385, "Arabic (Qatar)"},
    {16394, "Spanish (Bolivia)"},
    {17418, "Spanish (El Salvador)"},
    {18442, "Spanish (Honduras)"},
    {19466, "Spanish (Nicaragua)"},
    {20490, "Spanish (Puerto Rico)"},
};

} // namespace

// Scans from the top and stops at the first entry whose whole id matches, so regional variants are
// told apart and there is no fallback to the main language. The caller has to pass just the 16-bit
// id: a full keyboard layout value such as 0x04110411 matches nothing, while its low word 0x0411
// (1041) gives "Japanese".
void YLangName(int langId, YStr& out) {
    for (const auto& entry : kLangNames) {
        if (entry.langId == langId) {
            out.AssignText(entry.name);
            return;
        }
    }
    // An unlisted id, such as 1047, still assigns a text, so a name from an earlier call is not
    // taken for this one.
    out.AssignText("");
}

// Takes out first, unlike YLangName. A code without a name becomes its hexadecimal number in
// parentheses: 0xF0 gives "(F0)". The code is compared as an int and not cut to 8 bits, so 0x120
// gives "(120)" and not the name of 0x20.
void YCharsetName(YStr& out, int charset) {
    for (const auto& entry : kCharsetNames) {
        if (entry.charset == charset) {
            out.AssignText(entry.name);
            return;
        }
    }
    static const char kDigits[] = "0123456789ABCDEF";
    // The longest result comes from a negative code: -1 gives "(FFFFFFFF)", which with its
    // terminating zero takes 11 of the 12 places.
    char text[12];
    int n = 0;
    text[n++] = '(';
    const unsigned value = static_cast<unsigned>(charset);
    bool started = false;
    for (int shift = 28; shift >= 0; shift -= 4) {
        const unsigned digit = (value >> shift) & 0xF;
        // Zeros are skipped up to the first nonzero digit and kept after it, so 0x101 keeps its
        // middle zero. The test for shift 0 forces out the last digit; without it code 0 would
        // give "()" instead of "(0)".
        if (digit || started || shift == 0) {
            text[n++] = kDigits[digit];
            started = true;
        }
    }
    text[n++] = ')';
    text[n] = 0;
    out.AssignText(text);
}
