// Whole-picture undo states: a step's after-state kept as its difference from
// its before-state, unchanged planes shared, large or deep differences packed
// whole; the before-state shared with the last after-state when nothing came
// between; and every state restored exactly across the depth limit, around
// other records and after a push that drops the redo steps.
#include "imaging/yvaritem_yadib.h"
#include "tests/imaging/keptcopy_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace editviewtest {
namespace {

// The D value of colour c of seven in a plane of the depth.
std::uint32_t Value(int bits, std::uint32_t c, std::uint32_t seed) {
    const std::uint32_t values = bits >= 24 ? 0xFFFFFF : (1u << bits) - 1;
    return (c * (values / 7 + 1) + seed) & values;
}

// D in blocks of a few colours with scattered others, A and B of 8 bits.
void PaintSet(YADIB* set, int bits, std::uint32_t seed) {
    const YSize size = set->GetSize();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const std::uint32_t n = Noise(seed * 7919 + y * 131 + x);
            const std::uint32_t c = n % 9 == 0 ? n % 7 : (x / 9 + y / 5) % 7;
            set->D()->SetPixel(x, y, Value(bits, c, seed));
            set->A()->SetPixel(x, y, c);
            set->B()->SetPixel(x, y, c & 1);
        }
}

// The D pixels of four blocks of cells change their lowest bit.
void ChangeBlocks(YADIB* set) {
    YDIB* d = set->D();
    for (int y = 5; y < 15; ++y)
        for (int x = 9; x < 27; ++x)
            d->SetPixel(x, y, d->GetPixel(x, y) ^ 1);
}

bool MakeSet(YADIB* set, int bits, std::uint32_t seed) {
    if (!set->Create(bits, 8, 8, 90, 70)) return false;
    PaintSet(set, bits, seed);
    return true;
}

class SnapshotDifference : public ::testing::TestWithParam<int> {};

TEST_P(SnapshotDifference, RestoresBothNeighboursExactlyFromEitherAndFromNothing) {
    const int bits = GetParam();
    YADIB before, after, onto;
    ASSERT_TRUE(MakeSet(&before, bits, 3));
    ASSERT_TRUE(MakeSet(&after, bits, 3));
    ASSERT_TRUE(MakeSet(&onto, bits, 3));
    ChangeBlocks(&after);
    ASSERT_NE(PlaneBytes(after), PlaneBytes(before));
    YVarItem_YADIB older, item;
    ASSERT_TRUE(older.Store(before, 0, 0, 89, 69));
    ASSERT_TRUE(item.StoreDifference(before, after, older));
    EXPECT_EQ(item.planes[0]->base, older.planes[0]) << "D is kept as its difference";
    EXPECT_EQ(item.planes[0]->depth, 1);
    EXPECT_EQ(item.planes[1], older.planes[1]) << "A did not change";
    EXPECT_EQ(item.planes[2], older.planes[2]) << "B did not change";

    ASSERT_TRUE(item.UnpackInto(&onto, older.planes));
    EXPECT_TRUE(PlaneBytes(onto) == PlaneBytes(after)) << "forward from the before-state";
    ASSERT_TRUE(older.UnpackInto(&onto, item.planes));
    EXPECT_TRUE(PlaneBytes(onto) == PlaneBytes(before)) << "back from the after-state";
    PaintSet(&onto, bits, 8);
    ASSERT_TRUE(item.UnpackInto(&onto));
    EXPECT_TRUE(PlaneBytes(onto) == PlaneBytes(after)) << "from other content";
    YADIB fresh;
    ASSERT_TRUE(item.Unpack(&fresh));
    EXPECT_TRUE(PlaneBytes(fresh) == PlaneBytes(after)) << "into new planes";
}

INSTANTIATE_TEST_SUITE_P(Depths, SnapshotDifference, ::testing::Values(1, 4, 8, 16, 24, 32));

