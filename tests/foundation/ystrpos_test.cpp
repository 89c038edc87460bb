/*
 * Walks a position through strings, edits and searches at it, and takes views from it. Indexes
 * count visible characters from 1, with 0 before the start and one above the count past the end;
 * markers and hidden runs take none. Two tables drive most of the work: an edit case builds a
 * fresh string, places a position, edits, and compares bytes, result and resting character, while
 * a view case copies a view into a string of its own. Only a position joined with Attach can edit;
 * AttachConst gives one that reads. Edited and copied strings must also survive a recount
 * unchanged.
 */
#include "foundation/ystrpos.h"
#include "tests/foundation/ystr_test_util.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fails when the string is not in the form its writers leave: a recount
// changes neither its bytes nor its count.
void ExpectSound(const YStr& s) {
    YStr copy;
    // SetRaw ends in Normalize, so the copy holds the repaired bytes and a fresh count, to set
    // against the ones that the edits kept up step by step.
    SetRaw(copy, BytesOf(s));
    EXPECT_EQ(BytesOf(copy), BytesOf(s));
    EXPECT_EQ(copy.Count(), s.Count());
}

// a, a Shift-JIS character, b.
YStr Mixed() {
    // Three characters take ten bytes: one for a, three for the opening marker, two for the kanji,
    // three for the closing marker and one for b.
    YStr s;
    s.AddChar('a', ' ');
    s.AddChar(kKanjiA, '5');
    s.AddChar('b', ' ');
    return s;
}

TEST(YStrPosTest, WalksAcrossMarkers) {
    const YStr s = Mixed();
    YStrPos p;
    p.AttachConst(s);
    struct Step {
        YChar c;
        int index;
        // True when a marker lies between this character and the one before it: the kanji follows
        // an opening marker and b a closing one.
        bool crossed;
    };
    const Step steps[] = {{{'a', ' '}, 1, false}, {{kKanjiA, '5'}, 2, true}, {{'b', ' '}, 3, true}};
    for (const Step& step : steps) {
        ASSERT_FALSE(p.AtEnd());
        EXPECT_EQ(p.Get(), step.c);
        EXPECT_EQ(p.Index(), step.index);
        EXPECT_EQ(p.CrossedMarker(), step.crossed);
        p.Next();
    }
    EXPECT_TRUE(p.IsPastEnd());
    EXPECT_EQ(p.Index(), 4);
    EXPECT_EQ(p.Get(), (YChar{0, ' '}));
    // A further Next must not move the position, or the first Prev below would not land on b at
    // index 3.
    p.Next();
    EXPECT_TRUE(p.IsPastEnd());
    for (int i = 2; i >= 0; --i) {
        p.Prev();
        ASSERT_FALSE(p.AtEnd());
        EXPECT_EQ(p.Get(), steps[i].c);
        EXPECT_EQ(p.Index(), steps[i].index);
    }
    p.Prev();
    EXPECT_TRUE(p.IsBeforeStart());
    EXPECT_EQ(p.Index(), 0);
}

TEST(YStrPosTest, HiddenRunsHaveNoIndex) {
    YStr s;
    s.AddChar('a', ' ');
    // Two hidden characters in a row, so one Next from a has to pass both before it reaches the
    // kanji at index 2.
    s.AddChar('b', 0xFF);
    s.AddChar('+', 0xFF);
    s.AddChar(kKanjiA, '5');
    s.AddChar('h', 0xFF);
    YStrPos p;
    p.AttachConst(s);
    EXPECT_EQ(p.Get(), (YChar{'a', ' '}));
    p.Next();
    EXPECT_EQ(p.Get(), (YChar{kKanjiA, '5'}));
    EXPECT_EQ(p.Index(), 2);
    // Only the hidden h is left, so this step goes past the end and the index becomes 3, not the
    // place of a hidden character.
    p.Next();
    EXPECT_TRUE(p.IsPastEnd());
    EXPECT_EQ(p.Index(), 3);
    p.Prev();
    EXPECT_EQ(p.Get(), (YChar{kKanjiA, '5'}));
    p.Prev();
    EXPECT_EQ(p.Get(), (YChar{'a', ' '}));
    EXPECT_EQ(p.Index(), 1);

    YStr plain;
    plain.AddChar('a', ' ');
    plain.AddChar(kKanjiA, '5');
    // The byte forms differ, yet the comparison gives 0 because hidden characters do not take
    // part.
    EXPECT_EQ(YStr::Compare(s, plain), 0);
    EXPECT_EQ(s.Count(), 2);
}

