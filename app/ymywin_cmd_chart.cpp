// Commands on the chart as a whole: the fabric colour, the chart information,
// the chart size and the chart password.
#include "app/ymywin.h"

#include "app/ydlg_imagepwd.h"
#include "app/ydlg_newimage.h"
#include "app/ydlg_resize.h"
#include "app/ydlg_selbackcolor2.h"
#include "app/ymywin_margins.h"
#include "chart/ychartdoc.h"
#include "chart/yfabriccolor.h"
#include "chart/ylangtext.h"
#include "chart/ystitch_user.h"
#include "foundation/yfmt.h"
#include "foundation/yservices.h"
#include "frames/ymsgbox.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDialogOk = 1;
// The limit in stitches, not pixels, for both width and height; the information dialog and the
// resize dialog both receive it.
constexpr int kMaxStitches = 2000;

YStr Ansi(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

YStr Decimal(int value) {
    return YStr_FromFmt(YFmtArg_Decimal(value));
}

// Always two digits after the point, so a count of 14 reads "14.00".
YStr TwoDecimals(double value) {
    return YStr_FromFmt(YFmtArg_Double(value, "%2.2f"));
}

YStr DateText(const YDateTime& when) {
    return YStr_FromFmt(YFmtArg_DateTime(when));
}

// What the information shows of the chart, recounted.
struct ChartFacts {
    int width = 0; // stitches
    int height = 0;
    int stitches = 0;
    int colors = 0;
    double countX = 0;
    double countY = 0; // the horizontal count when the chart has none of its own
    bool ownVertical = false;
    double widthCm = 0;
    double heightCm = 0;
    YStr maker;
};

// Gathers everything the message box and the dialog show, so both give the same figures. The
// recount comes first because the stitch total is read after it.
ChartFacts Facts(YMyWin& win) {
    win.RecountStitches();
    const YStitch_ChartInfo& info = win.stitch.chartInfo;
    const YStitch_ClothInfo& cloth = info.cloth;
    ChartFacts f;
    const YSize size = win.stitch.GetImageSize();
    // A stored 0 would divide by zero below, so the divisor is at least 1. With 2 pixels per
    // stitch, a 400 pixel wide image gives 200 stitches.
    const int pixels = std::max<int>(1, info.pixelsPerStitch);
    f.width = size.width / pixels;
    f.height = size.height / pixels;
    f.stitches = win.stitch.stitchTotal;
    // nextColorNumber is the number the next row will get, which RenumberColors leaves at the row
    // count plus one: 12 rows give 13 there and 12 here.
    f.colors = win.nextColorNumber - 1;
    f.countX = cloth.countX;
    // A vertical count of 0 stands for "same as horizontal". With 14 and 0 the chart has no count
    // of its own and shows 14 twice; with 14 and 16 it has one; with 14 and 14 it has none.
    f.ownVertical = cloth.countY != 0 && cloth.countY != cloth.countX;
    f.countY = cloth.countY != 0 ? cloth.countY : cloth.countX;
    info.FinishedSize(f.width, f.height, f.widthCm, f.heightCm);
    YStitch_ThreadMakerName(cloth.paletteVersion, cloth.paletteCode, f.maker);
    return f;
}

// For a chart of 120 by 80 with 5400 stitches this gives "120 x 80  :  5400 Ct.".
YStr SizeText(const ChartFacts& f) {
    YStr s = Decimal(f.width);
    s.SetText(" x ", true);
    s.AppendStr(Decimal(f.height));
    s.SetText("  :  ", true);
    s.AppendStr(Decimal(f.stitches));
    s.SetText(" Ct.", true);
    return s;
}

// One line of the information box: the label in bold, then the value.
void AddLine(YStr& text, const YStr& label, const YStr& value) {
    // The break goes before every line but the first, so the text neither begins nor ends with an
    // empty line.
    if (text.Count() > 0) text.SetText("\n", true);
    text.AppendRef(YTextRef::RichCode("b+"));
    text.AppendStr(label);
    text.AppendRef(YTextRef::RichCode("b-"));
    text.AppendStr(value);
}

// The text for a read-only chart, which is shown in a message box instead of the dialog.
YStr InformationText(YMyWin& win, const ChartFacts& f) {
    const YStitch_ChartInfo& info = win.stitch.chartInfo;
    const bool perInch = info.countUnit == YStitch_ChartInfo::kPerInch;
    const bool aida = info.cloth.clothKind == YStitch_ClothInfo::kAida;
    // Both counts are shown even when they are equal, as in "14.00, 14.00 (ct/inch)".
    YStr count = TwoDecimals(f.countX);
    count.SetText(", ", true);
    count.AppendStr(TwoDecimals(f.countY));
    count.SetText(" (", true);
    count.AppendStr(perInch ? Ansi("ct/inch") : YLangText("ME/cm", u"目/cm"));
    count.SetText(")", true);
    const bool japanese = YGetUILanguage() == kUILanguageJapanese;
    YStr text;
    AddLine(text, YLangText("     Title:  ", u"　　作品名:  "), info.title);
    AddLine(text, YLangText("    Author:  ", u"　　作者名:  "), info.author);
    AddLine(text, YLangText("Chart Size:  ", u"図案サイズ:  "), SizeText(f));
    AddLine(text, YLangText("     Count:  ", u"布のカウント数:  "), count);
    // The palette line appears only in the Japanese interface, which is why its English label is
    // empty.
    if (japanese) AddLine(text, YLangText("", u"   パレット:  "), f.maker);
    AddLine(text, YLangText("     Colors:  ", u"　　　色数:  "), Decimal(f.colors));
    AddLine(text, YLangText("      Cloth:  ", u"　　　   布:  "),
            aida ? YLangText("Aida", u"アイーダ") : YLangText("Linen", u"リネン"));
    AddLine(text, YLangText("    Created:", u"   作成日時:  "), DateText(info.created));
    AddLine(text, YLangText("    Updated:", u"   更新日時:  "), DateText(info.modified));
    // Tells only whether a password is set; the password itself is not put into the text.
    AddLine(text, YLangText("   Password:  ", u"パスワード:  "),
            info.password.Count() > 0 ? YLangText("On", u"有り") : YLangText("Off", u"無し"));
    return text;
}

// Puts the chart's values into the dialog before it is shown. TakeInformation reads back only part
// of them: the password state, thread maker, size, colour total and dates are for display.
void FillInformation(YMyWin& win, YDlg_NewImage& d, const ChartFacts& f) {
    const YStitch_ChartInfo& info = win.stitch.chartInfo;
    YFormLayout& form = d.Form();
    using D = YDlg_NewImage;
    form.SetWidgetText(D::kIdAuthor, info.author);
    form.SetWidgetText(D::kIdTitle, info.title);
    form.SetWidgetText(D::kIdPassword, info.password.Count() > 0 ? YLangText("On", u"有り")
                                                                 : YLangText("Off", u"無し"));
    form.SetWidgetText(D::kIdDMC, f.maker);
    form.SetWidgetText(D::kIdCountH, TwoDecimals(f.countX));
    form.SetWidgetText(D::kIdCountV, TwoDecimals(f.countY));
    form.SetCheck107(f.ownVertical);
    // As the dialog keeps it: the vertical count is typed only while it is separate.
    if (YWidget* v = form.FindWidget(D::kIdCountV)) v->EnableTree(f.ownVertical);
    form.SetWidgetText(D::kIdThreads, Decimal(info.threadsPerStitch));
    // Each choice has two values here, and the second one also stands for anything unexpected: a
    // unit other than centimetres shows as inches, a cloth other than Aida as linen.
    form.SetGroupSelection(D::kIdUnit, info.countUnit == YStitch_ChartInfo::kPerCentimetre
                                           ? D::kIdPerCm
                                           : D::kIdPerInch);
    form.SetGroupSelection(
        D::kIdCloth, info.cloth.clothKind == YStitch_ClothInfo::kAida ? D::kIdAida : D::kIdLinen);
    form.SetWidgetText(D::kIdClothName, info.clothName);
    form.SetWidgetText(D::kIdSizeText, YDlg_NewImage_SizeSummary(f.width, f.height, f.stitches,
                                                                 f.widthCm, f.heightCm));
    YStr colors = YLangText("Total ", u"全 ");
    colors.AppendStr(Decimal(f.colors));
    colors.AppendStr(YLangText(" Colors", u" 色"));
    form.SetWidgetText(D::kIdColors, colors);
    form.SetWidgetText(D::kIdCreated, DateText(info.created));
    form.SetWidgetText(D::kIdModified, DateText(info.modified));
}

// Overwrites the chart information straight from the dialog, so it may run only after OK; there is
// no copy to go back to.
void TakeInformation(YMyWin& win, YDlg_NewImage& d) {
    YStitch_ChartInfo& info = win.stitch.chartInfo;
    YFormLayout& form = d.Form();
    using D = YDlg_NewImage;
    info.author = form.GetWidgetText(D::kIdAuthor);
    info.title = form.GetWidgetText(D::kIdTitle);
    info.cloth.countX = static_cast<float>(d.CountX());
    info.cloth.countY = static_cast<float>(d.CountY());
    info.clothName = form.GetWidgetText(D::kIdClothName);
    // The clamp comes before the cast so that the value fits 16 bits and is never below one
    // thread: 0 becomes 1, 2.7 becomes 2 and 40000 becomes 32767.
    const double threads = std::clamp(d.RealValue(D::kIdThreads), 1.0, 32767.0);
    info.threadsPerStitch = static_cast<std::int16_t>(std::trunc(threads));
    info.countUnit = form.GetGroupSelection(D::kIdUnit) == D::kIdPerCm
                         ? YStitch_ChartInfo::kPerCentimetre
                         : YStitch_ChartInfo::kPerInch;
    info.cloth.clothKind = form.GetGroupSelection(D::kIdCloth) == D::kIdAida
                               ? YStitch_ClothInfo::kAida
                               : YStitch_ClothInfo::kLinen;
}

// Unlocking: the password gone, which Save is yet to write; the chart editable.
void Unlocked(YMyWin& win) {
    win.MarkChartChanged();
    win.SetDocumentState(YMyWin::kStateEditable, false);
}

} // namespace

