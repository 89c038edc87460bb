/*
 * Checks message boxes from creation to result: which buttons a kind gets and where they stand,
 * how the text sets the size, how keys and closes end the box, and what is painted. Most tests
 * make a box through the fixture, send keys to it and read its layout, focus or result. One test
 * instead runs the blocking call and answers it from a timer. The last group places plain windows
 * over a reference window inside a work area. Rectangles are inclusive, so a width is right - left
 * + 1.
 */
#include "dlgfixture.h"

#include "frames/ywin_center.h"
#include "platform/winprocess.h"
#include "window/ywinapp.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace dlgtest {
namespace {

namespace hl = yplat::headless;

// What a kind must produce. The ids stand in bar order, so button i, counted from 1, has ids[i -
// 1]. An escapeId of 0 means that the box has no id for Escape or a close to end with. The frame
// is a COLORREF, with blue in the high byte: 0x800000 is dark blue and 0x000080 dark red.
struct BarCase {
    std::uint32_t kind;
    std::vector<int> ids;
    int defaultId;
    int escapeId;
    COLORREF frame;
};

// The low digit picks the buttons and the higher bits the frame colour: 0x401 has the buttons of
// kind 1 and the colour of 0x400.
const BarCase kBars[] = {
    {1, {1, 2}, 1, 2, 0x800000},     {2, {3, 4}, 3, 0, 0x800000},  {3, {3, 4, 2}, 3, 2, 0x800000},
    {0, {1}, 1, 1, 0x800000},        {0x200, {1}, 1, 1, 0x008080}, {0x400, {1}, 1, 1, 0x000080},
    {0x401, {1, 2}, 1, 2, 0x000080},
};

class MsgBoxBar : public DlgTest, public ::testing::WithParamInterface<BarCase> {};

// Buttons 98 x 28, bar top 35 above the client bottom; centred without a
// header (two 20 apart around the centre, three 10 apart), right-aligned with
// one (the last ending 11 before the right edge).
TEST_P(MsgBoxBar, ButtonsIdsAndPlacement) {
    const BarCase& c = GetParam();
    // An empty header and a real one take different placement branches below, so both are tried
    // for every kind.
    for (const char* header : {"", "Title"}) {
        SCOPED_TRACE(header);
        YMsgBox* box = Box(c.kind, "Line", header);
        ASSERT_NE(box, nullptr);
        const YDlgLayout& layout = box->DlgLayout();
        const YRect client = box->GetClientRect();
        const int width = client.right + 1;
        const int n = static_cast<int>(c.ids.size());
        ASSERT_EQ(box->ButtonCount(), n);
        EXPECT_EQ(layout.defaultId, c.defaultId);
        EXPECT_EQ(layout.escapeId, c.escapeId);
        EXPECT_EQ(layout.frameColour, c.frame);
        // The client height is bottom + 1. With the bar top 35 above that and buttons 28 high, 7
        // rows stay free underneath.
        EXPECT_EQ(layout.barTop, client.bottom + 1 - 35);
        std::vector<int> lefts;
        for (int i = 1; i <= n; ++i) {
            YButton* b = box->BarButton(i);
            EXPECT_EQ(b->Id(), c.ids[static_cast<size_t>(i - 1)]);
            const YRect r = b->GetRectInParent();
            EXPECT_EQ(r.right - r.left + 1, 98);
            EXPECT_EQ(r.top, layout.barTop);
            EXPECT_EQ(r.bottom, layout.barTop + 27);
            EXPECT_TRUE(b->ButtonFlags() & YButton::kFlagMayDefault);
            lefts.push_back(r.left);
        }
        const int m = width / 2;
        // The step of 108 is a button of 98 and a gap of 10. With two buttons the left edges are
        // right - 216 and right - 108, and the last one ends at right - 108 + 97, which is right -
        // 11.
        if (*header) {
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(lefts[static_cast<size_t>(i)], client.right - (n - i) * 108);
        } else if (n == 1) {
            EXPECT_EQ(lefts[0], m - 49);
        } else if (n == 2) {
            // The left button ends at m - 11 and the right one starts at m + 10, so columns m - 10
            // to m + 9 are the 20 between them.
            EXPECT_EQ(lefts[0] + 97, m - 11);
            EXPECT_EQ(lefts[1], m + 10);
        } else {
            // The middle button is centred like a single one, and the others are placed from it.
            // Ending at lefts[1] - 11 leaves 10 free columns.
            EXPECT_EQ(lefts[1], m - 49);
            EXPECT_EQ(lefts[0] + 97, lefts[1] - 11);
            EXPECT_EQ(lefts[2], lefts[1] + 98 + 10);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MsgBoxBar, ::testing::ValuesIn(kBars));

// A button holds its label twice: GetCaption gives what is shown, which may include glyphs, and
// disabledCaption the bare text.
TEST_F(DlgTest, CaptionsCarryTheGlyphsAndThePlainLabel) {
    YMsgBox* okCancel = Box(1, "x");
    YStr plain;
    okCancel->BarButton(1)->Text().disabledCaption.CopyTo(plain);
    EXPECT_TRUE(plain.EqualsAnsi("OK"));
    YStr expected;
    // Equality covers the whole string, so the pieces must be joined in the same order and with
    // the same kinds of content as in the box: code, mark, code, then the word.
    expected.AssignRef(YTextRef::RichCode("C09"));
    expected.AppendChar(0x206F, kCharsetMark, true);
    expected.AppendRef(YTextRef::RichCode("0"));
    expected.SetText(" Cancel", true);
    EXPECT_TRUE(YStr::Equals(okCancel->BarButton(2)->GetCaption(), expected));
    // The three-button box has no glyphs in these captions; they equal the bare words.
    YMsgBox* three = Box(3, "x");
    EXPECT_TRUE(three->BarButton(1)->GetCaption().EqualsAnsi("Yes"));
    EXPECT_TRUE(three->BarButton(3)->GetCaption().EqualsAnsi("Cancel"));
}

TEST_F(DlgTest, JapaneseLabels) {
    // The language is switched before the boxes are made, so that their captions are built in it.
    YSetUILanguage(kUILanguageJapanese);
    YMsgBox* three = Box(3, "x");
    YStr yes;
    yes.SetText(" ", false);
    yes.AppendRef(YTextRef::FromCodePageText("\x82\xcd\x82\xa2"));
    EXPECT_TRUE(YStr::Equals(three->BarButton(1)->GetCaption(), yes)) << "a blank, then Yes";
    YStr cancel;
    cancel.SetText(" ", false);
    cancel.AppendRef(YTextRef::FromCodePageText("\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b"));
    EXPECT_TRUE(YStr::Equals(three->BarButton(3)->GetCaption(), cancel));
    YMsgBox* two = Box(2, "x");
    YStr plain;
    two->BarButton(1)->Text().disabledCaption.CopyTo(plain);
    YStr bare;
    bare.AssignRef(YTextRef::FromCodePageText("\x82\xcd\x82\xa2"));
    EXPECT_TRUE(YStr::Equals(plain, bare)) << "the plain label has neither glyph nor blank";
}

// Width: the widest line plus 22 + 6 + 17 and the window's border, at least 340; height from the
// measured line heights, each with the gap of 5, under the top margin of 26.
TEST_F(DlgTest, SizeFollowsTheMeasuredLines) {
    const std::string wide(60, 'W');
    // An empty text gives no lines at all rather than one empty line, while "-" counts as a line
    // and is measured like the others.
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"One line", {"One line"}},
        {"First\n-\nThird line here", {"First", "-", "Third line here"}},
        {wide + "\nshort", {wide, "short"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        YMsgBox* box = Box(1, c.text.c_str());
        const YRect client = box->GetClientRect();
        // The window's border is taken from the box itself, as the difference between window and
        // client width.
        const int border = box->GetWindowSize().width - (client.right - client.left + 1);
        int width = 340;
        // Starts at the top margin; each line then adds its height and a gap of 5.
        int sum = 26;
        for (const std::string& line : c.lines) {
            const YSize s = Measure(box, line.c_str());
            width = std::max(width, border + 45 + s.width);
            sum += s.height + 5;
        }
        const YSize size = box->GetWindowSize();
        EXPECT_EQ(size.width, width);
        // Without any lines the sum is just 26 and the height 27 + 3 + 4 + 28 + 8 + 26 + 19 + 1 =
        // 116. Every line adds only its own height and gap to that.
        EXPECT_EQ(size.height, YDlgBase::FrameExtent() + 3 + 4 + 28 + 8 + sum + 19 + 1);
        EXPECT_EQ(static_cast<int>(box->LineHeights().size()), static_cast<int>(c.lines.size()));
    }
    EXPECT_EQ(YDlgBase::FrameExtent(), 21 + 2 * 3);
    // A header band adds its height, so the last line stays above the bar's rule.
    YMsgBox* headed = Box(1, "A\nB\nC", "Header");
    EXPECT_EQ(headed->GetWindowSize().height, Box(1, "A\nB\nC")->GetWindowSize().height + 28);
    const YRect area = headed->GetMessageRect();
    int bottom = area.top;
    for (int h : headed->LineHeights())
        bottom += h + 5;
    EXPECT_LT(bottom, headed->DlgLayout().barTop - 8);
}

TEST_F(DlgTest, ALineWiderThanTheScreenIsCutIntoLinesThatFitAndKeepsEveryCharacter) {
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    // The run of 3000 letters has no blank to break at, so the cuts must fall inside it.
    const std::string path = "File name:[/" + std::string(3000, 'W') + "/x.qxe]";
    YMsgBox* box = Box(1024, ("The file doesn't exist.\n" + path).c_str(), "Open File");
    EXPECT_LE(box->GetWindowSize().width, screen - YMsgBox::kScreenGap);
    const std::vector<YStr> lines = box->Lines();
    // The first sentence is one line, so more than three lines means that the path was cut at
    // least twice.
    ASSERT_GT(lines.size(), 3u);
    EXPECT_STREQ(lines[0].CStr(), "The file doesn't exist.");
    std::string joined;
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_GT(lines[i].Count(), 0);
        joined += lines[i].CStr();
    }
    EXPECT_EQ(joined, path);
    EXPECT_EQ(box->LineHeights().size(), lines.size());
}

TEST_F(DlgTest, MessageAreaFromTheMargins) {
    YMsgBox* plain = Box(0, "x");
    const YRect c = plain->GetClientRect();
    // The parts add up to 90, which puts the bottom of the area at c.bottom - 81. The left edge of
    // 28 is the margin of 22 and the indent of 6, and a header moves the top from 24 to 52.
    const int bar = 27 + 20 + 8 + 28 + 4 + 3;
    const YRect r = plain->GetMessageRect();
    EXPECT_EQ(r.left, 28);
    EXPECT_EQ(r.top, 26 - 2);
    EXPECT_EQ(r.right, c.right - 17);
    EXPECT_EQ(r.bottom, c.bottom + 9 - bar);
    EXPECT_EQ(Box(0, "x", "Header")->GetMessageRect().top, 52);
}

TEST_F(DlgTest, TheBoxIsCentredOverItsOwner) {
    YMsgBox* box = Box(1, "x");
    const YRect o = owner_->GetWindowRect();
    const YRect b = box->GetWindowRect();
    const YSize s = box->GetWindowSize();
    // Half of the width left over is added to the owner's left edge. The + 1 turns the inclusive
    // edges into a width, and the height works the same way.
    EXPECT_EQ(b.left, (o.right - o.left + 1 - s.width) / 2 + o.left);
    EXPECT_EQ(b.top, (o.bottom - o.top + 1 - s.height) / 2 + o.top);
    EXPECT_EQ(box->Id(), YMsgBox::kControlId);
}

struct KeyCase {
    std::uint32_t kind;
    UINT key;
    int result; // 0: the box stays open
};

// Enter gives the id of the first button, 1 or 3 depending on the kind. Escape gives the escape
// id, and kind 2 has none, so that box stays open.
const KeyCase kKeys[] = {
    {0, VK_RETURN, 1}, {1, VK_RETURN, 1}, {2, VK_RETURN, 3},
    {3, VK_RETURN, 3}, {0, VK_ESCAPE, 1}, {1, VK_ESCAPE, 2},
    {2, VK_ESCAPE, 0}, {3, VK_ESCAPE, 2}, {0x400, VK_ESCAPE, 1},
};

class MsgBoxKeys : public DlgTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MsgBoxKeys, EnterPressesTheFocusedButtonEscTheEscapeId) {
    const KeyCase& c = GetParam();
    YMsgBox* box = Box(c.kind, "Question?");
    // This must hold before the key is sent: the results expected for Enter are those of the first
    // button.
    ASSERT_EQ(GetFocus(), box->BarButton(1)->Handle()) << "the first button takes the focus";
    Tap(c.key);
    EXPECT_EQ(Closed(box), c.result != 0);
    if (c.result) {
        EXPECT_EQ(box->GetResult(), c.result);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, MsgBoxKeys, ::testing::ValuesIn(kKeys));

// The arrows run round the bar: 1 > 2 > 3 > 1 and back.
TEST_F(DlgTest, ArrowsMoveAlongTheBarInARing) {
    YMsgBox* three = Box(3, "x");
    // Gives the position in the bar counted from 1, or 0 when the focus is on none of its buttons.
    auto focused = [&](YMsgBox* box) {
        for (int i = 1; i <= box->ButtonCount(); ++i)
            if (box->BarButton(i)->Handle() == GetFocus()) return i;
        return 0;
    };
    std::vector<int> seen;
    for (UINT key : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT, VK_LEFT}) {
        Tap(key);
        seen.push_back(focused(three));
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 3, 2}));
    Tap(VK_RETURN);
    // The run ended on button 2, whose id is 4: the result is the id and not the position.
    EXPECT_EQ(three->GetResult(), 4) << "Enter presses the focused No";

    YMsgBox* two = Box(2, "x");
    // With two buttons, Left from the first already wraps round to the last.
    Tap(VK_LEFT);
    EXPECT_EQ(focused(two), 2);
    Tap(VK_RIGHT);
    EXPECT_EQ(focused(two), 1);
}