TEST(YStrPosTest, MoveToCountsFromEitherEnd) {
    const YStr s = Mixed();
    struct Case {
        int to;
        int result;
        YChar c;
    };
    // Negative targets count from the end, so -3 in three characters is the first. A target
    // outside the text returns 0 but still moves: 4 and 0 leave nothing to read, while -4 stops on
    // a.
    const Case cases[] = {
        {1, 1, {'a', ' '}},  {2, 2, {kKanjiA, '5'}}, {3, 3, {'b', ' '}},
        {-1, 3, {'b', ' '}}, {-3, 1, {'a', ' '}},    {-2, 2, {kKanjiA, '5'}},
        {4, 0, {0, ' '}},    {0, 0, {0, ' '}},       {-4, 0, {'a', ' '}},
    };
    for (const Case& c : cases) {
        YStrPos p;
        p.AttachConst(s);
        EXPECT_EQ(p.MoveTo(c.to), c.result) << c.to;
        EXPECT_EQ(p.Get(), c.c) << c.to;
    }
    YStrPos p;
    p.AttachConst(s);
    // The result is the number of steps made, not asked for: from index 1 only three lead to the
    // past-the-end index 4. It carries no sign either, so the step back gives 1.
    EXPECT_EQ(p.Move(5), 3);
    EXPECT_TRUE(p.IsPastEnd());
    EXPECT_EQ(p.Move(-1), 1);
    EXPECT_EQ(p.Get(), (YChar{'b', ' '}));
    EXPECT_EQ(s.CharAt(2), (YChar{kKanjiA, '5'}));
    EXPECT_EQ(s.CharAt(9), (YChar{0, ' '}));
}

struct PosEditCase {
    const char* name;
    std::function<YStr()> make;
    // Counted from 1; a value above the character count stands for the position past the end.
    int index;
    std::function<int(YStrPos&)> edit;
    Bytes bytes;
    // In these cases InsertChar gives the bytes of the character without markers, 2 for a kanji
    // and 1 for x, while Insert and the deletes give a number of characters. The append past the
    // end gives 0 although the text grows.
    int result;
    YChar after; // the character the position is on afterwards
};

// GoogleTest finds this by its name and argument types and prints the case name in messages,
// instead of the raw bytes of the struct.
void PrintTo(const PosEditCase& c, std::ostream* os) {
    *os << c.name;
}

// The string starts with a marker, which puts edits at index 1 next to a run that opens at byte 0.
YStr KanjiThen(std::initializer_list<YChar> rest) {
    YStr s;
    s.AddChar(kKanjiA, '5');
    for (YChar c : rest)
        s.AddChar(c.code, c.charset);
    return s;
}

YStr PosText(const char* text) {
    YStr s;
    s.SetText(text, false);
    return s;
}

const YChar kA{'a', ' '};
const YChar kB{'b', ' '};
const YChar kK1{kKanjiA, '5'};
const YChar kEnd{0, ' '};

auto InsertKanjiB = [](YStrPos& p) { return p.InsertChar(kKanjiB, '5'); };
auto InsertX = [](YStrPos& p) { return p.InsertChar('x', ' '); };

