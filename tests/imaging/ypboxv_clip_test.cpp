// The line clipboard: the payload of a copy, round trips at the visible
// top-left and at the context-menu point, fresh ids for clashing pasted
// shapes, and which blocks paste as lines and which go to the picture paste.
#include "tests/imaging/ypboxv_edit_fixture.h"
#include "window/yclipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace editviewtest {
namespace {

using shapetest::Bytes;

// Drives copy, cut and paste of lines on a view and checks the raw clipboard bytes as well as the
// resulting shape set. On the way out, selected lines are copied and Block() reads the bytes back.
// On the way in, LineBlock() and PictureBlock() build blocks by hand, valid or damaged, and
// PasteLines() has to sort them. The clipboard is the shared channel, so a block must be put there
// before the paste it feeds. Command codes pile up until AllCodes() takes them, which is why
// set-up steps end with a call whose result is dropped.
class LineClipTest : public LineEditTest {
protected:
    // Two lines, the second starting at the first; both selected.
    YPBoxV* MakeTwoLines() {
        YPBoxV* v = MakeLineView(200, 150);
        YShape* a = AddLine(v, 10, 12, 20, 12);
        YShape* b = AddLine(v, 20, 12, 14, 18, 0x00FF00);
        // The link makes the second line depend on the first one's id, so a paste that renews ids
        // has to rewrite it too. It is set straight on the shape after AddLine, hence the refresh
        // before the lines are selected.
        b->startLink.shapeId = a->id;
        v->RefreshShapeCopy();
        Select(v, {1, 2});
        AllCodes();
        return v;
    }
    Bytes Block(YPBoxV* v) {
        YClipboard clipboard;
        EXPECT_TRUE(clipboard.Open(v));
        const auto* data = static_cast<const std::uint8_t*>(clipboard.GetData(v->clipboardFormat));
        // Without data in this format the result is empty, so a caller has to check the size
        // before it steps to the stream.
        if (!data) return {};
        return Bytes(data, data + clipboard.DataSize());
    }
    // The format name, 0, 'V', m and the stream.
    static Bytes LineBlock(const Bytes& stream, std::int32_t m) {
        Bytes b(kClipFormat, kClipFormat + std::strlen(kClipFormat));
        b.push_back(0);
        b.push_back('V');
        // m need not match the stream, which lets a case claim a negative or too large length.
        // With a name of n bytes the tag lies at n + 1, m at n + 2 to n + 5 and the stream at n +
        // 6.
        shapetest::PutI32(b, m);
        b.insert(b.end(), stream.begin(), stream.end());
        return b;
    }
    // The stream of two lines at (0, 0) and (3, 2) relative to the paste point.
    static Bytes TwoLineStream() {
        YShapeSet set;
        for (int i = 0; i < 2; ++i) {
            auto* s = new YShape;
            // Origin, x axis (5, 0), y axis (0, 4): the lines run from (0, 0) to (5, 4) and from
            // (3, 2) to (8, 6).
            const double frame[6] = {3.0 * i, 2.0 * i, 5.0, 0.0, 0.0, 4.0};
            s->Reset(YShape::kLine, frame);
            set.Add(s);
        }
        shapetest::MemStream stream;
        set.Write(stream, 0.0, 0.0, false);
        return stream.bytes();
    }
    // A picture block of a 2 x 2 D plane with the key colour.
    static Bytes PictureBlock(std::uint32_t key) {
        Bytes b(kClipFormat, kClipFormat + std::strlen(kClipFormat));
        b.push_back(0);
        // The key's low byte lands at n + 1, just where a line block has its 'V' (0x56). Key
        // 0x123456 gives 56 34 12 00 and then 'D' (0x44), so read as a line block its m would be
        // 0x44001234, far more than the block holds.
        shapetest::PutI32(b, static_cast<std::int32_t>(key));
        b.push_back('D');
        YDIB dib(false);
        EXPECT_TRUE(dib.Allocate(24, 2, 2));
        dib.Fill(0x0000FF);
        Bytes packed(dib.PackedSize());
        std::uint8_t* cursor = packed.data();
        EXPECT_TRUE(dib.WritePacked(&cursor, packed.size()));
        b.insert(b.end(), packed.begin(), packed.end());
        b.push_back(0);
        b.push_back(0);
        return b;
    }
    static YDRect BoundsOf(YPBoxV* v) { return YShapeSet_SelectionBounds(v->shapes); }
};

TEST_F(LineClipTest, CopyPutsTheSelectedLinesRelativeToTheirTopLeft) {
    YPBoxV* v = MakeTwoLines();
    // This third line stays unselected and has to be missing from the block.
    AddLine(v, 1, 1, 2, 2);
    KeyDown(v, 'C', YKey::kCtrl);
    EXPECT_EQ(AllCodes(), std::vector<int>{407});
    const Bytes block = Block(v);
    const std::size_t n = std::strlen(kClipFormat);
    ASSERT_GT(block.size(), n + 6);
    EXPECT_EQ(std::string(block.begin(), block.begin() + static_cast<long>(n)), kClipFormat);
    EXPECT_EQ(block[n], 0);
    EXPECT_EQ(block[n + 1], 'V');
    const auto m = static_cast<std::size_t>(shapetest::GetLe(block, n + 2, 4));
    EXPECT_EQ(block.size(), n + 6 + m);
    shapetest::MemStream expected;
    // The selection's top-left is (10, 12), as the second line, from (20, 12) to (14, 18), has no
    // smaller coordinate. The first line is thus stored at (0, 0) and the second with origin (10,
    // 0).
    v->shapes.Write(expected, 10.0, 12.0, true);
    EXPECT_EQ(Bytes(block.begin() + static_cast<long>(n + 6), block.end()), expected.bytes());
    EXPECT_EQ(v->shapes.Count(), 3) << "a copy changes nothing";
    EXPECT_EQ(v->undoList.GetCount(), 0);
}

TEST_F(LineClipTest, CopyWithoutSelectionHoldsOnlyTheTerminator) {
    YPBoxV* v = MakeLineView();
    AddLine(v, 1, 1, 5, 5);
    // Even with nothing selected a block is put on the clipboard, but code 407 is not sent.
    v->CopyLines(false);
    EXPECT_EQ(AllCodes(), std::vector<int>{});
    const Bytes block = Block(v);
    const std::size_t n = std::strlen(kClipFormat);
    shapetest::MemStream terminator;
    YShapeSet().Write(terminator, 0.0, 0.0, false);
    // A fatal check, because the iterator arithmetic below would run past the end of an empty or
    // short block.
    ASSERT_EQ(block.size(), n + 6 + terminator.bytes().size());
    YShapeSet read;
    shapetest::MemStream stream(Bytes(block.begin() + static_cast<long>(n + 6), block.end()));
    YShapeReadEnd end{};
    EXPECT_EQ(read.Read(stream, 0, 0, YShape::kVersion, &end), 0);
    EXPECT_EQ(end, YShapeReadEnd::kTerminator);
}

TEST_F(LineClipTest, RoundTripAtTheVisibleTopLeft) {
    YPBoxV* v = MakeTwoLines();
    KeyDown(v, 'C', YKey::kCtrl);
    // Scrolled after the copy, so that the paste point differs from the old place: the top-left
    // moves from (10, 12) to (6, 4).
    v->SetHScrollPos(6);
    v->SetVScrollPos(4);
    int x = 0, y = 0;
    v->GetScrollPos(&x, &y);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 4);
    AllCodes();
    WatchLabels(v);
    KeyDown(v, 'V', YKey::kCtrl);
    const std::vector<int> sent = Codes();
    EXPECT_EQ(sent.front(), 431);
    EXPECT_EQ(std::vector<int>(sent.end() - 2, sent.end()), (std::vector<int>{454, 430}));
    EXPECT_EQ(labels_, std::vector<std::string>{"Line Pasted"});
    EXPECT_EQ(v->undoList.GetCount(), 1);
    EXPECT_EQ(v->redoList.GetCount(), 1);
    ASSERT_EQ(v->shapes.Count(), 4);
    EXPECT_EQ(Selected(v), (std::vector<int>{3, 4})) << "exactly the pasted lines";
    EXPECT_EQ(v->GetShownTool(), YPBoxV::kToolSelectLines);
    EXPECT_EQ(v->pasteKind, 'V');
    const YDRect box = BoundsOf(v);
    EXPECT_DOUBLE_EQ(box.x1, x);
    EXPECT_DOUBLE_EQ(box.y1, y);
    // The pasted pair keeps its shape; clashing ids are fresh and the link follows.
    YShape* a = v->shapes.GetAt(3);
    YShape* b = v->shapes.GetAt(4);
    EXPECT_DOUBLE_EQ(b->frame[0] - a->frame[0], 10.0);
    EXPECT_NE(a->id, v->shapes.GetAt(1)->id);
    EXPECT_NE(b->id, v->shapes.GetAt(2)->id);
    EXPECT_NE(a->id, b->id);
    // A link left at its stored id would tie the pasted line to the original first line. The check
    // after it shows that the original's own link is untouched.
    EXPECT_EQ(b->startLink.shapeId, a->id);
    EXPECT_EQ(v->shapes.GetAt(2)->startLink.shapeId, v->shapes.GetAt(1)->id);
    // The counter has to pass both fresh ids, or the next new line would clash with a pasted one.
    EXPECT_GT(v->shapes.nextId, std::max(a->id, b->id));
    v->Undo();
    EXPECT_EQ(v->shapes.Count(), 2);
}