// Lets the user pick a fabric colour, then changes it wherever the chart keeps it: the view's
// background, the cloth information and the pixels of the edit planes. A cancelled dialog changes
// nothing.
void YMyWin::ChooseFabricColor() {
    YStitch_ClothInfo& cloth = stitch.chartInfo.cloth;
    YForm<YDlg_SelBackColor2> form;
    if (!form.Create(this, kIdDialog, dataFilePath, cloth.paletteCode)) return;
    YDlg_SelBackColor2& d = *form.Get();
    // Taken before the background is overwritten, because the pixel replacement further down has
    // to find the fabric by its former colour.
    const COLORREF old = stitch.background[0];
    d.SetColor(cloth.fabricColorIndex, old);
    form.Show();
    if (d.GetResult() != kDialogOk) return;
    // The same index with the same colour means nothing to do, so the planes are not run through
    // and the chart is not repainted.
    if (d.colorIndex == cloth.fabricColorIndex && d.color == old) return;
    COLORREF colour = d.color;
    // Unless the low byte of the index is kPaletteIndex, the index names an entry of the fabric
    // colour table and that entry's colour wins. With kPaletteIndex the colour held by the dialog
    // is used as it is.
    if ((d.colorIndex & 0xFF) != YDlg_SelBackColor2::kPaletteIndex) {
        YStr name;
        YFabricColor_Get(d.colorIndex, name, colour);
    }
    stitch.background[0] = colour;
    cloth.fabricColorIndex = static_cast<std::int16_t>(d.colorIndex);
    cloth.fabricColor = colour;
    // The planes hold the fabric as ordinary pixels, so changing only the background would leave
    // the old colour in the picture.
    if (YADIB* planes = stitch.GetEditImage()) {
        YADIB_ReplaceValue(planes, old, colour, true);
        stitch.MarkPlanesChanged();
    }
    FabricColorLabel(d.colorName);
    RepaintChart(true);
}

