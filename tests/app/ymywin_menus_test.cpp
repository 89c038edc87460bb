// The menu-bar, context-menu and tool-bar descriptions of the main window in
// both languages: what each item and button is once parsed.
#include "app/ymywin_menus.h"
#include "tests/chart/datafile_fixture.h"

#include "controls/ymenu.h"
#include "foundation/yservices.h"
#include "frames/ytoolbar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using datafiletest::Japanese;
using datafiletest::Std;
using datafiletest::Str;

// The tests switch the UI language, so the one in force before a test is kept here and put back in
// TearDown, which runs even when an ASSERT ends the test body early. Without that, later tests in
// the same process would start in whichever language ran last.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override { language_ = YGetUILanguage(); }
    void TearDown() override { YSetUILanguage(language_); }
    int language_ = 0;
};

// Picks the expected text for a language. A null jp means that the Japanese side shows the English
// text, so the tables spell out only the texts that differ.
YStr Text(bool japanese, const char* english, const char16_t* jp) {
    return japanese && jp ? Japanese(jp) : Str(english);
}

// Turns a table label such as "&File" into the form a parsed item's label has. The conversion
// works in place, hence the copy of raw.
YStr Label(const YStr& raw) {
    YStr label = raw;
    YMenu_MnemonicToMarkup(label);
    return label;
}

// The records of a level as one line: "$" heading, "-" and "/" separators
// (with an id when they carry one), otherwise the id.
std::string Shape(const YMenuLevel& level) {
    // Record 1 of the level is left out; the line starts with record 2. The file popup, for
    // example, begins "$ 101 102 /": a heading, two items and a separator with its style set.
    std::string out;
    for (int i = 2; i <= level.GetCount(); ++i) {
        const YMenuItemData* r = level.GetAt(i);
        std::string item;
        // The order of these checks matters when a record carries several flags: the level marker
        // wins over a heading, and a heading over a separator. A plain item matches none of them
        // and stays empty until its id is added.
        if (r->Has(YMenuItemData::kLevelMarker))
            item = ">";
        else if (r->Has(YMenuItemData::kHeading))
            item = "$";
        else if (r->Has(YMenuItemData::kInert))
            item = r->separatorStyle ? "/" : "-";
        // An id follows the sign directly, so a separator with id 22050 reads "-22050" and a
        // heading with id 22051 reads "$22051". The end mark stays a bare ">" whatever id it has.
        if (r->id && item != ">") item += std::to_string(r->id);
        out += (out.empty() ? "" : " ") + item;
    }
    return out;
}

// Looks an item up by popup number and id, and gives null when either is missing. FindLevel turns
// the popup number into the index GetLevel wants; the two need not be equal.
const YMenuItemData* Find(const YMenu& menu, int popup, std::uint16_t id) {
    const YMenuLevel* level = menu.GetLevel(menu.FindLevel(popup));
    for (int i = 1; level && i <= level->GetCount(); ++i)
        if (level->GetAt(i)->id == id && !level->GetAt(i)->Has(YMenuItemData::kInert))
            return level->GetAt(i);
    return nullptr;
}

constexpr int kDis = YMenuItemData::kDisabled;
// A check box that starts ticked needs both bits; kBox below is the same kind of item starting
// unticked.
constexpr int kChk = YMenuItemData::kCheckBox | YMenuItemData::kChecked;
constexpr int kBox = YMenuItemData::kCheckBox;
constexpr int kRad = YMenuItemData::kRadio;
// The state bits that are compared; other flags of an item are ignored. kRadioOn is in the mask
// although no table row expects it, so a zoom item that came out of the parse already chosen would
// fail the test.
constexpr int kStates = kDis | kChk | kRad | YMenuItemData::kRadioOn;

