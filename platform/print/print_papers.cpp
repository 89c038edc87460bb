// The standard paper sizes: their DMPAPER codes, PWG media names and names in
// English and Japanese; the numbers and names of the sizes a CUPS queue offers.
#include "platform/print/print_catalog.h"
#include "platform/winlocale.h"
#include "platform/winspool.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace yplat {
namespace {

// One row for each standard size. PaperIdForMedia returns the first row that fits and
// BuiltInPapers keeps this order, so moving a row changes what is offered first.
struct KnownPaper {
    WORD id;
    const char16_t* name;
    const char16_t* japanese; // null: the same as the name
    const char* pwg;
    int width, length; // hundredths of a millimetre, portrait
    bool builtIn;      // offered by "Save as PDF"
};

// The measures are those in the PWG name, with inches converted: 8.5 inches is 215.9 mm, stored as
// 21590. Rows marked false are still recognised by name or size, but BuiltInPapers leaves them
// out.
constexpr KnownPaper kKnownPapers[] = {
    {DMPAPER_A4, u"A4", nullptr, "iso_a4_210x297mm", 21000, 29700, true},
    {DMPAPER_LETTER, u"Letter", u"レター", "na_letter_8.5x11in", 21590, 27940, true},
    {DMPAPER_A3, u"A3", nullptr, "iso_a3_297x420mm", 29700, 42000, true},
    {DMPAPER_A5, u"A5", nullptr, "iso_a5_148x210mm", 14800, 21000, true},
    {DMPAPER_A6, u"A6", nullptr, "iso_a6_105x148mm", 10500, 14800, true},
    {DMPAPER_B4, u"B4 (JIS)", nullptr, "jis_b4_257x364mm", 25700, 36400, true},
    {DMPAPER_B5, u"B5 (JIS)", nullptr, "jis_b5_182x257mm", 18200, 25700, true},
    {DMPAPER_LEGAL, u"Legal", u"リーガル", "na_legal_8.5x14in", 21590, 35560, true},
    {DMPAPER_TABLOID, u"Tabloid", u"タブロイド", "na_ledger_11x17in", 27940, 43180, true},
    {DMPAPER_EXECUTIVE, u"Executive", u"エグゼクティブ", "na_executive_7.25x10.5in", 18415, 26670,
     true},
    {DMPAPER_STATEMENT, u"Statement", u"ステートメント", "na_invoice_5.5x8.5in", 13970, 21590,
     true},
    {DMPAPER_JAPANESE_POSTCARD, u"Japanese Postcard", u"はがき", "jpn_hagaki_100x148mm", 10000,
     14800, true},
    {DMPAPER_ENV_10, u"Envelope #10", u"封筒 #10", "na_number-10_4.125x9.5in", 10478, 24130, true},
    {DMPAPER_ENV_DL, u"Envelope DL", u"封筒 DL", "iso_dl_110x220mm", 11000, 22000, true},
    {DMPAPER_ENV_C5, u"Envelope C5", u"封筒 C5", "iso_c5_162x229mm", 16200, 22900, true},
    {DMPAPER_A2, u"A2", nullptr, "iso_a2_420x594mm", 42000, 59400, false},
    {DMPAPER_ISO_B4, u"B4 (ISO)", nullptr, "iso_b4_250x353mm", 25000, 35300, false},
    {DMPAPER_ENV_B5, u"B5 (ISO)", nullptr, "iso_b5_176x250mm", 17600, 25000, false},
    {DMPAPER_ENV_B6, u"B6 (ISO)", nullptr, "iso_b6_125x176mm", 12500, 17600, false},
    {DMPAPER_B6_JIS, u"B6 (JIS)", nullptr, "jis_b6_128x182mm", 12800, 18200, false},
    {DMPAPER_DBL_JAPANESE_POSTCARD, u"Double Japanese Postcard", u"往復はがき",
     "jpn_oufuku_148x200mm", 14800, 20000, false},
    {DMPAPER_ENV_9, u"Envelope #9", u"封筒 #9", "na_number-9_3.875x8.875in", 9843, 22543, false},
    {DMPAPER_ENV_11, u"Envelope #11", u"封筒 #11", "na_number-11_4.5x10.375in", 11430, 26353,
     false},
    {DMPAPER_ENV_12, u"Envelope #12", u"封筒 #12", "na_number-12_4.75x11in", 12065, 27940, false},
    {DMPAPER_ENV_14, u"Envelope #14", u"封筒 #14", "na_number-14_5x11.5in", 12700, 29210, false},
    {DMPAPER_ENV_C3, u"Envelope C3", u"封筒 C3", "iso_c3_324x458mm", 32400, 45800, false},
    {DMPAPER_ENV_C4, u"Envelope C4", u"封筒 C4", "iso_c4_229x324mm", 22900, 32400, false},
    {DMPAPER_ENV_C6, u"Envelope C6", u"封筒 C6", "iso_c6_114x162mm", 11400, 16200, false},
    {DMPAPER_ENV_C65, u"Envelope C6/C5", u"封筒 C6/C5", "iso_c6c5_114x229mm", 11400, 22900, false},
    {DMPAPER_ENV_ITALY, u"Envelope Italy", u"封筒 Italy", "om_italian_110x230mm", 11000, 23000,
     false},
    {DMPAPER_ENV_MONARCH, u"Envelope Monarch", u"封筒 Monarch", "na_monarch_3.875x7.5in", 9843,
     19050, false},
    {DMPAPER_ENV_PERSONAL, u"Envelope 6 3/4", u"封筒 6 3/4", "na_personal_3.625x6.5in", 9208, 16510,
     false},
    {DMPAPER_JENV_KAKU2, u"Envelope Kaku #2", u"角形 2 号封筒", "jpn_kaku2_240x332mm", 24000, 33200,
     false},
    {DMPAPER_JENV_KAKU3, u"Envelope Kaku #3", u"角形 3 号封筒", "jpn_kaku3_216x277mm", 21600, 27700,
     false},
    {DMPAPER_JENV_CHOU3, u"Envelope Chou #3", u"長形 3 号封筒", "jpn_chou3_120x235mm", 12000, 23500,
     false},
    {DMPAPER_JENV_CHOU4, u"Envelope Chou #4", u"長形 4 号封筒", "jpn_chou4_90x205mm", 9000, 20500,
     false},
    {DMPAPER_JENV_YOU4, u"Envelope You #4", u"洋形 4 号封筒", "jpn_you4_105x235mm", 10500, 23500,
     false},
};

// Borderless standard sizes: the standard code plus this; other sizes get a
// number from their measures in the range above kMeasuredPapers.
constexpr WORD kBorderlessPapers = 0x1000;
// The codes in the table must stay below 0x1000, so that a borderless number never reaches this
// range. A4 has code 9, so its borderless form is 0x1009.
constexpr WORD kMeasuredPapers = 0x4000;
// A remainder by this runs from 0 to 0x3FFE, so measured numbers run from 0x4000 to 0x7FFE and
// stay positive in a signed 16-bit field such as dmPaperSize.
constexpr WORD kMeasuredCount = 0x3FFF;

// Gives null for a code without a row; PaperName then builds the name from the measures.
const KnownPaper* KnownById(WORD id) {
    for (const KnownPaper& known : kKnownPapers)
        if (known.id == id) return &known;
    return nullptr;
}

// A length in hundredths of a millimetre as millimetres to a tenth: "148", "98.4".
std::u16string Millimetres(int hundredths) {
    // Adding 5 rounds to the nearest tenth: 9843 gives 984 tenths and the text "98.4".
    const int tenths = (hundredths + 5) / 10;
    std::string text = std::to_string(tenths / 10);
    // A zero tenth is dropped, so 14800 gives "148" and not "148.0".
    if (tenths % 10) text += "." + std::to_string(tenths % 10);
    // The text holds just ASCII characters, so widening them one by one gives correct UTF-16.
    return std::u16string(text.begin(), text.end());
}

} // namespace

