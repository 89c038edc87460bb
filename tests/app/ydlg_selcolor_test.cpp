// The thread-colour and fabric-colour dialogs over the program's palettes:
// their frames, the grids, the preselection, the search, the captions and
// the name look-up without a window.
#include "app/ydlg_selbackcolor2.h"
#include "app/ydlg_selcolor.h"
#include "chart/yfabriccolor.h"
#include "chart/ypalette.h"
#include "controls/yheader.h"
#include "frames/yframepanel.h"
#include "tests/app/chartdlg_fixture.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace chartdlgtest {
namespace {

namespace hl = yplat::headless;

YStr DataPath() {
    return Str(ytest::DataFile().c_str());
}

// The expected caption: the text, the colour code, the swatch mark, the reset, a blank, the name.
YStr Caption(const YStr& lead, const char* code, const YStr& name) {
    YStr s;
    s.AppendStr(lead);
    s.AppendRef(YTextRef::RichCode(code));
    s.AppendChar(0x2024, kCharsetMark, true);
    s.AppendRef(YTextRef::RichCode("C00"));
    // The true argument makes SetText append here. Without it the lead, the codes and the swatch
    // built so far would be replaced by the blank.
    s.SetText(" ", true);
    s.AppendStr(name);
    return s;
}

// "C@" and the colour's red, green and blue in hexadecimal.
std::string ColourCode(COLORREF c) {
    char code[16];
    // GetRValue and its siblings each yield one byte, so the result always has eight characters
    // and fits the buffer with its terminator. A COLORREF keeps red in its lowest byte, so
    // 0x0000FF gives "C@FF0000", not "C@0000FF".
    std::snprintf(code, sizeof code, "C@%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return code;
}

YStr Japanese(const char16_t* text) {
    YStr s;
    // The charset goes with the wide text, because these strings are compared as whole YStr values
    // with what the dialogs build and not only as readable text.
    s.SetWide(text, kCharsetSJIS);
    return s;
}

// Supplies the tests with a palette window, either loaded from the program's data or made of four
// known colours, and with a dialog whose grid is filled from it. The palette windows are children
// of the fixture's dlg_ and are handed to Keep; the dialogs come from Open.
class ColorDlgTest : public ChartDlgTest {
protected:
    // A palette window of the program's palette.
    YPalWin* Palette(int code) {
        auto* p = Keep(new YPalWin);
        // The checks in these helpers are EXPECT and not ASSERT, because a fatal googletest
        // assertion can only stand in a function that returns void. A failed load therefore
        // reports its code and the test goes on.
        EXPECT_TRUE(p->Create({0, 0, 199, 99}, dlg_, 77));
        p->Setup(0, 0, 0);
        int failure = 0;
        EXPECT_TRUE(YPalette_LoadFromData(failure, DataPath(), code, p, nullptr)) << failure;
        return p;
    }
    // A palette window of 2 x 2 cells named "a" to "d" down each column.
    YPalWin* SmallPalette(COLORREF c00, COLORREF c01, COLORREF c10, COLORREF c11) {
        auto* p = Keep(new YPalWin);
        EXPECT_TRUE(p->Create({0, 0, 199, 99}, dlg_, 77));
        p->Setup(0, 2, 2);
        p->AllocTextTables(4);
        const COLORREF colours[] = {c00, c01, c10, c11};
        const char* names[] = {"a", "b", "c", "d"};
        for (int i = 0; i < 4; ++i) {
            // Column is i / 2 and row is i % 2, so the order is (0,0), (0,1), (1,0), (1,1), the
            // same order as the parameters c00 to c11. The text table counts from 1, hence i + 1:
            // cell (0,1) gets "b" and cell (1,0) gets "c".
            p->GetEditImage()->D()->SetPixel(i / 2, i % 2, colours[i]);
            p->tables[0]->GetAt(i + 1)->AssignText(names[i]);
        }
        return p;
    }
    // Opens the dialog and fills it from the palette. The colour to change and the preselect flag
    // are set before InitGrid, since the cursor's starting cell depends on them. Pump then lets
    // the pending messages run, so a test sees the settled focus and captions.
    YDlg_SelColor* ColorDialog(YPalWin* palette, COLORREF toChange, bool preselect) {
        YDlg_SelColor* d = Open<YDlg_SelColor>();
        d->colorToChange = toChange;
        d->preselect = preselect ? 1 : 0;
        d->InitGrid(palette);
        Pump();
        return d;
    }
    // SelectionCells reports the selection in units of CellSize, so dividing its left and top
    // edges turns it back into a column (x) and a row (y), both counted from 0.
    static YPoint Cursor(YPalWin& grid) {
        const YRect cell = grid.SelectionCells();
        return {cell.left / grid.CellSize(), cell.top / grid.CellSize()};
    }
};

TEST_F(ColorDlgTest, ColorDialogFrameAndTexts) {
    struct Case {
        int language;
        const char* caption;
        const char* prompt;
        const char* search;
    };
    const Case cases[] = {
        {kUILanguageEnglish, "Color Selection", "Please select new color.", "Search"},
        {kUILanguageJapanese, "色の選択", "色を選択してください。", "検索:"},
    };
    for (const Case& c : cases) {
        // The language is switched before the dialog is opened, because the dialog takes its title
        // and captions while it is being built.
        YSetUILanguage(c.language);
        YDlg_SelColor* d = Open<YDlg_SelColor>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetWindowSize().width, 500);
        EXPECT_EQ(d->GetWindowSize().height, 420);
        EXPECT_EQ(TitleOf(d), c.caption);
        EXPECT_EQ(Utf8(d->prompt.GetCaption()), c.prompt);
        EXPECT_EQ(Utf8(d->searchCaption.GetCaption()), c.search);
        // The strings read left, top, right, bottom and not width and height: the grid
        // "7,70,486,299" ends at 299, just above the caption that starts at 305. Moving one
        // control means checking its neighbours here.
        const std::pair<YWin0*, const char*> rects[] = {
            {&d->prompt, "7,5,206,32"},           {&d->legend, "7,35,306,62"},
            {&d->searchCaption, "310,35,359,62"}, {&d->grid, "7,70,486,299"},
            {&d->caption, "7,305,356,332"},       {&d->search, "362,35,421,62"},
        };
        for (auto [w, r] : rects)
            EXPECT_EQ(RectOf(w), r);
        EXPECT_EQ(d->prompt.Id(), 101);
        EXPECT_EQ(d->legend.Id(), 102);
        EXPECT_EQ(d->grid.Id(), 201);
        EXPECT_EQ(d->caption.Id(), 109);
        EXPECT_EQ(d->search.Id(), 103);
        // A newly opened dialog preselects unless told otherwise, which is why ColorDialog writes
        // the flag in both cases.
        EXPECT_EQ(d->preselect, 1);
        EXPECT_EQ(d->ButtonCount(), 2);
    }
}

TEST_F(ColorDlgTest, LegendMarksTheUsedColoursAndTheOneToChange) {
    struct Case {
        int language;
        YStr lead, used, changed;
    };
    const Case cases[] = {
        {kUILanguageEnglish, Str("e.g."), Str("Used Color  "), Str(":Color to be changed")},
        {kUILanguageJapanese, Japanese(u"凡例："), Japanese(u":使用済みの色  "),
         Japanese(u":変更しようとしている色")},
    };
    for (const Case& c : cases) {
        YSetUILanguage(c.language);
        // Each mark sits between its own colour code and the reset C00, so the words after it
        // return to the normal colour: C0C with mark 0x2071 for used colours, C09 with mark 0x2074
        // for the one to change.
        YStr expected = c.lead;
        expected.AppendRef(YTextRef::RichCode("C0C"));
        expected.AppendChar(0x2071, kCharsetMark, true);
        expected.AppendRef(YTextRef::RichCode("C00"));
        expected.AppendStr(c.used);
        expected.AppendRef(YTextRef::RichCode("C09"));
        expected.AppendChar(0x2074, kCharsetMark, true);
        expected.AppendRef(YTextRef::RichCode("C00"));
        expected.AppendStr(c.changed);
        // LegendText needs no dialog, so the text is checked by itself first; the second check
        // shows that the legend control really carries it.
        EXPECT_TRUE(YStr::Equals(YDlg_SelColor::LegendText(), expected)) << c.language;
        YDlg_SelColor* d = Open<YDlg_SelColor>();
        EXPECT_TRUE(YStr::Equals(d->legend.GetCaption(), expected));
    }
}

TEST_F(ColorDlgTest, GridTakesThePalettesCellsAt60By15) {
    YPalWin* palette = Palette(1);
    // Preselection is off here, so that OK is still disabled when it is checked below.
    YDlg_SelColor* d = ColorDialog(palette, 0, false);
    EXPECT_EQ(d->grid.GetImageSize().width, palette->GetImageSize().width);
    EXPECT_EQ(d->grid.GetImageSize().height, palette->GetImageSize().height);
    EXPECT_EQ(d->grid.ZoomX(), 60);
    EXPECT_EQ(d->grid.ZoomY(), 15);
    // Column 1, row 40 is a sample away from the first column and the first rows; name and colour
    // are both compared, as they are stored apart, in the text table and in the image.
    EXPECT_EQ(Utf8(d->grid.CellName(1, 40)), Utf8(palette->CellName(1, 40)));
    EXPECT_EQ(d->grid.GetPixelColor(1, 40), palette->GetPixelColor(1, 40));
    EXPECT_FALSE(d->BarButton(1)->IsEnabled()) << "OK waits for a pick";
    EXPECT_EQ(GetFocus(), d->grid.Handle());
}

// One 2 x 2 palette, the colour to change and the cell where the cursor must start. The digits in
// c00 to c11 are column then row, and cursor is {column, row} likewise.
struct PreselectCase {
    COLORREF c00, c01, c10, c11;
    COLORREF toChange;
    YPoint cursor;
};

// COLORREF holds blue in the high byte and red in the low one, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr COLORREF kW = 0xFFFFFF, kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00;

// In the third row the search passes white at (0,0) and takes blue at (0,1). In the fourth it
// passes white and the red to change, then takes green at (1,0), ahead of the blue below it. In
// the fifth only blue at (1,1) is left.
const PreselectCase kPreselect[] = {
    // Only the colour and white: no preselection, the cursor stays on the first cell.
    {kW, kRed, kRed, kW, kRed, {0, 0}},
    {kRed, kRed, kRed, kRed, kRed, {0, 0}},
    // Column by column, down each column.
    {kW, kBlue, kGreen, kW, kRed, {0, 1}},
    {kW, kRed, kGreen, kBlue, kRed, {1, 0}},
    {kRed, kW, kW, kBlue, kRed, {1, 1}},
};

TEST_F(ColorDlgTest, PreselectionSkipsTheColourToChangeAndWhite) {
    for (const PreselectCase& c : kPreselect) {
        YPalWin* palette = SmallPalette(c.c00, c.c01, c.c10, c.c11);
        YDlg_SelColor* d = ColorDialog(palette, c.toChange, true);
        const YPoint at = Cursor(d->grid);
        EXPECT_EQ(at.x, c.cursor.x);
        EXPECT_EQ(at.y, c.cursor.y);
    }
    // These are the colours of the third table row, which put the cursor in row 1 when the flag is
    // on. Row 0 here can therefore only come from the cleared flag.
    YPalWin* palette = SmallPalette(kW, kBlue, kGreen, kW);
    YDlg_SelColor* d = ColorDialog(palette, kRed, false);
    EXPECT_EQ(Cursor(d->grid).y, 0) << "the flag off";
}

TEST_F(ColorDlgTest, CaptionShowsTheCellsColourAndName) {
    struct Case {
        int language;
        YStr lead;
    };
    const Case cases[] = {{kUILanguageEnglish, Str("Color Selected: ")},
                          {kUILanguageJapanese, Japanese(u"選択した色: ")}};
    for (const Case& c : cases) {
        YSetUILanguage(c.language);
        // The three bytes differ, so swapped red and blue would show, and 0x0F checks that the
        // leading zero is kept. White at (0,0) is skipped, so preselection lands on (0,1), named
        // "b", and the caption must show it without any pick.
        YPalWin* palette = SmallPalette(kW, RGB(0x12, 0xAB, 0x0F), kGreen, kW);
        YDlg_SelColor* d = ColorDialog(palette, kRed, true);
        EXPECT_TRUE(YStr::Equals(d->caption.GetCaption(), Caption(c.lead, "C@12AB0F", Str("b"))))
            << Utf8(d->caption.GetCaption());
    }
}

TEST_F(ColorDlgTest, SearchOnEnterSelectsTheNamedCell) {
    YPalWin* palette = Palette(1);
    YDlg_SelColor* d = ColorDialog(palette, 0, false);
    // The name is read from the palette, not written out, so the test follows the data. It relies
    // on the search for that name ending at this very cell, so a cell picked here must not share
    // its name with one found earlier.
    const YStr name = palette->CellName(1, 5);
    d->search.SetText(name, true);
    // Hands the field's Enter notification straight to the dialog, without the keyboard;
    // EnterInTheSearchFieldSearches takes the way through the keys.
    YWin0_SendCommand(d, YSEdit::kCodeEnter, &d->search, YDlg_SelColor::kIdSearch);
    EXPECT_EQ(Cursor(d->grid).x, 1);
    EXPECT_EQ(Cursor(d->grid).y, 5);
    // With preselection off OK started disabled, so a successful search counts as a pick.
    EXPECT_TRUE(d->BarButton(1)->IsEnabled());
    const std::string code = ColourCode(palette->GetPixelColor(1, 5));
    // Expects the English lead although no language is set here. The test relies on starting in
    // English, even after tests that finish in Japanese.
    EXPECT_TRUE(YStr::Equals(d->caption.GetCaption(),
                             Caption(Str("Color Selected: "), code.c_str(), name)));
}

TEST_F(ColorDlgTest, EnterInTheSearchFieldSearches) {
    YPalWin* palette = Palette(1);
    YDlg_SelColor* d = ColorDialog(palette, 0, false);
    // Key input goes to the window with the focus, and the dialog starts with the focus on its
    // grid, so the field must take it before Enter is pressed.
    d->search.SetFocus();
    d->search.SetText(palette->CellName(0, 9), true);
    Pump();
    hl::KeyDown(VK_RETURN);
    hl::KeyUp(VK_RETURN);
    Pump();
    EXPECT_EQ(Cursor(d->grid).x, 0);
    EXPECT_EQ(Cursor(d->grid).y, 9);
    EXPECT_FALSE(Closed(d)) << "Enter in the field ends nothing";
}

TEST_F(ColorDlgTest, APickInTheGridEnablesOk) {
    YDlg_SelColor* d = ColorDialog(SmallPalette(kW, kBlue, kGreen, kW), kRed, false);
    // The cursor is placed first and the notification sent afterwards, because the dialog answers
    // it by reading the cell under the cursor. Column 1, row 0 is the third colour, green, with
    // the name "c".
    d->grid.SetCellCursor(false, 1, 0);
    YWin0_SendCommand(d, YDBase::kCodeLeftPressed, &d->grid, YDlg_SelColor::kIdGrid);
    EXPECT_TRUE(d->BarButton(1)->IsEnabled());
    EXPECT_TRUE(YStr::Equals(d->caption.GetCaption(),
                             Caption(Str("Color Selected: "), "C@00FF00", Str("c"))));
    // Sends the command of the first bar button with the OK id, and the dialog must then end with
    // the result 1.
    YWin0_SendCommand(d, 1, d->BarButton(1), YDlgBase::kIdOk);
    EXPECT_EQ(Result(d), 1);
}

// This dialog is given the data path and a palette code when it opens and loads the palette into
// its own grid, unlike the thread-colour dialog, which is handed a palette window. SetColor takes
// an index into the standard colours, or 255 for a colour of the palette.
class BackColorTest : public ChartDlgTest {
protected:
    YDlg_SelBackColor2* Dialog(int paletteCode) {
        return Open<YDlg_SelBackColor2>(DataPath(), paletteCode);
    }
    static std::string CaptionOf(YDlg_SelBackColor2* d) { return Utf8(d->caption.GetCaption()); }
};

TEST_F(BackColorTest, FrameTabsListAndGrid) {
    struct Case {
        int language;
        const char* header;
        const char* page1;
        const char* page2;
    };
    const Case cases[] = {
        {kUILanguageEnglish, "Back Color Setting", "Std.", "Thread Color"},
        {kUILanguageJapanese, "背景色の設定", "標準", "糸の色"},
    };
    for (const Case& c : cases) {
        YSetUILanguage(c.language);
        YDlg_SelBackColor2* d = Dialog(1);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetWindowSize().width, 410);
        EXPECT_EQ(d->GetWindowSize().height, 440);
        EXPECT_EQ(Utf8(d->DlgLayout().headerText), c.header);
        EXPECT_EQ(RectOf(&d->tabs), "10,35,390,330");
        EXPECT_EQ(d->tabs.Id(), 100);
        ASSERT_EQ(d->tabs.PageCount(), 2);
        // The tab's name stays the same in both languages and only its caption is translated, so
        // code that looks up a tab should go by the name.
        EXPECT_EQ(Utf8(d->tabs.TabBar().Tab(1)->name), "STD");
        EXPECT_EQ(Utf8(d->tabs.TabBar().Tab(1)->caption), c.page1);
        EXPECT_EQ(Utf8(d->tabs.TabBar().Tab(2)->name), "THC");
        EXPECT_EQ(Utf8(d->tabs.TabBar().Tab(2)->caption), c.page2);
        // The list and the grid are children of their own pages, so their rectangles count from
        // the page's corner and both read "0,0,380,260".
        EXPECT_EQ(d->list.Parent(), static_cast<YWin0*>(d->tabs.GetPage(1)));
        EXPECT_EQ(RectOf(&d->list), "0,0,380,260");
        EXPECT_EQ(d->list.Id(), 101);
        EXPECT_EQ(Utf8(d->list.Header()->Column(1)->caption), "Col");
        EXPECT_EQ(d->list.Header()->ColumnWidth(1), 50);
        EXPECT_EQ(Utf8(d->list.Header()->Column(2)->caption), "Name");
        EXPECT_EQ(d->list.Header()->ColumnWidth(2), 114);
        EXPECT_EQ(d->grid.Parent(), static_cast<YWin0*>(d->tabs.GetPage(2)));
        EXPECT_EQ(RectOf(&d->grid), "0,0,380,260");
        EXPECT_EQ(d->grid.Id(), 102);
        EXPECT_EQ(d->grid.ZoomX(), 60);
        EXPECT_EQ(d->grid.ZoomY(), 20);
        EXPECT_EQ(RectOf(&d->caption), "10,333,359,360");
        // Tab bar, list, grid, then the two bar buttons. The order names the controls of both
        // pages; BothPagesByTheKeys shows that those of the hidden page are passed over.
        EXPECT_EQ(Utf8(d->Children()->tabOrder), "1000,101,102,1,2");
        ASSERT_EQ(d->list.Count(), 8);
        for (int i = 0; i < 8; ++i) {
            YStr name;
            COLORREF colour = 0;
            YFabricColor_Get(i, name, colour);
            // List positions count from 1, but the key and YFabricColor_Get count from 0: item 1
            // has key 0 and item 8 has key 7.
            const YLBItem_Col* item = d->list.GetItem(i + 1);
            EXPECT_EQ(item->key, i);
            EXPECT_EQ(item->color, colour);
            EXPECT_EQ(Utf8(item->text), "\n" + Utf8(name));
        }
    }
}