// A read-only chart gets a message box with the facts; an editable one gets the dialog, whose
// fields are written back after OK.
void YMyWin::ShowChartInformation() {
    const ChartFacts facts = Facts(*this);
    if (readOnly) {
        YMsgBox_Show(this, 0, InformationText(*this, facts),
                     YLangText("Chart Information", u"図案情報"));
        return;
    }
    // The dialog is given sizes in stitches, as Facts has already divided out the pixels per
    // stitch.
    YNewImageSetup setup;
    setup.mode = YDlg_NewImage::kModeInfo;
    setup.sourceWidth = facts.width;
    setup.sourceHeight = facts.height;
    setup.maxWidth = setup.maxHeight = kMaxStitches;
    setup.stitchTotal = facts.stitches;
    YForm<YDlg_NewImage> form;
    if (!form.Create(this, kIdDialog, setup)) return;
    FillInformation(*this, *form.Get(), facts);
    form.Show();
    // Until this point nothing in the chart has been touched, so cancelling needs no undoing.
    if (form.Get()->GetResult() != kDialogOk) return;
    TakeInformation(*this, *form.Get());
    SetZoom(zoom);
    RepaintChart(true);
}

// Shows the present size and the empty margins to the user, then crops or extends the chart to the
// rectangle that was set up in the dialog's canvas.
void YMyWin::ChangeChartSize() {
    YForm<YDlg_Resize> form;
    if (!form.Create(this, kIdDialog)) return;
    YDlg_Resize& d = *form.Get();
    d.maxWidth = d.maxHeight = d.Canvas().maxWidth = d.Canvas().maxHeight = kMaxStitches;
    const int c = std::max<int>(1, stitch.chartInfo.pixelsPerStitch);
    // Must come before the size and margins are read, so that both describe the chart with the
    // floating part written back.
    WriteBackFloating();
    const YSize size = stitch.GetImageSize();
    const YRect m = YMyWin_GetContentMargins(stitch);
    // The canvas works in stitches while the image size and margins are in pixels. At 2 pixels per
    // stitch, a width of 240 and a left margin of 20 are passed as 120 and 10.
    d.Canvas().SetSizes(size.width / c, size.height / c, m.left / c, m.top / c, m.right / c,
                        m.bottom / c);
    // The fit button is switched off for a chart with a half-drop mode.
    if (stitch.chartInfo.cloth.halfDropMode != 0) d.Canvas().FitButton().EnableTree(false);
    form.Show();
    // OK without any offset leaves the size as it is, so the crop is skipped.
    if (d.GetResult() != kDialogOk || !d.Canvas().HasOffsets()) return;
    stitch.CropToCells(d.Canvas().NewRect(), true);
}

// A chart that is not locked for the current user loses its password without the old one being
// asked for. Otherwise the password must be typed, and the chart becomes editable only when Unlock
// accepts it.
void YMyWin::UnlockPassword() {
    YStitch_ChartInfo& info = stitch.chartInfo;
    if (!YChartDoc_IsLocked(info, YStitch_CurrentUserId())) {
        YDlg_ImagePWD::Remove(this, info.password);
        Unlocked(*this);
        return;
    }
    YStr typed;
    if (!YDlg_ImagePWD::Ask(this, YDlg_ImagePWD::kModeRemove, typed)) return;
    if (YDlg_ImagePWD::Unlock(this, info.password, typed)) Unlocked(*this);
}

// The password is stored only after the dialog was confirmed; a cancelled dialog leaves the former
// one in force.
void YMyWin::SetupPassword() {
    YStr typed;
    if (!YDlg_ImagePWD::Ask(this, YDlg_ImagePWD::kModeSet, typed)) return;
    stitch.chartInfo.password = typed;
    RepaintChart(true);
    SetDocumentState(kStateEditable, false);
}
