// The new chart dialog's form text: its statements in each mode and language.
#include "newimage_form.h"

#include "app/ydlg_newimage.h"

#include "foundation/ymem.h"
#include "foundation/yservices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace newimagetest;

namespace {

// Mode bits of a row: 1 new chart, 2 import, 4 chart information.
constexpr int kImport = 2, kInfo = 4, kAll = 7, kNI = 3;

// One expected statement; the table's order is the order in which the form must give them. An id
// may stand in two rows when their modes do not meet: 130 is a radio button in the new chart and
// import forms and a text in the information form, and 140 is an edit field for import and a text
// for information.
struct Row {
    // The row's number in the table. It names the row in a failure message and picks out rows 3, 5
    // and 81, so inserting a row means renumbering and changing those tests as well.
    int n;
    const char* key;
    // Null in rows 3, 5 and 81 only, whose text depends on the mode and comes from the arrays
    // after the table.
    const char16_t* english;
    const char16_t* japanese; // null: as English
    const char* id;
    const char* width;
    // The row is expected in mode m when bit 1 << m is set: 3 covers modes 0 and 1, 4 only mode 2.
    int modes;
};

// The statements with the maxima 2000 and 1500 and a 640 x 48 picture.
const Row kRows[] = {
    {1, "@TYPE", u"OKCANCEL", nullptr, "", "", kAll},
    {2, "@SETTAB", u"115", nullptr, "", "", kAll},
    {3, "@TITLE", nullptr, nullptr, "", "", kAll},
    {4, "@BODY", u"", nullptr, "", "", kAll},
    {5, "TEXT", nullptr, nullptr, "", "", kAll},
    {6, "@BR", u"", nullptr, "", "", kAll},
    {7, "LABEL", u"Title:", u"作品名:", "", "", kAll},
    {8, "EDIT", u"", nullptr, "150", "300", kAll},
    {9, "@BR", u"", nullptr, "", "", kAll},
    {10, "LABEL", u"Author:", u"作者名:", "", "", kAll},
    {11, "EDIT", u"", nullptr, "151", "300", kAll},
    {12, "@BR", u"", nullptr, "", "", kAll},
    {13, "{", u"901", nullptr, "", "", kAll},
    {14, "LABEL", u"Cloth:", u"布の種類:", "", "", kAll},
    {15, "RADIOBUTTON", u"Aida", u"アイーダ", "101", "", kAll},
    {16, "RADIOBUTTON", u"Linen", u"リネン", "102", "", kAll},
    {17, "}", u"102", nullptr, "", "", kAll},
    {18, "@BR", u"", nullptr, "", "", kAll},
    {19, "LABEL", u"Cloth Name:", u"布名:", "", "", kAll},
    {20, "EDIT", u"", nullptr, "161", "150", kAll},
    {21, "TEXT", u"Linen Th./One Stich:", u"刺繍目1目に布目:", "", "", kAll},
    {22, "EDIT", u"S,I,1,1,32767", nullptr, "103", "54", kAll},
    {23, "@BR", u"", nullptr, "", "", kAll},
    {24, "LABEL", u"Th. Count:", u"布のカウント数:", "", "", kAll},
    {25, "TEXT", u"H:", u"横:", "", "", kAll},
    {26, "EDIT", u"S,R,1,0,200", nullptr, "104", "62", kAll},
    {27, "{", u"902", nullptr, "", "", kAll},
    {28, "RADIOBUTTON", u"Linen Th./cm", u"目/cm", "105", "", kAll},
    {29, "RADIOBUTTON", u"count/inch", nullptr, "106", "", kAll},
    {30, "}", u"105", nullptr, "", "", kAll},
    {31, "@BR", u"", nullptr, "", "", kAll},
    {32, "LABEL", u"", nullptr, "", "", kAll},
    {33, "TEXT", u"V:", u"縦:", "", "", kAll},
    {34, "EDIT", u"S,R,1,0,200", nullptr, "108", "62", kAll},
    {35, "CHECKBOX", u"Rect", u"縦を別に指定", "107", "0", kAll},
    {36, "@BR", u"", nullptr, "", "", kAll},
    {37, "LABEL", u"Size:", u"図案の大きさ:", "", "", kInfo},
    {38, "TEXT", u"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", nullptr, "110", "", kInfo},
    {39, "@BR", u"", nullptr, "", "", kInfo},
    {40, "LABEL", u"Color:", u"色数:", "", "", kInfo},
    {41, "TEXT", u"XXXXXXXXXXXXXXXXXXXX", nullptr, "140", "", kInfo},
    {42, "@BR", u"", nullptr, "", "", kInfo},
    {43, "LABEL", u"Chart Size:", u"図案の大きさ:", "", "", kNI},
    {44, "TEXT", u"Width(ct):", u"　幅(ct):", "", "", kNI},
    {45, "EDIT", u"S,I,8,1,2000", nullptr, "121", "50", kNI},
    {46, "TEXT", u"Width(cm):", u"　幅(cm):", "", "", kNI},
    {47, "EDIT", u"S,R,1,1,2000", nullptr, "120", "70", kNI},
    {48, "TEXT", u"Org. Width(dot):  640 ", u"　元の幅(dot):  640 ", "122", "", kImport},
    {49, "@BR", u"", nullptr, "", "", kNI},
    {50, "LABEL", u"", nullptr, "", "", kNI},
    {51, "TEXT", u"Height(ct):", u"高さ(ct):", "", "", kNI},
    {52, "EDIT", u"S,I,1,1,1500", nullptr, "126", "50", kNI},
    {53, "TEXT", u"Height(cm):", u"高さ(cm):", "", "", kNI},
    {54, "EDIT", u"S,R,8,1,1500", nullptr, "125", "70", kNI},
    {55, "TEXT", u"Org. Height(dot):   48 ", u"元の高さ(dot):   48 ", "127", "", kImport},
    {56, "@BR", u"", nullptr, "", "", kNI},
    {57, "{", u"903", nullptr, "", "", kNI},
    {58, "LABEL", u"Palette:", u"パレット:", "", "", kNI},
    {59, "RADIOBUTTON", u"DMC", nullptr, "130", "", kNI},
    {60, "RADIOBUTTON", u"Danish Flower Thread", nullptr, "131", "", kNI},
    {61, "@BR", u"", nullptr, "", "", kNI},
    {62, "LABEL", u"", nullptr, "", "", kNI},
    {63, "RADIOBUTTON", u"COSMO", nullptr, "132", "", kNI},
    {64, "}", u"130", nullptr, "", "", kNI},
    {65, "@BR", u"", nullptr, "", "", kNI},
    {66, "LABEL", u"Palette:", u"パレット:", "", "", kInfo},
    {67, "TEXT", u"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", nullptr, "130", "", kInfo},
    {68, "@BR", u"", nullptr, "", "", kInfo},
    {69, "LABEL", u"Colors:", u"色数:", "", "", kImport},
    {70, "EDIT", u"S,I,1,1,214", nullptr, "140", "42", kImport},
    {71, "@BR", u"", nullptr, "", "", kImport},
    {72, "LABEL", u"Created:", u"作成日時:", "", "", kInfo},
    {73, "TEXT", u"XXXXXXXXXXXXXXXXXXXXXX", nullptr, "162", "", kInfo},
    {74, "@BR2", u"", nullptr, "", "", kInfo},
    {75, "LABEL", u"Modified:", u"更新日時:", "", "", kInfo},
    {76, "TEXT", u"XXXXXXXXXXXXXXXXXXXXXX", nullptr, "163", "", kInfo},
    {77, "@BR2", u"", nullptr, "", "", kInfo},
    {78, "LABEL", u"Password:", u"パスワード設定:", "", "", kInfo},
    {79, "TEXT", u"XXXXXXXXXX", nullptr, "152", "", kInfo},
    {80, "@BR2", u"", nullptr, "", "", kInfo},
    {81, "@TABORDER", nullptr, nullptr, "", "", kAll},
    {82, "@FIRST", u"150", nullptr, "", "", kAll},
};

// The first index is the language, 0 for English and 1 for Japanese, and the second is the mode.
// The test uses its bool ja as the first index, so this order has to stay.
const char16_t* const kTitles[2][3] = {{u"New Chart", u"Import", u"Chart Information/Setting"},
                                       {u"新規図案", u"画像形式からの変換", u"図案情報確認/変更"}};
const char16_t* const kIntros[2][3] = {{u"Please enter information for new chart.",
                                        u"Please enter information for new chart being imported.",
                                        u"The information for current chart is as follows:"},
                                       {u"新しい図案の情報を入力してください。",
                                        u"変換する図案の情報を入力してください。",
                                        u"現在の図案の情報は以下のとおりです。"}};
// Indexed by mode alone, as the order is the same in both languages. Import adds the colour count
// field 140 at the end, and the information form stops before the size and palette fields it does
// not have. 240 is in all three lists, though no row of the table carries that id.
const char16_t* const kTabOrders[3] = {
    u"150,151,101,102,161,103,104,105,106,108,107,240,121,120,126,125,130,131,132",
    u"150,151,101,102,161,103,104,105,106,108,107,240,121,120,126,125,130,131,132,140",
    u"150,151,101,102,161,103,104,105,106,108,107,240"};

// The modes are 0 for a new chart, 1 for import and 2 for chart information, the same numbers that
// index the arrays above.
struct FormCase {
    int mode;
    int language;
};

// The interface language is a setting of the whole process, so each case puts back the one it
// found.
class NewImageForm : public ::testing::TestWithParam<FormCase> {
protected:
    void SetUp() override { saved_ = YGetUILanguage(); }
    void TearDown() override { YSetUILanguage(saved_); }
    int saved_ = 0;
};

TEST_P(NewImageForm, StatementsFollowTheTable) {
    const FormCase c = GetParam();
    YSetUILanguage(c.language);
    const bool ja = c.language == kUILanguageJapanese;
    // The maxima differ from each other, and so do the picture's sides, so a width used for a
    // height shows up. The limits appear in rows 45, 47, 52 and 54, the picture's size in rows 48
    // and 55, where 48 gets one more space in front than 640.
    const auto got = Statements(YDlg_NewImage_FormText(c.mode, 2000, 1500, 640, 48));
    std::vector<const Row*> want;
    // Keeps the rows of this mode in table order. For import the mask is 1 << 1 = 2, which matches
    // the rows marked kImport, kNI and kAll and leaves out those marked kInfo.
    for (const Row& r : kRows)
        if (r.modes & (1 << c.mode)) want.push_back(&r);
    // The loop takes its length from want and reads got at the same index, so unequal lengths have
    // to end the test here.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const Row& r = *want[i];
        // The table's number is reported, not i, because the two part once rows are left out: in
        // mode 0 row 43 is at i = 36, as rows 37 to 42 belong to the information form.
        const std::string what = "statement " + std::to_string(r.n);
        const char16_t* text = ja && r.japanese ? r.japanese : r.english;
        // These three lines have to come before the comparison: text is still null for these rows,
        // and a std::u16string must not be made from null.
        if (r.n == 3) text = kTitles[ja][c.mode];
        if (r.n == 5) text = kIntros[ja][c.mode];
        if (r.n == 81) text = kTabOrders[c.mode];
        // A statement comes as four strings: key, text, id and width. The table keeps all but the
        // text as narrow strings, so Wide converts them for the comparison.
        EXPECT_EQ(got[i][0], Wide(r.key)) << what;
        EXPECT_EQ(got[i][1], std::u16string(text)) << what;
        EXPECT_EQ(got[i][2], Wide(r.id)) << what;
        EXPECT_EQ(got[i][3], Wide(r.width)) << what;
    }
}

// Three modes in two languages make six cases, each reported as a test of its own.
INSTANTIATE_TEST_SUITE_P(
    ModesAndLanguages, NewImageForm,
    ::testing::Values(FormCase{0, kUILanguageEnglish}, FormCase{1, kUILanguageEnglish},
                      FormCase{2, kUILanguageEnglish}, FormCase{0, kUILanguageJapanese},
                      FormCase{1, kUILanguageJapanese}, FormCase{2, kUILanguageJapanese}));

// The numbers just outside the range 0 to 2, one on either side, must give a form text with no
// entries.
TEST(NewImageFormText, AnUnknownModeGivesNoForm) {
    EXPECT_EQ(YDlg_NewImage_FormText(3, 2000, 2000, 0, 0).Count(), 0);
    EXPECT_EQ(YDlg_NewImage_FormText(-1, 2000, 2000, 0, 0).Count(), 0);
}

} // namespace
