// The numbers and names of paper sizes: standard sizes by their codes and
// common names, borderless forms and other sizes by numbers of their own.
#include "platform/print/print_catalog.h"
#include "platform/winspool.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One expected row: a size as a queue reports it, and the number and two names it must get. The
// pwg text is passed on to PaperIdForSize and is also the trace label.
struct SizeCase {
    const char* pwg;
    int width, length; // hundredths of a millimetre
    bool borderless;
    int id; // 0: one of the measured range, checked apart
    const char16_t* english;
    const char16_t* japanese;
};

TEST(PaperNames, EachSizeHasItsNumberAndTheNameAPersonReads) {
    // The borderless form of A4 has no DMPAPER code, so its number is asked for once here. The row
    // of 209.9 × 297.04 mm must then give the same number, which shows that a size 0.1 mm off is
    // still taken as A4.
    const int a4Borderless = yplat::PaperIdForSize("iso_a4_210x297mm", 21000, 29700, true);
    const SizeCase cases[] = {
        {"iso_a4_210x297mm", 21000, 29700, false, DMPAPER_A4, u"A4", u"A4"},
        {"iso_a4_210x297mm", 21000, 29700, true, a4Borderless, u"A4 (borderless)",
         u"A4 (フチなし)"},
        {"custom_209.9x297.04mm_209.9x297.04mm", 20990, 29704, true, a4Borderless,
         u"A4 (borderless)", u"A4 (フチなし)"},
        {"na_letter_8.5x11in", 21590, 27940, false, DMPAPER_LETTER, u"Letter", u"レター"},
        {"custom_148.52x209.9mm_148.52x209.9mm", 14852, 20990, false, DMPAPER_A5, u"A5", u"A5"},
        {"na_monarch_3.875x7.5in", 9843, 19050, false, DMPAPER_ENV_MONARCH, u"Envelope Monarch",
         u"封筒 Monarch"},
        {"jpn_hagaki_100x148mm", 10000, 14800, false, DMPAPER_JAPANESE_POSTCARD,
         u"Japanese Postcard", u"はがき"},
        {"jpn_chou3_120x235mm", 12000, 23500, false, DMPAPER_JENV_CHOU3, u"Envelope Chou #3",
         u"長形 3 号封筒"},
        {"custom_148x200mm", 14800, 20000, false, DMPAPER_DBL_JAPANESE_POSTCARD,
         u"Double Japanese Postcard", u"往復はがき"},
        {"om_square_200x200mm", 20000, 20000, false, 0, u"200 × 200 mm", u"200 × 200 mm"},
        {"om_square_200x200mm", 20000, 20000, true, 0, u"200 × 200 mm (borderless)",
         u"200 × 200 mm (フチなし)"},
        {"na_index-4x6_4x6in", 10160, 15240, false, 0, u"101.6 × 152.4 mm", u"101.6 × 152.4 mm"},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::string(c.pwg) + (c.borderless ? " borderless" : ""));
        // The same number goes into both PaperName calls below, so a wrong number can show up as
        // wrong names too.
        const WORD id = yplat::PaperIdForSize(c.pwg, c.width, c.length, c.borderless);
        if (c.id)
            EXPECT_EQ(id, c.id);
        else
            EXPECT_GT(id, DMPAPER_USER) << "a number of its own, beyond the standard codes";
        // The same measures under a made-up name must give the same number, for the rows with a
        // standard code as well as for the measured ones.
        EXPECT_EQ(yplat::PaperIdForSize("other-name", c.width, c.length, c.borderless), id)
            << "the number follows the size, not the name";
        // The last argument chooses the language: false for English, true for Japanese. A size
        // with no common name reads the same in both but for the borderless suffix.
        EXPECT_EQ(yplat::PaperName(id, c.width, c.length, c.borderless, false), c.english);
        EXPECT_EQ(yplat::PaperName(id, c.width, c.length, c.borderless, true), c.japanese);
    }
}

TEST(PaperNames, DifferentSizesAndTheirBorderlessFormsGetDifferentNumbers) {
    // The second and third sizes differ from the first by 0.1 mm on one side, and from each other
    // by which side is longer. Sizes near a standard one are folded into it, but these must stay
    // apart.
    const struct {
        int width, length;
    } sizes[] = {{20000, 20000}, {20010, 20000}, {20000, 20010}, {10160, 15240}, {12700, 17780}};
    std::vector<WORD> ids;
    for (const auto& size : sizes)
        for (bool borderless : {false, true})
            ids.push_back(yplat::PaperIdForSize("", size.width, size.length, borderless));
    // Five sizes in two forms give ten numbers, and the loops compare all 45 pairs.
    for (size_t i = 0; i < ids.size(); ++i)
        for (size_t j = i + 1; j < ids.size(); ++j)
            EXPECT_NE(ids[i], ids[j]) << i << " " << j;
    EXPECT_NE(yplat::PaperIdForSize("", 21000, 29700, true), DMPAPER_A4);
}

} // namespace