// An insertion goes in front of the position, which stays on its old character: a kanji put at 2
// in "ab" leaves the position on b. A deletion leaves it on the character that follows the removed
// ones, or past the end.
const PosEditCase kPosEdits[] = {
    {"InsertKanjiBeforeB",
     [] { return PosText("ab"); },
     2,
     InsertKanjiB,
     {'a', ESC, '5', ' ', 0x83, 0x42, ESC, ' ', '5', 'b'},
     2,
     kB},
    {"DeleteKanjiRestoresPlain",
     [] { return Mixed(); },
     2,
     [](YStrPos& p) { return p.Delete(1); },
     {'a', 'b'},
     1,
     kB},
    {"DeleteToEndDropsClosingMarker",
     [] { return Mixed(); },
     2,
     [](YStrPos& p) { return p.DeleteToEnd(); },
     {'a'},
     2,
     kEnd},
    {"InsertKanjiMergesIntoRun",
     [] {
         // The new kanji shares the run that is already there, so no second pair of markers
         // appears and the result is eleven bytes.
         YStr s = PosText("a");
         s.AddChar(kKanjiA, '5');
         return s;
     },
     2,
     InsertKanjiB,
     {'a', ESC, '5', ' ', 0x83, 0x42, 0x83, 0x41, ESC, ' ', '5'},
     2,
     kK1},
    {"InsertBasicBeforeKanjiRun",
     [] {
         // The index is the same as in the case before, but x is basic and has to go ahead of the
         // opening marker; behind it, its byte would be read in charset '5'.
         YStr s = PosText("a");
         s.AddChar(kKanjiA, '5');
         return s;
     },
     2,
     InsertX,
     {'a', 'x', ESC, '5', ' ', 0x83, 0x41, ESC, ' ', '5'},
     1,
     kK1},
    {"InsertBeforeLeadingMarker",
     [] { return KanjiThen({}); },
     1,
     InsertX,
     {'x', ESC, '5', ' ', 0x83, 0x41, ESC, ' ', '5'},
     1,
     kK1},
    {"InsertHankakuBetweenRuns",
     [] { return KanjiThen({kB}); },
     2,
     [](YStrPos& p) { return p.InsertChar(0xB1, '6'); },
     {ESC, '5', ' ', 0x83, 0x41, ESC, '6', '5', 0xB1, ESC, ' ', '6', 'b'},
     1,
     kB},
    {"DeleteBetweenRunsJoinsNeighbours",
     [] {
         // The half-width character stands between two markers, '5' to '6' and '6' to ' '. Without
         // it they fold into one, whose last byte must name '5' as the charset being left.
         return KanjiThen({{0xB1, '6'}, kB});
     },
     2,
     [](YStrPos& p) { return p.Delete(1); },
     {ESC, '5', ' ', 0x83, 0x41, ESC, ' ', '5', 'b'},
     1,
     kB},
    {"DeleteFirstOfRun",
     [] {
         // The opening marker stays although the character after it goes, because the second kanji
         // still needs it.
         return KanjiThen({{kKanjiB, '5'}, kB});
     },
     1,
     [](YStrPos& p) { return p.Delete(1); },
     {ESC, '5', ' ', 0x83, 0x42, ESC, ' ', '5', 'b'},
     1,
     {kKanjiB, '5'}},
    {"InsertTextEndingInRunMergesSeam",
     [] {
         // The inserted text closes its run just where the old run opens. Both markers drop out at
         // the seam and the two kanji stand in one run.
         YStr s = PosText("a");
         s.AddChar(kKanjiA, '5');
         return s;
     },
     2,
     [](YStrPos& p) {
         YStr text = PosText("x");
         text.AddChar(kKanjiB, '5');
         return p.Insert(text);
     },
     {'a', 'x', ESC, '5', ' ', 0x83, 0x42, 0x83, 0x41, ESC, ' ', '5'},
     2,
     kK1},
    {"InsertTextStartingInRun",
     [] { return PosText("ab"); },
     2,
     [](YStrPos& p) {
         // This text brings its own pair of markers and ends in ' ', so b can follow it without
         // another.
         return p.Insert(KanjiThen({{'y', ' '}}));
     },
     {'a', ESC, '5', ' ', 0x83, 0x41, ESC, ' ', '5', 'y', 'b'},
     2,
     kB},
    {"InsertAfterHiddenRun",
     [] {
         // Index 2 lies behind the hidden run, so x goes between the closing marker of that run
         // and b, not next to a.
         YStr s = PosText("a");
         s.AddChar('h', 0xFF);
         s.AddChar('b', ' ');
         return s;
     },
     2,
     InsertX,
     {'a', ESC, 0xFF, ' ', 'h', ESC, ' ', 0xFF, 'x', 'b'},
     1,
     kB},
    {"DeleteAfterHiddenRunKeepsIt",
     [] {
         // Only the visible b goes. The hidden run stays with its closing marker, which still has
         // to bring the string back to ' ' at the end.
         YStr s = PosText("a");
         s.AddChar('h', 0xFF);
         s.AddChar('b', ' ');
         return s;
     },
     2,
     [](YStrPos& p) { return p.Delete(1); },
     {'a', ESC, 0xFF, ' ', 'h', ESC, ' ', 0xFF},
     1,
     kEnd},
    {"InsertAtPastEndAppends",
     [] { return PosText("ab"); },
     3,
     InsertKanjiB,
     {'a', 'b', ESC, '5', ' ', 0x83, 0x42, ESC, ' ', '5'},
     0,
     kEnd},
    {"InsertItself",
     [] { return PosText("ab"); },
     2,
     [](YStrPos& p) { return p.Insert(*const_cast<YStr*>(p.String())); },
     {'a', 'a', 'b', 'b'},
     2,
     kB},
};

