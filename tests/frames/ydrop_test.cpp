// The readers of dragged data and the drop target's events and effects.
#include "droptest.h"

#include "frames/ydrop.h"
#include "tests/window/ywinprobe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace droptest;

// One data block and the text the reader must make of it; expected is empty both for a list
// without names and for a block that cannot be read as one.
struct ReadCase {
    const char* name;
    CLIPFORMAT format;
    Bytes block;
    std::u16string expected;
};

// Puts the parts behind one another with nothing between them, so each case writes its own
// terminators and can leave one out.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// One zero ends a name and another ends the list. kZero1 is a zero of ansi text, kZero2 a single
// wide zero.
const Bytes kZero1{0};
const Bytes kZero2{0, 0};

// Text with a zero is given its length, 19 for 18 characters, because a std::string made from the
// bare literal would stop before the zero. The later cases damage a block: a header one byte
// short, a names offset at or past the end, a missing terminator. A name cut off by the end of the
// block still counts, as /bc does, while one after the empty name does not. The odd byte behind
// /ab is half a wide character and is dropped.
std::vector<ReadCase> ReadCases() {
    return {
        {"text", CF_TEXT, Ansi(std::string("C:/charts/rose.qxe\0", 19)), u"C:/charts/rose.qxe"},
        {"text without its zero", CF_TEXT, Ansi("abc"), u"abc"},
        {"text with a line feed", CF_TEXT, Ansi(std::string("a\nb\0", 4)), u"a\nb"},
        {"wide one name", CF_HDROP, DropBlock(Join({Wide(u"/tmp/a b.qxe"), kZero2, kZero2}), true),
         u"/tmp/a b.qxe"},
        {"wide three names", CF_HDROP,
         DropBlock(
             Join({Wide(u"/a"), kZero2, Wide(u"/b c"), kZero2, Wide(u"/d\u00e9"), kZero2, kZero2}),
             true),
         u"/a\n/b c\n/d\u00e9"},
        {"ansi one name", CF_HDROP, DropBlock(Join({Ansi("/x.qxe"), kZero1, kZero1}), false),
         u"/x.qxe"},
        {"ansi three names", CF_HDROP,
         DropBlock(Join({Ansi("/a"), kZero1, Ansi("/b"), kZero1, Ansi("/c"), kZero1, kZero1}),
                   false),
         u"/a\n/b\n/c"},
        {"empty list", CF_HDROP, DropBlock(kZero2, true), u""},
        {"short header", CF_HDROP, Bytes(sizeof(DROPFILES) - 1, 0), u""},
        {"pFiles past the end", CF_HDROP,
         DropBlock(Join({Wide(u"/a"), kZero2, kZero2}), true, 4096), u""},
        {"pFiles at the end", CF_HDROP, DropBlock(Wide(u"/a"), true, sizeof(DROPFILES) + 4), u""},
        {"odd wide tail", CF_HDROP, DropBlock(Join({Wide(u"/ab"), Bytes{'x'}}), true), u"/ab"},
        {"unterminated wide name", CF_HDROP,
         DropBlock(Join({Wide(u"/a"), kZero2, Wide(u"/bc")}), true), u"/a\n/bc"},
        {"unterminated ansi name", CF_HDROP,
         DropBlock(Join({Ansi("/a"), kZero1, Ansi("/bc")}), false), u"/a\n/bc"},
        {"names after the empty one", CF_HDROP,
         DropBlock(Join({Wide(u"/a"), kZero2, kZero2, Wide(u"/b"), kZero2}), true), u"/a"},
        {"another format", CF_BITMAP, Ansi("whatever"), u""},
    };
}

TEST(DropRead, EveryBlockGivesWhatLiesInsideIt) {
    for (const ReadCase& c : ReadCases()) {
        IDataObject* data = Offer({{c.format, c.block}});
        YStr out;
        // The old text must be gone even where the block holds no name, so an empty result cannot
        // be confused with an output that was not written.
        out.AssignText("left over");
        // A damaged block still returns true: the result says that the format was delivered, not
        // that names were found.
        EXPECT_TRUE(YDrop_ReadFileList(out, data, c.format)) << c.name;
        EXPECT_EQ(WideOf(out), c.expected) << c.name;
        data->Release();
    }
}

// The reader returns false both for a format that is not offered and for no data object at all;
// the first failure must also clear the old text.
TEST(DropRead, AFormatNotOfferedFailsWithAnEmptyOutput) {
    IDataObject* data = Offer({{CF_TEXT, Ansi("abc")}});
    YStr out;
    out.AssignText("left over");
    EXPECT_FALSE(YDrop_ReadFileList(out, data, CF_HDROP));
    EXPECT_EQ(out.Count(), 0);
    EXPECT_FALSE(YDrop_ReadFileList(out, nullptr, CF_TEXT));
    EXPECT_TRUE(YDrop_HasFormat(data, CF_TEXT));
    EXPECT_FALSE(YDrop_HasFormat(data, CF_HDROP));
    EXPECT_FALSE(YDrop_HasFormat(nullptr, CF_TEXT));
    data->Release();
}