TEST_F(LineClipTest, RoundTripAtTheContextMenuPoint) {
    YPBoxV* v = MakeTwoLines();
    KeyDown(v, 'X', YKey::kCtrl);
    EXPECT_EQ(v->shapes.Count(), 0) << "cut";
    v->contextPoint = {Cx(7), Cx(9)};
    // The flag makes the paste use contextPoint instead of the visible top-left. It holds for one
    // paste, which clears it.
    v->paint |= YDBase::kPaintAtMenuPoint;
    const YPoint at = v->ClientToImage(false, false, true, v->contextPoint.x, v->contextPoint.y);
    v->PasteLines();
    ASSERT_EQ(v->shapes.Count(), 2);
    EXPECT_EQ(v->paint & YDBase::kPaintAtMenuPoint, 0);
    const YDRect box = BoundsOf(v);
    EXPECT_DOUBLE_EQ(box.x1, at.x);
    EXPECT_DOUBLE_EQ(box.y1, at.y);
    EXPECT_EQ(v->shapes.GetAt(2)->startLink.shapeId, v->shapes.GetAt(1)->id);
    // Cut and paste: two steps.
    v->Undo();
    EXPECT_EQ(v->shapes.Count(), 0);
    v->Undo();
    EXPECT_EQ(v->shapes.Count(), 2);
    // The second undo brings the cut lines back at their old x of 10, not at the paste point.
    EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[0], 10.0);
}