class YStrPosEditTest : public ::testing::TestWithParam<PosEditCase> {};

TEST_P(YStrPosEditTest, RepairsMarkers) {
    const PosEditCase& c = GetParam();
    YStr s = c.make();
    const int before = s.Count();
    YStrPos p;
    p.Attach(s);
    if (c.index <= s.Count())
        p.MoveTo(c.index);
    else
        p.SetEnd(true);
    // The InsertItself case passes s as its own source, so the text is read from the string that
    // is being changed: "ab" put at 2 into itself gives a, then ab, then b.
    const int result = c.edit(p);
    EXPECT_EQ(BytesOf(s), c.bytes);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(p.Get(), c.after);
    ExpectSound(s);
    // The index has to follow the edit as well, so a fresh lookup by that index must find the same
    // character.
    if (!p.AtEnd()) {
        EXPECT_EQ(s.CharAt(p.Index()), c.after);
    }
    // Each case adds or removes characters, so an unchanged count means the edit did nothing.
    EXPECT_NE(s.Count(), before);
}

// The case names become parts of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Edits, YStrPosEditTest, ::testing::ValuesIn(kPosEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(YStrPosTest, ReadOnlyPositionsDoNotEdit) {
    YStr s = PosText("ab");
    YStrPos p;
    p.AttachConst(s);
    EXPECT_EQ(p.InsertChar('x', ' '), 0);
    EXPECT_EQ(p.Delete(1), 0);
    // A position joined to no string refuses edits with 0 too, and reads as the end character.
    YStrPos detached;
    EXPECT_EQ(detached.InsertChar('x', ' '), 0);
    EXPECT_EQ(detached.Get(), kEnd);
    EXPECT_EQ(TextOf(s), "ab");
}

struct ViewCase {
    const char* name;
    std::function<YSubStr(const YStr&)> view;
    Bytes written; // the view written into an empty string
    int count;
};

void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.name;
}

// a, two Shift-JIS characters, b.
YStr WideText() {
    // Two kanji share one run, so a view can begin or end between them, where no marker stands.
    YStr s = PosText("a");
    s.AddChar(kKanjiA, '5');
    s.AddChar(kKanjiB, '5');
    s.AddChar('b', ' ');
    return s;
}

YStrPos At(const YStr& s, int index) {
    YStrPos p;
    p.AttachConst(s);
    // The result is not checked, so callers pass an index that lies inside the text.
    p.MoveTo(index);
    return p;
}