TEST(SnapshotDifferences, LargeOrDeepOnesArePackedWhole) {
    YADIB before, after;
    ASSERT_TRUE(MakeSet(&before, 24, 3));
    ASSERT_TRUE(MakeSet(&after, 24, 3));
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 90; ++x)
            after.D()->SetPixel(x, y, Noise(y * 90 + x) & 0xFFFFFF);
    YVarItem_YADIB older, noisy;
    ASSERT_TRUE(older.Store(before, 0, 0, 89, 69));
    ASSERT_TRUE(noisy.StoreDifference(before, after, older));
    EXPECT_EQ(noisy.planes[0]->base, nullptr) << "no smaller than the whole plane";

    // Each step a small change against the last; the chain starts again after the limit.
    ASSERT_TRUE(MakeSet(&after, 24, 3));
    auto last = std::make_unique<YVarItem_YADIB>();
    ASSERT_TRUE(last->Store(before, 0, 0, 89, 69));
    for (int step = 1; step <= YVarItem_YADIB::kMaxDepth + 1; ++step) {
        after.D()->SetPixel(step, 0, 0x010203u * static_cast<std::uint32_t>(step));
        auto next = std::make_unique<YVarItem_YADIB>();
        ASSERT_TRUE(next->StoreDifference(before, after, *last));
        EXPECT_EQ(next->planes[0]->depth, step % (YVarItem_YADIB::kMaxDepth + 1)) << step;
        YADIB fresh;
        ASSERT_TRUE(next->Unpack(&fresh));
        EXPECT_TRUE(PlaneBytes(fresh) == PlaneBytes(after)) << step;
        before.D()->SetPixel(step, 0, 0x010203u * static_cast<std::uint32_t>(step));
        last = std::move(next);
    }
}

// The colour at (16, 4) everywhere, as one whole-picture step.
void ReplaceStep(YDBase* v, COLORREF to) {
    v->BeginImageChange(false);
    YADIB_ReplaceValue(v->GetEditImage(), v->GetPixelColor(16, 4), to, v->GetAValue(16, 4) == 0);
    v->EndImageChange();
}

// Every plane rewritten with noise, as one step: too large a change for a difference.
void NoiseStep(YDBase* v, std::uint32_t seed) {
    v->BeginImageChange(false);
    YADIB* set = v->GetEditImage();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t n = Noise(seed * 7919 + y * kW + x);
            set->D()->SetPixel(x, y, n & 0xFFFFFF);
            set->A()->SetPixel(x, y, n >> 24);
            set->B()->SetPixel(x, y, (n >> 16) & 1);
        }
    v->MarkPlanesChanged();
    v->EndImageChange();
}

const YVarItem_YADIB& SnapshotAt(const YVarItemList& list, int i) {
    return *static_cast<const YVarItem_YADIB*>(list.GetAt(i));
}

// Whole-picture steps one after another: the before-state of each is the
// after-state of the one before when nothing came between; the after-state
// is kept as its difference from the before-state either way, and every step
// undoes and redoes exactly.
struct Between {
    const char* name;
    std::function<void(YPBoxV*)> act;
    bool shared;
};

class WholeSteps : public KeptCopyTest, public ::testing::WithParamInterface<Between> {};

void PrintTo(const Between& b, std::ostream* os) {
    *os << b.name;
}

TEST_P(WholeSteps, ShareTheirStatesOnlyWhenNothingCameBetween) {
    YPBoxV* v = MakeChart();
    const std::vector<std::uint8_t> original = PlaneBytes(*v->GetEditImage());
    ReplaceStep(v, 0x00FF00);
    GetParam().act(v);
    const std::vector<std::uint8_t> between = PlaneBytes(*v->GetEditImage());
    ReplaceStep(v, 0xFF0000);
    const std::vector<std::uint8_t> second = PlaneBytes(*v->GetEditImage());
    const YVarItem_YADIB& firstAfter = SnapshotAt(v->redoList, 1);
    const YVarItem_YADIB& secondBefore = SnapshotAt(v->undoList, v->undoList.cursor);
    const YVarItem_YADIB& secondAfter = SnapshotAt(v->redoList, v->redoList.cursor);
    if (GetParam().shared)
        EXPECT_EQ(secondBefore.planes[0], firstAfter.planes[0]);
    else
        EXPECT_NE(secondBefore.planes[0], firstAfter.planes[0]);
    EXPECT_EQ(secondAfter.planes[0]->base, secondBefore.planes[0]);
    EXPECT_EQ(secondAfter.planes[1], secondBefore.planes[1]);
    v->Undo();
    EXPECT_TRUE(PlaneBytes(*v->GetEditImage()) == between);
    while (v->undoList.cursor > 0)
        v->Undo();
    EXPECT_TRUE(PlaneBytes(*v->GetEditImage()) == original);
    while (v->redoList.cursor < v->redoList.GetCount())
        v->Redo();
    EXPECT_TRUE(PlaneBytes(*v->GetEditImage()) == second);
    EXPECT_TRUE(CopyEqualsPlanes(v));
}