TEST_F(DlgTest, ClosingByTheCaptionEndsWithTheEscapeIdOrIsRefused) {
    YMsgBox* okCancel = Box(1, "x");
    okCancel->SendClose();
    EXPECT_TRUE(Closed(okCancel));
    EXPECT_EQ(okCancel->GetResult(), 2);

    YMsgBox* yesNo = Box(2, "Save?");
    // Kind 2 has no escape id, so a close cannot be turned into an answer. Both the box's own
    // SendClose and a request through the platform are refused.
    yesNo->SendClose();
    Pump();
    EXPECT_FALSE(Closed(yesNo)) << "no answer is read from a close";
    EXPECT_TRUE(yesNo->IsVisible());
    hl::RequestClose(yesNo->Handle());
    Pump();
    EXPECT_FALSE(Closed(yesNo));

    YMsgBox* three = Box(3, "Save?");
    hl::KeyDown(VK_MENU);
    Tap(VK_F4);
    hl::KeyUp(VK_MENU);
    Pump();
    EXPECT_TRUE(Closed(three));
    EXPECT_EQ(three->GetResult(), 2) << "Alt+F4 cancels";
}

// The owner of a modal box is enabled again as the box closes: an F4 with Alt
// that went on to it would close the owner too.
TEST_F(DlgTest, AltF4ClosesTheBoxAloneAndGoesNoFurther) {
    int f4 = 0;
    // The handler holds a reference to the local counter, so it is taken off again before the test
    // returns.
    owner_->onKeyDown = [&f4](YKey key) { f4 += key.key == VK_F4; };
    YMsgBox* box = Box(1, "x");
    hl::KeyDown(VK_MENU);
    Tap(VK_F4);
    hl::KeyUp(VK_MENU);
    Pump();
    EXPECT_TRUE(Closed(box));
    EXPECT_EQ(f4, 0) << "the owner got the F4";
    owner_->onKeyDown = nullptr;
}

