// The main window's creation: the steps in order with their splash progress,
// the windows and their places, and the failures that end start-up.
#include "mywin_create_fixture.h"

namespace mywintest {
namespace {

TEST_F(CreateTest, ProgressRunsFrom10To100InOrder) {
    StartWin* win = Open();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->progress, (std::vector<int>{10, 20, 40, 50, 60, 70, 80, 100}));
    EXPECT_TRUE(SeenBoxes().empty());
    EXPECT_EQ(YWinApp_ExitCode(), 0);
}

} // namespace
} // namespace mywintest