INSTANTIATE_TEST_SUITE_P(Between, WholeSteps,
                         ::testing::ValuesIn(std::vector<Between>{
                             {"Nothing", [](YPBoxV*) {}, true},
                             {"APencilDot",
                              [](YPBoxV* v) {
                                  v->SetTool(YPBox::kToolPencil, 0);
                                  Down(v, 16, 4);
                                  Up(v, 16, 4);
                              },
                              false},
                             {"AMarkedWrite",
                              [](YPBoxV* v) {
                                  v->GetEditImage()->D()->SetPixel(16, 4, 0x0000FF);
                                  v->MarkPlanesChanged(16, 4, 16, 4);
                              },
                              false},
                             {"AnUndoAndRedo",
                              [](YPBoxV* v) {
                                  v->Undo();
                                  v->Redo();
                              },
                              true},
                             {"AnAreaCleared",
                              [](YPBoxV* v) {
                                  SelectArea(v, {14, 2, 19, 7});
                                  v->ClearSelection(true);
                              },
                              false},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// A write that was not marked is in the before-state all the same.
TEST_F(KeptCopyTest, AWriteThatWasNotMarkedStaysInTheBeforeState) {
    YPBoxV* v = MakeChart();
    v->GetEditImage()->D()->SetPixel(3, 3, 0x0000FF);
    const std::vector<std::uint8_t> before = PlaneBytes(*v->GetEditImage());
    ReplaceStep(v, 0x00FF00);
    const std::vector<std::uint8_t> after = PlaneBytes(*v->GetEditImage());
    v->Undo();
    EXPECT_TRUE(PlaneBytes(*v->GetEditImage()) == before);
    v->Redo();
    EXPECT_TRUE(PlaneBytes(*v->GetEditImage()) == after);
    v->Undo();
    EXPECT_TRUE(PlaneBytes(*v->GetEditImage()) == before);
}

// With empty cells reset, a whole step undoes in place and its empty cells
// take the background of the time of the undo, whatever came in between.
TEST_F(KeptCopyTest, AWholeStepUndoneWithEmptyCellsResetTakesTheCurrentBackground) {
    YPBoxV* v = MakeChart();
    v->paint |= YDBase::kPaintResetEmpty;
    v->background[0] = v->GetEditImage()->D()->GetPixel(0, 0);
    YADIB states[3];
    const auto keep = [v](YADIB* state) {
        state->Alloc(v->GetEditImage()->Mask());
        state->Copy(*v->GetEditImage());
    };
    keep(&states[0]);
    ASSERT_NE(v->GetAValue(16, 4), 0u);
    ReplaceStep(v, 0x00FF00);
    keep(&states[1]);
    ReplaceStep(v, 0xFF0000);
    keep(&states[2]);
    v->background[0] = 0x777777;
    for (YADIB& state : states)
        YADIB_ResetEmptyCells(&state, 0x777777);
    for (int i : {1, 0}) {
        v->Undo();
        EXPECT_TRUE(PlaneBytes(*v->GetEditImage()) == PlaneBytes(states[i])) << "undone to " << i;
    }
    for (int i : {1, 2}) {
        v->Redo();
        EXPECT_TRUE(PlaneBytes(*v->GetEditImage()) == PlaneBytes(states[i])) << "redone to " << i;
    }
    EXPECT_TRUE(CopyEqualsPlanes(v));
}

// A history of whole-picture replacements, noise steps and pencil dots, with the picture
// after each; record i of the lists is step i of the history's last 25.
class WholeHistory : public KeptCopyTest {
protected:
    void Step(int i) {
        if (i % 11 == 5) {
            NoiseStep(v, static_cast<std::uint32_t>(i));
        } else if (i % 7 == 3) {
            v->SetTool(YPBox::kToolPencil, 0);
            v->foreground[0] = 0x000100u * static_cast<COLORREF>(i);
            Down(v, 2 * i % kW, 4);
            Up(v, 2 * i % kW, 4);
        } else {
            ReplaceStep(v, 0x030201u * static_cast<COLORREF>(i + 1));
        }
        states.push_back(PlaneBytes(*v->GetEditImage()));
    }
    // Undoes to the oldest state kept and redoes to the newest, checking each.
    void WalkBothWays() {
        const int newest = static_cast<int>(states.size()) - 1;
        const int kept = v->undoList.cursor;
        for (int i = newest - 1; i >= newest - kept; --i) {
            v->Undo();
            ASSERT_TRUE(PlaneBytes(*v->GetEditImage()) == states[i]) << "undone to " << i;
        }
        v->Undo();
        ASSERT_TRUE(PlaneBytes(*v->GetEditImage()) == states[newest - kept]) << "no older state";
        for (int i = newest - kept + 1; i <= newest; ++i) {
            v->Redo();
            ASSERT_TRUE(PlaneBytes(*v->GetEditImage()) == states[i]) << "redone to " << i;
        }
        EXPECT_TRUE(CopyEqualsPlanes(v));
    }

    YPBoxV* v = nullptr;
    std::vector<std::vector<std::uint8_t>> states;
};

TEST_F(WholeHistory, EveryStateComesBackPastTheLimitAndAfterAPushThatDropsTheRedoSteps) {
    v = MakeChart();
    states.push_back(PlaneBytes(*v->GetEditImage()));
    for (int i = 0; i < 40; ++i)
        Step(i);
    ASSERT_EQ(v->undoList.GetCount(), YDBase::kUndoDepth);
    WalkBothWays();
    for (int i = 0; i < 10; ++i)
        v->Undo();
    states.resize(states.size() - 10);
    Step(40);
    EXPECT_EQ(v->redoList.GetCount(), v->redoList.cursor) << "no redo steps are left";
    WalkBothWays();
    // Differences and whole states both came into it.
    int differences = 0, whole = 0;
    for (int i = 1; i <= v->redoList.GetCount(); ++i) {
        const YVarItem_YADIB& after = SnapshotAt(v->redoList, i);
        if (after.x1 != kW - 1 || after.y1 != kH - 1) continue;
        ++(after.planes[0]->base ? differences : whole);
    }
    EXPECT_GT(differences, 10);
    EXPECT_GT(whole, 1);
}

// States dropped from the lists' front live on only while a difference kept
// refers to them, and none once the lists are emptied.
TEST_F(KeptCopyTest, DroppedStatesLiveOnlyWhileADifferenceNeedsThem) {
    YPBoxV* v = MakeChart();
    std::vector<std::weak_ptr<const YPackedPlane>> afterStates;
    for (int i = 0; i < 60; ++i) {
        ReplaceStep(v, 0x010101u * static_cast<COLORREF>(i + 1));
        afterStates.push_back(SnapshotAt(v->redoList, v->redoList.cursor).planes[0]);
    }
    ASSERT_EQ(v->undoList.GetCount(), YDBase::kUndoDepth);
    int alive = 0;
    for (const auto& state : afterStates)
        alive += state.expired() ? 0 : 1;
    // The 25 steps' after-states, the oldest before-state and what it differs from.
    EXPECT_GE(alive, YDBase::kUndoDepth + 1);
    EXPECT_LE(alive, YDBase::kUndoDepth + 1 + YVarItem_YADIB::kMaxDepth);
    v->ResetUndo();
    for (const auto& state : afterStates)
        EXPECT_TRUE(state.expired());
}

TEST_F(KeptCopyTest, TwentyFiveReplacementsHoldEachStateOnceAndMostAsDifferences) {
    YPBoxV* v = MakeChart();
    YVarItem_YADIB whole;
    ASSERT_TRUE(whole.Store(*v->GetEditImage(), 0, 0, kW - 1, kH - 1));
    for (int i = 0; i < 30; ++i)
        ReplaceStep(v, 0x010101u * static_cast<COLORREF>(i + 1));
    EXPECT_EQ(v->undoList.GetCount(), 25);
    // 25 steps hold 26 states in 50 snapshots; A and B did not change.
    EXPECT_LT(v->UndoBytes(), 10 * whole.PackedBytes());
    while (v->undoList.cursor > 0)
        v->Undo();
    EXPECT_EQ(v->GetPixelColor(16, 4), 0x050505u);
}

} // namespace
} // namespace editviewtest