// One expected menu item in both languages. Popup 1 is the menu bar itself. The two null rules
// differ: a null jpLabel falls back to the English label, while a null jpHelp expects an empty
// help text. The shortcut is the same in both languages.
struct Item {
    int popup;
    std::uint16_t id;
    const char* label;
    const char* shortcut;
    int flags;
    const char* help;
    const char16_t* jpLabel; // null: the English label
    int jpFlags;
    const char16_t* jpHelp; // null: no help text
};

// The flags are those right after parsing, before any chart or selection could change them. They
// can differ by language: item 605 is enabled in English and disabled in Japanese. Of the recent
// files only the first and last are listed here; the level test below checks the ids between them.
const Item kItems[] = {
    {1, 100, "&File", "", 0, "", u"ファイル(&F)", 0, nullptr},
    {1, 200, "&Edit", "", 0, "", u"編集(&E)", 0, nullptr},
    {1, 600, "&Chart", "", 0, "", u"図案(&C)", 0, nullptr},
    {1, 300, "&View", "", 0, "", u"表示(&V)", 0, nullptr},
    {1, 400, "For&mat", "", 0, "", u"加工(&P)", 0, nullptr},
    {1, 800, "&Tool", "", 0, "", u"ツール(&T)", 0, nullptr},
    {1, 900, "&Help", "", 0, "", u"ヘルプ(&H)", 0, nullptr},
    {2, 101, "&New...", "Ctrl+N", 0, "Create new chart", u"新規作成(&N)...", 0,
     u"新しい図案の作成"},
    {2, 102, "&Open...", "Ctrl+O", 0, "Load a chart", u"開く(&O)...", 0, u"図案の読込"},
    {2, 103, "&Save...", "Ctrl+S", 0, "Save the current editing chart", u"保存(&S)...", 0,
     u"図案を保存"},
    {2, 104, "Save &As...", "", 0, "Save as defferent filename", u"別名で保存(&A)...", 0,
     u"図案を別名で保存します。"},
    {2, 107, "&Close", "", 0, "Close the chart", u"閉じる(&C)", 0, u"図案を閉じます"},
    {2, 105, "&Import...", "", 0, "", u"画像ファイルからの変換(&I)...", 0, nullptr},
    {2, 106, "&Export...", "", 0, "", u"画像ファイルとして出力(&E)...", 0, nullptr},
    {2, 109, "&Preview/Print", "Ctrl+P", 0, "", u"プレビュー / 印刷(&P)", 0, nullptr},
    {2, 22001, "E&xit", "", 0, "Exit the program", u"終了(&X)", 0, u"プログラムを終了します。"},
    {2, 22061, "File1", "", 0, "", nullptr, 0, nullptr},
    {2, 22065, "File5", "", 0, "", nullptr, 0, nullptr},
    {3, 201, "&Undo", "Ctrl+Z", kDis, "", nullptr, kDis, nullptr},
    {3, 202, "&Redo", "", kDis, "", nullptr, kDis, nullptr},
    {3, 203, "Cu&t", "Ctrl+X", kDis, "", u"切り取り(&T)", kDis, nullptr},
    {3, 204, "&Copy", "Ctrl+C", kDis, "", u"コピー(&C)", kDis, nullptr},
    {3, 205, "&Paste", "Ctrl+V", kDis, "", u"貼り付け(&P)", kDis, nullptr},
    {3, 210, "Clear &All", "", 0, "", u"全てを消去(&A)", 0, nullptr},
    {3, 413, "Crop to selection(&C)", "", 0, "", u"選択領域でクロップ(&C)", 0, nullptr},
    {4, 601, "Information(&I)...", "", 0, "", u"情報の確認と変更(&I)...", 0, u"図案の情報"},
    {4, 602, "Chart &Size...", "", kDis, "Change a chart size", u"図案サイズ変更(&S)...", kDis,
     u"図案のサイズを変更します"},
    {4, 309, "Sheet &Color", "", 0, "", u"背景色の変更(&B)...", 0, u"背景色を選択します。"},
    {4, 604, "Setup Password...", "", kDis, "", u"パスワードの設定/変更...", kDis,
     u"図案のパスワードの設定/変更を行います"},
    {4, 605, "Unlock Password...", "", 0, "", u"パスワードの解除...", kDis,
     u"図案のパスワードの解除を行います"},
    {5, 801, "x&1", "", kRad, "", nullptr, kRad, nullptr},
    {5, 802, "x&2", "", kRad, "", nullptr, kRad, nullptr},
    {5, 803, "x&4", "", kRad, "", nullptr, kRad, nullptr},
    {5, 804, "x6", "", kRad, "", u"x&6", kRad, nullptr},
    {5, 805, "x8", "", kRad, "", u"x&8", kRad, nullptr},
    {5, 806, "x10", "", kRad, "", u"x10(&A)", kRad, nullptr},
    {5, 306, "&Mesh", "", kChk, "", u"メッシュの表示(&m)", kChk, nullptr},
    {5, 307, "Mar&k", "", kChk, "", u"マークの表示(&k)", kChk, nullptr},
    {5, 310, "Center Mark", "", kChk, "", u"中心マークの表示", kChk, nullptr},
    {5, 308, "&Real view", "", kBox, "", u"リアル表示", kBox, nullptr},
    {6, 401, "Invert vertical(&V)", "", kDis, "", u"上下反転(&V)", kDis, nullptr},
    {6, 402, "Invert horizontal(&H)", "", kDis, "", u"左右反転(&H)", kDis, nullptr},
    {6, 410, "Rotate Right 90(&R)", "", kDis, "", u"回転(右90)(&R)", kDis, nullptr},
    {6, 412, "Rotate Left 90(&L)", "", kDis, "", u"回転(左90)(&L)", kDis, nullptr},
    {6, 411, "Rotate Right 180(&I)", "", kDis, "", u"回転(右180)(&I)", kDis, nullptr},
    {7, 981, "&Option...", "", 0, "", u"オプション(&O)...", 0, nullptr},
    {8, 990, "Read me", "", 0, "", u"はじめに", 0, nullptr},
    {8, 22002, "Version...", "", 0, "", u"バージョン情報(&A)...", 0, u"バージョン情報"},
};

