// The area clipboard (round trips, transparent paste, placement, malformed
// blocks), flips and rotations of the selection, and value replacement.
#include "tests/imaging/editview_fixture.h"
#include "window/yclipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace editviewtest {
namespace {

// Drives the range tool's clipboard and transforms on real views and compares the planes
// afterwards. MakeClipView fills each picture with a pattern that tells where a pixel came from,
// SelectPixels sets a selection without the mouse, and Commit ends the tool operation, after which
// the tests read the planes. Codes() shows the commands sent to the owner since the last look, so
// the order of Pump, TakeCommands and Commit matters. Hand-made clipboard blocks come from Packed,
// Header and Append. A last test checks value replacement on plane sets alone.
constexpr COLORREF kWhite = 0xFFFFFF;

class ClipTest : public EditViewTest {
protected:
    // A picture whose D, A and B values differ at every pixel (no white pixel).
    YDBase* MakeClipView(int w, int h, int bBits = 8) {
        // With bBits at 0 the view gets no B plane, which the fill loop below allows for.
        YDBase* v = MakeView(300, 250, 0, 1, 1, 1, false);
        v->SetExtraPlanes(bBits);
        v->ResizeBackBuffer();
        EXPECT_TRUE(v->CreateImage(w, h, 24));
        v->ImageReplaced(true);
        YADIB* p = v->GetEditImage();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Red holds the column and green the row, so a moved pixel names its source:
                // RGB(12, 23, 30) came from (2, 3). Blue stays 30, so no pixel equals the white
                // key colour.
                p->D()->SetPixel(x, y, RGB(10 + x, 20 + y, 30));
                // Starts at 1, so no cell has an A value of 0 at the sizes used here; the largest
                // is 39, in a 20 x 20 picture.
                p->A()->SetPixel(x, y, static_cast<std::uint32_t>(1 + x + y) & 0xFF);
                if (p->B()) p->B()->SetPixel(x, y, static_cast<std::uint32_t>(2 * x + y) & 0xFF);
            }
        v->SetClipboardFormat(kClipFormat);
        v->undoWord |= YDBase::kUndoRecording;
        v->SetTool(YDBase::kToolRange, 0);
        Pump();
        // Drops the commands sent during the set-up, so that a test sees only its own.
        TakeCommands();
        return v;
    }
    static void SelectPixels(YDBase* v, const YRect& r) {
        // Puts the view straight into the state of a finished selection. The frame has to be shown
        // as well, since the transforms refuse to work without it. The rectangle includes its
        // right and bottom pixels.
        v->selection = r;
        v->selectionState = 2;
        v->SetFrameMode(1);
    }
    static void Commit(YDBase* v) { v->EndToolOperation(v->tool); }
    static std::vector<std::uint8_t> Packed(int bits, int w, int h, std::uint32_t value) {
        YDIB dib(false);
        EXPECT_TRUE(dib.Allocate(bits, w, h));
        dib.Fill(value);
        std::vector<std::uint8_t> out(dib.PackedSize());
        // WritePacked takes the address of the write position, so it gets a variable of its own.
        std::uint8_t* cursor = out.data();
        dib.WritePacked(&cursor, out.size());
        return out;
    }
    static std::vector<std::uint8_t> Header(const char* name = kClipFormat) {
        // The start of a clipboard block: the format name, a zero byte, then the key colour in
        // four bytes, low byte first (FF FF FF 00 for white). Tagged planes follow it.
        std::vector<std::uint8_t> out(name, name + std::strlen(name));
        out.push_back(0);
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(kWhite >> (8 * i)));
        return out;
    }
    static void Append(std::vector<std::uint8_t>* to, char tag,
                       const std::vector<std::uint8_t>& p) {
        // One plane in a block is a tag byte, 'D', 'A' or 'B', directly followed by the packed
        // picture.
        to->push_back(static_cast<std::uint8_t>(tag));
        to->insert(to->end(), p.begin(), p.end());
    }
};

