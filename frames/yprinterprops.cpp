/*
 * Shows a dialog for paper, orientation, colour and copies, and writes the choices into the
 * caller's DEVMODEW. YPrinterProps_Prompt creates and shows the form, and YPrinterProps_Install
 * registers that function as the platform layer's printer prompt. The dialog keeps only a pointer
 * to the DEVMODEW: OnCreate takes the starting choices from it, and Apply, run by the OK command,
 * is what changes it. List items carry their DEVMODE number as decimal text, which serves both to
 * select an entry and to read it back.
 */
#include "frames/yprinterprops.h"

#include "foundation/ycharset.h"
#include "foundation/yfmt.h"
#include "foundation/yparse.h"
#include "foundation/yservices.h"
#include "frames/ywin_center.h"
#include "window/yform.h"
#include "window/yuicolors.h"

#include <algorithm>
#include <new>

namespace {

constexpr int kLabelX = 12;
constexpr int kLabelWidth = 90;
constexpr int kFieldX = 110;
constexpr int kFieldWidth = 200;
constexpr int kRowHeight = 32;
constexpr int kFirstRow = 30;
// DC_PAPERNAMES fills fixed slots of 64 characters per name, so both the buffer size and the step
// between names depend on this value.
constexpr int kPaperNameChars = 64;
constexpr int kButtonWidth = 90;
constexpr int kButtonGap = 20;

YStr Decimal(int value) {
    return YStr_FromFmt(YFmtArg_Decimal(value));
}

} // namespace

YStr YPrinterProps_Caption(const char* english, const char16_t* japanese) {
    YStr s;
    if (YGetUILanguage() == kUILanguageJapanese)
        s.SetWide(japanese, kCharsetSJIS);
    else
        s.AssignText(english);
    return s;
}

YStr YPrinterProps_ShownName(const YStr& printerName) {
    YStr pdf;
    pdf.SetWide(yplat::kPdfPrinterName, kCharsetBasic);
    // Only the platform's PDF printer gets a translated name; the real name is still the one used
    // to query the driver.
    if (!YStr::Equals(printerName, pdf)) return printerName;
    return YPrinterProps_Caption("Save as PDF", u"PDFとして保存");
}

// The DEVMODEW is not copied, so it must outlive the dialog.
YPrinterProps::YPrinterProps(const YStr& printerName, DEVMODEW* devMode)
    : printerName_(printerName), devMode_(devMode) {
    SetKind(kCaptionPopup);
    SetStyleBits(kStyleModal | kStyleHostsChildren, true);
    SetInitialRect(200, 150, 200 + 339, 150 + 239);
    // Alt+F4 cancels the dialog and goes no further: the preview under it
    // would close as well.
    SetFocusFlags(kFocusKeepSysKeys, true);
}

YPrinterProps::~YPrinterProps() = default;

bool YPrinterProps::AddLabel(const char* english, const char16_t* japanese, int y) {
    auto* label = new (std::nothrow) YStatic;
    if (!label) return false;
    labels_.emplace_back(label);
    return label->Create(this, 0, kLabelX, y, kLabelWidth, YPrinterProps_Caption(english, japanese),
                         0);
}

bool YPrinterProps::AddList(YComboBox& list, std::uint16_t id, int y) {
    list.SetBorderStyle(YSEdit::kEditorBorderStyle);
    return list.Create(this, id, kFieldX, y, kFieldWidth) && list.CreateDropList();
}