struct BlockCase {
    const char* name;
    std::function<Bytes()> block;
    int lines;    // lines pasted
    bool picture; // went to the picture paste and was taken there
};

TEST_F(LineClipTest, BlocksPasteAsLinesOnlyInTheLineLayout) {
    using T = LineClipTest;
    const Bytes stream = TwoLineStream();
    // The cases capture stream and m by reference, so both have to outlive the loop that calls
    // them.
    const auto m = static_cast<std::int32_t>(stream.size());
    // An m of -1, or one byte more than the block holds, rejects the whole block: no line is
    // pasted although the stream itself is complete.
    const BlockCase cases[] = {
        {"lines", [&] { return T::LineBlock(stream, m); }, 2, false},
        {"lines with spare bytes after",
         [&] {
             Bytes b = T::LineBlock(stream, m);
             // m still counts the stream alone, so the 7 extra bytes must be ignored.
             b.resize(b.size() + 7, 0xEE);
             return b;
         },
         2, false},
        {"cut stream",
         [&] {
             // The first line is whole and the second breaks off. m matches the shortened stream,
             // so the line read before the break is kept.
             Bytes cut(stream.begin(), stream.begin() + YShape::kFixedBytes + 40);
             return T::LineBlock(cut, static_cast<std::int32_t>(cut.size()));
         },
         1, false},
        {"negative m", [&] { return T::LineBlock(stream, -1); }, 0, false},
        {"oversized m", [&] { return T::LineBlock(stream, m + 1); }, 0, false},
        {"picture, key low byte 0x56", [] { return T::PictureBlock(0x123456); }, 0, true},
        {"picture, key 0x56", [] { return T::PictureBlock(0x56); }, 0, true},
        {"picture, key 0xFFFFFF56", [] { return T::PictureBlock(0xFFFFFF56u); }, 0, true},
        {"another format name",
         [&] {
             Bytes b = T::LineBlock(stream, m);
             b[0] = 'X';
             return b;
         },
         0, false},
        {"name only", [] { return Bytes(kClipFormat, kClipFormat + std::strlen(kClipFormat)); }, 0,
         false},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        YPBoxV* v = MakeLineView();
        AddLine(v, 1, 1, 3, 3);
        PutBlock(v, c.block());
        AllCodes();
        v->PasteLines();
        const std::vector<int> codes = AllCodes();
        EXPECT_EQ(v->shapes.Count(), 1 + c.lines);
        // Code 454 follows a paste of either kind; pasteKind and selectionState tell the two
        // apart, and 'A' remains when nothing was pasted.
        const bool pasted = std::find(codes.begin(), codes.end(), 454) != codes.end();
        EXPECT_EQ(pasted, c.lines > 0 || c.picture);
        EXPECT_EQ(v->pasteKind, c.picture ? 'D' : c.lines > 0 ? 'V' : 'A');
        EXPECT_EQ(v->selectionState, c.picture ? 4 : 0);
        // A pasted picture has no undo step at this point, whereas pasted lines are recorded at
        // once.
        EXPECT_EQ(v->undoList.GetCount(), c.lines > 0 ? 1 : 0);
        if (c.lines > 0) {
            EXPECT_EQ(Selected(v).size(), static_cast<std::size_t>(c.lines));
            EXPECT_DOUBLE_EQ(v->shapes.GetAt(2)->frame[0], 0.0);
        }
    }
}

} // namespace
} // namespace editviewtest