TEST_F(DlgTest, TheDefaultMarkShowsOnlyWhileTheFocusIsOffTheBar) {
    YMsgBox* box = Box(1, "x");
    Tap(VK_TAB);
    EXPECT_EQ(GetFocus(), box->BarButton(2)->Handle());
    // The focus is on Cancel, still within the bar, so OK does not carry the default mark.
    EXPECT_FALSE(box->BarButton(1)->ButtonFlags() & YButton::kFlagDefault);
    // A tab stop outside the bar's own buttons. It lives on the stack, so RemoveOwned detaches it
    // from the box before the test ends.
    YButton other;
    other.SetInputFlags(other.InputFlags() | YWin0::kInputTabStop);
    ASSERT_TRUE(other.Create(box, 50, {30, 30, 90, 50}));
    other.Show();
    box->TabOrder().Add(&other);
    // The text names the id 50 given to the button above; the Tab from Cancel then lands on it.
    box->AppendTabOrder(Text("50"));
    Tap(VK_TAB);
    EXPECT_EQ(GetFocus(), other.Handle());
    EXPECT_TRUE(box->BarButton(1)->ButtonFlags() & YButton::kFlagDefault);
    Tap(VK_RETURN);
    EXPECT_FALSE(Closed(box)) << "Enter off the bar presses nothing";
    YWin0::RemoveOwned(box, &other);
}

