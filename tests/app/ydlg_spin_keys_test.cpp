// Up and Down in every number field of the New, Import, Information and Chart
// Size dialogs step the value by the field's step within its range, as the field's
// spin button does.
#include "newimage_fixture.h"

#include "app/ycw_resize.h"
#include "app/ydlg_resize.h"
#include "controls/yspin.h"
#include "foundation/yparse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace newimagetest {
namespace {

class SpinKeysTest : public NewImageTest {
protected:
    void TearDown() override {
        resize_.reset();
        NewImageTest::TearDown();
    }
    YCW_Resize& MakeResize() {
        resize_ = std::make_unique<YForm<YDlg_Resize>>();
        EXPECT_TRUE(resize_->Create(dlg_, 12));
        resize_->Get()->Show();
        Pump();
        return resize_->Get()->Canvas();
    }
    static double Value(YSpinEdit* field) { return YStr_ToDouble(field->GetCaption()); }
    // Up, then Down, in the field: each moves the value one step within the range.
    void ExpectSteps(YSpinEdit* field) {
        SCOPED_TRACE(field->Id());
        field->SetFocus();
        Pump();
        ASSERT_TRUE(field->Editor().HasFocus());
        const double step = 1.0;
        for (const UINT key : {UINT{VK_UP}, UINT{VK_DOWN}}) {
            const double before = Value(field);
            const double want = std::clamp(before + (key == VK_UP ? step : -step), field->Minimum(),
                                           field->Maximum());
            Key(key, true);
            Key(key, false);
            Pump();
            EXPECT_DOUBLE_EQ(Value(field), want) << (key == VK_UP ? "Up" : "Down");
        }
    }

    std::unique_ptr<YForm<YDlg_Resize>> resize_;
};

struct DialogCase {
    int mode;
    std::vector<std::uint16_t> fields;
};

TEST_F(SpinKeysTest, UpAndDownStepEveryNumberFieldOfNewImportAndInformation) {
    using D = YDlg_NewImage;
    const DialogCase cases[] = {
        {D::kModeNew,
         {D::kIdCountH, D::kIdCountV, D::kIdWidth, D::kIdWidthCm, D::kIdHeight, D::kIdHeightCm}},
        {D::kModeInfo, {D::kIdCountH, D::kIdCountV}},
        {D::kModeImport, {D::kIdCountH, D::kIdCountV, D::kIdColors}},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        Make(c.mode);
        D().Show();
        Pump();
        // The vertical count follows the horizontal one until it is set apart.
        W(D::kIdSeparateV)->SetCheck(true, true);
        Pump();
        ASSERT_TRUE(W(D::kIdCountV)->IsEnabled());
        for (std::uint16_t id : c.fields) {
            auto* field = dynamic_cast<YSpinEdit*>(W(id));
            ASSERT_NE(field, nullptr) << id;
            ExpectSteps(field);
        }
    }
}

TEST_F(SpinKeysTest, UpAndDownStepEveryFieldOfChartSize) {
    YCW_Resize& canvas = MakeResize();
    canvas.SetSizes(100, 50, 0, 0, 0, 0);
    Pump();
    for (std::uint16_t id : {101, 102, 103, 104, 105, 106})
        ExpectSteps(canvas.Field(id));
}

} // namespace
} // namespace newimagetest
