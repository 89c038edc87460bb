// Keys of the select-lines tool: every key with and without its modifiers,
// deleting with its label, a run of arrow moves as one labelled step, Ctrl+Z
// and Ctrl+Y left to the owner, and the keys outside line mode and on a
// disabled view.
#include "tests/imaging/ypboxv_edit_fixture.h"
#include "window/yclipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace editviewtest {
namespace {

// Drives the select-lines tool by handing keys straight to a view's OnKeyDown, then compares
// lines, selection, undo lists, clipboard and sent codes with what is expected. Each test starts
// from MakeKeyView, which leaves one recorded step and drained codes, so counts start at 1 and
// later codes belong to the key under test. One table runs single keys; the other tests follow
// sequences in which paste, delete and arrow runs meet Undo and Redo. Undo and Redo clear the
// selection, so a test that goes on moving a line must mark it again first.
struct KeyCase {
    const char* name;
    std::uint32_t key;
    std::uint16_t modifiers;
    int lines;                 // lines afterwards
    std::vector<int> selected; // positions selected afterwards
    bool copied;               // a block of lines on the clipboard
    // Counts the colour change recorded by MakeKeyView, so 1 means the key recorded nothing and 2
    // means it added one step.
    int records;               // undo records afterwards
    // Compared without pumping messages first, so a code that is posted rather than sent at once
    // does not belong in this list.
    std::vector<int> sent;     // codes sent, in order
    YDPoint first;             // frame origin of line 1 afterwards
};

class LineKeyTest : public LineEditTest {
protected:
    // Lines 1 (5, 5)-(15, 5) and 2 (5, 9)-(15, 9), the first selected; one
    // recorded colour change of line 2 to undo; an empty clipboard.
    YPBoxV* MakeKeyView() {
        // At zoom 4 this picture is 800 x 600 pixels in a view of about 300 x 250. That leaves
        // room to scroll, so an unchanged scroll position really shows that a key did not scroll.
        YPBoxV* v = MakeLineView(200, 150);
        v->SetVectorGridStep(2.0, 3.0);
        AddLine(v, 5, 5, 15, 5);
        AddLine(v, 5, 9, 15, 9);
        v->BeginShapeEdit(false);
        v->shapes.GetAt(2)->colour = 0x00FF00;
        v->EndShapeEdit();
        Select(v, {1});
        YClipboard clipboard;
        EXPECT_TRUE(clipboard.Open(v));
        // The Win32 call works on the clipboard this thread has open, so it has to stand between
        // Open and Close. Closing it then lets the view open it for its own keys.
        EmptyClipboard();
        clipboard.Close();
        // Throws away the codes of the setup, posted ones included; otherwise they would show up
        // in the first comparison of a test.
        AllCodes();
        return v;
    }
    static bool Copied(YPBoxV* v) {
        YClipboard clipboard;
        EXPECT_TRUE(clipboard.Open(v));
        const auto* data = static_cast<const std::uint8_t*>(clipboard.GetData(v->clipboardFormat));
        // The block starts with the format name and its terminating zero, and the byte after that
        // must be 'V'. The size is tested first so that this byte is read only when the block
        // reaches that far.
        return data && clipboard.DataSize() > std::strlen(kClipFormat) + 1 &&
               data[std::strlen(kClipFormat) + 1] == 'V';
    }
};

TEST_F(LineKeyTest, EveryKeyOfTheSelectLinesTool) {
    constexpr std::uint16_t kCtrl = YKey::kCtrl, kShift = YKey::kShift, kAlt = YKey::kAlt;
    const YDPoint stay{5, 5};
    const KeyCase cases[] = {
        {"Esc", VK_ESCAPE, 0, 2, {}, false, 1, {}, stay},
        {"Shift+Esc", VK_ESCAPE, kShift, 2, {}, false, 1, {}, stay},
        {"Delete", VK_DELETE, 0, 1, {}, false, 2, {431, 430}, {5, 9}},
        {"Ctrl+Delete", VK_DELETE, kCtrl, 1, {}, false, 2, {431, 430}, {5, 9}},
        {"Ctrl+C", 'C', kCtrl, 2, {1}, true, 1, {407}, stay},
        {"C", 'C', 0, 2, {1}, false, 1, {}, stay},
        {"Ctrl+Shift+C", 'C', kCtrl | kShift, 2, {1}, false, 1, {}, stay},
        {"Ctrl+Alt+C", 'C', kCtrl | kAlt, 2, {1}, false, 1, {}, stay},
        {"Ctrl+X", 'X', kCtrl, 1, {}, true, 2, {407, 431, 430}, {5, 9}},
        {"Ctrl+Shift+X", 'X', kCtrl | kShift, 2, {1}, false, 1, {}, stay},
        {"Ctrl+V on an empty clipboard", 'V', kCtrl, 2, {1}, false, 1, {}, stay},
        {"Ctrl+Z is left to the owner", 'Z', kCtrl, 2, {1}, false, 1, {}, stay},
        {"Ctrl+Alt+Z", 'Z', kCtrl | kAlt, 2, {1}, false, 1, {}, stay},
        {"Ctrl+Y is left to the owner", 'Y', kCtrl, 2, {1}, false, 1, {}, stay},
        {"Z", 'Z', 0, 2, {1}, false, 1, {}, stay},
        {"Left", VK_LEFT, 0, 2, {1}, false, 2, {431, 430}, {3, 5}},
        {"Right", VK_RIGHT, 0, 2, {1}, false, 2, {431, 430}, {7, 5}},
        {"Up", VK_UP, 0, 2, {1}, false, 2, {431, 430}, {5, 2}},
        {"Down", VK_DOWN, 0, 2, {1}, false, 2, {431, 430}, {5, 8}},
        {"Ctrl+Shift+Down", VK_DOWN, kCtrl | kShift, 2, {1}, false, 2, {431, 430}, {5, 8}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        YPBoxV* v = MakeKeyView();
        // Sets the three flags by hand so that the Esc rows have something to clear; on a fresh
        // view the check at the end of the loop could pass without Esc doing anything.
        v->lineFlags |= YPBoxV::kLineChanged | YPBoxV::kLineDuplicatePending | YPBoxV::kLineBand;
        int x = 0, y = 0;
        v->GetScrollPos(&x, &y);
        YKey key;
        key.key = c.key;
        key.modifiers = c.modifiers;
        // The event is built here because the fixture's KeyDown drops the stop flag, which this
        // test needs to see.
        bool stop = false;
        v->OnKeyDown(key, &stop);
        // The modifiers must equal Ctrl exactly, so Ctrl+Shift+C does not count. Ctrl+V does count
        // even on an empty clipboard: the key is stopped although nothing is pasted.
        const bool clipboardKey =
            c.modifiers == kCtrl && (c.key == 'C' || c.key == 'X' || c.key == 'V');
        EXPECT_EQ(stop, clipboardKey) << "only the clipboard keys stop at the view";
        EXPECT_EQ(Codes(), c.sent);
        EXPECT_EQ(v->shapes.Count(), c.lines);
        EXPECT_EQ(Selected(v), c.selected);
        EXPECT_EQ(Copied(v), c.copied);
        EXPECT_EQ(v->undoList.GetCount(), c.records);
        // The cursor standing at the count means that no step is left undone after the key.
        EXPECT_EQ(v->undoList.cursor, c.records);
        EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[0], c.first.x);
        EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[1], c.first.y);
        int sx = 0, sy = 0;
        v->GetScrollPos(&sx, &sy);
        EXPECT_EQ(sx, x) << "no scrolling keys in line mode";
        EXPECT_EQ(sy, y);
        if (c.key == VK_ESCAPE) {
            EXPECT_EQ(v->lineFlags & (YPBoxV::kLineChanged | YPBoxV::kLineDuplicatePending |
                                      YPBoxV::kLineBand),
                      0);
        }
    }
}