TEST_F(DlgTest, EnableOkButtonReachesOnlyTheOkButton) {
    YMsgBox* box = Box(1, "x");
    box->EnableOkButton(false);
    EXPECT_FALSE(box->BarButton(1)->IsEnabled());
    EXPECT_TRUE(box->BarButton(2)->IsEnabled());
    Tap(VK_RETURN);
    EXPECT_FALSE(Closed(box)) << "a disabled button is not pressed";
    box->EnableOkButton(true);
    EXPECT_TRUE(box->BarButton(1)->IsEnabled());
    // Kind 2 has the ids 3 and 4 and no OK, so the call must leave its first button alone.
    YMsgBox* yesNo = Box(2, "x");
    yesNo->EnableOkButton(false);
    EXPECT_TRUE(yesNo->BarButton(1)->IsEnabled());
}

// Four rings: the outer white on top and left, the frame colour elsewhere, the
// inner one white on bottom and right; grey rules under the header and above
// the bar; a line "-" is a rule, " -" is text.
TEST_F(DlgTest, FramePixels) {
    YMsgBox* box = Box(0x400, "A\n-\n -", "Header");
    Pump();
    const YRect c = box->GetClientRect();
    const COLORREF red = 0x000080;
    // The rings lie at offsets 0 to 3 from each edge, and the background starts at offset 4. The
    // samples at 50 keep clear of the corners, where the rings of two sides meet.
    EXPECT_EQ(Pixel(box, 5, 0), kWhite);
    EXPECT_EQ(Pixel(box, 0, 5), kWhite);
    EXPECT_EQ(Pixel(box, c.right, 50), red);
    EXPECT_EQ(Pixel(box, 50, c.bottom), red);
    EXPECT_EQ(Pixel(box, 50, 1), red);
    EXPECT_EQ(Pixel(box, 2, 50), red);
    EXPECT_EQ(Pixel(box, 50, 3), red);
    EXPECT_EQ(Pixel(box, 50, c.bottom - 3), kWhite);
    EXPECT_EQ(Pixel(box, c.right - 3, 50), kWhite);
    const COLORREF background = YUIColors_Color(YDlgBase::kBackground);
    EXPECT_EQ(Pixel(box, 50, 4), background);
    // The rule lies 8 above the buttons, and its grey is checked in two rows. It starts at column
    // 6, as column 5 still shows the background.
    const int rule = box->DlgLayout().barTop - 8;
    EXPECT_EQ(Pixel(box, 6, rule), kGrey);
    EXPECT_EQ(Pixel(box, c.right - 6, rule + 1), kGrey);
    EXPECT_EQ(Pixel(box, 5, rule), background);
    EXPECT_EQ(Pixel(box, 7, 28), kGrey);
    EXPECT_EQ(Pixel(box, c.right - 6, 29), kGrey);

    const YRect area = box->GetMessageRect();
    const std::vector<int>& h = box->LineHeights();
    ASSERT_EQ(h.size(), 3u);
    // A line starts below all earlier ones, each taking its height and the gap of 5. The rule is
    // looked for in the first two rows of its line, once at each end of the area.
    const int dashTop = area.top + h[0] + 5;
    const int blankDashTop = dashTop + h[1] + 5;
    EXPECT_EQ(Pixel(box, area.right, dashTop), kGrey);
    EXPECT_EQ(Pixel(box, area.left, dashTop + 1), kGrey);
    // A rule reaches the right edge of the area and this short text does not, so no row of the
    // line may be grey there.
    for (int y = blankDashTop; y < blankDashTop + h[2]; ++y)
        EXPECT_NE(Pixel(box, area.right, y), kGrey) << "\" -\" is text, not a rule";
}

