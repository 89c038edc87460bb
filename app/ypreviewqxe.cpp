// The chart's print preview: its option controls, their "[Print]" keys and
// what each option does to the chart's printable body.
#include "app/ypreviewqxe.h"

#include "chart/ylangtext.h"
#include "chart/yprintqxe.h"
#include "chart/ystitch_info.h"
#include "foundation/yfmt.h"
#include "foundation/yinifile.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char kSection[] = "[Print]";
constexpr char kMeshFormat[] = "%0.02f";
// The bar counts tenths of the mesh size, so positions 1 to 300 stand for 0.1 to 30.0.
constexpr int kMeshBarLow = 1;
constexpr int kMeshBarHigh = 300;
constexpr double kMeshBarStep = 0.1;

YStr Plain(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

// A box reads "on" from its key: with onUnlessZero any value but "0" (a missing
// key included), else only "1".
bool ReadBox(const YIniFile& ini, const char* key, bool onUnlessZero) {
    YStr value;
    // A value such as "yes" turns on a box read with onUnlessZero and leaves the others off.
    if (!ini.GetValue(kSection, key, value)) return onUnlessZero;
    return onUnlessZero ? !value.EqualsAnsi("0") : value.EqualsAnsi("1");
}

void WriteKey(const char* key, bool on) {
    // The file is opened and saved for each key, so a click on a box is stored at once and not
    // when the preview closes.
    YIniFile ini;
    ini.OpenAppIni();
    ini.SetValue(kSection, key, Plain(on ? "1" : "0"));
    ini.SaveIfDirty();
}

int BarPosition(double mesh) {
    // Rounds down to whole tenths and then limits: 2.54 gives 25, 0.05 gives 0 and so 1, and 45
    // gives 450 and so 300. The negated test also sends a NaN to the low end, before the cast to
    // int.
    const double p = std::floor(mesh * 10.0);
    if (!(p >= kMeshBarLow)) return kMeshBarLow;
    return p > kMeshBarHigh ? kMeshBarHigh : static_cast<int>(p);
}

} // namespace

YPreviewQXE::YPreviewQXE() = default;

YPreviewQXE::~YPreviewQXE() = default;

YPrintQXE* YPreviewQXE::Body() const {
    // Null when the job has no body or one of another kind, so callers test the result or rely on
    // a caller that did.
    return dynamic_cast<YPrintQXE*>(job.body);
}

void YPreviewQXE::OnCreate(bool* cancel) {
    YPreview::OnCreate(cancel);
    // The base class may already have cancelled; the chart's controls are then not created.
    if (*cancel) return;
    job.documentName.AssignText("Tandrel");
    if (!CreateChartOptions()) *cancel = true;
}

bool YPreviewQXE::AddBox(YCheckBox& box, std::uint16_t id, const YRect& rect, const YStr& caption) {
    box.SetCaption(caption);
    box.SetLabelAlignment(YWidget::kLabelLeft);
    return box.Create(&SecondPanel(), id, rect);
}