TEST_F(LanguageTest, MenuItemsCarryTheirLabelsShortcutsStatesAndHelp) {
    for (const bool japanese : {false, true}) {
        // The language has to be set before the menu text is fetched and parsed, and each language
        // gets a fresh YMenu so that nothing of the first parse is left in the second.
        YSetUILanguage(japanese ? kUILanguageJapanese : kUILanguageEnglish);
        YMenu menu;
        menu.ParseMenuText(YMyWin_MenuBarText());
        for (const Item& item : kItems) {
            SCOPED_TRACE(std::to_string(item.id) + (japanese ? " Japanese" : " English"));
            const YMenuItemData* r = Find(menu, item.popup, item.id);
            // Fatal, because the lines below read through r; a missing item ends the test with its
            // id and language in the trace.
            ASSERT_NE(r, nullptr);
            EXPECT_TRUE(YStr::Equals(r->label, Label(Text(japanese, item.label, item.jpLabel))));
            EXPECT_EQ(Std(r->rightText), item.shortcut);
            EXPECT_EQ(r->flags & kStates, japanese ? item.jpFlags : item.flags);
            // Text() is not used here because its fallback is wrong for help: a null jpHelp must
            // mean empty, not the English text.
            const YStr help =
                japanese ? (item.jpHelp ? Japanese(item.jpHelp) : YStr()) : Str(item.help);
            EXPECT_TRUE(YStr::Equals(r->help, help));
        }
        // The bar's items open the popups 2 to 8 in order.
        int popup = 2;
        // The ids stand in bar order, not number order: 600 opens popup 4 and 300 opens popup 5.
        // Find cannot give null here, since the loop above has already asserted that each of these
        // items exists.
        for (std::uint16_t id : {100, 200, 600, 300, 400, 800, 900})
            EXPECT_EQ(Find(menu, 1, id)->popup, popup++) << id;
    }
}

