// The on-the-spot preedit: callbacks of an input method to composition steps,
// and the steps to the WM_IME_* messages and the Imm composition string.
#include "ime_fixture.h"

#include "platform/ime/ime_preedit.h"
#include "platform/imm_backend.h"

#include <functional>

using namespace wmtest;
using yplat::ImeStep;
using yplat::PreeditCaretMove;
using yplat::PreeditMapper;
using Kind = ImeStep::Kind;

namespace {

// One step a case expects; cursor counts UTF-16 units and is 0 for steps that carry no caret.
struct Expected {
    Kind kind;
    std::u16string text;
    int cursor;
};

// One row of the table: run plays the callbacks of an input method on a fresh mapper and returns
// all the steps they gave, in order.
struct MapperCase {
    const char* name;
    std::function<std::vector<ImeStep>(PreeditMapper&)> run;
    std::vector<Expected> steps;
};

// Strings the steps of several mapper calls together. Callers pass the calls in a braced list,
// which C++ evaluates from left to right; as plain function arguments they could run in any order
// and disturb the mapper's state.
std::vector<ImeStep> Join(std::initializer_list<std::vector<ImeStep>> parts) {
    std::vector<ImeStep> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(PreeditMapper, CallbackSequencesBecomeCompositionSteps) {
    const std::u32string ka = U"\u304b", na = U"\u306a", x = U"x", ab = U"ab";
    // The first holds 2 code points but 3 UTF-16 units, as the emoji needs a surrogate pair. The
    // second holds a lone surrogate and a value just past the last code point.
    const std::u32string wide = U"\U0001F600a", bad = {char32_t{0xD800}, char32_t{0x110000}};
    const MapperCase cases[] = {
        {"typing, a caret move, the commit and the end",
         [&](PreeditMapper& m) {
             int back = 0;
             // Draw takes the new caret, the start and length of the part to replace, and the new
             // text. The second draw inserts at 1 and replaces nothing. The commit gives only a
             // result, since the composition is open until Done.
             return Join({m.Start(), m.Draw(1, 0, 0, &ka), m.Draw(2, 1, 0, &na),
                          m.Caret(PreeditCaretMove::Backward, &back), m.Commit(u"\u4eee\u540d"),
                          m.Done()});
         },
         {{Kind::Start, u"", 0},
          {Kind::Update, u"\u304b", 1},
          {Kind::Update, u"\u304b\u306a", 2},
          {Kind::Update, u"\u304b\u306a", 1},
          {Kind::Result, u"\u4eee\u540d", 0},
          {Kind::End, u"", 0}}},
        {"a draw without a start begins the composition",
         [&](PreeditMapper& m) { return m.Draw(1, 0, 0, &x); },
         {{Kind::Start, u"", 0}, {Kind::Update, u"x", 1}}},
        {"a commit outside a composition is one of its own",
         [&](PreeditMapper& m) { return m.Commit(u"\u00e9"); },
         {{Kind::Start, u"", 0}, {Kind::Result, u"\u00e9", 0}, {Kind::End, u"", 0}}},
        {"positions past the text are clamped; a null text deletes",
         [&](PreeditMapper& m) {
             // Position 5 in "ab" becomes 2, where nothing is left to replace, so x is appended
             // and caret 99 becomes 3. The last call deletes one character at 0, and caret -3
             // becomes 0.
             return Join({m.Draw(0, 0, 0, &ab), m.Draw(99, 5, 99, &x), m.Draw(-3, 0, 1, nullptr)});
         },
         {{Kind::Start, u"", 0},
          {Kind::Update, u"ab", 0},
          {Kind::Update, u"abx", 3},
          {Kind::Update, u"bx", 0}}},
        {"caret positions count characters, the cursor UTF-16 units",
         [&](PreeditMapper& m) { return m.Draw(1, 0, 0, &wide); },
         {{Kind::Start, u"", 0}, {Kind::Update, u"\U0001F600a", 2}}},
        {"code points that are not characters become U+FFFD",
         [&](PreeditMapper& m) { return m.Draw(2, 0, 0, &bad); },
         {{Kind::Start, u"", 0}, {Kind::Update, u"\uFFFD\uFFFD", 2}}},
        {"done and caret moves without a composition say nothing",
         [&](PreeditMapper& m) {
             int at = 4;
             return Join({m.Done(), m.Caret(PreeditCaretMove::Absolute, &at)});
         },
         {}},
        {"an unchanged caret gives no update",
         [&](PreeditMapper& m) {
             // The draw already left the caret at 2, the end of "ab", so neither move below
             // changes it.
             int at = 0;
             return Join({m.Draw(2, 0, 0, &ab), m.Caret(PreeditCaretMove::LineEnd, &at),
                          m.Caret(PreeditCaretMove::Stay, &at)});
         },
         {{Kind::Start, u"", 0}, {Kind::Update, u"ab", 2}}},
    };
    for (const MapperCase& c : cases) {
        PreeditMapper mapper;
        const std::vector<ImeStep> got = c.run(mapper);
        // The sizes must agree before the loop, which indexes both lists by the same number.
        ASSERT_EQ(got.size(), c.steps.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, c.steps[i].kind) << c.name << ", step " << i;
            EXPECT_EQ(got[i].text, c.steps[i].text) << c.name << ", step " << i;
            EXPECT_EQ(got[i].cursor, c.steps[i].cursor) << c.name << ", step " << i;
        }
    }
}

TEST(PreeditMapper, CaretMovesAnswerTheNewPosition) {
    PreeditMapper m;
    const std::u32string text = U"abcd";
    // Begins the composition without a Start and puts the caret at 2, between b and c.
    m.Draw(2, 0, 0, &text);
    // asked is the position handed in, which counts only for Absolute; now is the one expected
    // back.
    struct Move {
        PreeditCaretMove move;
        int asked;
        int now;
    };
    // The moves build on one another: from 2 to 3, 4, and held at 4 by the end of the text; then
    // 0, held at 0, and 3. Absolute 40 is cut to 4 and -1 to 0. Reordering the rows changes the
    // expected values.
    const Move moves[] = {{PreeditCaretMove::Forward, 0, 3},   {PreeditCaretMove::Forward, 0, 4},
                          {PreeditCaretMove::Forward, 0, 4},   {PreeditCaretMove::LineStart, 0, 0},
                          {PreeditCaretMove::Backward, 0, 0},  {PreeditCaretMove::Absolute, 3, 3},
                          {PreeditCaretMove::Absolute, 40, 4}, {PreeditCaretMove::Absolute, -1, 0}};
    for (const Move& mv : moves) {
        // Caret reads the wanted position from this variable and writes the resulting one back.
        int position = mv.asked;
        m.Caret(mv.move, &position);
        EXPECT_EQ(position, mv.now) << static_cast<int>(mv.move) << " " << mv.asked;
    }
    EXPECT_EQ(m.Text(), text);
    EXPECT_TRUE(m.Composing());
}

// Delivers mapper steps to real windows and notes what the edit window could read from its input
// context during each WM_IME_COMPOSITION.
class ImeSteps : public ImeFixture {
protected:
    void SetUp() override {
        ImeFixture::SetUp();
        // The strings are copied inside the handler because the result string can be read only
        // while the message is handled; after the commit it is empty again. Clearing handled lets
        // the default processing go on, which the typed characters and the default composition
        // window depend on.
        On(edit_, WM_IME_COMPOSITION, [&](HWND h, UINT, WPARAM, LPARAM l, bool* handled) {
            HIMC himc = ImmGetContext(h);
            seen_.push_back({l, CompositionString(himc, GCS_COMPSTR),
                             CompositionString(himc, GCS_RESULTSTR),
                             ImmGetCompositionStringW(himc, GCS_CURSORPOS, nullptr, 0)});
            ImmReleaseContext(h, himc);
            *handled = false;
            return LRESULT{0};
        });
    }
    // Steps are addressed to the top-level window, though the focus decides who gets the messages.
    // A failing ASSERT leaves only this function: the remaining steps are skipped, but the calling
    // test goes on.
    void Deliver(const std::vector<ImeStep>& steps) {
        for (const ImeStep& s : steps)
            ASSERT_TRUE(yplat::DeliverImeStep(top_, s));
    }
    // flags is the message's LPARAM, which names the strings that changed. The cursor comes as the
    // return value of the Imm call, so no buffer is needed for it.
    struct Seen {
        LPARAM flags;
        std::u16string composition, result;
        LONG cursor;
    };
    std::vector<Seen> seen_;
};

TEST_F(ImeSteps, PreeditReachesTheFocusAsTheCompositionString) {
    PreeditMapper m;
    const std::u32string ka = U"\u304b", na = U"\u306a";
    Deliver(Join({m.Start(), m.Draw(1, 0, 0, &ka), m.Draw(2, 1, 0, &na)}));
    ExpectSequence({{edit_, WM_IME_STARTCOMPOSITION},
                    {edit_, WM_IME_COMPOSITION},
                    {edit_, WM_IME_COMPOSITION}},
                   "preedit");
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[1].flags, GCS_COMPSTR | GCS_CURSORPOS);
    EXPECT_EQ(seen_[1].composition, u"\u304b\u306a");
    EXPECT_EQ(seen_[1].cursor, 2);
    EXPECT_EQ(seen_[1].result, u"");
    EXPECT_TRUE(Recorder::Get().Of(WM_CHAR).empty()) << "a preedit types nothing";
    HIMC himc = ImmGetContext(edit_);
    EXPECT_EQ(CompositionString(himc, GCS_COMPSTR), u"\u304b\u306a") << "readable between messages";
    ImmReleaseContext(edit_, himc);