TEST_F(ClipTest, CopyThenPasteRoundTripsEveryPlane) {
    YDBase* from = MakeClipView(20, 16);
    // Both edges count, so this is 8 x 5 pixels; pasted at the top left it ends at right 7 and
    // bottom 4, and pixel (x, y) comes from (x + 2, y + 3).
    SelectPixels(from, {2, 3, 9, 7});
    from->Copy(true);
    EXPECT_EQ(Codes(), (std::vector<int>{407}));
    EXPECT_EQ(from->selectionState, 2);
    EXPECT_EQ(from->GetPixelColor(2, 3), RGB(12, 23, 30));
    Commit(from);

    YDBase* to = MakeClipView(20, 16);
    // A colour absent from the source pattern, so pixels outside the pasted area can be told from
    // pasted ones.
    to->GetEditImage()->Fill(0x123456, 0, 0);
    to->Paste();
    EXPECT_EQ(Codes(), (std::vector<int>{454}));
    Pump();
    EXPECT_EQ(Codes(), (std::vector<int>{404, 403}));
    EXPECT_EQ(to->selectionState, 4);
    EXPECT_TRUE(to->viewOptions & YDBase::kViewModified) << "written at the commit";
    EXPECT_EQ(to->pasteKind, 'D');
    EXPECT_EQ(to->selection.right, 7);
    EXPECT_EQ(to->selection.bottom, 4);
    Commit(to);
    EXPECT_EQ(Codes(), (std::vector<int>{431, 451, 430}));
    EXPECT_TRUE(to->editLabel.EqualsAnsi("CB Pasted"));
    YADIB* a = from->GetEditImage();
    YADIB* b = to->GetEditImage();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(b->D()->GetPixel(x, y), a->D()->GetPixel(x + 2, y + 3)) << x << "," << y;
            EXPECT_EQ(b->A()->GetPixel(x, y), a->A()->GetPixel(x + 2, y + 3));
            EXPECT_EQ(b->B()->GetPixel(x, y), a->B()->GetPixel(x + 2, y + 3));
        }
    // Column 8 is the first one right of the pasted area and must keep the fill.
    EXPECT_EQ(b->D()->GetPixel(8, 0), 0x123456u);
}

TEST_F(ClipTest, PastedKeyColourPixelsAreTransparent) {
    YDBase* from = MakeClipView(10, 10);
    // The selection starts at (2, 2), so this white pixel arrives at (1, 1). There both the colour
    // and the A value of the target must stay, although the source has an A value of 7.
    from->GetEditImage()->D()->SetPixel(3, 3, kWhite);
    SelectPixels(from, {2, 2, 4, 4});
    from->Copy(false);
    Commit(from);
    YDBase* to = MakeClipView(10, 10);
    to->GetEditImage()->Fill(0x00FF00, 5, 0);
    to->Paste();
    Commit(to);
    EXPECT_EQ(to->GetPixelColor(0, 0), RGB(12, 22, 30));
    EXPECT_EQ(to->GetPixelColor(1, 1), 0x00FF00u);
    EXPECT_EQ(to->GetAValue(1, 1), 5u);
}

TEST_F(ClipTest, ABiggerAreaPastesAtTheTopLeftAndKeepsInside) {
    YDBase* from = MakeClipView(20, 20);
    // An area of 12 x 12 for a picture of 10 x 10. The selection keeps its full size, to right 11,
    // but the commit writes only what falls inside: (9, 9) receives source pixel (12, 12), and the
    // picture does not grow.
    SelectPixels(from, {3, 3, 14, 14});
    from->Copy(false);
    Commit(from);
    YDBase* to = MakeClipView(10, 10);
    to->Paste();
    EXPECT_EQ(to->selection.left, 0);
    EXPECT_EQ(to->selection.right, 11);
    Commit(to);
    EXPECT_EQ(to->GetPixelColor(9, 9), RGB(22, 32, 30));
    EXPECT_EQ(to->GetImageSize().width, 10);
}