// Compares each popup's whole sequence as one string made by Shape, so an item that is added,
// dropped or moved shows up even if the item table does not list it. Only the file popup differs
// by language: Japanese has one more separator, before 107.
TEST_F(LanguageTest, MenuLevelsHoldHeadingsAndSeparatorsInOrder) {
    struct Case {
        int popup;
        const char* english;
        const char* japanese; // null: as the English
    } cases[] = {
        {2,
         "$ 101 102 / 103 104 107 - $ 105 106 - $ 109 - $ 22001 -22050 $22051 22061 22062 22063 "
         "22064 22065 >",
         "$ 101 102 / 103 104 / 107 - $ 105 106 - $ 109 - $ 22001 -22050 $22051 22061 22062 "
         "22063 22064 22065 >"},
        {3, "201 202 - 203 204 205 - 210 - 413 >", nullptr},
        {4, "601 602 309 - 604 605 >", nullptr},
        {5, "$ 801 802 803 804 805 806 - 306 307 310 - 308 >", nullptr},
        {6, "$ 401 402 / 410 412 411 >", nullptr},
        {7, "981 >", nullptr},
        {8, "990 - 22002 >", nullptr},
    };
    for (const bool japanese : {false, true}) {
        YSetUILanguage(japanese ? kUILanguageJapanese : kUILanguageEnglish);
        YMenu menu;
        EXPECT_EQ(menu.ParseMenuText(YMyWin_MenuBarText()).status, kMenuTextOk);
        for (const Case& c : cases) {
            const YMenuLevel* level = menu.GetLevel(menu.FindLevel(c.popup));
            ASSERT_NE(level, nullptr) << c.popup;
            // The Japanese string is expected only when the language is Japanese and the case has
            // one; otherwise the English string holds for both.
            EXPECT_EQ(Shape(*level), japanese && c.japanese ? c.japanese : c.english)
                << c.popup << (japanese ? " Japanese" : " English");
        }
        const YMenuLevel* file = menu.GetLevel(menu.FindLevel(2));
        const char* headings[] = {"Input/Output of chart", "Data exchange", "Print", "Application",
                                  "Recently Used Files"};
        const char16_t* jpHeadings[] = {u"図案ファイルの入出力", u"他画像形式との入出力", u"印刷",
                                        u"アプリケーション", u"最近使ったファイル"};
        int n = 0;
        // Shape shows where the headings stand but not what they say, so their wording is checked
        // here. A heading's text is in rightText, not in label. n counts headings only and so
        // picks the matching entry of the two arrays; the final check on 5 catches missing ones.
        for (int i = 1; i <= file->GetCount(); ++i)
            if (file->GetAt(i)->Has(YMenuItemData::kHeading)) {
                EXPECT_TRUE(YStr::Equals(file->GetAt(i)->rightText,
                                         Text(japanese, headings[n], jpHeadings[n])))
                    << n;
                ++n;
            }
        EXPECT_EQ(n, 5);
    }
}

