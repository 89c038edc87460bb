/*
 * Drives an undo history through pushes, undos and redos, and compares the records it keeps, its
 * cursor and what it hands back to its owner. Snapshots are numbered, so plain lists of integers
 * show which records survived and in what order they were restored. A table of step strings covers
 * an owner with a base record; separate tests cover the bare list, the other modes and the tag
 * log.
 */
#include "foundation/yundo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A snapshot record numbered in push order; counts the records alive.
struct Snap : YVarItem {
    static inline int live = 0;
    // A chained record belongs to the same step as the record after it, so a group ends at its
    // first unchained record.
    explicit Snap(int id, bool chained = false) : YVarItem(chained), id(id) { ++live; }
    ~Snap() override { --live; }
    int id;
};

int IdOf(const YVarItem* record) {
    // The cast is unchecked, so pass only Snap records; ids here start at 1, which leaves 0 free
    // for null.
    return record ? static_cast<const Snap*>(record)->id : 0;
}

// An owner whose Record pushes the next numbered snapshot and whose Restore logs
// the id it was given (0 for null).
class Owner : public YUndo {
public:
    void Restore(YVarItem* record) override { restored.push_back(IdOf(record)); }
    void Record() override { history.Push(new Snap(++next, chainNext)); }
    void AfterRestore() override { ++afterRestores; }

    int next = 0;
    bool chainNext = false;
    std::vector<int> restored;
    int afterRestores = 0;
};

std::vector<int> Ids(const YVarItemList& list) {
    std::vector<int> ids;
    for (int i = 1; i <= list.GetCount(); ++i)
        ids.push_back(IdOf(list.GetAt(i)));
    return ids;
}

class UndoTest : public ::testing::Test {
protected:
    // The counter is static and outlives a test; zeroing it keeps one test's leak from failing the
    // next.
    void SetUp() override { Snap::live = 0; }
    // Runs after the test body has returned, so its local lists and owners are already destroyed
    // and must have deleted their records.
    void TearDown() override { EXPECT_EQ(Snap::live, 0) << "records leaked or freed twice"; }
};

// A push sequence: 'r' records an unchained step, 'c' a chained one, 'u' undoes,
// 'd' redoes; then the expected records, cursor and restores.
struct HistoryCase {
    const char* name;
    const char* steps;
    int limit;
    std::vector<int> ids;
    int cursor;
    std::vector<int> restored;
    // Result of the last 'u' or 'd'; stays true when the steps hold neither.
    bool lastResult;
};

class UndoSequence : public UndoTest, public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(UndoSequence, PushTrimUndoRedo) {
    const HistoryCase& c = GetParam();
    Owner owner;
    // Reset records the base as snapshot 1, so the first recording letter makes snapshot 2.
    owner.Reset();
    owner.history.limit = c.limit;
    bool result = true;
    for (const char* p = c.steps; *p; ++p) {
        owner.chainNext = *p == 'c';
        if (*p == 'r' || *p == 'c') owner.Record();
        if (*p == 'u') result = owner.Step(false);
        if (*p == 'd') result = owner.Step(true);
    }
    EXPECT_EQ(Ids(owner.history), c.ids);
    EXPECT_EQ(owner.history.cursor, c.cursor);
    EXPECT_EQ(owner.restored, c.restored);
    EXPECT_EQ(result, c.lastResult);
    EXPECT_EQ(owner.afterRestores, 0);
}