TEST_F(LineKeyTest, CtrlVPastesAndCtrlZAndCtrlYLeaveTheSteps) {
    YPBoxV* v = MakeKeyView();
    KeyDown(v, 'C', YKey::kCtrl);
    KeyDown(v, 'V', YKey::kCtrl);
    EXPECT_EQ(v->shapes.Count(), 3);
    EXPECT_EQ(Selected(v), std::vector<int>{3});
    AllCodes();
    KeyDown(v, 'Z', YKey::kCtrl);
    KeyDown(v, 'Y', YKey::kCtrl);
    EXPECT_EQ(AllCodes(), std::vector<int>{});
    EXPECT_EQ(v->shapes.Count(), 3);
    // Two steps are in force, the colour change and the paste; a view that handled Ctrl+Z itself
    // would have moved the cursor.
    EXPECT_EQ(v->undoList.cursor, 2);
    v->Undo();
    EXPECT_EQ(v->shapes.Count(), 2);
    AllCodes();
    v->Redo();
    EXPECT_EQ(Codes(), (std::vector<int>{452, 431}));
    EXPECT_EQ(v->shapes.Count(), 3);
    EXPECT_EQ(Selected(v), std::vector<int>{}) << "nothing selected after a redo";
}

TEST_F(LineKeyTest, DeleteIsOneLabelledStep) {
    YPBoxV* v = MakeKeyView();
    Select(v, {1, 2});
    WatchLabels(v);
    // Cleared first because the setup has already edited the chart; the check below then shows
    // that the delete itself sets the mark.
    v->viewOptions &= ~YDBase::kViewModified;
    KeyDown(v, VK_DELETE);
    // Two lines go but one label arrives, so the deletion is a single edit however many lines are
    // selected.
    EXPECT_EQ(labels_, std::vector<std::string>{"Line Deleted"});
    EXPECT_EQ(v->shapes.Count(), 0);
    EXPECT_TRUE(v->viewOptions & YDBase::kViewModified);
    v->Undo();
    EXPECT_EQ(v->shapes.Count(), 2);
    // With no line selected Delete records nothing.
    AllCodes();
    KeyDown(v, VK_DELETE);
    EXPECT_EQ(AllCodes(), std::vector<int>{});
    // One step remains in force, the colour change, since the deletion was undone just before.
    EXPECT_EQ(v->undoList.cursor, 1);
}