// YMsgBox_Show runs the box modal over its disabled owner and gives the id.
struct ShowScript {
    // The key is set by the test and pressed by the timer; ownerDisabled and focus are filled in
    // by the timer while the box is open.
    UINT key = 0;
    YWin0* owner = nullptr;
    bool ownerDisabled = false;
    HWND focus = nullptr;
};
// Global because a timer callback has no parameter through which the test could pass its own data.
ShowScript script;

// Runs inside the modal loop of the box. The timer would repeat, so it is killed first. Focus and
// owner state are noted before the key is pressed, because the key ends the box and the owner is
// enabled again.
void CALLBACK Answer(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    script.focus = GetFocus();
    script.ownerDisabled = !script.owner->IsEnabled();
    hl::PressKey(script.key);
}

TEST_F(DlgTest, ShowRunsTheBoxModalAndReturnsThePressedId) {
    // The count before any box is shown; it must be the same after each call, or a box would have
    // stayed registered.
    const int registered = YWinApp_Registry()->windows.GetCount();
    for (const auto& [kind, key, result] :
         std::vector<std::tuple<std::uint32_t, UINT, int>>{{2, VK_RETURN, 3}, {1, VK_ESCAPE, 2}}) {
        script = {key, owner_, false, nullptr};
        // Has to be set before the call below, which does not return until the box is answered.
        // For a timer without a window the system picks the id, so Answer uses the one it
        // receives.
        SetTimer(nullptr, 1, 50, Answer);
        EXPECT_EQ(YMsgBox_Show(owner_, kind, Text("Go on?"), Text("")), result);
        EXPECT_NE(script.focus, nullptr);
        EXPECT_TRUE(script.ownerDisabled);
        EXPECT_TRUE(owner_->IsEnabled());
        EXPECT_EQ(YWinApp_Registry()->windows.GetCount(), registered) << "destroyed by its holder";
    }
}

