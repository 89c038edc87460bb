// The arrow run and its owner: an owner that ends the run at every step its own
// history records (as the main window does at each tag of its log) still gets
// one step for the presses of one run, and a step it records between two
// presses parts them.
#include "tests/imaging/ypboxv_edit_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace editviewtest {
namespace {

class LineKeyOwnerTest : public LineEditTest {
protected:
    // Line 1 (5, 5)-(15, 5), selected, on a grid of 2 by 3; an owner that ends
    // the run at each edit code.
    YPBoxV* MakeOwnedView() {
        YPBoxV* v = MakeLineView(200, 150);
        v->SetVectorGridStep(2.0, 3.0);
        AddLine(v, 5, 5, 15, 5);
        Select(v, {1});
        dlg_->onCommand = [this, v](std::uint16_t id, std::uint16_t code, HWND) {
            commands_.push_back(ctltest::Cmd(id, code));
            if (code == YDBase::kCodeEdit) {
                ++edits_;
                v->EndKeyMove();
            }
        };
        return v;
    }
    int edits_ = 0;
};

TEST_F(LineKeyOwnerTest, OneRunIsOneStepAndTheOwnersStepPartsTwo) {
    YPBoxV* v = MakeOwnedView();
    for (int i = 0; i < 3; ++i)
        KeyDown(v, VK_RIGHT);
    EXPECT_EQ(v->undoList.GetCount(), 1) << "one step for the run";
    EXPECT_EQ(edits_, 1);
    v->EndKeyMove(); // the owner records a step of another store
    KeyDown(v, VK_DOWN);
    EXPECT_EQ(v->undoList.GetCount(), 2) << "a step of its own";
    EXPECT_EQ(edits_, 2);
    v->Undo();
    EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[0], 11.0);
    EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[1], 5.0);
    v->Undo();
    EXPECT_DOUBLE_EQ(v->shapes.GetAt(1)->frame[0], 5.0);
}

} // namespace
} // namespace editviewtest