TEST(DropRead, TheLineFeedJoinsNamesAsAPlainText) {
    IDataObject* data = OfferFiles({u"/a", u"/b"});
    YStr out;
    ASSERT_TRUE(YDrop_ReadFileList(out, data, CF_HDROP));
    YStr joined;
    joined.AssignText("/a\n/b");
    EXPECT_TRUE(YStr::Equals(out, joined));
    data->Release();
}

// Shift alone moves, Shift with Control links and the other cases copy; adding the left button
// changes nothing.
TEST(DropEffect, TheKeysChooseTheEffect) {
    const struct {
        DWORD keys;
        DWORD effect;
    } cases[] = {
        {0, DROPEFFECT_COPY},
        {MK_LBUTTON, DROPEFFECT_COPY},
        {MK_CONTROL, DROPEFFECT_COPY},
        {MK_SHIFT, DROPEFFECT_MOVE},
        {MK_SHIFT | MK_LBUTTON, DROPEFFECT_MOVE},
        {MK_SHIFT | MK_CONTROL, DROPEFFECT_LINK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YDrop_EffectFromKeys(c.keys), c.effect) << c.keys;
}

// A window that records the drag events it receives.
class DropProbe : public YWin {
public:
    // Returned for every event: 1 accepts a drag at its enter, 0 refuses it.
    int answer = 1;
    std::vector<std::string> events;
    YDropC hook;

    // Writes an event as code, phase, key state and point, for example 21801:1 keys 1 at 10,20
    // data. The last word appears only if the target holds a data object during the call, which
    // the tests expect for enter (1) and drop (4) but not for over (2) or leave (3).
    int OnNotify(int code, int phase, YNotifyPayload payload) override {
        const YDropTarget* target = hook.Target();
        const bool data = target && target->DataObject();
        events.push_back(std::to_string(code) + ":" + std::to_string(phase) + " keys " +
                         std::to_string(payload.words[kDropWordKeys]) + " at " +
                         std::to_string(payload.words[kDropWordX]) + "," +
                         std::to_string(payload.words[kDropWordY]) + (data ? " data" : ""));
        return answer;
    }
};

// A hook that counts the messages it sees, to stand before the drop hook.
class CountingHook : public YWinMsgHook {
public:
    int destroys = 0;
    // Adds one for WM_DESTROY and nothing for other messages; the flag argument is left as it
    // came.
    LRESULT Filter(YMsg* msg, bool*) override {
        destroys += msg->message == WM_DESTROY;
        return 0;
    }
};

class DropTargetTest : public ywintest::YWinTest {
protected:
    DropProbe* MakeProbe() {
        auto* p = new DropProbe;
        p->SetKind(YWin0::kSecondary);
        // The top left corner 100,50 is the origin from which the expected event points are
        // counted.
        p->SetInitialRect(100, 50, 499, 349);
        EXPECT_EQ(YWinApp_CreateWindow(nullptr, 0, p), p);
        p->Show();
        Pump();
        return p;
    }
    // The tests release the target they get, so it is treated as a reference of their own.
    static IDropTarget* TargetOf(YWin0* w) { return yplat::DropTargetOf(w->Handle()); }
};

// The screen point 110,70 becomes 10,20 in a window at 100,50. Key states are sums of flags: 5 is
// the left button (1) with Shift (4), 12 is Shift with Control (8).
TEST_F(DropTargetTest, EventsCarryTheKeysAndThePointRelativeToTheWindow) {
    DropProbe* probe = MakeProbe();
    ASSERT_TRUE(probe->hook.Register(probe));
    IDropTarget* target = TargetOf(probe);
    ASSERT_NE(target, nullptr);
    IDataObject* data = OfferFiles({u"/a"});
    DWORD effect = 99;
    target->DragEnter(data, MK_LBUTTON, {110, 70}, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    // Neither keys nor point differ from the enter, so no event follows; the next call repeats the
    // point but adds Shift and is sent.
    target->DragOver(MK_LBUTTON, {110, 70}, &effect);
    target->DragOver(MK_LBUTTON | MK_SHIFT, {110, 70}, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_MOVE));
    target->DragOver(MK_LBUTTON | MK_SHIFT, {120, 75}, &effect);
    target->Drop(data, MK_SHIFT | MK_CONTROL, {121, 76}, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_LINK));
    const std::vector<std::string> expected{"21801:1 keys 1 at 10,20 data",
                                            "21801:2 keys 5 at 10,20", "21801:2 keys 5 at 20,25",
                                            "21801:4 keys 12 at 21,26 data"};
    EXPECT_EQ(probe->events, expected) << "an unchanged position sends nothing";
    EXPECT_EQ(GetForegroundWindow(), probe->Handle());
    data->Release();
    target->Release();
}

