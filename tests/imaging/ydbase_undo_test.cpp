// The editing view's rectangle undo: depth, redo truncation, chained steps,
// canvas changes, crop parity, empty-cell colours, notifications and the
// compressed snapshots.
#include "editview_fixture.h"

#include "imaging/yvaritem_yadib.h"
#include "tests/imaging/imaging_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace editviewtest {
namespace {

// One recorded area edit: the cell at (x, 0) takes the colour.
void Edit(YDBase* v, int x, COLORREF colour) {
    // The same inclusive one-cell rectangle is pushed on both sides of the write, so the undo list
    // gets the old colour and the redo list the new one. With both pushes after the write, the old
    // colour would be lost.
    v->PushUndoRect(x, 0, x, 0, true);
    v->GetEditImage()->D()->SetPixel(x, 0, colour);
    v->PushRedoRect(x, 0, x, 0, true);
    v->SetEditLabel("Draw Pixel");
    v->NotifyEdit();
}

COLORREF At(YDBase* v, int x, int y = 0) {
    return v->GetEditImage()->D()->GetPixel(x, y);
}

TEST_F(EditViewTest, TwentySixEditsLeaveTwentyFiveSteps) {
    YDBase* v = MakeView(200, 150, 0, 40, 10);
    for (int i = 0; i < 26; ++i)
        Edit(v, i, 0x000001 * (i + 1));
    EXPECT_EQ(v->undoList.GetCount(), 25);
    EXPECT_EQ(v->redoList.GetCount(), 25);
    // Thirty calls are more than the 25 steps held, so the surplus ones at the end of the list
    // must change nothing. Cell 0 keeps its colour because its step was the one dropped; cells 1
    // and 25 go back to white.
    for (int i = 0; i < 30; ++i)
        v->Undo();
    EXPECT_EQ(At(v, 0), 0x000001u) << "the first edit can no longer be undone";
    EXPECT_EQ(At(v, 1), 0xFFFFFFu);
    EXPECT_EQ(At(v, 25), 0xFFFFFFu);
    for (int i = 0; i < 30; ++i)
        v->Redo();
    // Cell 25 was written with i = 25, so its colour is 1 * (25 + 1) = 26.
    EXPECT_EQ(At(v, 25), 26u);
}

TEST_F(EditViewTest, ANewEditDropsTheRedoSteps) {
    YDBase* v = MakeView(200, 150, 0, 40, 10);
    for (int i = 0; i < 3; ++i)
        Edit(v, i, 0x0000FF);
    v->Undo();
    v->Undo();
    Edit(v, 5, 0x00FF00);
    // Three edits less two undone leave one, and the new edit makes two. A redo cursor equal to
    // the count means that nothing is left to redo.
    EXPECT_EQ(v->undoList.GetCount(), 2);
    EXPECT_EQ(v->redoList.cursor, v->redoList.GetCount());
    // With no redo steps left this must do nothing. If the dropped step were still reachable, cell
    // 1 would turn red again.
    v->Redo();
    EXPECT_EQ(At(v, 1), 0xFFFFFFu);
    v->Undo();
    EXPECT_EQ(At(v, 5), 0xFFFFFFu);
    EXPECT_EQ(At(v, 0), 0x0000FFu);
}

TEST_F(EditViewTest, AMoveIsUndoneAndRedoneInOneStep) {
    YDBase* v = MakeView(200, 150, 0, 40, 10);
    v->GetEditImage()->D()->SetPixel(2, 2, 0x0000FF);
    // The pixel was written directly, outside any undo step, so the view's undo copy is brought up
    // to date before the move starts.
    v->RefreshUndoCopy();
    v->SetTool(YDBase::kToolRange, 0);
    v->selection = {2, 2, 3, 3};
    v->LiftSelection({});
    // The chain bit is set before the selection is vacated, so that emptying the old place and
    // writing the new one are tied together as one step for the user.
    v->undoWord |= YDBase::kUndoChain;
    v->VacateSelection();
    v->behaviour |= YDBase::kBehLifted;
    v->selection = {6, 2, 7, 3};
    // The mask clears the area kind before 8 goes in, which leaves the other paint bits as they
    // were.
    v->paint = static_cast<std::uint16_t>((v->paint & ~YDBase::kPaintAreaKindMask) | 8);
    Codes();
    v->CommitFloatingSelection(true);
    EXPECT_EQ(v->editLabel.CStr(), std::string("Area Moved"));
    EXPECT_EQ(At(v, 6, 2), 0x0000FFu);
    EXPECT_EQ(At(v, 2, 2), 0xFFFFFFu);
    // The move makes two records, yet the single Undo below brings the cursor from 2 to 0 and
    // restores both places.
    EXPECT_EQ(v->undoList.GetCount(), 2);
    v->Undo();
    EXPECT_EQ(At(v, 2, 2), 0x0000FFu);
    EXPECT_EQ(At(v, 6, 2), 0xFFFFFFu);
    EXPECT_EQ(v->undoList.cursor, 0);
    v->Redo();
    EXPECT_EQ(At(v, 6, 2), 0x0000FFu);
    EXPECT_EQ(At(v, 2, 2), 0xFFFFFFu);
}

TEST_F(EditViewTest, UndoingACanvasResizeRestoresSizeAndScrollRange) {
    YDBase* v = MakeView(200, 150, 0, 40, 30);
    v->GetEditImage()->D()->SetPixel(5, 5, 0x0000FF);
    // The rectangle is inclusive and in the old picture's coordinates: -10 to 299 gives 299 + 10 +
    // 1 = 310 columns. The last two arguments shift the old content, so the pixel at (5, 5) lands
    // on (15, 10).
    v->ResizeCanvas(-10, -5, 299, 199, 10, 5);
    EXPECT_EQ(v->GetImageSize().width, 310);
    EXPECT_EQ(At(v, 15, 10), 0x0000FFu);
    // After the resize the scroll range is reset by hand. Undo and Redo get no such call below, so
    // they have to adjust the range themselves.
    v->ResetScrollRange();
    EXPECT_EQ(v->AreaWidth(), 310);
    v->Undo();
    EXPECT_EQ(v->GetImageSize().width, 40);
    EXPECT_EQ(v->GetImageSize().height, 30);
    EXPECT_EQ(v->AreaWidth(), 40);
    EXPECT_EQ(v->AreaHeight(), 30);
    EXPECT_EQ(At(v, 5, 5), 0x0000FFu);
    v->Redo();
    EXPECT_EQ(v->GetImageSize().width, 310);
    EXPECT_EQ(v->AreaWidth(), 310);
}

TEST_F(EditViewTest, CropKeepsMovedContentAndSetsTheParity) {
    YDBase* v = MakeView(200, 150, 0, 40, 30, 2);
    v->SetHalfDropMode(1);
    v->SetTool(YDBase::kToolRange, 0);
    // A floating selection moved to (4, 4) is written back before the crop.
    v->GetEditImage()->D()->SetPixel(0, 0, 0x0000FF);
    v->selection = {0, 0, 0, 0};
    v->LiftSelection({0, 0, 1, 1});
    v->behaviour |= YDBase::kBehLifted;
    v->selection = {4, 4, 4, 4};
    v->selectionState = 4;
    // The crop is counted in blocks of 2 by 2 pixels: columns 1 to 4 and rows 0 to 3 give 8 by 8
    // pixels. The moved pixel at (4, 4) loses 1 * 2 columns and no rows, so it ends at (2, 4).
    v->CropToSelection(1, 0, 4, 3, true);
    EXPECT_EQ(v->GetImageSize().width, 8);
    EXPECT_EQ(v->GetImageSize().height, 8);
    EXPECT_EQ(v->halfDropParity, 1);
    EXPECT_EQ(At(v, 2, 4), 0x0000FFu);
    EXPECT_EQ(v->editLabel.CStr(), std::string("Crop"));
}

TEST_F(EditViewTest, CropWithoutASelectionDoesNothing) {
    YDBase* v = MakeView(200, 150, 0, 40, 30, 2);
    // No selection was made, so the zero rectangle must not be taken as a crop to the first block,
    // which would leave a picture 2 pixels wide.
    v->CropToSelection(0, 0, 0, 0, true);
    EXPECT_EQ(v->GetImageSize().width, 40);
    EXPECT_EQ(v->undoList.GetCount(), 0);
}

TEST_F(EditViewTest, UndoRestoresTheCurrentBackgroundIntoEmptyCells) {
    YDBase* v = MakeView(200, 150, 0, 10, 10, 1, true);
    // Cell 1 gets a nonzero A value and so counts as filled, while cell 0 stays empty. The two
    // cells must come back differently.
    v->SetAValue(1, 0, 3);
    v->GetEditImage()->D()->SetPixel(1, 0, 0x0000FF);
    v->RefreshUndoCopy();
    v->PushUndoRect(0, 0, 1, 0, true);
    v->GetEditImage()->Fill(0x00FF00, 5, 0);
    v->PushRedoRect(0, 0, 1, 0, true);
    // The flag and the new background are set after both pushes, so the background cannot come
    // from the record. Undo has to apply it to cell 0, while cell 1 gets its recorded colour.
    v->paint |= YDBase::kPaintResetEmpty;
    v->background[0] = 0x123456;
    v->Undo();
    EXPECT_EQ(At(v, 0), 0x123456u);
    EXPECT_EQ(At(v, 1), 0x0000FFu);
}

TEST_F(EditViewTest, ClearImageIsRecordedWithItsLabelAndCodes) {
    YDBase* v = MakeView(200, 150, 0, 10, 10);
    v->GetEditImage()->D()->SetPixel(1, 1, 0);
    // Reading the codes also empties the list, so this call discards the earlier ones and the next
    // comparison sees just what ClearImage sent, in order.
    Codes();
    v->ClearImage(false);
    EXPECT_EQ(Codes(), (std::vector<int>{431, 451, 430}));
    EXPECT_EQ(v->editLabel.CStr(), std::string("Img Cleared"));
    EXPECT_EQ(At(v, 1, 1), 0xFFFFFFu);
    v->Undo();
    EXPECT_EQ(Codes(), (std::vector<int>{432, 451}));
    EXPECT_EQ(At(v, 1, 1), 0u);
    v->paint |= YDBase::kPaintLocked;
    EXPECT_FALSE(v->ClearImageCommand(0, false));
}

TEST_F(EditViewTest, NothingIsRecordedBeforeTheFirstReset) {
    // The view is built by hand with no undo reset after CreateImage, so a full Edit must leave
    // the list empty and send no codes.
    YDBase* v = Keep(new YDBase);
    ASSERT_TRUE(v->Create({0, 0, 99, 99}, dlg_, 77));
    v->Setup(0);
    ASSERT_TRUE(v->CreateImage(10, 10, 24));
    Codes();
    Edit(v, 1, 0);
    EXPECT_EQ(v->undoList.GetCount(), 0);
    EXPECT_TRUE(Codes().empty());
}

class SnapshotTest : public EditViewTest {};

TEST_F(SnapshotTest, CompressedSnapshotsRestoreEveryDepthExactly) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        YADIB set;
        // At 37 pixels wide, rows of 1 and 4 bits end in the middle of a byte, which tests the
        // packing of partial bytes.
        ASSERT_TRUE(set.Create(bits, 8, 0, 37, 23));
        ASSERT_TRUE(imagingtest::MakePicture(set.D(), bits, 37, 23));
        // A changed first palette entry shows that the palette itself is stored, not rebuilt from
        // defaults.
        if (set.D()->ColorCount() > 0) set.D()->ColorTable()[0] = RGBQUAD{1, 2, 3, 0};
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 37; ++x)
                set.A()->SetPixel(x, y, static_cast<std::uint32_t>(x ^ y));
        struct Rect {
            int x0, y0, x1, y1;
        };
        // The second rectangle has its corners reversed. Store must treat them as CopyRect does,
        // since that supplies the expected planes.
        for (const Rect& r : {Rect{0, 0, 36, 22}, Rect{30, 20, 3, 2}}) {
            YVarItem_YADIB item;
            ASSERT_TRUE(item.Store(set, r.x0, r.y0, r.x1, r.y1));
            YADIB back;
            ASSERT_TRUE(item.Unpack(&back));
            YADIB want;
            set.CopyRect(&want, r.x0, r.y0, r.x1, r.y1);
            for (int p = 0; p < 2; ++p) {
                const YDIB& a = *back.Plane(p);
                const YDIB& b = *want.Plane(p);
                ASSERT_EQ(a.Width(), b.Width());
                ASSERT_EQ(a.Height(), b.Height());
                ASSERT_EQ(a.BitsPerPixel(), b.BitsPerPixel());
                ASSERT_EQ(a.ColorCount(), b.ColorCount());
                for (int i = 0; i < a.ColorCount(); ++i)
                    EXPECT_EQ(a.PaletteColor(static_cast<std::uint32_t>(i)),
                              b.PaletteColor(static_cast<std::uint32_t>(i)));
                // Whole strides are compared, so the padding after the last pixel has to match
                // too.
                for (int y = 0; y < a.Height(); ++y)
                    EXPECT_EQ(std::memcmp(a.RowBits(y), b.RowBits(y),
                                          static_cast<std::size_t>(a.Stride())),
                              0);
            }
            EXPECT_EQ(back.Mask(), 3);
            EXPECT_EQ(back.SectionFlag(), 0);
        }
    }
}