    // Both records are emptied so that the counts below cover the commit alone.
    ClearLog();
    seen_.clear();
    Deliver(Join({m.Commit(u"\u4eee\u540d"), m.Done()}));
    // The result arrives first as a composition message, then as one WM_CHAR for each of its two
    // characters, and the end follows them.
    ExpectSequence({{edit_, WM_IME_COMPOSITION},
                    {edit_, WM_CHAR},
                    {edit_, WM_CHAR},
                    {edit_, WM_IME_ENDCOMPOSITION}},
                   "commit");
    ASSERT_EQ(seen_.size(), 1u);
    // No GCS_COMPSTR here: a program must be able to tell the committed text from a change of the
    // preedit.
    EXPECT_EQ(seen_[0].flags, GCS_RESULTSTR);
    EXPECT_EQ(seen_[0].result, u"\u4eee\u540d");
    EXPECT_EQ(seen_[0].composition, u"");
    himc = ImmGetContext(edit_);
    EXPECT_EQ(CompositionString(himc, GCS_COMPSTR), u"");
    EXPECT_EQ(CompositionString(himc, GCS_RESULTSTR), u"");
    ImmReleaseContext(edit_, himc);
}

TEST_F(ImeSteps, EndingWithoutCommitLeavesNoText) {
    PreeditMapper m;
    const std::u32string ka = U"\u304b";
    // The second draw deletes the only character, which gives one more update with an empty text
    // before the end, and no result.
    Deliver(Join({m.Draw(1, 0, 0, &ka), m.Draw(0, 0, 1, nullptr), m.Done()}));
    ExpectSequence({{edit_, WM_IME_STARTCOMPOSITION},
                    {edit_, WM_IME_COMPOSITION},
                    {edit_, WM_IME_COMPOSITION},
                    {edit_, WM_IME_ENDCOMPOSITION}},
                   "cancelled");
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[1].composition, u"");
    EXPECT_TRUE(Recorder::Get().Of(WM_CHAR).empty());
}