bool YPreviewQXE::CreateChartOptions() {
    YPanel* panel = &SecondPanel();
    // Each step is joined with "ok &&", so after the first failure no further control is created,
    // and the false result makes OnCreate cancel the window.
    bool ok = AddBox(fill_, kFillId, {4, 2, 128, 26}, YLangText("Fill", u"塗り")) &&
              AddBox(fillBack_, kFillBackId, {4, 30, 128, 54},
                     YLangText("Fill Background", u"背景色の塗り")) &&
              AddBox(meshBox_, kMeshId, {4, 58, 128, 82}, YLangText("Mesh", u"メッシュ")) &&
              AddBox(mark_, kMarkId, {4, 86, 128, 110}, YLangText("Mark", u"記号"));
    unitFrame_.SetCaption(YLangText("Unit", u"サイズの単位"));
    ok = ok && unitFrame_.Create({4, 114, 103, 183}, panel, kUnitFrameId);
    unitCm_.SetCaption(Plain("cm"));
    unitCm_.SetLabelAlignment(YWidget::kLabelLeft);
    unitInch_.SetCaption(Plain("inch"));
    unitInch_.SetLabelAlignment(YWidget::kLabelLeft);
    // The two unit buttons are children of the frame, so their rectangles count from its corner
    // and not from the panel's.
    ok = ok && unitCm_.Create(&unitFrame_, kUnitCmId, {2, 17, 61, 40}) &&
         unitInch_.Create(&unitFrame_, kUnitInchId, {2, 40, 61, 63});
    unitGroup_.SetOwner(this);
    unitGroup_.SetGroupId(kUnitCmId);
    unitGroup_.Add(&unitCm_).Add(&unitInch_);
    ok = ok &&
         AddBox(finishedImage_, kFinishedImageId, {4, 189, 128, 213},
                YLangText("Finished Image", u"完成図")) &&
         AddBox(separateTable_, kSeparateTableId, {4, 215, 128, 239},
                YLangText("Separate Table", u"色テーブル独立"));
    meshCaption_.SetCaption(YLangText("Mesh Size:", u"升目の大きさ:"));
    meshCaption_.SetLabelAlignment(YWidget::kLabelLeft);
    meshValue_.SetLabelAlignment(YWidget::kLabelLeft);
    ok = ok && meshCaption_.Create(panel, 0, {4, 241, 128, 255}) &&
         meshValue_.Create(panel, 0, {4, 257, 43, 271}) &&
         meshBar_.Create({46, 257, 130, 271}, panel, kMeshBarId);
    realSize_.SetCaption(YLangText("Real Size:", u"実寸"));
    ok = ok && realSize_.Create(panel, kRealSizeId, {4, 280, 83, 304});
    if (!ok) return false;
    YTabOrderBuilder order(this, YTabOrderBuilder::kAppend);
    order.Add(&fill_).Add(&fillBack_).Add(&meshBox_).Add(&mark_).Add(&unitCm_).Add(&unitInch_);
    order.Add(&finishedImage_).Add(&separateTable_).Add(&meshBar_).Add(&realSize_);
    order.Commit();
    // Finished Image and Separate Table are not read here; PrepareForChart sets them for each
    // chart.
    ReadBoxSettings();
    unitGroup_.SelectById(kUnitCmId);
    meshBar_.Setup(1, kMeshBarLow);
    meshBar_.SetRange(kMeshBarLow, kMeshBarHigh, 1);
    meshBar_.SetLineStep(1);
    meshBar_.SetPageStep(10);
    meshBar_.SetWidgetState(YWidget::kStateShowHint, true);
    meshBar_.SetValueFactor(kMeshBarStep);
    meshBar_.SetValueTipFormat(Plain(kMeshFormat));
    // Comes after the range is set, because it moves the bar to the default mesh's position.
    SetMeshSize(true, kDefaultMesh);
    return true;
}

void YPreviewQXE::ReadBoxSettings() {
    YIniFile ini;
    ini.OpenAppIni();
    // Only the boxes change here; the body's flags follow when SaveChartSettings runs on show.
    // With no keys stored, Fill and Fill Background start off, Mesh and Mark on.
    fill_.SetCheck(ReadBox(ini, "Fill", false), false);
    fillBack_.SetCheck(ReadBox(ini, "FillBack", false), false);
    meshBox_.SetCheck(ReadBox(ini, "Mesh", true), false);
    mark_.SetCheck(ReadBox(ini, "Mark", true), false);
}

// ---- Writers --------------------------------------------------------------------------------

void YPreviewQXE::SaveBox(const char* key, const YCheckBox& box, std::uint16_t flag) {
    YPrintQXE* body = Body();
    // Without a chart body neither the key nor the flag is written, which keeps the two in step.
    if (!body) return;
    WriteKey(key, box.IsChecked());
    body->flags.Set(flag, box.IsChecked());
}