// After each way the program clears the selection an arrow press moves
// nothing, records nothing and sends nothing; the step undone before stays to redo.
TEST_F(LineKeyTest, ArrowMovesMarkTheChartModified) {
    struct Clear {
        const char* name;
        void (*clear)(YPBoxV*);
    };
    const Clear clears[] = {
        {"Esc", [](YPBoxV* v) { KeyDown(v, VK_ESCAPE); }},
        {"Delete", [](YPBoxV* v) { KeyDown(v, VK_DELETE); }},
        {"a tool change", [](YPBoxV* v) { v->SetTool(YPBoxV::kToolSelectLines, 0); }},
    };
    for (const Clear& c : clears) {
        SCOPED_TRACE(c.name);
        YPBoxV* v = MakeKeyView();
        v->viewOptions &= ~YDBase::kViewModified;
        KeyDown(v, VK_RIGHT);
        EXPECT_TRUE(v->viewOptions & YDBase::kViewModified);
        // The kept copy must follow every move, or the next edit would be compared with an
        // outdated set.
        EXPECT_EQ(StreamOf(v->keptCopy), StreamOf(v->shapes));
        v->Undo();
        // Undo leaves no line selected, so the line is marked again to give each way of clearing
        // something to clear.
        Select(v, {1});
        c.clear(v);
        v->viewOptions &= ~YDBase::kViewModified;
        const LineViewState before = State(v);
        // Taken after the clearing, because the Delete row records a step of its own and changes
        // the lists before the arrow press under test.
        const int undo = v->undoList.GetCount(), redo = v->redoList.GetCount();
        const int cursor = v->redoList.cursor;
        AllCodes();
        KeyDown(v, VK_RIGHT);
        EXPECT_EQ(State(v), before) << "nothing moved";
        EXPECT_FALSE(v->viewOptions & YDBase::kViewModified);
        const std::vector<int> sent = AllCodes();
        // Looks for the edit and undo codes by number instead of expecting an empty list, so other
        // notifications do not fail the test.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), YDBase::kCodeEdit), 0) << "no edit sent";
        EXPECT_EQ(std::count(sent.begin(), sent.end(), 431), 0) << "no undo pushed";
        EXPECT_EQ(v->undoList.GetCount(), undo) << "nothing recorded";
        EXPECT_EQ(v->redoList.GetCount(), redo);
        EXPECT_EQ(v->redoList.cursor, cursor) << "the redo kept";
    }
}