TEST_F(ImeSteps, WithoutFocusTheStepsGoToTheNativesWindowAndWithoutOneNowhere) {
    SetFocus(nullptr);
    ClearLog();
    // With no focus the step falls back to the window it was addressed to. Below, with neither a
    // focus nor a window, delivery reports false.
    ASSERT_TRUE(yplat::DeliverImeStep(top_, {Kind::Start, u"", 0}));
    ExpectSequence({{top_, WM_IME_STARTCOMPOSITION}}, "no focus");
    EXPECT_FALSE(yplat::DeliverImeStep(nullptr, {Kind::Start, u"", 0}));
}

TEST_F(ImeSteps, DefaultCompositionWindowShowsThePreeditAtTheSpotUntilTheEnd) {
    namespace hl = yplat::headless;
    HIMC himc = ImmGetContext(edit_);
    // The spot is in the edit window's client coordinates, so it is converted to the screen below
    // before it is compared with the window rectangle.
    COMPOSITIONFORM form{CFS_POINT, {20, 14}, {}};
    ASSERT_TRUE(ImmSetCompositionWindow(himc, &form));
    ImmReleaseContext(edit_, himc);
    hl::PumpMessages();
    // This pixel lies 4 right of and 6 below the spot, where the composition window will cover it.
    // Its colour is kept to check at the end that the editor has come back.
    const COLORREF before = hl::ReadPixel(edit_, 24, 20);

    PreeditMapper m;
    const std::u32string text = U"Wide";
    Deliver(Join({m.Start(), m.Draw(2, 0, 0, &text)}));
    HWND ui = yplat::DefaultCompositionWindow();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(IsWindowVisible(ui));
    RECT r{};
    GetWindowRect(ui, &r);
    POINT spot{20, 14};
    ClientToScreen(edit_, &spot);
    EXPECT_EQ(r.left, spot.x);
    EXPECT_EQ(r.top, spot.y);
    EXPECT_GT(r.right - r.left, 20);
    // Lets the windows paint before pixels are read.
    hl::PumpMessages();
    int dark = 0, white = 0;
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Leaves out the bottom three rows, so that the underline does not count as dark text.
    for (int y = 0; y < h - 3; ++y)
        for (int x = 0; x < w; ++x) {
            // Read in the editor's coordinates, so this sees whatever is shown on top of it there:
            // (20, 14) is the corner of the composition window.
            const COLORREF c = hl::ReadPixel(edit_, 20 + x, 14 + y);
            dark += GetRValue(c) < 100;
            white += c == RGB(255, 255, 255);
        }
    EXPECT_GT(dark, 60) << "the preedit text (not only the cursor) is drawn over the editor";
    EXPECT_GT(white, 10);
    EXPECT_LT(GetRValue(hl::ReadPixel(edit_, 24, 14 + h - 2)), 100) << "underlined";
    EXPECT_EQ(GetFocus(), edit_) << "the composition window takes no focus";
    EXPECT_EQ(WindowFromPoint({spot.x + 2, spot.y + 2}), edit_) << "nor the pointer";

    Deliver(Join({m.Commit(u"x"), m.Done()}));
    EXPECT_FALSE(IsWindowVisible(ui));
    // The uncovered part of the editor has to be repainted before its pixel can match the earlier
    // one.
    hl::PumpMessages();
    EXPECT_EQ(hl::ReadPixel(edit_, 24, 20), before) << "the editor shows again";
}

TEST_F(ImeSteps, ProgramsThatHandleTheCompositionGetNoDefaultWindow) {
    // Unlike the handler from SetUp, this one does not clear handled, so the message stops here
    // and the default processing does not show its window.
    On(edit_, WM_IME_COMPOSITION, [](HWND, UINT, WPARAM, LPARAM, bool*) { return LRESULT{0}; });
    PreeditMapper m;
    const std::u32string text = U"ab";
    Deliver(Join({m.Start(), m.Draw(2, 0, 0, &text)}));
    HWND ui = yplat::DefaultCompositionWindow();
    // The window may not exist at all or may exist but be hidden; both are right.
    EXPECT_TRUE(!ui || !IsWindowVisible(ui));
}

} // namespace
