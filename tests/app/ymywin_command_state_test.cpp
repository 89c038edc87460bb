// Every command in every chart state: it runs (a window comes to the front, a
// file dialog is asked or something changes) or it is refused, which shows
// nothing and changes nothing.
#include "ymywin_command_fixture.h"

#include <gtest/gtest.h>

namespace commandtest {
namespace {

namespace hl = yplat::headless;

// -1: not decided by the state alone (nothing to act on), 0 refused, 1 runs.
struct Row {
    const char* what;
    int id;
    // The state number picks the column. Export is {0, 0, 1, 1}: refused without a chart and on a
    // locked one, run on a read-only and on an editable one.
    int runs[4]; // no chart, locked, read-only, editable
};

// A -1 leaves that pair out of the test. Copy, for example, must be refused in the first two
// states but is not judged in the last two, where the outcome depends on what is selected.
constexpr Row kRows[] = {
    {"New", 101, {1, 1, 1, 1}},
    {"Open", 102, {1, 1, 1, 1}},
    {"Import", 105, {1, 1, 1, 1}},
    {"Close", 107, {-1, 1, 1, 1}},
    {"Save", 103, {0, 0, 0, 1}},
    {"Save As", 104, {0, 0, 0, 1}},
    {"Export", 106, {0, 0, 1, 1}},
    {"Pencil", 111, {1, 1, -1, -1}},
    {"Line", 112, {1, 1, 1, 1}},
    {"Pick", 120, {1, 1, 1, 1}},
    {"Select Lines", 141, {1, 1, 1, 1}},
    {"Draw Line", 142, {1, 1, 1, 1}},
    {"Undo", 201, {0, 0, 0, -1}},
    {"Redo", 202, {0, 0, 0, -1}},
    {"Cut", 203, {0, 0, 0, -1}},
    {"Copy", 204, {0, 0, -1, -1}},
    {"Paste", 205, {0, 0, 0, -1}},
    {"Clear All", 210, {0, 0, 0, 1}},
    {"Mesh", 306, {1, 1, 1, 1}},
    {"Mark", 307, {1, 1, 1, 1}},
    {"Real view", 308, {1, 1, 1, 1}},
    {"Sheet Color", 309, {0, 0, 0, 1}},
    {"Center Mark", 310, {1, 1, 1, 1}},
    {"Flip vertical", 401, {0, 0, 0, -1}},
    {"Flip horizontal", 402, {0, 0, 0, -1}},
    {"Rotate 90", 410, {0, 0, 0, -1}},
    {"Rotate 180", 411, {0, 0, 0, -1}},
    {"Rotate 270", 412, {0, 0, 0, -1}},
    {"Crop", 413, {0, 0, 0, -1}},
    {"Information", 601, {0, 1, 1, 1}},
    {"Chart Size", 602, {0, 0, 0, 1}},
    {"Setup Password", 604, {0, 0, 0, 1}},
    {"Unlock Password", 605, {0, 1, 0, 0}},
    {"Zoom 8", 805, {1, 1, 1, 1}},
    {"Options", 981, {1, 1, 1, 1}},
    {"Exit", 22001, {0, 0, 0, 0}},
    {"About", 22002, {0, 0, 0, 0}},
    {"Empty recent file", 22061, {0, 0, 0, 0}},
    {"No command", 99, {0, 0, 0, 0}},
};

// The order must match the columns of Row::runs, because the same state number indexes both.
const char* const kStateNames[] = {"no chart", "locked", "read-only", "editable"};

class CommandStateTest : public CommandTest, public ::testing::WithParamInterface<int> {};

TEST_P(CommandStateTest, EachCommandRunsOrIsRefusedSilently) {
    const auto state = static_cast<State>(GetParam());
    for (const Row& row : kRows) {
        const int expected = row.runs[state];
        if (expected < 0) continue;
        SCOPED_TRACE(std::string(row.what) + " in the state " + kStateNames[state]);
        // Each row gets a window of its own, so one command's effects cannot reach the next. The
        // first TearDown ends the SetUp made by the test runner, and the runner's final TearDown
        // ends the last SetUp made here, so the calls stay paired.
        TearDown();
        SetUp();
        Enter(state);
        // The snapshot and the dialog count are taken after Enter, so that entering the state does
        // not count as something the command did.
        const Snapshot before = Take();
        const int dialogs = hl::FileDialogRuns();
        const std::vector<Seen> seen = Run(row.id);
        // One sign is enough to count as run: a window seen, a file dialog asked for or a changed
        // snapshot. A refused command must show none of the three.
        const bool ran = !seen.empty() || hl::FileDialogRuns() != dialogs || !(Take() == before);
        EXPECT_EQ(ran, expected == 1);
        EXPECT_TRUE(Win().Handle() != nullptr) << "the window is still there";
    }
}

// GoogleTest allows only letters, digits and underscores in these names, so the texts of
// kStateNames, with their space and hyphen, cannot be used here.
std::string StateName(const ::testing::TestParamInfo<int>& info) {
    const char* const names[] = {"NoChart", "Locked", "ReadOnly", "Editable"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(States, CommandStateTest, ::testing::Values(0, 1, 2, 3), StateName);

} // namespace
} // namespace commandtest