void YPrinterProps::FillPapers() {
    std::u16string wide;
    YMem buffer;
    const int units = buffer.SetWide(printerName_);
    if (units > 0) wide.assign(reinterpret_cast<const char16_t*>(buffer.Data()), units);
    // Called without an output buffer, this returns just the number of papers, which sizes both
    // buffers below. Zero or an error leaves the list empty.
    const int n = DeviceCapabilitiesW(wide.c_str(), nullptr, DC_PAPERS, nullptr, devMode_);
    if (n <= 0) return;
    std::vector<WORD> ids(static_cast<size_t>(n));
    std::vector<char16_t> names(static_cast<size_t>(n) * kPaperNameChars, 0);
    // Ids and names are matched by index, so both calls must return the same count as the first;
    // otherwise no paper is added.
    if (DeviceCapabilitiesW(wide.c_str(), nullptr, DC_PAPERS, reinterpret_cast<LPWSTR>(ids.data()),
                            devMode_) != n ||
        DeviceCapabilitiesW(wide.c_str(), nullptr, DC_PAPERNAMES, names.data(), devMode_) != n)
        return;
    for (int i = 0; i < n; ++i) {
        YStr name;
        // Name i starts at i * 64: the third one, i = 2, at character 128.
        name.SetWide(names.data() + static_cast<size_t>(i) * kPaperNameChars, YCharset_FromACP());
        paper_.ListBox().AddItem(name, Decimal(ids[static_cast<size_t>(i)]));
    }
    paper_.SelectByData(Decimal(devMode_->dmPaperSize));
}

void YPrinterProps::OnCreate(bool* cancel) {
    YStr title = YPrinterProps_Caption("Printer Properties: ", u"プリンターのプロパティ: ");
    title.AppendStr(YPrinterProps_ShownName(printerName_));
    SetText(title);
    // A count outside the allowed range is pulled into it for display; the DEVMODEW keeps its own
    // value until Apply.
    const int copies = std::clamp<int>(devMode_->dmCopies, 1, kMaxCopies);
    copies_.SetRange(YLEdit::kInputInteger, copies, 1, kMaxCopies, 1);
    int y = kFirstRow;
    // The first failure stops further controls from being created, while y goes on advancing.
    bool ok = AddLabel("Paper:", u"用紙:", y) && AddList(paper_, kPaperId, y);
    y += kRowHeight;
    ok = ok && AddLabel("Orientation:", u"印刷の向き:", y) &&
         AddList(orientation_, kOrientationId, y);
    y += kRowHeight;
    ok = ok && AddLabel("Color:", u"カラー:", y) && AddList(color_, kColorId, y);
    y += kRowHeight;
    ok = ok && AddLabel("Copies:", u"部数:", y) && copies_.Create(this, kCopiesId, kFieldX, y, 80);
    y += kRowHeight + 12;
    // Labels centred, the buttons apart, Cancel's right edge under the fields'.
    const int cancelX = kFieldX + kFieldWidth - kButtonWidth;
    // Cancel starts at 110 + 200 - 90 = 220 and OK at 220 - 20 - 90 = 110, which lines the pair up
    // with both edges of the fields.
    ok = ok &&
         ok_.Create(this, kOkId, cancelX - kButtonGap - kButtonWidth, y, kButtonWidth,
                    YPrinterProps_Caption("OK", u"OK"), YWidget::kLabelCentre) &&
         cancel_.Create(this, kCancelId, cancelX, y, kButtonWidth,
                        YPrinterProps_Caption("Cancel", u"キャンセル"), YWidget::kLabelCentre);
    if (!ok) {
        *cancel = true;
        return;
    }
    ok_.SetButtonFlags(YButton::kFlagMayDefault | YButton::kFlagDefault, true);
    // The lists are filled only once every control exists, and each selection is made after its
    // items are added.
    FillPapers();
    orientation_.ListBox().AddItem(YPrinterProps_Caption("Portrait", u"縦"),
                                   Decimal(DMORIENT_PORTRAIT));
    orientation_.ListBox().AddItem(YPrinterProps_Caption("Landscape", u"横"),
                                   Decimal(DMORIENT_LANDSCAPE));
    orientation_.SelectByData(Decimal(devMode_->dmOrientation));
    color_.ListBox().AddItem(YPrinterProps_Caption("Color", u"カラー"), Decimal(DMCOLOR_COLOR));
    color_.ListBox().AddItem(YPrinterProps_Caption("Monochrome", u"モノクロ"),
                             Decimal(DMCOLOR_MONOCHROME));
    color_.SelectByData(Decimal(devMode_->dmColor));
    YTabOrderBuilder order(this);
    order.Add(&paper_).Add(&orientation_).Add(&color_).Add(&copies_).Add(&ok_).Add(&cancel_);
    YWin_CenterOver(Parent(), this, 0, 0);
}