TEST_F(ClipTest, MalformedBlocksPasteNothing) {
    YDBase* v = MakeClipView(10, 10);
    const std::vector<std::uint8_t> d = Packed(24, 4, 3, 0x102030);
    const std::vector<std::uint8_t> a = Packed(8, 4, 3, 7);
    std::vector<std::vector<std::uint8_t>> blocks;
    // A block under another format name.
    blocks.push_back(Header("VIRUV_CF_5005"));
    Append(&blocks.back(), 'D', d);
    blocks.push_back(Header());
    // Overwrites the zero byte that ends the name.
    blocks.back()[std::strlen(kClipFormat)] = 'x';
    Append(&blocks.back(), 'D', d);
    // The name alone, without its zero byte or a key colour.
    blocks.push_back(
        std::vector<std::uint8_t>(kClipFormat, kClipFormat + std::strlen(kClipFormat)));
    blocks.push_back(Header());
    // An A plane with no D plane before it.
    Append(&blocks.back(), 'A', a);
    blocks.push_back(Header());
    Append(&blocks.back(), 'D', d);
    // The D plane loses its last 5 bytes.
    blocks.back().resize(blocks.back().size() - 5);
    blocks.push_back(Header());
    Append(&blocks.back(), 'D', d);
    // An A plane 5 pixels wide beside a D plane of 4.
    Append(&blocks.back(), 'A', Packed(8, 5, 3, 7));
    blocks.push_back(Header());
    Append(&blocks.back(), 'D', d);
    // An A plane of the right size but 24 bits deep.
    Append(&blocks.back(), 'A', Packed(24, 4, 3, 7));
    // A header claiming more rows than the block holds.
    std::vector<std::uint8_t> tall = d;
    // Bytes 8 and 9 are the low half of the height in the packed header; 0x2710 makes it 10000
    // rows while the data holds 3.
    tall[8] = 0x10;
    tall[9] = 0x27;
    blocks.push_back(Header());
    Append(&blocks.back(), 'D', tall);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // All blocks go to the same view, so each refusal must leave it with no selection, no
        // floating picture and no command for the next round.
        PutBlock(v, blocks[i]);
        v->Paste();
        Pump();
        EXPECT_EQ(Codes(), (std::vector<int>{})) << i;
        EXPECT_EQ(v->selectionState, 0) << i;
        EXPECT_EQ(v->GetFloatImage()->D(), nullptr) << i;
    }
}

TEST_F(ClipTest, ATagForAPlaneTheViewLacksIsReadPast) {
    // This view has no B plane, but the block below carries one. The D and A planes must still
    // arrive, checked at (3, 2), the last cell of the 4 x 3 area.
    YDBase* v = MakeClipView(10, 10, 0);
    std::vector<std::uint8_t> block = Header();
    Append(&block, 'D', Packed(24, 4, 3, 0x102030));
    Append(&block, 'A', Packed(8, 4, 3, 7));
    Append(&block, 'B', Packed(8, 4, 3, 9));
    PutBlock(v, block);
    v->Paste();
    ASSERT_EQ(v->selectionState, 4);
    Commit(v);
    EXPECT_EQ(v->GetPixelColor(3, 2), 0x102030u);
    EXPECT_EQ(v->GetAValue(3, 2), 7u);
}

TEST_F(ClipTest, LockedPicturesRefuseCutAndPasteButCopy) {
    YDBase* v = MakeClipView(10, 10);
    SelectPixels(v, {2, 2, 4, 4});
    // While the lock is set, Cut sends nothing and Paste leaves the selection in state 2; Copy
    // still works because it changes no pixel.
    v->paint |= YDBase::kPaintLocked;
    v->Cut(true);
    EXPECT_EQ(Codes(), (std::vector<int>{}));
    v->Copy(true);
    EXPECT_EQ(Codes(), (std::vector<int>{407}));
    v->Paste();
    EXPECT_EQ(v->selectionState, 2);
    v->paint &= ~YDBase::kPaintLocked;
    v->Cut(true);
    // Cutting is an edit followed by a copy: the codes of a commit come first, then the 407 that
    // Copy sends.
    EXPECT_EQ(Codes(), (std::vector<int>{431, 451, 430, 407}));
    EXPECT_EQ(v->GetPixelColor(3, 3), kWhite);
    EXPECT_EQ(v->selectionState, 0);
}