// ---- Centring ----------------------------------------------------------------

class Centring : public DlgTest {
protected:
    ywintest::WinProbe* Window(int w, int h) { return Top("w:", {0, 0, w - 1, h - 1}); }
};

TEST_F(Centring, OverAReferenceAndInsideTheWorkArea) {
    // The work area differs from the screen on all sides, so centring on the screen would give
    // other numbers. A RECT excludes its right and bottom edges: the area is 1080 by 944 and its
    // last column is 1179.
    hl::SetScreen(1280, 1024, RECT{100, 40, 1180, 984});
    // In the first case a 400 wide reference at 300 and a window of 200 give 300 + 100 = 400. In
    // the fourth, 1000 + (180 - 400) / 2 = 890 would run past the right edge, so the window is
    // moved back to 1180 - 400 = 780. A window larger than the work area, as in the last case,
    // starts at its top left corner, 100, 40.
    struct Case {
        YRect reference; // empty: no reference
        int w, h, dx, dy;
        int x, y;
    } cases[] = {
        {{300, 200, 699, 499}, 200, 100, 0, 0, 400, 300},
        {{300, 200, 699, 499}, 200, 100, 10, -5, 410, 295},
        {{}, 200, 100, 0, 0, 100 + (1080 - 200) / 2, 40 + (944 - 100) / 2},
        {{1000, 200, 1179, 499}, 400, 100, 0, 0, 1180 - 400, 300},
        {{300, 900, 699, 983}, 200, 300, 0, 0, 400, 984 - 300},
        {{110, 50, 149, 89}, 200, 100, 0, 0, 100, 40},
        {{300, 200, 699, 499}, 1200, 1000, 0, 0, 100, 40},
    };
    for (const Case& c : cases) {
        ywintest::WinProbe* reference = nullptr;
        // The case with an empty rectangle passes a null reference, and the window is then centred
        // in the work area.
        if (c.reference.right > 0) {
            reference = Top("r:", c.reference);
            reference->SetRect(false, c.reference.left, c.reference.top, c.reference.right,
                               c.reference.bottom);
        }
        ywintest::WinProbe* w = Window(c.w, c.h);
        YWin_CenterOver(reference, w, c.dx, c.dy);
        const YRect r = w->GetWindowRect();
        EXPECT_EQ(r.left, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.top, c.y) << c.w << "x" << c.h;
        // Only the position may change; even a window too large for the work area keeps its size.
        EXPECT_EQ(r.right - r.left + 1, c.w);
        EXPECT_EQ(r.bottom - r.top + 1, c.h);
    }
}

} // namespace
} // namespace dlgtest