// Checks the view's four context popups by sequence and by label, then the single popup of the
// colour list. The labels of a popup are joined with "|" so that one comparison covers both their
// wording and their order.
TEST_F(LanguageTest, ContextMenusOfTheViewAndTheColourList) {
    struct Case {
        int popup;
        const char* shape;
        const char* labels;
        const char16_t* jpLabels;
    } view[] = {
        {1, "205 @<2", "Paste", u"貼り付け"},
        {2, "203 204 - 401 402 / 410 412 411 >",
         "Cut|Copy|Flip vertical|Flip horizontal|Rotate Right 90|Rotate Left 90|Rotate Right 180",
         u"切り取り|コピー|上下反転|左右反転|回転(右90)|回転(左90)|回転(右180)"},
        {3, "215 >", "Paste", u"貼り付け"},
        {4, "203 204 - 721 720 >", "Cut|Copy|Select the Color|Change Color",
         u"切り取り|コピー|色の選択|色の変更"},
    };
    for (const bool japanese : {false, true}) {
        YSetUILanguage(japanese ? kUILanguageJapanese : kUILanguageEnglish);
        YMenu menu;
        menu.ParseMenuText(YMyWin_ViewContextMenuText());
        for (const Case& c : view) {
            const YMenuLevel* level = menu.GetLevel(menu.FindLevel(c.popup));
            ASSERT_NE(level, nullptr);
            std::string shape = Shape(*level);
            // Popup 1 runs into popup 2 without an end mark.
            if (c.popup == 1) shape += " @<" + std::to_string(menu.GetLevel(2)->PopupNumber());
            EXPECT_EQ(shape, c.shape) << c.popup;
            YStr labels;
            for (int i = 2; i <= level->GetCount(); ++i) {
                const YMenuItemData* r = level->GetAt(i);
                // Separators and the end mark add nothing to the joined text: popup 2 has ten
                // records after its first one but gives seven labels.
                if (r->Has(YMenuItemData::kInert | YMenuItemData::kLevelMarker)) continue;
                // The bar goes in before a label, and only once there is text, so the result
                // neither starts nor ends with "|".
                if (labels.Count() > 0) labels.SetText("|", true);
                labels.AppendStr(r->label);
            }
            // The labels are compared as parsed, without Label(), because the expected ones hold
            // no "&" to convert.
            EXPECT_TRUE(YStr::Equals(labels, Text(japanese, c.labels, c.jpLabels))) << c.popup;
        }
        YMenu list;
        list.ParseMenuText(YMyWin_ColorListMenuText());
        // The colour list's text must parse to exactly one level, which is why index 1 and popup
        // number 1 both reach it below.
        EXPECT_EQ(list.Levels()->GetCount(), 1);
        EXPECT_EQ(Shape(*list.GetLevel(1)), "701 702 - 703 - 706 >");
        const char* english[] = {"Change Mark", "Change Color", "LinePattern", "Delete"};
        const char16_t* jp[] = {u"マークの変更", u"色の変更", u"線種の変更", u"削除"};
        int n = 0;
        for (std::uint16_t id : {701, 702, 703, 706}) {
            EXPECT_TRUE(YStr::Equals(Find(list, 1, id)->label, Text(japanese, english[n], jp[n])));
            ++n;
        }
    }
}

// ---- Tool bars -----------------------------------------------------------------------------

struct Button {
    // A gap row uses only its label: "/" stands for the narrow gap and "-" for the full one. The
    // other columns of such a row are not compared.
    std::uint16_t id; // 0: a gap
    const char* label;
    int width; // 0: the bar's 28
    int strip, column, row;
    const char* tooltip;
    const char16_t* jpTooltip; // null: the English tooltip
    const char* kind;          // "" push, "t" toggle, "gN" radio group N
};

// Gives the code used in the last column of the tables. Toggle is tested first and so wins over
// radio; a button with neither flag is a push button. The zoom button 801, a radio button in group
// 800, gives "g800".
std::string Kind(const YButtonItem& b) {
    if (b.flags & YToolBar::kToggle) return "t";
    if (b.flags & YToolBar::kRadio) return "g" + std::to_string(b.group);
    return "";
}

