// Number fields typed through the keyboard: a field emptied and typed again,
// or typed over its selected text, holds exactly what was typed, and the value
// the dialog uses is the one shown; a size not yet a number keeps the rows and
// columns added; the size drawing stays in its place.
#include "chartdlg_fixture.h"

#include "app/ydlg_newimage.h"
#include "app/ydlg_resize.h"
#include "foundation/yparse.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

using chartdlgtest::ChartDlgTest;
namespace hl = yplat::headless;

enum class Way { kEmptied, kSelected };

const char* NameOf(Way way) {
    return way == Way::kEmptied ? "Emptied" : "Selected";
}

class TypedFieldTest : public ChartDlgTest {
protected:
    // Clicks into the control at its rectangle in the parent, then empties it
    // with End and BackSpace or selects its text with Ctrl+A; the text is left
    // as the keys left it.
    void Prepare(YWin0* parent, YWin0* field, Way way) {
        const YRect r = field->GetRectInParent();
        MoveTo(parent, r.left + 5, (r.top + r.bottom) / 2);
        hl::AdvanceTime(1000);
        Press();
        Release();
        if (way == Way::kSelected) {
            Key(VK_CONTROL, true);
            hl::PressKey('A');
            Key(VK_CONTROL, false);
            return;
        }
        hl::PressKey(VK_END);
        for (int i = 0; i < 12; ++i)
            hl::PressKey(VK_BACK);
        Pump();
    }
    static void Type(const char* text) {
        std::u16string keys;
        for (const char* p = text; *p; ++p)
            keys.push_back(static_cast<char16_t>(*p));
        hl::TypeText(keys);
        Pump();
    }
};

// ---- Chart size ----------------------------------------------------------------------------

struct ResizeCase {
    const char* name;
    std::uint16_t id;
    const char* text;
    YRect rect; // the new rectangle on a 20 x 30 chart
    bool ok;
};

const ResizeCase kResizeCases[] = {
    {"Height", YCW_Resize::kIdNewHeight, "45", {0, 0, 19, 44}, true},
    {"Width", YCW_Resize::kIdNewWidth, "40", {0, 0, 39, 29}, true},
    {"WidthBeyondTheMaximum", YCW_Resize::kIdNewWidth, "5000", {0, 0, 4999, 29}, false},
    {"Top", YCW_Resize::kIdAddTop, "12", {0, -12, 19, 29}, true},
    {"Left", YCW_Resize::kIdAddLeft, "-5", {5, 0, 19, 29}, true},
    {"Right", YCW_Resize::kIdAddRight, "30", {0, 0, 49, 29}, true},
    {"Bottom", YCW_Resize::kIdAddBottom, "-10", {0, 0, 19, 19}, true},
};

struct ResizeRow {
    const ResizeCase* c;
    Way way;
};

std::vector<ResizeRow> ResizeRows() {
    std::vector<ResizeRow> rows;
    for (const ResizeCase& c : kResizeCases)
        for (Way way : {Way::kEmptied, Way::kSelected})
            rows.push_back({&c, way});
    return rows;
}

class ChartSizeTest : public TypedFieldTest {
protected:
    // The dialog on a 20 x 30 chart.
    YDlg_Resize* Open() {
        YDlg_Resize* d = ChartDlgTest::Open<YDlg_Resize>();
        if (!d) return d;
        d->Canvas().SetSizes(20, 30, 0, 0, 0, 0);
        Pump();
        return d;
    }
    static std::string Text(YCW_Resize& canvas, std::uint16_t id) {
        return canvas.Field(id)->GetCaption().CStr();
    }
    static void ExpectNewRect(YCW_Resize& canvas, const YRect& expected) {
        const YRect& r = canvas.NewRect();
        EXPECT_EQ(r.left, expected.left);
        EXPECT_EQ(r.top, expected.top);
        EXPECT_EQ(r.right, expected.right);
        EXPECT_EQ(r.bottom, expected.bottom);
    }
};

class TypedChartSize : public ChartSizeTest, public testing::WithParamInterface<ResizeRow> {};

