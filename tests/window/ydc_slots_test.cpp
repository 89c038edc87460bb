/*
 * Checks how a YDC and the pens, brushes and bitmaps selected into it keep track of each other.
 * The context remembers the object in a slot and the GDI object from before the first selection;
 * the object remembers one context it is selected into. Whichever goes first has to undo the
 * selection on both sides, and the tests compare these records with what GDI itself reports. The
 * live count and the hook are shared by all contexts, so counts are compared with a starting value
 * and the hook is put back.
 */
#include "gdifixture.h"
#include "window/ygdiobj.h"

#include <vector>

namespace {

using gditest::Canvas;

// Asks GDI and not the wrapper, so a slot record that differs from the real selection shows up.
HGDIOBJ CurrentPen(const YDC& dc) {
    return GetCurrentObject(dc.Handle(), OBJ_PEN);
}

// The hook is a plain function and gets no pointer to test data, so it finds its list here; null
// records nothing.
std::vector<std::pair<YDC*, int>>* hookCalls = nullptr;
void RecordHook(YDC* dc, int detach) {
    if (hookCalls) hookCalls->push_back({dc, detach});
}

TEST(DeviceContext, AttachSetsModesRecordsObjectsAndRunsTheHook) {
    std::vector<std::pair<YDC*, int>> calls;
    hookCalls = &calls;
    const YDCHook before = YDC_GetHook();
    YDC_SetHook(RecordHook);
    const int live = YDC_LiveCount();
    YMemDC* seen = nullptr;
    {
        // The cast picks the constructor that takes a YDC; there is also one that takes a window.
        YMemDC dc(static_cast<YDC*>(nullptr));
        seen = &dc;
        ASSERT_NE(dc.Handle(), nullptr);
        EXPECT_EQ(dc.GetKind(), YDC::kKindCreated);
        EXPECT_EQ(YDC_LiveCount(), live + 1);
        EXPECT_EQ(GetBkMode(dc.Handle()), TRANSPARENT);
        EXPECT_EQ(GetTextAlign(dc.Handle()), static_cast<UINT>(TA_BASELINE));
        EXPECT_EQ(GetGraphicsMode(dc.Handle()), GM_ADVANCED);
        EXPECT_EQ(dc.ObjectAtAttach(YDC::kAtPen), GetCurrentObject(dc.Handle(), OBJ_PEN));
        EXPECT_EQ(dc.ObjectAtAttach(YDC::kAtBitmap), GetCurrentObject(dc.Handle(), OBJ_BITMAP));
        EXPECT_EQ(dc.XScale(), 1.0);
        EXPECT_EQ(dc.GetPageMode(), YDC::kPagePixels);
    }
    // Put back only after the block, since the destructor has to report its detach, {seen, 1}. By
    // then seen is an address to compare and not to follow.
    YDC_SetHook(before);
    hookCalls = nullptr;
    EXPECT_EQ(YDC_LiveCount(), live);
    EXPECT_EQ(calls, (std::vector<std::pair<YDC*, int>>{{seen, 0}, {seen, 1}}));
}

TEST(DeviceContext, ACreatedHandleIsAttachedAndDeletedOnRelease) {
    const int live = YDC_LiveCount();
    YDC dc;
    dc.AttachCreated(CreateCompatibleDC(nullptr));
    EXPECT_EQ(dc.GetKind(), YDC::kKindCreated);
    EXPECT_EQ(GetGraphicsMode(dc.Handle()), GM_ADVANCED);
    EXPECT_EQ(YDC_LiveCount(), live + 1);
    const HDC h = dc.Handle();
    dc.ReleaseHandle();
    EXPECT_EQ(dc.Handle(), nullptr);
    EXPECT_EQ(YDC_LiveCount(), live);
    EXPECT_EQ(GetObjectType(h), 0u) << "deleted";
}

TEST(DeviceContext, SelectingTwoPensAndDestroyingBothRestoresTheInitialPen) {
    Canvas canvas(4, 4);
    YMemDC& dc = canvas.dc;
    const HGDIOBJ initial = CurrentPen(dc);
    {
        YPen a(2, RGB(255, 0, 0));
        // Destroyed in reverse order: b goes first and brings back the slot's initial pen, then a,
        // which is no longer selected.
        YPen b(3, RGB(0, 0, 255));
        dc.Select(a);
        EXPECT_EQ(CurrentPen(dc), a.Handle());
        EXPECT_EQ(a.SelectedInto(), &dc);
        EXPECT_FALSE(a.ReselectPending());
        dc.Select(b);
        EXPECT_EQ(CurrentPen(dc), b.Handle());
        EXPECT_EQ(dc.SlotInitial(YDC::kSlotPen), initial) << "the pen from before A";
        EXPECT_EQ(dc.SlotObject(YDC::kSlotPen), &b);
        EXPECT_EQ(dc.SlotColor(YDC::kSlotPen), RGB(0, 0, 255));
        EXPECT_EQ(a.SelectedInto(), nullptr) << "A was replaced in the slot";
    }
    EXPECT_EQ(CurrentPen(dc), initial);
    EXPECT_EQ(dc.SlotObject(YDC::kSlotPen), nullptr);
}

TEST(DeviceContext, ReleasingASelectedPenPutsThePreviousOneBack) {
    Canvas canvas(4, 4);
    const HGDIOBJ initial = CurrentPen(canvas.dc);
    YPen pen(2, RGB(1, 2, 3));
    canvas.dc.Select(pen);
    // GDI won't delete a pen that is selected, so the release has to take it out of the context
    // first.
    pen.Release();
    EXPECT_EQ(CurrentPen(canvas.dc), initial);
    EXPECT_EQ(canvas.dc.SlotObject(YDC::kSlotPen), nullptr);
    EXPECT_EQ(pen.SelectedInto(), nullptr);
}

TEST(DeviceContext, TheSameObjectIsSelectedOnceUntilItIsRecreated) {
    Canvas canvas(4, 4);
    HDC h = canvas.dc.Handle();
    YBrush brush(RGB(10, 20, 30));
    canvas.dc.Select(brush);
    // Another brush behind the wrapper's back shows whether Select calls GDI again.
    HGDIOBJ other = GetStockObject(WHITE_BRUSH);
    SelectObject(h, other);
    canvas.dc.Select(brush);
    EXPECT_EQ(GetCurrentObject(h, OBJ_BRUSH), other);
    // The wrapper is the same object but its GDI brush is new, so the pending mark makes the next
    // Select go through to GDI.
    brush.Create(RGB(40, 50, 60));
    EXPECT_TRUE(brush.ReselectPending());
    canvas.dc.Select(brush);
    EXPECT_EQ(GetCurrentObject(h, OBJ_BRUSH), brush.Handle());
}

TEST(DeviceContext, AnObjectInTwoDeviceContextsLeavesBothWhenReleased) {
    Canvas first(4, 4);
    Canvas second(4, 4);
    const HGDIOBJ initial1 = CurrentPen(first.dc);
    const HGDIOBJ initial2 = CurrentPen(second.dc);
    YPen shared(2, RGB(200, 100, 0));
    YPen other(2, RGB(0, 100, 200));
    first.dc.Select(shared);
    second.dc.Select(shared);
    EXPECT_EQ(shared.SelectedInto(), &first.dc) << "keeps pointing at the first";
    // A pen records one context only, so giving up the old handle has to look beyond
    // SelectedInto() to find the second.
    shared.Create(4, RGB(9, 8, 7));
    EXPECT_EQ(CurrentPen(first.dc), initial1);
    EXPECT_EQ(CurrentPen(second.dc), initial2) << "the second must not keep the deleted pen";
    EXPECT_EQ(second.dc.SlotObject(YDC::kSlotPen), nullptr);

    // Also when the first has already moved on to another pen.
    first.dc.Select(shared);
    second.dc.Select(shared);
    first.dc.Select(other);
    // The record is cleared although second still holds the pen: null here does not mean selected
    // nowhere.
    EXPECT_EQ(shared.SelectedInto(), nullptr);
    const HGDIOBJ stale = shared.Handle();
    shared.Release();
    EXPECT_EQ(CurrentPen(second.dc), initial2);
    EXPECT_NE(CurrentPen(second.dc), stale);
    EXPECT_EQ(CurrentPen(first.dc), other.Handle());
}

TEST(DeviceContext, DeselectingEverythingKeepsAMemoryContextsBitmap) {
    Canvas canvas(4, 4);
    YPen pen(2, RGB(1, 1, 1));
    canvas.dc.Select(pen);
    // False leaves the bitmap in its slot, so the canvas can still be drawn to.
    canvas.dc.DeselectAll(false);
    EXPECT_EQ(GetCurrentObject(canvas.dc.Handle(), OBJ_BITMAP), canvas.bitmap.Handle());
    EXPECT_EQ(canvas.dc.SlotObject(YDC::kSlotBitmap), &canvas.bitmap);
    EXPECT_EQ(canvas.dc.SlotObject(YDC::kSlotPen), nullptr);
    EXPECT_EQ(pen.SelectedInto(), nullptr);
    canvas.dc.DeselectAll(true);
    EXPECT_EQ(canvas.dc.SlotObject(YDC::kSlotBitmap), nullptr);
}

TEST(DeviceContext, ObjectsOutlivingTheContextAreTakenOutWhenItGoes) {
    YPen pen(2, RGB(5, 5, 5));
    {
        Canvas canvas(4, 4);
        canvas.dc.Select(pen);
    }
    // The context cleared this on its way out; otherwise the release below would start from a
    // pointer to a destroyed YDC.
    EXPECT_EQ(pen.SelectedInto(), nullptr);
    pen.Release(); // must not touch the released context
    EXPECT_EQ(pen.Handle(), nullptr);
}

TEST(DeviceContext, WithoutAHandleNothingIsSelectedOrReset) {
    YMemDC empty;
    YPen pen(2, RGB(5, 5, 5));
    YPen none;
    none.Release();
    empty.Select(pen);
    EXPECT_EQ(pen.SelectedInto(), nullptr);
    Canvas canvas(2, 2);
    canvas.dc.Select(none); // an object without a handle is ignored
    EXPECT_EQ(canvas.dc.SlotObject(YDC::kSlotPen), nullptr);
    EXPECT_FALSE(canvas.dc.Reset(nullptr));
    EXPECT_FALSE(empty.InvertRect({0, 0, 1, 1}));
}

TEST(DeviceContext, AForgottenExtraObjectIsNotReselected) {
    Canvas canvas(2, 2);
    {
        YBitmap extra;
        extra.CreateCompatible(&canvas.dc, 2, 2);
        canvas.dc.SetExtraObject(&extra);
    }
    // The bitmap's destruction cleared the context's pointer, so DeselectAll cannot reach an
    // object that is gone.
    EXPECT_EQ(canvas.dc.ExtraObject(), nullptr);
    canvas.dc.DeselectAll(false);
}

} // namespace