TEST_F(DropTargetTest, ARefusedDragGivesNoEffectAndNoFurtherEvents) {
    DropProbe* probe = MakeProbe();
    ASSERT_TRUE(probe->hook.Register(probe));
    // With the answer 0 the enter is the only event: over, drop and leave get no further than the
    // target.
    probe->answer = 0;
    IDropTarget* target = TargetOf(probe);
    IDataObject* data = OfferFiles({u"/a"});
    DWORD effect = 99;
    target->DragEnter(data, 0, {100, 50}, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    target->DragOver(MK_SHIFT, {140, 90}, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    target->Drop(data, 0, {140, 90}, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    target->DragLeave();
    EXPECT_EQ(probe->events, std::vector<std::string>{"21801:1 keys 0 at 0,0 data"});
    data->Release();
    target->Release();
}

TEST_F(DropTargetTest, LeaveIsSentOnlyForAnAcceptedDrag) {
    DropProbe* probe = MakeProbe();
    ASSERT_TRUE(probe->hook.Register(probe));
    IDropTarget* target = TargetOf(probe);
    IDataObject* data = OfferFiles({u"/a"});
    DWORD effect = 0;
    target->DragEnter(data, 0, {100, 50}, &effect);
    target->DragLeave();
    // The first leave ended the drag, so the second has nothing to report.
    target->DragLeave();
    EXPECT_EQ(probe->events,
              (std::vector<std::string>{"21801:1 keys 0 at 0,0 data", "21801:3 keys 0 at 0,0"}));
    data->Release();
    target->Release();
}

TEST_F(DropTargetTest, TheTargetAnswersItsOwnInterfacesOnly) {
    DropProbe* probe = MakeProbe();
    ASSERT_TRUE(probe->hook.Register(probe));
    IDropTarget* target = TargetOf(probe);
    void* object = nullptr;
    EXPECT_EQ(target->QueryInterface(IID_IDropTarget, &object), S_OK);
    EXPECT_EQ(object, target);
    static_cast<IUnknown*>(object)->Release();
    EXPECT_EQ(target->QueryInterface(IID_IDataObject, &object), E_NOINTERFACE);
    // object still held the target from the first query, so null shows that a failed query clears
    // the output.
    EXPECT_EQ(object, nullptr);
    target->Release();
}

TEST_F(DropTargetTest, DestroyingTheWindowRevokesTheTargetAndPassesTheMessageOn) {
    DropProbe* probe = MakeProbe();
    CountingHook before;
    // Set first, so that the registration finds a hook to stand before and to pass messages on to.
    probe->SetMessageHook(&before);
    ASSERT_TRUE(probe->hook.Register(probe));
    EXPECT_EQ(probe->MessageHook(), &probe->hook) << "the drop hook comes first";
    EXPECT_FALSE(probe->hook.Register(probe)) << "one target per hook";
    const HWND hwnd = probe->Handle();
    DestroyWindow(hwnd);
    EXPECT_EQ(yplat::DropTargetOf(hwnd), nullptr);
    EXPECT_EQ(probe->hook.Target(), nullptr);
    EXPECT_EQ(before.destroys, 1);
}

TEST_F(DropTargetTest, ARevokedTargetStillHeldByADragReachesNoWindow) {
    DropProbe* probe = MakeProbe();
    ASSERT_TRUE(probe->hook.Register(probe));
    // This reference keeps the target object alive after the window has gone, as a drag in
    // progress would.
    IDropTarget* target = TargetOf(probe);
    DestroyWindow(probe->Handle());
    IDataObject* data = OfferFiles({u"/a"});
    DWORD effect = 99;
    target->DragEnter(data, 0, {100, 50}, &effect);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    target->Drop(data, 0, {100, 50}, &effect);
    EXPECT_TRUE(probe->events.empty());
    data->Release();
    target->Release();
}

TEST_F(DropTargetTest, ASecondRegistrationForTheWindowFailsAndLeavesNothing) {
    DropProbe* probe = MakeProbe();
    ASSERT_TRUE(probe->hook.Register(probe));
    {
        // The inner block ends the life of the second hook before the checks below, so they also
        // cover what its destructor does to the first registration.
        YDropC second;
        EXPECT_FALSE(second.Register(probe));
        EXPECT_EQ(second.Target(), nullptr);
    }
    EXPECT_EQ(probe->MessageHook(), &probe->hook);
    IDropTarget* target = TargetOf(probe);
    EXPECT_NE(target, nullptr) << "the first registration stands";
    if (target) target->Release();
}

} // namespace