TEST_P(TypedChartSize, TheFieldHoldsWhatWasTypedAndTheChartFollowsIt) {
    const ResizeCase& c = *GetParam().c;
    YDlg_Resize* d = Open();
    ASSERT_NE(d, nullptr);
    YCW_Resize& canvas = d->Canvas();
    Prepare(&canvas, canvas.Field(c.id), GetParam().way);
    if (GetParam().way == Way::kEmptied) {
        EXPECT_EQ(Text(canvas, c.id), "") << "an emptied field stays empty";
        EXPECT_FALSE(d->BarButton(1)->IsEnabled()) << "no OK without a number";
    }
    Type(c.text);
    EXPECT_EQ(Text(canvas, c.id), c.text);
    ExpectNewRect(canvas, c.rect);
    EXPECT_EQ(d->BarButton(1)->IsEnabled(), c.ok);
    const std::map<std::uint16_t, int> shown = {
        {YCW_Resize::kIdNewHeight, canvas.NewHeight()},
        {YCW_Resize::kIdNewWidth, canvas.NewWidth()},
        {YCW_Resize::kIdAddTop, canvas.AddedTop()},
        {YCW_Resize::kIdAddLeft, canvas.AddedLeft()},
        {YCW_Resize::kIdAddRight, canvas.AddedRight()},
        {YCW_Resize::kIdAddBottom, canvas.AddedBottom()},
    };
    for (const auto& [id, value] : shown)
        EXPECT_EQ(Text(canvas, id), std::to_string(value)) << "field " << id;
}

INSTANTIATE_TEST_SUITE_P(Fields, TypedChartSize, testing::ValuesIn(ResizeRows()),
                         [](const testing::TestParamInfo<ResizeRow>& i) {
                             return std::string(i.param.c->name) + NameOf(i.param.way);
                         });

// A field of the chart size and the text typed into it.
struct SizeFieldCase {
    const char* name;
    std::uint16_t id;
    const char* text;
};

std::string SizeFieldName(const testing::TestParamInfo<SizeFieldCase>& i) {
    return i.param.name;
}

class TypedOverOffsets : public ChartSizeTest, public testing::WithParamInterface<SizeFieldCase> {};

// Rows added on top and columns on the left, then a new height or width that
// is not a number yet: the size shown stays, its added rows and columns too.
TEST_P(TypedOverOffsets, ASizeNotANumberKeepsTheRowsAndColumnsAdded) {
    const SizeFieldCase& c = GetParam();
    YDlg_Resize* d = Open();
    ASSERT_NE(d, nullptr);
    YCW_Resize& canvas = d->Canvas();
    for (const auto& [id, text] :
         {std::pair{YCW_Resize::kIdAddTop, "12"}, std::pair{YCW_Resize::kIdAddLeft, "3"}}) {
        Prepare(&canvas, canvas.Field(id), Way::kSelected);
        Type(text);
    }
    // Over the selected text at once: no number on the way.
    Prepare(&canvas, canvas.Field(c.id), Way::kSelected);
    if (*c.text) {
        Type(c.text);
    } else {
        hl::PressKey(VK_BACK);
        Pump();
    }
    EXPECT_EQ(Text(canvas, c.id), c.text);
    EXPECT_EQ(Text(canvas, YCW_Resize::kIdAddTop), "12");
    EXPECT_EQ(Text(canvas, YCW_Resize::kIdAddLeft), "3");
    ExpectNewRect(canvas, {-3, -12, 19, 29});
    EXPECT_FALSE(d->BarButton(1)->IsEnabled()) << "no OK without a number";
}

const SizeFieldCase kKept[] = {
    {"WidthEmptied", YCW_Resize::kIdNewWidth, ""},
    {"HeightEmptied", YCW_Resize::kIdNewHeight, ""},
    {"WidthSign", YCW_Resize::kIdNewWidth, "-"},
    {"HeightSign", YCW_Resize::kIdNewHeight, "+"},
};

INSTANTIATE_TEST_SUITE_P(Fields, TypedOverOffsets, testing::ValuesIn(kKept), SizeFieldName);

class TypedAsWritten : public ChartSizeTest, public testing::WithParamInterface<SizeFieldCase> {};