void YPreviewQXE::SaveFill() {
    SaveBox("Fill", fill_, YPrintFlags::kFill);
}

void YPreviewQXE::SaveFillBack() {
    SaveBox("FillBack", fillBack_, YPrintFlags::kFillBackground);
}

void YPreviewQXE::SaveMesh() {
    SaveBox("Mesh", meshBox_, YPrintFlags::kMesh);
}

void YPreviewQXE::SaveMark() {
    SaveBox("Mark", mark_, YPrintFlags::kMark);
}

void YPreviewQXE::SaveFinishedImage() {
    SaveBox("FinishedImage", finishedImage_, YPrintFlags::kFinishedImage);
}

void YPreviewQXE::SaveBeadsTable() {
    YPrintQXE* body = Body();
    if (!body) return;
    // No box stands behind this option: the key is written as "0" and the flag cleared whatever
    // they held.
    WriteKey("BeadsTable", false);
    body->flags.Set(YPrintFlags::kBeadsTable, false);
}

// The page picture drawn before the window was shown used the body's flags as
// they were; when the boxes changed them it is drawn again.
void YPreviewQXE::SaveChartSettings() {
    YPrintQXE* body = Body();
    if (!body) return;
    const std::uint16_t before = body->flags.bits;
    SaveFill();
    SaveFillBack();
    SaveMesh();
    SaveMark();
    // The mesh is taken back from the bar and is therefore in whole tenths from here on: position
    // 25 gives 2.5. The bar itself need not move.
    SetMeshSize(false, meshBar_.Position() * kMeshBarStep);
    SaveBeadsTable();
    if (body->flags.bits != before) Refresh(false);
}

void YPreviewQXE::OnShow() {
    YPreview::OnShow();
    SaveChartSettings();
}

// ---- Mesh and table -------------------------------------------------------------------------

void YPreviewQXE::SetMeshSize(bool moveBar, double mesh) {
    // Zero, negative, infinite and NaN sizes are refused, and the previous mesh stays in force.
    if (!(mesh > 0) || !std::isfinite(mesh)) return;
    mesh_ = mesh;
    // The bar holds tenths while mesh_ keeps the exact value: 1.27 puts the bar at 12 and shows
    // "1.27". Callers that read the size from the bar pass false.
    if (moveBar) meshBar_.SetPos(BarPosition(mesh), false);
    meshValue_.SetCaption(YStr_FromFmt(YFmtArg_Double(mesh, kMeshFormat)));
    if (meshValue_.Handle()) meshValue_.Redraw();
    // The body gets half the size, so a mesh of 2.5 is stored there as 1.25. Without a body the
    // size is kept in mesh_ alone.
    if (YPrintQXE* body = Body()) body->mesh = mesh * 0.5;
}

void YPreviewQXE::SetSeparateTable(bool on) {
    separateTable_.SetCheck(on, true);
    if (YPrintQXE* body = Body()) body->flags.Set(YPrintFlags::kSeparateTable, on);
}

void YPreviewQXE::PrepareForChart(YPrintQXE* body, const YStitch_ClothInfo& cloth) {
    job.printer = &Printer();
    // The body has to be in the job before the calls below, since SetMeshSize, SetSeparateTable
    // and SaveBeadsTable reach it through Body().
    job.body = body;
    const int stored = cloth.meshSize;
    const bool inRange = stored >= kMinStoredMesh && stored <= kMaxStoredMesh;
    // The fabric stores tenths, so 25 means 2.5. A stored value out of range is replaced by the
    // default, not moved to the nearest limit.
    SetMeshSize(true, inRange ? stored * 0.1 : kDefaultMesh);
    SetPaperCode(cloth.paperCode);
    SetSeparateTable((cloth.printOptions & YStitch_ClothInfo::kPrintTableApart) != 0);
    SaveBeadsTable();
    finishedImage_.SetCheck(false, true);
    if (body) body->flags.Set(YPrintFlags::kFinishedImage, false);
}