// In "rccru" snapshots 3 and 4 are chained, so one undo from 5 restores 4, 3 and 2 and stops at
// the unchained 2. In "ccrrrr" with limit 5, snapshot 6 pushes out 1; then 7 pushes out 2, 3 and
// 4, since a trim runs on through the first unchained record.
const HistoryCase kHistoryCases[] = {
    {"BaseOnlyCannotUndo", "u", 25, {1}, 1, {}, false},
    {"BaseOnlyCannotRedo", "d", 25, {1}, 1, {}, false},
    {"TwoUndosThenFloor", "rruuu", 25, {1, 2, 3}, 1, {2, 1}, false},
    {"UndoRedo", "rrud", 25, {1, 2, 3}, 3, {2, 3}, true},
    {"RedoAtTopRefused", "rrd", 25, {1, 2, 3}, 3, {}, false},
    {"PushDropsRedoTail", "rrrruur", 25, {1, 2, 3, 6}, 4, {4, 3}, true},
    {"ChainedGroupUndoneInOneStep", "cru", 25, {1, 2, 3}, 1, {2, 1}, true},
    {"ChainedGroupRedoneInOneStep", "crud", 25, {1, 2, 3}, 3, {2, 1, 2, 3}, true},
    {"GroupAtTop", "rccru", 25, {1, 2, 3, 4, 5}, 2, {4, 3, 2}, true},
    {"GroupAtTopRedo", "rccrud", 25, {1, 2, 3, 4, 5}, 5, {4, 3, 2, 3, 4, 5}, true},
    {"TrimOneAtLimit", "rrr", 3, {2, 3, 4}, 3, {}, true},
    {"TrimWholeGroup", "ccrrrr", 5, {5, 6, 7}, 3, {}, true},
    {"TrimmedFloorStopsUndo", "ccrrrruuu", 5, {5, 6, 7}, 1, {6, 5}, false},
};

INSTANTIATE_TEST_SUITE_P(History, UndoSequence, ::testing::ValuesIn(kHistoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoTest, TwentySixthPushTrimsTheOldest) {
    YVarItemList list;
    for (int i = 1; i <= 26; ++i)
        ASSERT_TRUE(list.Push(new Snap(i)));
    EXPECT_EQ(list.GetCount(), 25);
    EXPECT_EQ(list.cursor, 25);
    EXPECT_EQ(IdOf(list.GetAt(1)), 2);
}

// Push 26 exceeds the default limit of 25: chained 1 and 2 go together with unchained 3, which
// ends their group, leaving 26 - 3 = 23.
TEST_F(UndoTest, TrimOfTwoChainedAndOneUnchainedMovesCursorBackThree) {
    YVarItemList list;
    list.Push(new Snap(1, true));
    list.Push(new Snap(2, true));
    for (int i = 3; i <= 26; ++i)
        list.Push(new Snap(i));
    EXPECT_EQ(list.GetCount(), 23);
    EXPECT_EQ(list.cursor, 23);
    EXPECT_EQ(IdOf(list.GetAt(1)), 4);
}

// With no unchained record to stop at, the third push trims the new snapshot too, so a pushed
// record may be gone when Push returns.
TEST_F(UndoTest, TrimOfAllChainedEmptiesTheList) {
    YVarItemList list;
    list.limit = 2;
    list.Push(new Snap(1, true));
    list.Push(new Snap(2, true));
    list.Push(new Snap(3, true));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.cursor, 0);
}

// Without Reset the cursor may go down to 0, the state before record 1, which Restore receives as
// null; with a base the floor is 1.
TEST_F(UndoTest, ModeZeroUndoRestoresTheInitialStateWithNull) {
    Owner owner;
    for (int i = 1; i <= 3; ++i)
        owner.history.Push(new Snap(i));
    owner.history.cursor = 1;
    EXPECT_TRUE(owner.Step(false));
    EXPECT_EQ(owner.history.cursor, 0);
    EXPECT_FALSE(owner.Step(false));
    EXPECT_TRUE(owner.Step(true));
    EXPECT_EQ(owner.history.cursor, 1);
    EXPECT_EQ(owner.restored, (std::vector<int>{0, 1}));
}

// In kWithBase mode the undo at cursor 2 and the redo at cursor 1 would both succeed, so the mode
// alone causes the refusals.
TEST_F(UndoTest, OtherModesNeverStep) {
    Owner owner;
    owner.Reset();
    owner.Record();
    owner.history.mode = 2;
    EXPECT_FALSE(owner.Step(false));
    owner.history.cursor = 1;
    EXPECT_FALSE(owner.Step(true));
    EXPECT_TRUE(owner.restored.empty());
}