// A number written otherwise than the field would write it ("012", "+7")
// stays as typed, and the chart follows its value.
TEST_P(TypedAsWritten, TheFieldKeepsItsWritingOfTheNumber) {
    const SizeFieldCase& c = GetParam();
    YDlg_Resize* d = Open();
    ASSERT_NE(d, nullptr);
    YCW_Resize& canvas = d->Canvas();
    Prepare(&canvas, canvas.Field(c.id), Way::kEmptied);
    Type(c.text);
    EXPECT_EQ(Text(canvas, c.id), c.text);
    const int value = YStr_ParseInt(canvas.Field(c.id)->GetCaption(), 10);
    EXPECT_EQ(c.id == YCW_Resize::kIdNewWidth ? canvas.NewWidth() : canvas.AddedTop(), value);
    EXPECT_TRUE(d->BarButton(1)->IsEnabled());
}

const SizeFieldCase kWritten[] = {
    {"WidthLeadingZero", YCW_Resize::kIdNewWidth, "012"},
    {"TopPlus", YCW_Resize::kIdAddTop, "+7"},
};

INSTANTIATE_TEST_SUITE_P(Fields, TypedAsWritten, testing::ValuesIn(kWritten), SizeFieldName);

class DrawnSize : public ChartSizeTest, public testing::WithParamInterface<SizeFieldCase> {};

// Whatever size is typed, nothing is drawn beside the fields or below the
// legend: the canvas stays white there.
TEST_P(DrawnSize, StaysLeftOfTheFieldsAndAboveTheLegend) {
    const SizeFieldCase& c = GetParam();
    YDlg_Resize* d = Open();
    ASSERT_NE(d, nullptr);
    YCW_Resize& canvas = d->Canvas();
    Prepare(&canvas, canvas.Field(c.id), Way::kSelected);
    Type(c.text);
    canvas.Redraw();
    Pump();
    const int mx = canvas.MarginLeft(), my = canvas.MarginTop();
    const YRect inner = canvas.GetInnerRect();
    const YRect fields = canvas.Field(YCW_Resize::kIdAddLeft)->GetRectInParent();
    const int firstField = canvas.Field(YCW_Resize::kIdAddTop)->GetRectInParent().top;
    int marked = 0;
    // The column of the fields, above them.
    for (int y = my; y < firstField; ++y)
        for (int x = fields.left; x <= inner.right + mx; ++x)
            marked += hl::ReadPixel(canvas.Handle(), x, y) != RGB(255, 255, 255);
    // The rows under the legend band.
    for (int y = inner.bottom - 3 + my; y <= inner.bottom + my; ++y)
        for (int x = mx; x <= inner.right - 250 + mx; ++x)
            marked += hl::ReadPixel(canvas.Handle(), x, y) != RGB(255, 255, 255);
    EXPECT_EQ(marked, 0) << c.name;
}

const SizeFieldCase kDrawn[] = {
    {"Width400", YCW_Resize::kIdNewWidth, "400"},
    {"Height400", YCW_Resize::kIdNewHeight, "400"},
    {"Width2000", YCW_Resize::kIdNewWidth, "2000"},
    {"RightPlus900", YCW_Resize::kIdAddRight, "900"},
    {"BottomPlus900", YCW_Resize::kIdAddBottom, "900"},
};

INSTANTIATE_TEST_SUITE_P(Sizes, DrawnSize, testing::ValuesIn(kDrawn), SizeFieldName);

// ---- New, Import and Information -----------------------------------------------------------

struct FormCase {
    const char* name;
    int mode;
    std::uint16_t id;
    const char* text;
};

const FormCase kFormCases[] = {
    {"NewThreads", YDlg_NewImage::kModeNew, YDlg_NewImage::kIdThreads, "3"},
    {"NewCount", YDlg_NewImage::kModeNew, YDlg_NewImage::kIdCountH, "16"},
    {"NewWidth", YDlg_NewImage::kModeNew, YDlg_NewImage::kIdWidth, "40"},
    {"NewWidthCm", YDlg_NewImage::kModeNew, YDlg_NewImage::kIdWidthCm, "25"},
    {"NewHeight", YDlg_NewImage::kModeNew, YDlg_NewImage::kIdHeight, "75"},
    {"NewHeightCm", YDlg_NewImage::kModeNew, YDlg_NewImage::kIdHeightCm, "12.5"},
    {"ImportCount", YDlg_NewImage::kModeImport, YDlg_NewImage::kIdCountH, "11"},
    {"ImportWidth", YDlg_NewImage::kModeImport, YDlg_NewImage::kIdWidth, "40"},
    {"ImportWidthCm", YDlg_NewImage::kModeImport, YDlg_NewImage::kIdWidthCm, "30"},
    {"ImportHeight", YDlg_NewImage::kModeImport, YDlg_NewImage::kIdHeight, "60"},
    {"ImportHeightCm", YDlg_NewImage::kModeImport, YDlg_NewImage::kIdHeightCm, "20"},
    {"ImportColours", YDlg_NewImage::kModeImport, YDlg_NewImage::kIdColors, "32"},
    {"InformationThreads", YDlg_NewImage::kModeInfo, YDlg_NewImage::kIdThreads, "2"},
    {"InformationCount", YDlg_NewImage::kModeInfo, YDlg_NewImage::kIdCountH, "18"},
    {"NewCountV", YDlg_NewImage::kModeNew, YDlg_NewImage::kIdCountV, "12"},
    {"ImportCountV", YDlg_NewImage::kModeImport, YDlg_NewImage::kIdCountV, "9"},
    {"InformationCountV", YDlg_NewImage::kModeInfo, YDlg_NewImage::kIdCountV, "20"},
};