// The selection's D colours after a transform, row by row, as offsets from the
// picture's own pattern RGB(10 + x, 20 + y, 30).
std::vector<std::vector<int>> Columns(YDBase* v, const YRect& r) {
    std::vector<std::vector<int>> rows;
    for (int y = r.top; y <= r.bottom; ++y) {
        std::vector<int> row;
        for (int x = r.left; x <= r.right; ++x) {
            const COLORREF c = v->GetPixelColor(x, y);
            // Packs the source position into one number: RGB(12, 23, 30) gives 2 x 100 + 3 = 203.
            // A vacated white pixel would give 24735, which matches no expected cell.
            row.push_back((GetRValue(c) - 10) * 100 + GetGValue(c) - 20);
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(ClipTest, FlipsAndRotationsMoveTheCells) {
    struct Case {
        const char* name;
        // A flip of -1 means the case rotates by angle instead; 0 reverses the order of the rows
        // and 1 that of the columns.
        int flip, angle;
        YRect before, after;
        std::vector<std::vector<int>> cells; // 100 x source column + source row
    };
    // The top left corner stays put while a quarter turn swaps the sides, so 4 x 2 becomes 2 x 4.
    // The turn is clockwise: at 90 degrees the first row is source column 1 read from the bottom
    // up, 102 then 101.
    const Case cases[] = {
        {"flip rows",
         0,
         0,
         {1, 1, 3, 3},
         {1, 1, 3, 3},
         {{103, 203, 303}, {102, 202, 302}, {101, 201, 301}}},
        {"flip columns", 1, 0, {1, 1, 3, 2}, {1, 1, 3, 2}, {{301, 201, 101}, {302, 202, 102}}},
        {"rotate 90",
         -1,
         90,
         {1, 1, 4, 2},
         {1, 1, 2, 4},
         {{102, 101}, {202, 201}, {302, 301}, {402, 401}}},
        {"rotate 180", -1, 180, {1, 1, 3, 2}, {1, 1, 3, 2}, {{302, 202, 102}, {301, 201, 101}}},
        {"rotate 270",
         -1,
         270,
         {1, 1, 4, 2},
         {1, 1, 2, 4},
         {{401, 402}, {301, 302}, {201, 202}, {101, 102}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YDBase* v = MakeClipView(10, 10);
        SelectPixels(v, c.before);
        if (c.flip >= 0)
            YDBase_FlipSelection(v, c.flip);
        else
            YDBase_RotateSelection(v, c.angle);
        // The transformed pixels are still floating here, as after a paste; the commit writes
        // them.
        EXPECT_EQ(v->selectionState, 4);
        EXPECT_EQ(v->selection.right, c.after.right);
        EXPECT_EQ(v->selection.bottom, c.after.bottom);
        Commit(v);
        EXPECT_EQ(Columns(v, c.after), c.cells);
        // Vacating and writing back are one step.
        EXPECT_TRUE(v->Undo());
        // After a quarter turn of the 4 x 2 area this corner, (4, 2), lies outside the result, so
        // it shows that one undo also brings back the vacated cells.
        EXPECT_EQ(v->GetPixelColor(c.before.right, c.before.bottom),
                  RGB(10 + c.before.right, 20 + c.before.bottom, 30));
        EXPECT_EQ(v->undoList.cursor, 0);
    }
}

// The commit of a transformed selection tells the owner of its step (430)
// under the label of the area edit, or of the transform after a fresh selection.
TEST_F(ClipTest, ACommittedTransformIsAnEditOfItsOwn) {
    struct Case {
        const char* name;
        int kind; // paint bits 2-4 before the transform
        int flip, angle;
        const char* label;
    };
    const Case cases[] = {
        {"fresh flip", 0, 1, 0, "Area Flipped"},
        {"fresh rotation", 0, -1, 90, "Area Rotated"},
        {"moved flip", 8, 0, 0, "Area Moved"},
        {"pasted rotation", 12, -1, 270, "CB Pasted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YDBase* v = MakeClipView(10, 10);
        // Clears the old kind before setting the new one, since the two would otherwise mix. Kind
        // 0 takes its label from the transform, while 8 and 12 keep the label of the earlier move
        // or paste.
        v->paint = static_cast<std::uint16_t>((v->paint & ~YDBase::kPaintAreaKindMask) | c.kind);
        SelectPixels(v, {1, 1, 4, 2});
        if (c.flip >= 0)
            YDBase_FlipSelection(v, c.flip);
        else
            YDBase_RotateSelection(v, c.angle);
        // Removes the commands of the transform itself, so that the codes below belong to the
        // commit alone.
        Pump();
        TakeCommands();
        Commit(v);
        EXPECT_EQ(Codes(), (std::vector<int>{431, 451, 430}));
        EXPECT_TRUE(v->editLabel.EqualsAnsi(c.label));
        // The next selection, committed untouched, is no edit.
        v->paint &= static_cast<std::uint16_t>(~YDBase::kPaintAreaKindMask);
        SelectPixels(v, {1, 1, 2, 2});
        // Lifts the area without moving it. The commit must then leave out 430, which shows that
        // the mark left by the transform does not reach the next selection.
        v->LiftSelection({});
        v->behaviour |= YDBase::kBehLifted;
        Pump();
        TakeCommands();
        Commit(v);
        EXPECT_EQ(Codes(), (std::vector<int>{431, 451}));
    }
}

// An angle of 45, a flip of 2 and a hidden frame are each refused. The selection must stay in
// state 2, not float in state 4, and no undo step may be recorded.
TEST_F(ClipTest, TransformsNeedAShownFrameAndASoundArgument) {
    YDBase* v = MakeClipView(10, 10);
    SelectPixels(v, {1, 1, 3, 3});
    YDBase_RotateSelection(v, 45);
    YDBase_FlipSelection(v, 2);
    EXPECT_EQ(v->selectionState, 2);
    v->SetFrameMode(0);
    YDBase_FlipSelection(v, 0);
    EXPECT_EQ(v->selectionState, 2);
    EXPECT_EQ(v->undoList.GetCount(), 0);
}

TEST(ReplaceValue, ChangesTheColourWhereTheAValueSaysSo) {
    YADIB set(false);
    ASSERT_TRUE(set.Create(24, 8, 0, 3, 1));
    set.D()->Fill(0x0000FF);
    set.A()->SetPixel(1, 0, 4);
    set.D()->SetPixel(2, 0, 0x00FF00);
    // With true, only cells whose A value is 0 change: (0, 0) does, (1, 0) with 4 does not, and
    // (2, 0) has another colour.
    YADIB_ReplaceValue(&set, 0x0000FF, 0xFF0000, true);
    EXPECT_EQ(set.D()->GetPixel(0, 0), 0xFF0000u);
    EXPECT_EQ(set.D()->GetPixel(1, 0), 0x0000FFu);
    EXPECT_EQ(set.D()->GetPixel(2, 0), 0x00FF00u);
    // With false, the cell with an A value of 4 is changed too.
    YADIB_ReplaceValue(&set, 0x0000FF, 0x00FFFF, false);
    EXPECT_EQ(set.D()->GetPixel(1, 0), 0x00FFFFu);
    YADIB noA(false);
    ASSERT_TRUE(noA.Create(24, 0, 0, 2, 1));
    noA.D()->Fill(0x0000FF);
    // Asking for the A test on a set without an A plane changes nothing.
    YADIB_ReplaceValue(&noA, 0x0000FF, 0, true);
    EXPECT_EQ(noA.D()->GetPixel(0, 0), 0x0000FFu);
}

} // namespace
} // namespace editviewtest