// Parses a bar's text and compares it with the table button by button. The default size and the
// buttons per row are set before Parse, as the rects are read straight after it with no further
// layout call.
void ExpectBar(const YStr& text, const std::vector<Button>& want, bool japanese, int perRow) {
    YToolBar bar;
    bar.SetDefaultSize(28, 28);
    bar.SetButtonsPerRow(perRow);
    bar.Parse(text);
    // Gaps count as buttons, so the table must list them too. The ASSERT guards the indexing of
    // want below; when it fails it leaves only this helper, and the caller goes on to the next
    // bar.
    ASSERT_EQ(bar.ButtonCount(), static_cast<int>(want.size()));
    for (int i = 1; i <= bar.ButtonCount(); ++i) {
        // The bar counts its buttons from 1 and the vector from 0, so button 1 is checked against
        // want[0].
        const Button& w = want[static_cast<size_t>(i - 1)];
        const YButtonItem& b = *bar.Button(i);
        SCOPED_TRACE(std::to_string(i) + ": " + w.label);
        EXPECT_EQ(b.id, w.id);
        if (w.id == 0) {
            EXPECT_TRUE(b.flags & YToolBar::kGap);
            // A "/" gap is half a button wide, 14 of 28; a "-" gap takes the full 28. The label is
            // made a std::string so that its characters are compared, not its address.
            EXPECT_EQ(b.rect[2] - b.rect[0], std::string(w.label) == "/" ? 14 : 28);
            continue;
        }
        // The label is the same in both languages; only the tooltip is translated.
        EXPECT_EQ(Std(b.label), w.label);
        // A width of 0 in the table means the default of 28 set above. The zoom buttons have their
        // own: 14 for x1, x2 and x4, 16 for x6 and x8, 18 for x10.
        EXPECT_EQ(b.rect[2] - b.rect[0], w.width ? w.width : 28);
        EXPECT_EQ(b.imageStrip, w.strip);
        EXPECT_EQ(b.imageColumn, w.column);
        EXPECT_EQ(b.imageRow, w.row);
        EXPECT_TRUE(YStr::Equals(b.tooltip, Text(japanese, w.tooltip, w.jpTooltip)));
        EXPECT_EQ(Kind(b), w.kind);
    }
}

TEST_F(LanguageTest, MainToolBarButtons) {
    // The six zoom buttons share one radio group, while mark, mesh and real view are toggles, each
    // independent of the others. Some zoom buttons also share a picture: x1 and x2 both use row 8,
    // x4 and x6 both use row 9.
    const std::vector<Button> buttons = {
        {101, "New", 0, 1, 0, 1, "New chart", u"新規", ""},
        {102, "Open", 0, 1, 0, 4, "Open a file", u"開く", ""},
        {103, "Save", 0, 1, 0, 7, "Save the file", u"保存", ""},
        {0, "/", 0, 0, 0, 0, "", nullptr, ""},
        {109, "Print", 0, 1, 0, 27, "Preview/Print", u"プレビュー・印刷", ""},
        {0, "/", 0, 0, 0, 0, "", nullptr, ""},
        {203, "Cut", 0, 2, 1, 15, "Cut", nullptr, ""},
        {204, "Copy", 0, 2, 1, 16, "Copy", nullptr, ""},
        {205, "Paste", 0, 2, 1, 17, "Paste", nullptr, ""},
        {0, "/", 0, 0, 0, 0, "", nullptr, ""},
        {201, "Undo", 0, 2, 1, 13, "Undo", nullptr, ""},
        {202, "Redo", 0, 2, 1, 14, "Redo", nullptr, ""},
        {0, "-", 0, 0, 0, 0, "", nullptr, ""},
        {801, "x1", 14, 2, 1, 8, "View size x1", u"表示倍率 x1", "g800"},
        {802, "x2", 14, 2, 1, 8, "View size x2", u"表示倍率 x2", "g800"},
        {803, "x4", 14, 2, 1, 9, "View size x4", u"表示倍率 x4", "g800"},
        {804, "x6", 16, 2, 1, 9, "View size x6", u"表示倍率 x6", "g800"},
        {805, "x8", 16, 2, 1, 10, "View size x8", u"表示倍率 x8", "g800"},
        {806, "x10", 18, 2, 1, 11, "View size x10", u"表示倍率 x10", "g800"},
        {0, "/", 0, 0, 0, 0, "", nullptr, ""},
        {307, "mark", 0, 2, 1, 1, "Show Mark", u"マークの表示", "t"},
        {306, "mesh", 0, 2, 1, 2, "Show Mesh", u"メッシュの表示", "t"},
        {0, "/", 0, 0, 0, 0, "", nullptr, ""},
        {308, "real5", 0, 2, 1, 3, "Real View", u"リアル表示", "t"},
    };
    for (const bool japanese : {false, true}) {
        // Set before the bar's text is fetched, so that the tooltips come out in the language
        // ExpectBar is told to expect.
        YSetUILanguage(japanese ? kUILanguageJapanese : kUILanguageEnglish);
        ExpectBar(YMyWin_MainToolBarText(), buttons, japanese, 0);
    }
}