struct FormRow {
    const FormCase* c;
    Way way;
};

std::vector<FormRow> FormRows() {
    std::vector<FormRow> rows;
    for (const FormCase& c : kFormCases)
        for (Way way : {Way::kEmptied, Way::kSelected})
            rows.push_back({&c, way});
    return rows;
}

class TypedChartForm : public TypedFieldTest, public testing::WithParamInterface<FormRow> {
protected:
    static constexpr std::uint16_t kNumberFields[] = {
        YDlg_NewImage::kIdThreads,  YDlg_NewImage::kIdCountH,  YDlg_NewImage::kIdCountV,
        YDlg_NewImage::kIdWidth,    YDlg_NewImage::kIdWidthCm, YDlg_NewImage::kIdHeight,
        YDlg_NewImage::kIdHeightCm, YDlg_NewImage::kIdColors,
    };
    YDlg_NewImage* OpenForm(int mode) {
        YNewImageSetup setup;
        setup.mode = mode;
        setup.sourceWidth = 120;
        setup.sourceHeight = 90;
        setup.maxWidth = 2000;
        setup.maxHeight = 2000;
        YDlg_NewImage* d = Open<YDlg_NewImage>(setup);
        if (!d) return d;
        // Linen, so that the threads field takes part, and a vertical count of its own.
        d->Form().SetGroupSelection(YDlg_NewImage::kIdCloth, YDlg_NewImage::kIdLinen);
        d->OnFormCommand(YDlg_NewImage::kIdLinen, 1);
        d->Form().SetCheck107(true);
        d->OnFormCommand(YDlg_NewImage::kIdSeparateV, 1);
        Pump();
        return d;
    }
    static std::map<std::uint16_t, std::string> Texts(YDlg_NewImage& d) {
        std::map<std::uint16_t, std::string> texts;
        for (std::uint16_t id : kNumberFields)
            if (d.Form().FindWidget(id)) texts[id] = chartdlgtest::Utf8(d.Form().GetWidgetText(id));
        return texts;
    }
};

// After the keys the field holds the text typed, and the other fields are
// what the dialog makes of that text given at once.
TEST_P(TypedChartForm, TheFieldHoldsWhatWasTypedAndTheOthersFollowIt) {
    const FormCase& c = *GetParam().c;
    YDlg_NewImage* d = OpenForm(c.mode);
    ASSERT_NE(d, nullptr);
    YWidget* field = d->Form().FindWidget(c.id);
    ASSERT_NE(field, nullptr);
    Prepare(d, field, GetParam().way);
    if (GetParam().way == Way::kEmptied) {
        EXPECT_EQ(chartdlgtest::Utf8(d->Form().GetWidgetText(c.id)), "") << "emptied";
    }
    Type(c.text);
    EXPECT_EQ(chartdlgtest::Utf8(d->Form().GetWidgetText(c.id)), c.text);
    const auto typed = Texts(*d);
    d->Form().SetWidgetText(c.id, chartdlgtest::Str(c.text));
    d->OnFormCommand(c.id, 2);
    Pump();
    EXPECT_EQ(typed, Texts(*d));
}

INSTANTIATE_TEST_SUITE_P(Fields, TypedChartForm, testing::ValuesIn(FormRows()),
                         [](const testing::TestParamInfo<FormRow>& i) {
                             return std::string(i.param.c->name) + NameOf(i.param.way);
                         });

} // namespace