// Backward views include the character under the position: Sub(-2) at 3 covers 2 and 3. Between
// takes in both ends in either order, so 4 and 2 give three characters. A view that runs over an
// end is shortened, as Mid(3, 9) is to two characters, while a Mid that starts at 0 or 5 is empty.
const ViewCase kViews[] = {
    {"MidInsideRun",
     [](const YStr& s) { return s.Mid(2, 2); },
     {ESC, '5', ' ', 0x83, 0x41, 0x83, 0x42, ESC, ' ', '5'},
     2},
    {"MidIntoRun",
     [](const YStr& s) { return s.Mid(1, 2); },
     {'a', ESC, '5', ' ', 0x83, 0x41, ESC, ' ', '5'},
     2},
    {"MidOutOfRunStopsAtEnd",
     [](const YStr& s) { return s.Mid(3, 9); },
     {ESC, '5', ' ', 0x83, 0x42, ESC, ' ', '5', 'b'},
     2},
    {"MidFromEnd", [](const YStr& s) { return s.Mid(-1, 1); }, {'b'}, 1},
    {"MidOutside", [](const YStr& s) { return s.Mid(5, 1); }, {}, 0},
    {"MidZero", [](const YStr& s) { return s.Mid(0, 1); }, {}, 0},
    {"MidToEnd",
     [](const YStr& s) { return s.MidToEnd(2); },
     {ESC, '5', ' ', 0x83, 0x41, 0x83, 0x42, ESC, ' ', '5', 'b'},
     3},
    {"Left", [](const YStr& s) { return s.Left(1); }, {'a'}, 1},
    {"LeftNone", [](const YStr& s) { return s.Left(0); }, {}, 0},
    {"LastChar", [](const YStr& s) { return s.LastChar(); }, {'b'}, 1},
    {"SubBackward",
     [](const YStr& s) { return At(s, 3).Sub(-2); },
     {ESC, '5', ' ', 0x83, 0x41, 0x83, 0x42, ESC, ' ', '5'},
     2},
    {"SubBackwardPastStart",
     [](const YStr& s) { return At(s, 2).Sub(-5); },
     {'a', ESC, '5', ' ', 0x83, 0x41, ESC, ' ', '5'},
     2},
    {"SubToStart",
     [](const YStr& s) { return At(s, 2).SubToEnd(false); },
     {'a', ESC, '5', ' ', 0x83, 0x41, ESC, ' ', '5'},
     2},
    {"Between",
     [](const YStr& s) { return At(s, 4).Between(At(s, 2)); },
     {ESC, '5', ' ', 0x83, 0x41, 0x83, 0x42, ESC, ' ', '5', 'b'},
     3},
    {"BetweenStrings",
     [](const YStr& s) {
         // Static, so the second string still exists when the test reads the returned view.
         // Positions in two different strings span nothing and give an empty view.
         static const YStr other = PosText("zz");
         return At(s, 1).Between(At(other, 1));
     },
     {},
     0},
};

class YStrViewTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(YStrViewTest, CopiesTheViewedText) {
    const ViewCase& c = GetParam();
    const YStr s = WideText();
    const YSubStr view = c.view(s);
    EXPECT_EQ(view.charCount, c.count);
    // Copying supplies the markers that the view lacks: Mid(2, 2) lies wholly inside the run, yet
    // the written string opens the run from ' ' and closes it.
    YStr written(view);
    EXPECT_EQ(BytesOf(written), c.written);
    EXPECT_EQ(written.Count(), c.count);
    ExpectSound(written);
}

INSTANTIATE_TEST_SUITE_P(Views, YStrViewTest, ::testing::ValuesIn(kViews),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(YStrPosTest, FindStaysOrRestores) {
    const YStr s = WideText();
    YStrPos p;
    p.AttachConst(s);
    EXPECT_EQ(p.Find(kKanjiB, '5', 1, false), 3);
    EXPECT_EQ(p.Index(), 3);
    // A failed search returns 0 and puts the position back, so the index is still 3.
    EXPECT_EQ(p.Find('a', ' ', 1, false), 0);
    EXPECT_EQ(p.Index(), 3);
    // The search starts with the character under the position and finds the second kanji at 3.
    // With the flag set the result is 2, one further on in the search direction.
    EXPECT_EQ(p.Find(kKanjiB, '5', -1, true), 2);
    EXPECT_EQ(p.Find('a', ' ', -1, false), 1);
    EXPECT_EQ(s.FindChar(kB), 4);
    // The search starts at 2, so the a at index 1 is not found.
    EXPECT_EQ(s.FindCharFrom(2, kA), 0);
    EXPECT_EQ(s.CountChar({kKanjiA, '5'}), 1);
    // The same code in another charset is a different character and does not match.
    EXPECT_EQ(s.FindChar({kKanjiA, '6'}), 0);
}

} // namespace
