/*
 * Keeps the size fields of the chart dialog in step with each other while the user types. The
 * field texts are themselves the working state: each accepted command reads them as numbers,
 * recomputes the dependent ones and writes them back. OnFormCommand runs SyncImportSize first in
 * import mode and then UpdateSizeTexts, which converts between stitches and centimetres or
 * refreshes the summary. The private flag updating_ spans both steps, so commands raised by their
 * own writes are ignored.
 */
#include "app/ydlg_newimage.h"

#include "chart/ystitch_info.h"
#include "controls/ywidget.h"
#include "foundation/yfmt.h"
#include "foundation/yparse.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint16_t kCodeClicked = 1;
constexpr std::uint16_t kCodeChanged = 2;

// A real clamped into a field's range before it becomes an integer.
int ToField(double value, int maximum) {
    // NaN has to be caught first, because clamp would let it through and converting it to int is
    // undefined.
    if (std::isnan(value)) return 1;
    // The upper limit is raised to at least 1, since clamp needs its bounds in order. The cast
    // drops the fraction: with a maximum of 2000, 12.9 gives 12, 2500 gives 2000 and 0 gives 1.
    return static_cast<int>(std::clamp(value, 1.0, static_cast<double>(std::max(1, maximum))));
}

// A field's number as an integer that any arithmetic here can take.
int ToInt(double value) {
    // One billion fits a 32-bit int, so the cast cannot overflow even for a very long typed
    // number.
    constexpr double kLimit = 1e9;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

// SetReal and the comparison in StitchesFromCentimetres both use this format; a different one in
// either place would make equal sizes look changed.
YStr TwoDecimals(double value) {
    return YStr_FromFmt(YFmtArg_Double(value, "%2.2f"));
}

bool IsIn(std::uint16_t id, std::initializer_list<std::uint16_t> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

// Leaves both maxima at 0, which ToField treats as 1, so a caller using this constructor has to
// set them before the form is built.
YDlg_NewImage::YDlg_NewImage() = default;

YDlg_NewImage::YDlg_NewImage(const YNewImageSetup& setup)
    : mode(setup.mode), sourceWidth(setup.sourceWidth), sourceHeight(setup.sourceHeight),
      maxWidth(setup.maxWidth), maxHeight(setup.maxHeight), stitchTotal(setup.stitchTotal),
      danishAvailable(setup.danishAvailable) {}
YDlg_NewImage::~YDlg_NewImage() = default;

void YDlg_NewImage::GetFormSize(int* width, int* height) {
    *width = kFormWidth;
    *height = kFormHeight;
}

void YDlg_NewImage::BuildForm() {
    Form().Parse(YDlg_NewImage_FormText(mode, maxWidth, maxHeight, sourceWidth, sourceHeight));
    ResizeToForm();
    // Only the new and import forms contain this button, hence the test for null.
    if (YWidget* danish = Form().FindWidget(kIdDanish); danish && !danishAvailable)
        danish->EnableTree(false);
}

void YDlg_NewImage::OnFormCommand(std::uint16_t id, std::uint16_t code) {
    // Without the updating_ test, writing the height after a typed width could come back as a
    // height command and overwrite the width being typed.
    if ((code != kCodeClicked && code != kCodeChanged) || updating_) return;
    updating_ = true;
    // The partner size must be in place before UpdateSizeTexts reads width and height together.
    if (mode == kModeImport) SyncImportSize(id);
    UpdateSizeTexts(id);
    updating_ = false;
}

double YDlg_NewImage::RealValue(std::uint16_t id) {
    const double v = YStr_ToDouble(Form().GetWidgetText(id));
    // Infinity and NaN become 0, which the callers treat like an empty field.
    return std::isfinite(v) ? v : 0.0;
}

void YDlg_NewImage::SetReal(std::uint16_t id, double value) {
    Form().SetWidgetText(id, TwoDecimals(value));
}

void YDlg_NewImage::SetInteger(std::uint16_t id, int value) {
    Form().SetWidgetText(id, YStr_FromFmt(YFmtArg_Decimal(value)));
}

bool YDlg_NewImage::IsPerInch() {
    // No selection at all counts as per inch.
    return Form().GetGroupSelection(kIdUnit) != kIdPerCm;
}

int YDlg_NewImage::ThreadsPerStitch() {
    if (Form().GetGroupSelection(kIdCloth) == kIdAida) return 1;
    const double threads = RealValue(kIdThreads);
    // A typed 2.9 gives 2, and 40000 gives 32767.
    return threads < 1 ? 1 : ToField(threads, 0x7FFF);
}

double YDlg_NewImage::CountX() {
    return YStitch_BoundCountX(RealValue(kIdCountH));
}

double YDlg_NewImage::CountY() {
    if (!Form().IsChecked(kIdSeparateV)) return 0;
    const double v = YStitch_BoundCountY(RealValue(kIdCountV));
    return v == CountX() ? 0 : v;
}

double YDlg_NewImage::TypedCount(std::uint16_t id) {
    // The vertical bound serves both count fields because it keeps 0, while CountX lifts its value
    // to at least 1.
    return YStitch_BoundCountY(RealValue(id));
}

// A count of 0 leaves the sizes that depend on it as they are.
void YDlg_NewImage::SyncImportSize(std::uint16_t id) {
    const double sw = std::max(1, sourceWidth);
    const double sh = std::max(1, sourceHeight);
    const double countH = TypedCount(kIdCountH);
    const double countV = Form().IsChecked(kIdSeparateV) ? TypedCount(kIdCountV) : countH;
    const bool counts = countH != 0 && countV != 0;
    switch (id) {
    case kIdWidth:
        // The count ratio corrects for cloth whose stitches are not square. For a 200 x 100
        // picture with counts H 14 and V 28, a width of 80 gives 28 / 14 * 100 * 80 / 200 = 80
        // stitches of height; with equal counts it gives 40. A height cut to its maximum does not
        // change the typed width.
        if (counts)
            SetInteger(
                kIdHeight,
                ToField(std::trunc(countV / countH * sh * RealValue(kIdWidth) / sw), maxHeight));
        break;
    case kIdHeight:
        if (counts)
            SetInteger(
                kIdWidth,
                ToField(std::trunc(countH / countV * sw * RealValue(kIdHeight) / sh), maxWidth));
        break;
    case kIdWidthCm:
        // Centimetres need no counts, as the finished piece has the picture's proportions: 10 cm
        // of width on a 200 x 100 picture gives 5.00 cm of height.
        SetReal(kIdHeightCm, sh * RealValue(kIdWidthCm) / sw);
        break;
    case kIdHeightCm:
        SetReal(kIdWidthCm, sw * RealValue(kIdHeightCm) / sh);
        break;
    default:
        break;
    }
}

// The stitches follow the centimetres; a stitch count whose own centimetre
// text is already shown stays, so that sizes cut to two decimals do not lose
// a stitch on the way back.
void YDlg_NewImage::StitchesFromCentimetres(double countH, double countV, int threads, bool inch) {
    int across = 0;
    int down = 0;
    YStitch_StitchesFromSize(threads, inch, RealValue(kIdWidthCm), RealValue(kIdHeightCm), countH,
                             countV, across, down);
    double shownW = 0;
    double shownH = 0;
    YStitch_ChartSize(ToInt(RealValue(kIdWidth)), ToInt(RealValue(kIdHeight)), threads, inch,
                      countH, countV, shownW, shownH);
    // Each direction is checked on its own, so a change to one centimetre field leaves the other
    // stitch count alone while its text still matches.
    if (!YStr::Equals(TwoDecimals(shownW), Form().GetWidgetText(kIdWidthCm)))
        SetInteger(kIdWidth, ToField(across, maxWidth));
    if (!YStr::Equals(TwoDecimals(shownH), Form().GetWidgetText(kIdHeightCm)))
        SetInteger(kIdHeight, ToField(down, maxHeight));
}

void YDlg_NewImage::CentimetresFromStitches(double countH, double countV, int threads, bool inch) {
    double w = 0;
    double h = 0;
    YStitch_ChartSize(ToInt(RealValue(kIdWidth)), ToInt(RealValue(kIdHeight)), threads, inch,
                      countH, countV, w, h);
    SetReal(kIdWidthCm, w);
    SetReal(kIdHeightCm, h);
}

void YDlg_NewImage::UpdateSummary(double countH, double countV, int threads, bool inch) {
    const int w = std::max(1, sourceWidth);
    const int h = std::max(1, sourceHeight);
    double wcm = 0;
    double hcm = 0;
    YStitch_ChartSize(w, h, threads, inch, countH, countV, wcm, hcm);
    Form().SetWidgetText(kIdSizeText, YDlg_NewImage_SizeSummary(w, h, stitchTotal, wcm, hcm));
}

void YDlg_NewImage::UpdateSizeTexts(std::uint16_t id) {
    // A click on a unit button decides the unit by its id, whether or not the group's selection
    // has followed yet.
    const bool inch = id == kIdPerCm ? false : id == kIdPerInch ? true : IsPerInch();
    const double countH = TypedCount(kIdCountH);
    const bool separate = Form().IsChecked(kIdSeparateV);
    double countV = countH;
    if (separate)
        countV = TypedCount(kIdCountV);
    else
        SetReal(kIdCountV, countH);
    if (YWidget* v = Form().FindWidget(kIdCountV)) v->EnableTree(separate);
    const int threads = ThreadsPerStitch();
    const bool counts = countH != 0 && countV != 0;
    // The range runs from 101 to 108 and takes in cloth, threads, units, both counts and the
    // separate box. A control renumbered into or out of it changes what triggers the conversion.
    const bool fromCm = (id >= kIdAida && id <= kIdCountV) ||
                        IsIn(id, {kIdWidthCm, kIdHeightCm, 230, kIdCloth, kIdUnit});
    // A new count keeps the centimetres and changes the stitches. The width and height ids are not
    // in fromCm, so this step and the next never both run for one command.
    if (counts && fromCm && mode != kModeInfo)
        StitchesFromCentimetres(countH, countV, threads, inch);
    if (counts && (id == kIdWidth || id == kIdHeight))
        CentimetresFromStitches(countH, countV, threads, inch);
    // The cloth and unit change the finished size too.
    if (mode == kModeInfo && ((id >= kIdAida && id <= kIdCountV) || IsIn(id, {kIdCloth, kIdUnit})))
        UpdateSummary(countH, countV, threads, inch);
    UpdateOkButton();
}

YStr YDlg_NewImage_SizeSummary(int width, int height, int stitchTotal, double widthCm,
                               double heightCm) {
    // For 100, 80, 8000, 18.14 and 14.5 the text is "100 x 80  :  8000 Ct.  :  18.14 cm x 14.50
    // cm".
    YStr s = YStr_FromFmt(YFmtArg_Decimal(width));
    s.SetText(" x ", true);
    s.AppendStr(YStr_FromFmt(YFmtArg_Decimal(height)));
    s.SetText("  :  ", true);
    s.AppendStr(YStr_FromFmt(YFmtArg_Decimal(stitchTotal)));
    s.SetText(" Ct.  :  ", true);
    s.AppendStr(YStr_FromFmt(YFmtArg_Double(widthCm, "%3.2f")));
    s.SetText(" cm x ", true);
    s.AppendStr(YStr_FromFmt(YFmtArg_Double(heightCm, "%3.2f")));
    s.SetText(" cm", true);
    return s;
}