// The id of the window with the focus among the tab bar, the list, the grid
// and the bar buttons; 0 for none.
int FocusedId(YDlg_SelBackColor2* d) {
    const HWND focus = GetFocus();
    // IsChild also counts a focus held by a window inside the control, so a control made of
    // several windows still reports its own id.
    for (YWin0* w : std::initializer_list<YWin0*>{&d->tabs.TabBar(), &d->list, &d->grid,
                                                  d->BarButton(1), d->BarButton(2)})
        if (w->Handle() == focus || IsChild(w->Handle(), focus)) return w->Id();
    return 0;
}

// By the keys alone: Tab walks the page shown, Ctrl+Tab turns to the thread
// page and its grid, where the arrows choose a thread.
TEST_F(BackColorTest, BothPagesByTheKeys) {
    YDlg_SelBackColor2* d = Dialog(1);
    ASSERT_NE(d, nullptr);
    YStr name;
    COLORREF colour = 0;
    YFabricColor_Get(0, name, colour);
    // A standard index brings the first page to the front, which fixes the page the walk starts
    // on.
    d->SetColor(0, colour);
    Pump();
    d->tabs.TabBar().SetFocus();
    Pump();
    ASSERT_EQ(FocusedId(d), 1000);
    // Presses Tab count times and notes who has the focus after each press. Pump runs before each
    // reading, as the focus moves only once the key has been handled.
    const auto walk = [&](std::size_t count) {
        std::vector<int> seen;
        for (std::size_t i = 0; i < count; ++i) {
            Key(VK_TAB, true);
            Key(VK_TAB, false);
            Pump();
            seen.push_back(FocusedId(d));
        }
        return seen;
    };
    // Four presses lead through the list and both buttons and back to the bar. The grid, 102, is
    // missing because its page is hidden.
    EXPECT_EQ(walk(4), (std::vector<int>{101, 1, 2, 1000}));
    Key(VK_CONTROL, true);
    Key(VK_TAB, true);
    Key(VK_TAB, false);
    Key(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(d->tabs.CurrentPage(), 2);
    EXPECT_EQ(FocusedId(d), 1000) << "the bar keeps the focus";
    EXPECT_EQ(walk(1), std::vector<int>{102});
    // Goes once round and stops on the grid again, so the next Ctrl+Tab starts from a control of
    // the page and not from the bar.
    EXPECT_EQ(walk(4), (std::vector<int>{1, 2, 1000, 102}));
    // Ctrl+Tab from a control of the page: the other page's first control.
    Key(VK_CONTROL, true);
    Key(VK_TAB, true);
    Key(VK_TAB, false);
    Key(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(d->tabs.CurrentPage(), 1);
    EXPECT_EQ(FocusedId(d), 101);
    Key(VK_CONTROL, true);
    Key(VK_TAB, true);
    Key(VK_TAB, false);
    Key(VK_CONTROL, false);
    Pump();
    ASSERT_EQ(FocusedId(d), 102);
    // From the first cell both arrows have somewhere to go: Right leads to (1,0), then Down to
    // (1,1). The check for a changed colour needs these neighbours to differ in the palette.
    d->grid.SetCellCursor(true, 0, 0);
    for (const UINT key : {UINT{VK_RIGHT}, UINT{VK_DOWN}}) {
        SCOPED_TRACE(key);
        const COLORREF before = d->grid.GetColorAtCursor();
        Key(key, true);
        Key(key, false);
        Pump();
        // No command is sent by hand here: moving the cursor with the arrows must by itself store
        // the new choice in colorIndex and color.
        EXPECT_EQ(d->colorIndex, YDlg_SelBackColor2::kPaletteIndex);
        EXPECT_EQ(d->color, d->grid.GetColorAtCursor());
        EXPECT_NE(d->color, before) << "another cell";
        EXPECT_EQ(FocusedId(d), 102);
    }
}

TEST_F(BackColorTest, AStandardColourOnPageOne) {
    YDlg_SelBackColor2* d = Dialog(1);
    YStr name;
    COLORREF colour = 0;
    YFabricColor_Get(3, name, colour);
    d->SetColor(3, colour);
    EXPECT_EQ(d->tabs.CurrentPage(), 1);
    // The key equals the index given to SetColor, while the item's position in the list is one
    // higher, 4.
    EXPECT_EQ(d->list.GetCurrentItem()->key, 3);
    EXPECT_EQ(d->colorIndex, 3);
    EXPECT_EQ(d->color, colour);
    EXPECT_EQ(Utf8(d->colorName), Utf8(name));
    const std::string code = ColourCode(colour);
    EXPECT_TRUE(
        YStr::Equals(d->caption.GetCaption(), Caption(Str("Color Selected: "), code.c_str(), name)))
        << CaptionOf(d) << " no maker for a standard colour";
}

TEST_F(BackColorTest, AColourMissingFromThePaletteNamesTheMaker) {
    struct Case {
        int paletteCode;
        const char* maker;
    };
    const Case cases[] = {{1, " (DMC)"}, {3, " (Anchor)"}, {20, " (Delica)"}};
    for (const Case& c : cases) {
        YDlg_SelBackColor2* d = Dialog(c.paletteCode);
        // The test needs a colour that none of the three palettes contains. The dialog still turns
        // to the thread page, but it finds no name for the colour.
        d->SetColor(255, RGB(1, 2, 3));
        EXPECT_EQ(d->tabs.CurrentPage(), 2);
        EXPECT_EQ(Utf8(d->colorName), "");
        const std::string caption = CaptionOf(d);
        // Guards the subtraction below. With a shorter caption the unsigned difference would wrap
        // round and substr would throw.
        ASSERT_GE(caption.size(), std::string(c.maker).size());
        EXPECT_EQ(caption.substr(caption.size() - std::string(c.maker).size()), c.maker) << caption;
        EXPECT_TRUE(YStr::Equals(d->caption.GetCaption(),
                                 [&] {
                                     YStr s = Caption(Str("Color Selected: "), "C@010203", YStr());
                                     // The maker is appended after the empty name and begins with
                                     // a blank of its own, so two blanks stand between the swatch
                                     // and the bracket.
                                     s.SetText(c.maker, true);
                                     return s;
                                 }()))
            << caption;
    }
}

TEST_F(BackColorTest, APaletteColourTakesItsCellAndName) {
    YDlg_SelBackColor2* d = Dialog(1);
    const COLORREF colour = d->grid.GetPixelColor(1, 7);
    int row = 0, column = 0;
    YStr first;
    // The same colour may stand in more than one cell, so the expected cell comes from the
    // palette's own look-up and is not assumed to be (1,7). Row comes before column in its
    // arguments.
    ASSERT_TRUE(YPalWin_FindColor(&row, &column, &d->grid, colour, first));
    d->SetColor(255, colour);
    const YRect cell = d->grid.SelectionCells();
    EXPECT_EQ(cell.left / d->grid.CellSize(), column);
    EXPECT_EQ(cell.top / d->grid.CellSize(), row);
    EXPECT_EQ(Utf8(d->colorName), Utf8(first));
    EXPECT_NE(Utf8(d->colorName), "");
}

TEST_F(BackColorTest, PicksInTheListAndTheGrid) {
    YDlg_SelBackColor2* d = Dialog(1);
    d->SetColor(0, 0xFFFFFF);
    // Position 6 in the list, counted from 1, is the standard colour with index 5.
    d->list.SetCurSel(6, 0, false);
    YWin0_SendCommand(d, YLBClass::kCodeSelected, &d->list, YDlg_SelBackColor2::kIdList);
    EXPECT_EQ(d->colorIndex, 5);
    d->grid.SetCellCursor(false, 1, 2);
    // The command goes directly to the dialog, so the pick in the grid is tested without first
    // turning to the grid's page.
    YWin0_SendCommand(d, YDBase::kCodeLeftPressed, &d->grid, YDlg_SelBackColor2::kIdGrid);
    EXPECT_EQ(d->colorIndex, 255);
    EXPECT_EQ(d->color, d->grid.GetPixelColor(1, 2));
    EXPECT_EQ(Utf8(d->colorName), Utf8(d->grid.CellName(1, 2)));
    // A thread colour that has a name shows the maker too, not only one missing from the palette.
    EXPECT_NE(CaptionOf(d).find(" (DMC)"), std::string::npos);
}

TEST_F(BackColorTest, WithoutAWindowItFindsAColoursName) {
    // Made on the stack without Open, so the two values that Open would pass in have to be set by
    // hand before LoadPalette uses them.
    YDlg_SelBackColor2 lookup;
    lookup.dataPath = DataPath();
    lookup.paletteCode = 1;
    ASSERT_TRUE(lookup.LoadPalette(dlg_));
    const COLORREF colour = lookup.grid.GetPixelColor(1, 3);
    lookup.SelectPaletteColor(colour);
    EXPECT_NE(Utf8(lookup.colorName), "");
    // Follows a successful look-up on purpose: a colour that isn't found must clear the earlier
    // name, not leave it standing.
    lookup.SelectPaletteColor(RGB(1, 2, 3));
    EXPECT_EQ(Utf8(lookup.colorName), "");
}

} // namespace
} // namespace chartdlgtest