TEST_F(UndoTest, NullPushChangesNothing) {
    YVarItemList list;
    list.Push(new Snap(1));
    list.Push(new Snap(2));
    // Leaves record 2 as a redo tail, which a real push would drop but a refused null must not.
    list.cursor = 1;
    EXPECT_FALSE(list.Push(nullptr));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.cursor, 1);
}

TEST_F(UndoTest, ClearKeepsLimitAndMode) {
    YVarItemList list;
    list.limit = 1000;
    list.mode = YVarItemList::kWithBase;
    list.Push(new Snap(1));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.cursor, 0);
    EXPECT_EQ(list.limit, 1000);
    EXPECT_EQ(list.mode, YVarItemList::kWithBase);
}

TEST_F(UndoTest, ResetStartsOverWithTheBaseAndEnables) {
    Owner owner;
    EXPECT_FALSE(owner.enabled);
    owner.Reset();
    owner.Record();
    owner.Reset();
    EXPECT_TRUE(owner.enabled);
    EXPECT_EQ(owner.history.GetCount(), 1);
    EXPECT_EQ(owner.history.cursor, 1);
    EXPECT_EQ(owner.history.mode, YVarItemList::kWithBase);
}

TEST_F(UndoTest, ListDestroysTheRecordsItStillHolds) {
    auto* list = new YVarItemList;
    list->Push(new Snap(1));
    list->Push(new Snap(2));
    delete list;
    EXPECT_EQ(Snap::live, 0);
}

TEST(VarItem, TypeIds) {
    YVarItem base;
    YVarItem_YStr tag;
    EXPECT_EQ(base.TypeId(), 0);
    EXPECT_EQ(tag.TypeId(), 1);
    EXPECT_FALSE(base.IsChained());
}

YStr UndoText(const char* text) {
    YStr s;
    s.SetText(text, false);
    return s;
}

// Unlike the owner's Step, StepBack and StepForward move one record at a time: from 2 the cursor
// goes to 1 although that record is chained, then to 0, where there is no current record.
TEST_F(UndoTest, TagLogPushStepAndRead) {
    YUndoTagLog log;
    log.Reset();
    EXPECT_TRUE(log.PushTag(UndoText("IMG:Draw Pixel"), true));
    EXPECT_TRUE(log.PushTag(UndoText("CLT:SetClor"), false));
    EXPECT_TRUE(log.GetCurrentTag());
    EXPECT_TRUE(log.currentTag.EqualsAnsi("CLT:SetClor"));
    EXPECT_FALSE(log.IsCurrentChained());
    EXPECT_FALSE(log.StepForward());
    EXPECT_TRUE(log.StepBack());
    EXPECT_TRUE(log.IsCurrentChained());
    EXPECT_TRUE(log.StepBack());
    EXPECT_FALSE(log.StepBack());
    EXPECT_EQ(log.GetCurrentRecord(), nullptr);
    EXPECT_FALSE(log.GetCurrentTag());
    EXPECT_EQ(log.currentTag.Count(), 0);
    EXPECT_TRUE(log.StepForward());
    // Pushed at cursor 1 of 2, so it replaces the second tag and the count stays 2.
    EXPECT_TRUE(log.PushTag(UndoText("MKT:SetClor"), false));
    EXPECT_EQ(log.history.GetCount(), 2);
    EXPECT_EQ(log.history.cursor, 2);
}

// The snapshot is chained, yet the log answers false: a record that is not a tag counts as no
// current record.
TEST_F(UndoTest, TagLogSkipsRecordsOfOtherKinds) {
    YUndoTagLog log;
    log.history.Push(new Snap(1, true));
    EXPECT_EQ(log.GetCurrentRecord(), nullptr);
    EXPECT_FALSE(log.IsCurrentChained());
    EXPECT_FALSE(log.GetCurrentTag());
}

TEST_F(UndoTest, TagLogCopiesTheText) {
    YUndoTagLog log;
    YStr text = UndoText("IMG:Fill");
    log.PushTag(text, false);
    text.SetText("changed", false);
    ASSERT_NE(log.GetCurrentRecord(), nullptr);
    EXPECT_TRUE(log.GetCurrentRecord()->text.EqualsAnsi("IMG:Fill"));
}

} // namespace
