// The form text of the new chart, import and chart information dialog.
#include "app/ydlg_newimage.h"

#include "chart/ylangtext.h"
#include "foundation/yfmt.h"

#include <string>

namespace {

// Modes a statement belongs to.
constexpr int kNew = 1 << YDlg_NewImage::kModeNew;
// Each mode owns one bit, its number as a shift: new is 1, import 2 and information 4. That makes
// kNewImport 3 and kAll 7.
constexpr int kImport = 1 << YDlg_NewImage::kModeImport;
constexpr int kInfo = 1 << YDlg_NewImage::kModeInfo;
constexpr int kAll = kNew | kImport | kInfo;
constexpr int kNewImport = kNew | kImport;
// Differs from 0 because 0 is a width that gets written out, as the check box 107 has it.
constexpr int kNoWidth = -1;
// Number fields wide enough for their widest value beside the spin buttons:
// "199.99" threads, "1999.99" cm, 214 colours and 32767 threads a stitch.
constexpr int kCountWidth = 62;
constexpr int kThreadsWidth = 54;
constexpr int kCmWidth = 70;
constexpr int kColorsWidth = 42;

// Texts that a statement builds from the dialog's numbers.
enum Special {
    // The row's own text is used as it stands. kSourceWidth and kSourceHeight add a number to that
    // text, and the remaining kinds replace it.
    kPlain,
    kTitle,
    kIntro,
    // The fill kinds put a run of X into text controls that have no content of their own yet. The
    // one for control 110 is overwritten by UpdateSummary.
    kFill40,
    kFill20,
    kFill22,
    kFill10,
    kWidthSpec,
    kWidthCmSpec,
    kHeightSpec,
    kHeightCmSpec,
    kSourceWidth,
    kSourceHeight,
    kTabOrder
};

// One statement of the form. An id of 0 means none, and modes is a mask of the bits above, not a
// mode number.
struct Statement {
    const char* keyword;
    const char* english;
    const char16_t* japanese; // null: the English text in both languages
    int id;
    int width;
    int modes;
    Special special;
};

// The rows are written in this order, so their order is the form's layout. The ids are plain
// numbers that must match the constants of YDlg_NewImage. 130 and 140 each occur twice, as an
// input and as a text of the chart information; their masks do not overlap, so a form gets only
// one of them. An opening brace and its closing one need the same mask, or a mode would receive
// half a group.
constexpr Statement kStatements[] = {
    {"@TYPE", "OKCANCEL", nullptr, 0, kNoWidth, kAll, kPlain},
    {"@SETTAB", "115", nullptr, 0, kNoWidth, kAll, kPlain},
    {"@TITLE", "", nullptr, 0, kNoWidth, kAll, kTitle},
    {"@BODY", "", nullptr, 0, kNoWidth, kAll, kPlain},
    {"TEXT", "", nullptr, 0, kNoWidth, kAll, kIntro},
    {"@BR", "", nullptr, 0, kNoWidth, kAll, kPlain},
    {"LABEL", "Title:", u"作品名:", 0, kNoWidth, kAll, kPlain},
    {"EDIT", "", nullptr, 150, 300, kAll, kPlain},
    {"@BR", "", nullptr, 0, kNoWidth, kAll, kPlain},
    {"LABEL", "Author:", u"作者名:", 0, kNoWidth, kAll, kPlain},
    {"EDIT", "", nullptr, 151, 300, kAll, kPlain},
    {"@BR", "", nullptr, 0, kNoWidth, kAll, kPlain},
    {"{", "901", nullptr, 0, kNoWidth, kAll, kPlain},
    {"LABEL", "Cloth:", u"布の種類:", 0, kNoWidth, kAll, kPlain},
    {"RADIOBUTTON", "Aida", u"アイーダ", 101, kNoWidth, kAll, kPlain},
    {"RADIOBUTTON", "Linen", u"リネン", 102, kNoWidth, kAll, kPlain},
    {"}", "102", nullptr, 0, kNoWidth, kAll, kPlain},
    {"@BR", "", nullptr, 0, kNoWidth, kAll, kPlain},
    {"LABEL", "Cloth Name:", u"布名:", 0, kNoWidth, kAll, kPlain},
    {"EDIT", "", nullptr, 161, 150, kAll, kPlain},
    {"TEXT", "Linen Th./One Stich:", u"刺繍目1目に布目:", 0, kNoWidth, kAll, kPlain},
    {"EDIT", "S,I,1,1,32767", nullptr, 103, kThreadsWidth, kAll, kPlain},
    {"@BR", "", nullptr, 0, kNoWidth, kAll, kPlain},
    {"LABEL", "Th. Count:", u"布のカウント数:", 0, kNoWidth, kAll, kPlain},
    {"TEXT", "H:", u"横:", 0, kNoWidth, kAll, kPlain},
    {"EDIT", "S,R,1,0,200", nullptr, 104, kCountWidth, kAll, kPlain},
    {"{", "902", nullptr, 0, kNoWidth, kAll, kPlain},
    {"RADIOBUTTON", "Linen Th./cm", u"目/cm", 105, kNoWidth, kAll, kPlain},
    {"RADIOBUTTON", "count/inch", nullptr, 106, kNoWidth, kAll, kPlain},
    {"}", "105", nullptr, 0, kNoWidth, kAll, kPlain},
    {"@BR", "", nullptr, 0, kNoWidth, kAll, kPlain},
    {"LABEL", "", nullptr, 0, kNoWidth, kAll, kPlain},
    {"TEXT", "V:", u"縦:", 0, kNoWidth, kAll, kPlain},
    {"EDIT", "S,R,1,0,200", nullptr, 108, kCountWidth, kAll, kPlain},
    {"CHECKBOX", "Rect", u"縦を別に指定", 107, 0, kAll, kPlain},
    {"@BR", "", nullptr, 0, kNoWidth, kAll, kPlain},
    {"LABEL", "Size:", u"図案の大きさ:", 0, kNoWidth, kInfo, kPlain},
    {"TEXT", "", nullptr, 110, kNoWidth, kInfo, kFill40},
    {"@BR", "", nullptr, 0, kNoWidth, kInfo, kPlain},
    {"LABEL", "Color:", u"色数:", 0, kNoWidth, kInfo, kPlain},
    {"TEXT", "", nullptr, 140, kNoWidth, kInfo, kFill20},
    {"@BR", "", nullptr, 0, kNoWidth, kInfo, kPlain},
    {"LABEL", "Chart Size:", u"図案の大きさ:", 0, kNoWidth, kNewImport, kPlain},
    {"TEXT", "Width(ct):", u"　幅(ct):", 0, kNoWidth, kNewImport, kPlain},
    {"EDIT", "", nullptr, 121, 50, kNewImport, kWidthSpec},
    {"TEXT", "Width(cm):", u"　幅(cm):", 0, kNoWidth, kNewImport, kPlain},
    {"EDIT", "", nullptr, 120, kCmWidth, kNewImport, kWidthCmSpec},
    {"TEXT", "Org. Width(dot): ", u"　元の幅(dot): ", 122, kNoWidth, kImport, kSourceWidth},
    {"@BR", "", nullptr, 0, kNoWidth, kNewImport, kPlain},
    {"LABEL", "", nullptr, 0, kNoWidth, kNewImport, kPlain},
    {"TEXT", "Height(ct):", u"高さ(ct):", 0, kNoWidth, kNewImport, kPlain},
    {"EDIT", "", nullptr, 126, 50, kNewImport, kHeightSpec},
    {"TEXT", "Height(cm):", u"高さ(cm):", 0, kNoWidth, kNewImport, kPlain},
    {"EDIT", "", nullptr, 125, kCmWidth, kNewImport, kHeightCmSpec},
    {"TEXT", "Org. Height(dot): ", u"元の高さ(dot): ", 127, kNoWidth, kImport, kSourceHeight},
    {"@BR", "", nullptr, 0, kNoWidth, kNewImport, kPlain},
    {"{", "903", nullptr, 0, kNoWidth, kNewImport, kPlain},
    {"LABEL", "Palette:", u"パレット:", 0, kNoWidth, kNewImport, kPlain},
    {"RADIOBUTTON", "DMC", nullptr, 130, kNoWidth, kNewImport, kPlain},
    {"RADIOBUTTON", "Danish Flower Thread", nullptr, 131, kNoWidth, kNewImport, kPlain},
    {"@BR", "", nullptr, 0, kNoWidth, kNewImport, kPlain},
    {"LABEL", "", nullptr, 0, kNoWidth, kNewImport, kPlain},
    {"RADIOBUTTON", "COSMO", nullptr, 132, kNoWidth, kNewImport, kPlain},
    {"}", "130", nullptr, 0, kNoWidth, kNewImport, kPlain},
    {"@BR", "", nullptr, 0, kNoWidth, kNewImport, kPlain},
    {"LABEL", "Palette:", u"パレット:", 0, kNoWidth, kInfo, kPlain},
    {"TEXT", "", nullptr, 130, kNoWidth, kInfo, kFill40},
    {"@BR", "", nullptr, 0, kNoWidth, kInfo, kPlain},
    {"LABEL", "Colors:", u"色数:", 0, kNoWidth, kImport, kPlain},
    {"EDIT", "S,I,1,1,214", nullptr, 140, kColorsWidth, kImport, kPlain},
    {"@BR", "", nullptr, 0, kNoWidth, kImport, kPlain},
    {"LABEL", "Created:", u"作成日時:", 0, kNoWidth, kInfo, kPlain},
    {"TEXT", "", nullptr, 162, kNoWidth, kInfo, kFill22},
    {"@BR2", "", nullptr, 0, kNoWidth, kInfo, kPlain},
    {"LABEL", "Modified:", u"更新日時:", 0, kNoWidth, kInfo, kPlain},
    {"TEXT", "", nullptr, 163, kNoWidth, kInfo, kFill22},
    {"@BR2", "", nullptr, 0, kNoWidth, kInfo, kPlain},
    {"LABEL", "Password:", u"パスワード設定:", 0, kNoWidth, kInfo, kPlain},
    {"TEXT", "", nullptr, 152, kNoWidth, kInfo, kFill10},
    {"@BR2", "", nullptr, 0, kNoWidth, kInfo, kPlain},
    {"@TABORDER", "", nullptr, 0, kNoWidth, kAll, kTabOrder},
    {"@FIRST", "150", nullptr, 0, kNoWidth, kAll, kPlain},
};

YStr Ansi(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

// The mode is used as an index without a check here; YDlg_NewImage_FormText has already turned
// away values outside 0 to 2.
YStr ByMode(int mode, const char* const english[3], const char16_t* const japanese[3]) {
    return YLangText(english[mode], japanese[mode]);
}

YStr Filler(int n) {
    // The count must not be negative, since the cast would turn it into a huge length.
    return Ansi(std::string(static_cast<size_t>(n), 'X').c_str());
}

// The head must end with a comma, as the maximum is simply appended: "S,I,8,1," with 2000 gives
// "S,I,8,1,2000".
YStr SpinFields(const char* head, int maximum) {
    YStr s = Ansi(head);
    s.AppendStr(YStr_FromFmt(YFmtArg_Decimal(maximum)));
    return s;
}

// The label comes by value, so the number is added to a copy. The format pads to four places and
// adds a blank, so 640 becomes " 640 "; longer numbers take the room they need.
YStr WithSize(YStr label, int size) {
    label.AppendStr(YStr_FromFmt(YFmtArg_Spec("%4d ", size)));
    return label;
}

// The colour count of the import follows the palette group, as in the form.
YStr TabOrder(int mode) {
    // Ids missing from this list are not in the tab order the form states, so a new input needs an
    // entry here as well as a row in the table. 108 precedes 107 because the vertical count stands
    // before its check box.
    YStr order = Ansi("150,151,101,102,161,103,104,105,106,108,107,240");
    // The information form has no size or palette inputs, so the list ends here for it. An import
    // ends with "130,131,132,140".
    if (mode == YDlg_NewImage::kModeInfo) return order;
    order.SetText(",121,120,126,125,130,131,132", true);
    if (mode == YDlg_NewImage::kModeImport) order.SetText(",140", true);
    return order;
}

// Carries the arguments of YDlg_NewImage_FormText to each row's text; the row supplies the rest.
struct Numbers {
    int mode;
    int maxWidth;
    int maxHeight;
    int sourceWidth;
    int sourceHeight;
};

YStr StatementText(const Statement& s, const Numbers& n) {
    // The entries of these four arrays stand in the order of the Mode values. A further mode needs
    // an entry in each, a larger array size in ByMode and a wider range check in
    // YDlg_NewImage_FormText.
    static const char* const kTitles[] = {"New Chart", "Import", "Chart Information/Setting"};
    static const char16_t* const kTitlesJa[] = {u"新規図案", u"画像形式からの変換",
                                                u"図案情報確認/変更"};
    static const char* const kIntros[] = {"Please enter information for new chart.",
                                          "Please enter information for new chart being imported.",
                                          "The information for current chart is as follows:"};
    static const char16_t* const kIntrosJa[] = {u"新しい図案の情報を入力してください。",
                                                u"変換する図案の情報を入力してください。",
                                                u"現在の図案の情報は以下のとおりです。"};
    // Worked out before the switch because the two source size kinds append to the translated
    // label.
    const YStr plain = s.japanese ? YLangText(s.english, s.japanese) : Ansi(s.english);
    switch (s.special) {
    case kTitle:
        return ByMode(n.mode, kTitles, kTitlesJa);
    case kIntro:
        return ByMode(n.mode, kIntros, kIntrosJa);
    case kFill40:
        return Filler(40);
    case kFill20:
        return Filler(20);
    case kFill22:
        return Filler(22);
    case kFill10:
        return Filler(10);
    case kWidthSpec:
        return SpinFields("S,I,8,1,", n.maxWidth);
    case kWidthCmSpec:
        return SpinFields("S,R,1,1,", n.maxWidth);
    case kHeightSpec:
        return SpinFields("S,I,1,1,", n.maxHeight);
    case kHeightCmSpec:
        return SpinFields("S,R,8,1,", n.maxHeight);
    case kSourceWidth:
        // The pixel width follows the label within the same text, so control 122 shows both.
        return WithSize(plain, n.sourceWidth);
    case kSourceHeight:
        return WithSize(plain, n.sourceHeight);
    case kTabOrder:
        return TabOrder(n.mode);
    // There is no default label, so a compiler can warn when a new kind is left without a case.
    case kPlain:
        break;
    }
    return plain;
}

// Writes keyword, text, id and width in that order, divided by back quotes and closed by a
// semicolon. The parts are known by position alone, and nothing is escaped, so a text must contain
// neither of these two characters.
void Append(YStr& form, const Statement& s, const YStr& text) {
    form.SetText(s.keyword, true);
    // A width alone also counts, since the id's place must exist before the width can follow it.
    const bool hasId = s.id != 0 || s.width != kNoWidth;
    // An empty text still gets its back quote when an id comes after it. The title field, with id
    // 150 and width 300, becomes "EDIT``150`300;", while a bare line break is just "@BR;".
    if (text.Count() > 0 || hasId) {
        form.SetText("`", true);
        form.AppendStr(text);
    }
    if (hasId) {
        form.SetText("`", true);
        // An id of 0 leaves its place empty but keeps the back quote, so a width after it stays in
        // fourth position.
        if (s.id != 0) form.AppendStr(YStr_FromFmt(YFmtArg_Decimal(s.id)));
    }
    // The check box, with width 0, passes this test and becomes "CHECKBOX`Rect`107`0;" in English.
    if (s.width != kNoWidth) {
        form.SetText("`", true);
        form.AppendStr(YStr_FromFmt(YFmtArg_Decimal(s.width)));
    }
    form.SetText(";", true);
}

} // namespace

YStr YDlg_NewImage_FormText(int mode, int maxWidth, int maxHeight, int sourceWidth,
                            int sourceHeight) {
    const Numbers n{mode, maxWidth, maxHeight, sourceWidth, sourceHeight};
    YStr form;
    // An unknown mode gives an empty text. The check must come before the loop, which shifts by
    // the mode and indexes the title arrays with it.
    if (mode < YDlg_NewImage::kModeNew || mode > YDlg_NewImage::kModeInfo) return form;
    // In import mode the bit is 2: rows marked kAll (7), kNewImport (3) or kImport (2) pass, and
    // those marked kInfo (4) are left out.
    for (const Statement& s : kStatements)
        if (s.modes & (1 << mode)) Append(form, s, StatementText(s, n));
    return form;
}