TEST_F(SnapshotTest, UnpackingInPlaceNeedsMatchingPlanes) {
    YADIB set;
    ASSERT_TRUE(set.Create(24, 8, 0, 12, 9));
    set.Fill(0x112233, 4, 0);
    YVarItem_YADIB item;
    ASSERT_TRUE(item.Store(set, 0, 0, 11, 8));
    // Wiping both planes first makes sure that the values checked below come from the snapshot.
    set.Fill(0, 0, 0);
    ASSERT_TRUE(item.UnpackInto(&set));
    EXPECT_EQ(set.D()->GetPixel(11, 8), 0x112233u);
    EXPECT_EQ(set.A()->GetPixel(3, 3), 4u);
    YADIB other;
    // One row more than the snapshot is enough for a refusal, and the target must then keep its
    // white pixels.
    ASSERT_TRUE(other.Create(24, 8, 0, 12, 10));
    EXPECT_FALSE(item.UnpackInto(&other));
    EXPECT_EQ(other.D()->GetPixel(0, 0), 0xFFFFFFu);
    YADIB noA;
    ASSERT_TRUE(noA.Create(24, 0, 0, 12, 9));
    EXPECT_FALSE(item.UnpackInto(&noA));
}

TEST_F(SnapshotTest, ABlankPictureShrinksToAFraction) {
    YADIB set;
    ASSERT_TRUE(set.Create(24, 8, 8, 400, 400));
    YVarItem_YADIB item;
    ASSERT_TRUE(item.Store(set, 0, 0, 399, 399));
    // The planes take 3 + 1 + 1 = 5 bytes per cell, 800,000 in total, so the packed size must stay
    // below 8,000 bytes.
    EXPECT_LT(item.PackedBytes(), 400u * 400u * 5u / 100u);
}

} // namespace
} // namespace editviewtest