// Presses on one selection join one step labelled as a drag move: Undo takes
// the whole run back, Redo puts its end back; the next run, after a click, a
// tool change, another key or an Undo, is a step of its own.
TEST_F(LineKeyTest, ARunOfArrowMovesIsOneStep) {
    struct Breaker {
        const char* name;
        void (*end)(LineKeyTest&, YPBoxV*);
        // One record is the colour change. A run that goes on gives 2 in all; a run that was
        // parted gives 3.
        int records; // undo records after the second run
    };
    const Breaker breakers[] = {
        {"none", [](LineKeyTest&, YPBoxV*) {}, 2},
        {"a click on the line",
         [](LineKeyTest&, YPBoxV* v) {
             // Two steps right and one down have taken the line from (5, 5)-(15, 5) to (9, 8)-(19,
             // 8), so (14, 8) is its middle and the click keeps it selected.
             Hover(v, 14, 8);
             Down(v, 14, 8);
             Up(v, 14, 8);
         },
         3},
        {"a tool change",
         [](LineKeyTest&, YPBoxV* v) {
             // The tool change drops the selection even when the tool stays the same, so the line
             // is marked again; otherwise the last press would move nothing.
             v->SetTool(YPBoxV::kToolSelectLines, 0);
             v->shapes.GetAt(1)->selected = 1;
             v->UpdateSelectionFrame();
         },
         3},
        {"Ctrl+C", [](LineKeyTest&, YPBoxV* v) { KeyDown(v, 'C', YKey::kCtrl); }, 3},
        {"an Undo and a Redo",
         [](LineKeyTest&, YPBoxV* v) {
             v->Undo();
             v->Redo();
             v->shapes.GetAt(1)->selected = 1;
             v->UpdateSelectionFrame();
         },
         3},
    };
    for (const Breaker& b : breakers) {
        SCOPED_TRACE(b.name);
        YPBoxV* v = MakeKeyView();
        // The labels belong to the fixture and carry over from one case to the next, so they are
        // emptied before this view is watched.
        labels_.clear();
        WatchLabels(v);
        KeyDown(v, VK_RIGHT);
        KeyDown(v, VK_DOWN);
        KeyDown(v, VK_RIGHT);
        b.end(*this, v);
        KeyDown(v, VK_DOWN);
        EXPECT_EQ(v->undoList.GetCount(), b.records);
        // The redo list is as long as the undo list although nothing is undone here. Its length
        // therefore does not tell what can be redone; the cursor does.
        EXPECT_EQ(v->redoList.GetCount(), b.records);
        // One label for each run. The colour change was recorded before the labels were watched,
        // hence one fewer than the records.
        const std::vector<std::string> labels(b.records - 1, "Line Moved");
        EXPECT_EQ(labels_, labels);
        // Three presses and the one after the breaker add up to 5 + 2 + 2 = 9 across and 5 + 3 + 3
        // = 11 down, whether or not the run was parted.
        EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[0], 9.0);
        EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[1], 11.0);
        v->Undo();
        if (b.records == 3) {
            EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[1], 8.0) << "the second run undone";
            v->Undo();
        }
        EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[0], 5.0);
        EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[1], 5.0);
        EXPECT_EQ(v->shapes.GetAt(2)->colour, 0x00FF00u) << "the step before stays";
        // Redoes one step fewer than there are records, as the colour change was never undone.
        for (int i = 1; i < b.records; ++i)
            v->Redo();
        EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[0], 9.0);
        EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[1], 11.0);
    }
}

// A run keeps to its 25 steps: 40 presses leave the steps before in the lists.
TEST_F(LineKeyTest, ALongRunKeepsTheStepsBefore) {
    YPBoxV* v = MakeKeyView();
    for (int i = 0; i < 40; ++i)
        KeyDown(v, VK_RIGHT);
    EXPECT_EQ(v->undoList.GetCount(), 2);
    // 40 presses of 2 take the start from 5 to 85 and the end to 95, well inside the width of 200,
    // so no press is cut short by the edge.
    EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[0], 85.0);
    v->Undo();
    v->Undo();
    EXPECT_NE(v->shapes.GetAt(2)->colour, 0x00FF00u) << "the colour change undone";
    EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[0], 5.0);
}

TEST_F(LineKeyTest, OtherToolsAndADisabledViewKeepTheLines) {
    YPBoxV* v = MakeKeyView();
    v->SetTool(YPBoxV::kToolDrawLine, 0);
    // Marked directly after the tool change, so that the keys below are refused because of the
    // tool and not for want of a selected line.
    v->shapes.GetAt(1)->selected = 1;
    AllCodes();
    KeyDown(v, 'Z', YKey::kCtrl);
    KeyDown(v, VK_DELETE);
    KeyDown(v, VK_LEFT);
    EXPECT_EQ(v->undoList.cursor, 1) << "no undo outside line mode";
    EXPECT_EQ(v->shapes.Count(), 2);
    EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[0], 5.0);
    // The frame's scrolling keys run outside line mode.
    int x = 0, y = 0;
    v->GetScrollPos(&x, &y);
    KeyDown(v, VK_RIGHT);
    int sx = 0, sy = 0;
    v->GetScrollPos(&sx, &sy);
    EXPECT_GT(sx, x);

    v->SetTool(YPBoxV::kToolSelectLines, 0);
    Select(v, {1});
    // KeyDown calls the handler directly, past the system's own blocking of input to a disabled
    // window, so the view itself has to refuse these keys.
    EnableWindow(v->Handle(), FALSE);
    KeyDown(v, VK_DELETE);
    KeyDown(v, VK_RIGHT);
    EXPECT_EQ(v->shapes.Count(), 2);
    EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[0], 5.0);
    int dx = 0, dy = 0;
    v->GetScrollPos(&dx, &dy);
    EXPECT_EQ(dx, sx);
}

} // namespace
} // namespace editviewtest