void YPreviewQXE::StoreInFabric(YStitch_ClothInfo& cloth) {
    // Back to tenths, cutting off the rest: a mesh of 1.27 is stored as 12 and comes back as 1.2.
    cloth.meshSize = static_cast<std::int32_t>(std::trunc(mesh_ * 10.0));
    cloth.paperCode = GetPaperCode();
    // The whole field is replaced, so it holds the table bit or nothing.
    cloth.printOptions = separateTable_.IsChecked() ? YStitch_ClothInfo::kPrintTableApart : 0;
}

// ---- Commands -------------------------------------------------------------------------------

void YPreviewQXE::Refresh(bool relayout) {
    // The page count is brought up to date before the zoom, and only for options that can change
    // the layout.
    if (relayout) UpdatePageCount();
    UpdateZoom(relayout);
}

// The mesh of the previewed chart's stitch on its fabric, within the bar's range.
void YPreviewQXE::ApplyRealSize() {
    // Body() is not tested here because OnCommand has already returned when there is none.
    const YPrintQXE_ChartSize size = Body()->MeasureChart();
    if (size.widthStitches <= 0) return;
    // Centimetres become millimetres per stitch: 14 cm over 70 stitches gives 14 * 10 / 70 = 2.
    // The test above keeps a chart without width from dividing by zero.
    const double mesh = size.widthCm * 10.0 / size.widthStitches;
    if (!(mesh > 0)) return;
    // SetMeshSize limits only the bar's position, so the size itself is clamped here: 35 becomes
    // 30.
    SetMeshSize(true, std::clamp(mesh, kMeshBarLow * kMeshBarStep, kMeshBarHigh * kMeshBarStep));
}

// The option's action; false when the id is not an option's or the code is not its own.
bool YPreviewQXE::ApplyOption(std::uint16_t id, std::uint16_t code, bool& relayout) {
    YPrintQXE* body = Body();
    const bool click = code == YButton::kCodeClicked;
    // Some cases set relayout even for a code that is not theirs; it has no effect then, as
    // OnCommand looks at it only when the result is true.
    relayout = false;
    switch (id) {
    case kFillId:
        if (click) SaveFill();
        return click;
    case kFillBackId:
        if (click) SaveFillBack();
        return click;
    case kMeshId:
        if (click) SaveMesh();
        return click;
    case kMarkId:
        if (click) SaveMark();
        return click;
    case kUnitCmId:
    case kUnitInchId:
        if (click) {
            const int unit = id == kUnitInchId ? 2 : 0;
            // The unit bits are cleared before the new ones go in, 0 for cm and 2 for inch, and
            // the other flags are kept.
            body->flags.bits =
                static_cast<std::uint16_t>((body->flags.bits & ~YPrintFlags::kUnitMask) | unit);
        }
        return click;
    case kSeparateTableId:
        // No key is written for this option; StoreInFabric saves the box with the chart instead.
        if (click) body->flags.Set(YPrintFlags::kSeparateTable, separateTable_.IsChecked());
        relayout = true;
        return click;
    case kMeshBarId:
        // Bar codes that are not a settled change stop here, which spares a new layout for each of
        // them.
        if (!meshBar_.IsSettledChange(code)) return false;
        SetMeshSize(false, meshBar_.Position() * kMeshBarStep);
        relayout = true;
        return true;
    case kFinishedImageId:
        if (click) SaveFinishedImage();
        relayout = true;
        return click;
    case kRealSizeId:
        if (click) ApplyRealSize();
        relayout = true;
        return click;
    default:
        return false;
    }
}

void YPreviewQXE::OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) {
    YPreview::OnCommand(id, code, sender);
    // The base class has handled the command by now; without a chart body the options have nothing
    // to act on.
    if (!Body()) return;
    bool relayout = false;
    if (ApplyOption(id, code, relayout)) Refresh(relayout);
}