// Code page 932 is Japanese Shift-JIS and selects the Japanese names; with another code page the
// English ones are used.
std::vector<PaperInfo> BuiltInPapers() {
    const bool japanese = GetACP() == 932;
    std::vector<PaperInfo> papers;
    for (const KnownPaper& known : kKnownPapers) {
        if (!known.builtIn) continue;
        PaperInfo paper;
        paper.id = known.id;
        paper.name = PaperName(known.id, known.width, known.length, false, japanese);
        paper.width = known.width;
        paper.length = known.length;
        papers.push_back(paper);
    }
    return papers;
}

// Both choices are rows marked builtIn, so the default is also found in the list from
// BuiltInPapers.
WORD BuiltInDefaultPaper() {
    return GetACP() == 932 ? DMPAPER_A4 : DMPAPER_LETTER;
}

// Returns 0 when neither name nor measures fit; PaperIdForSize relies on that to tell standard
// sizes from others. The measures must be portrait: 29700 by 21000 does not match A4.
WORD PaperIdForMedia(const std::string& pwgName, int width, int length) {
    for (const KnownPaper& known : kKnownPapers)
        if (pwgName == known.pwg) return known.id;
    // This second pass starts only after every name has failed, so an exact name in a late row
    // beats a near size in an early one. Each side may differ by up to 1 mm: 21100 still fits A4's
    // 21000, 21101 does not.
    for (const KnownPaper& known : kKnownPapers)
        if (std::abs(known.width - width) <= 100 && std::abs(known.length - length) <= 100)
            return known.id;
    return 0;
}