void YPrinterProps::OnPaint(YDC* dc, YRect inner, YRect) {
    YDC_FillRectUI(dc, inner, 0);
}

// Esc and Alt+F4 cancel; Enter presses the focused button. An open list takes
// its own Esc and Enter first.
void YPrinterProps::OnKeyDown(YKey key, bool* stop) {
    const bool plain = (key.modifiers & YKey::kAnyModifier) == 0;
    if ((plain && key.key == VK_ESCAPE) || (key.IsAlt() && key.key == VK_F4)) {
        *stop = true;
        Press(cancel_);
        return;
    }
    if (!plain || key.key != VK_RETURN) return;
    // Enter acts only if OK or Cancel has the focus and is enabled; anywhere else the key is left
    // unhandled here.
    for (YButton* button : {&ok_, &cancel_}) {
        if (button->Handle() != GetFocus() || !button->IsEnabled()) continue;
        *stop = true;
        Press(*button);
    }
}

// Sends the clicked code that OnCommand handles, so applying and closing stay in one place for
// keys too.
void YPrinterProps::Press(YButton& button) {
    YWin0_PostCommand(this, YButton::kCodeClicked, &button, button.Id());
}

// Reads the number stored with the selected item. Without a selection it returns false and leaves
// value as it was.
bool YPrinterProps::SelectedNumber(YComboBox& list, int* value) {
    int index = 0;
    if (!list.GetCurSel(&index)) return false;
    const YListBoxItem* item = list.ListBox().GetItem(index);
    if (!item) return false;
    *value = YStr_ToInt(item->data);
    return true;
}

// Each value is written together with its dmFields bit, because a driver heeds only the members
// marked there. A list without a selection keeps both its old value and its old bit.
void YPrinterProps::Apply() {
    int value = 0;
    if (SelectedNumber(paper_, &value)) {
        devMode_->dmFields |= DM_PAPERSIZE;
        devMode_->dmPaperSize = static_cast<short>(value);
    }
    if (SelectedNumber(orientation_, &value)) {
        devMode_->dmFields |= DM_ORIENTATION;
        devMode_->dmOrientation = static_cast<short>(value);
    }
    if (SelectedNumber(color_, &value)) {
        devMode_->dmFields |= DM_COLOR;
        devMode_->dmColor = static_cast<short>(value);
    }
    const int copies = YStr_ToInt(copies_.GetCaption());
    devMode_->dmFields |= DM_COPIES;
    // Clamped again because the field's text is read directly: 0 becomes 1 copy.
    devMode_->dmCopies = static_cast<short>(std::clamp(copies, 1, kMaxCopies));
}

void YPrinterProps::OnCommand(std::uint16_t id, std::uint16_t code, HWND) {
    if (code != YButton::kCodeClicked) return;
    if (id == kOkId) {
        // Must run before Close so that the DEVMODEW holds the choices when the caller sees IDOK;
        // Cancel closes without touching it.
        Apply();
        Close(IDOK);
    } else if (id == kCancelId) {
        Close(IDCANCEL);
    }
}

LONG YPrinterProps_Prompt(HWND owner, LPCWSTR printerName, DEVMODEW& devMode) {
    YStr name;
    name.SetWide(printerName, YCharset_FromACP());
    YForm<YPrinterProps> form;
    if (!form.Create(owner ? YWin0::FromHandle(owner) : nullptr, 0, name, &devMode))
        return IDCANCEL;
    form.Show();
    // Any result other than IDOK is reported as a cancel.
    return form.Get()->GetResult() == IDOK ? IDOK : IDCANCEL;
}

// Passes on to the caller whatever SetPrinterPromptHook returns.
yplat::PrinterPromptHook YPrinterProps_Install() {
    return yplat::SetPrinterPromptHook(YPrinterProps_Prompt);
}