TEST_F(LanguageTest, ToolPaletteButtons) {
    const std::vector<Button> draw = {
        {110, "Select", 0, 1, 0, 8, "Reginal selection", u"領域の選択", "g100"},
        {121, "Drag", 0, 1, 0, 25, "", nullptr, "g100"},
        {120, "Pick", 0, 1, 0, 18, "pick color", u"色の取り出し", "g100"},
        {115, "Eraser", 0, 1, 0, 20, "Eraser", u"消しゴム", "g100"},
        {111, "Pencil", 0, 1, 0, 9, "set pixel", u"ドットの描画", "g100"},
        {114, "Brush", 0, 1, 0, 19, "Bursh", u"ブラシ", "g100"},
        {116, "Fill", 0, 1, 0, 21, "Floodfill", u"塗りつぶし", "g100"},
        {112, "Line", 0, 1, 0, 10, "Line", u"線", "g100"},
        {113, "BoxFill", 0, 1, 0, 11, "Box Fill", u"四角の塗りつぶし", "g100"},
        {117, "Frame", 0, 1, 0, 22, "Frame", u"四角の枠", "g100"},
        {118, "EllipseFill", 0, 1, 0, 24, "Ellipse Fill", u"楕円の塗りつぶし", "g100"},
        {119, "Ellipse", 0, 1, 0, 23, "Ellipse", u"楕円の枠", "g100"},
    };
    // Button 121 stands in both palettes with the same picture but in a different radio group, 100
    // in the drawing palette and 140 here. Stamp is a toggle outside the group, so it can be on
    // together with any of the tools.
    const std::vector<Button> back = {
        {141, "Select", 0, 1, 0, 14, "Selection of Back Stitch", u"バックステッチの選択", "g140"},
        {121, "Drag", 0, 1, 0, 25, "", nullptr, "g140"},
        {142, "V-Line", 0, 1, 0, 15, "Back Stitch", u"バックステッチ", "g140"},
        {0, "-", 0, 0, 0, 0, "", nullptr, ""},
        {144, "Stamp", 0, 1, 0, 26, "Stamp", u"スタンプ", "t"},
    };
    const std::vector<Button> kinds = {
        {650, "Cross Stitch", 0, 1, 3, 1, "Cross Stitch", nullptr, "g650"},
        {651, "Three Quarter Stitch", 0, 1, 3, 2, "Three Quarter Stitch", nullptr, "g650"},
        {652, "Half Cross", 0, 1, 3, 3, "Half Cross", nullptr, "g650"},
        {653, "Quarter Stitch", 0, 1, 3, 4, "Quarter Stitch", nullptr, "g650"},
        {654, "Petite Cross Stitch", 0, 1, 3, 5, "Petite Cross Stitch", nullptr, "g650"},
    };
    for (const bool japanese : {false, true}) {
        YSetUILanguage(japanese ? kUILanguageJapanese : kUILanguageEnglish);
        ExpectBar(YMyWin_DrawPaletteText(), draw, japanese, 2);
        ExpectBar(YMyWin_BackStitchPaletteText(), back, japanese, 2);
        // The stitch kinds keep their English tooltips under both languages. Each row's jpTooltip
        // is null, so passing japanese instead of false would expect the same texts.
        ExpectBar(YMyWin_StitchTypesText(), kinds, false, 2);
    }
}

} // namespace