// Gives the same number for the same size on each call without keeping a table, so a stored number
// can be matched again later. The size cannot be read back from a measured number, which is why
// PaperName takes the measures too.
WORD PaperIdForSize(const std::string& pwgName, int width, int length, bool borderless) {
    if (const WORD id = PaperIdForMedia(pwgName, width, length))
        return borderless ? static_cast<WORD>(kBorderlessPapers + id) : id;
    // The measures to a tenth of a millimetre, mixed into a number of the range.
    std::uint32_t hash = 2166136261u;
    // Rounding to tenths makes tiny differences vanish: 9996 and 10004 both give 1000. The
    // borderless flag is mixed in as a part of its own, since this range has no fixed offset for
    // it.
    for (int part : {(width + 5) / 10, (length + 5) / 10, borderless ? 1 : 0}) {
        hash = (hash ^ static_cast<std::uint32_t>(part)) * 16777619u;
        // Feeds the bits from 8 up in once more. The unsigned arithmetic wraps at 32 bits by
        // definition, so the result is the same on each machine.
        hash = (hash ^ (static_cast<std::uint32_t>(part) >> 8)) * 16777619u;
    }
    return static_cast<WORD>(kMeasuredPapers + hash % kMeasuredCount);
}

// The name comes from the table if the number has a row, else from the measures, such as "89 × 127
// mm" for 8900 by 12700.
std::u16string PaperName(WORD id, int width, int length, bool borderless, bool japanese) {
    // Takes the borderless offset off again, 0x1009 back to 9, so that the row of the plain size
    // is found.
    const WORD standard = borderless && id > kBorderlessPapers && id < kMeasuredPapers
                              ? static_cast<WORD>(id - kBorderlessPapers)
                              : id;
    std::u16string name;
    if (const KnownPaper* known = id < kMeasuredPapers ? KnownById(standard) : nullptr)
        name = japanese && known->japanese ? known->japanese : known->name;
    else
        name = Millimetres(width) + u" × " + Millimetres(length) + u" mm";
    // Added to table names and measured names alike, so the two forms of one size can be told
    // apart in a list.
    if (borderless) name += japanese ? u" (フチなし)" : u" (borderless)";
    return name;
}

} // namespace yplat
