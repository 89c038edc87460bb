// The "[Print]" settings, the margins, the paper list and the paper code.
#include "frames/ypreview.h"

#include "foundation/yfmt.h"
#include "foundation/yinifile.h"
#include "foundation/yparse.h"
#include "foundation/yservices.h"
#include "frames/yprintbody.h"

#include <cmath>

namespace {

constexpr char kSection[] = "[Print]";
// The order is left, top, right, bottom, the same as in margins_, typedMargins_ and the arguments
// of SetMargins; one index serves them all.
constexpr char kMarginKeys[4][16] = {"PrintMarginX1", "PrintMarginY1", "PrintMarginX2",
                                     "PrintMarginY2"};
constexpr double kMmPerInch = 25.4;

bool Japanese() {
    return YGetUILanguage() == kUILanguageJapanese;
}

int DefaultPaper() {
    return Japanese() ? DMPAPER_A4 : DMPAPER_LETTER;
}

YStr Decimal(int value) {
    return YStr_FromFmt(YFmtArg_Decimal(value));
}

YStr TwoDecimals(double value) {
    return YStr_FromFmt(YFmtArg_Double(value, "%0.02f"));
}

// A decimal setting; false when it is missing or empty.
bool ReadNumber(const YIniFile& ini, const char* key, int* value) {
    YStr text;
    // On failure the caller's variable is left alone, so a default set beforehand survives.
    if (!ini.GetValue(kSection, key, text) || text.Length() == 0) return false;
    *value = YStr_ToInt(text);
    return true;
}

} // namespace

int YPreview_ReadViewMode(const YStr& value) {
    const int mode = YStr_ToInt(value);
    return mode >= 1 && mode <= YPreview::kZoomItems ? mode : 1;
}

// Silence matters here: a selection notice from the paper or orientation list would make OnCommand
// apply the paper and save the settings in the middle of loading them.
void YPreview::Choose(YComboBox& combo, int index) {
    combo.SetCurSel(index, false);
    combo.TakeSelection(false);
}

// List positions count from 1, so 0 means that nothing is selected or the control has no window
// yet.
int YPreview::SelectedIndex(YComboBox& combo) const {
    int index = 0;
    return combo.Handle() && combo.GetCurSel(&index) ? index : 0;
}

void YPreview::ReadViewMode() {
    YIniFile ini;
    ini.OpenAppIni();
    YStr value;
    ini.GetValue(kSection, "ViewMode", value);
    Choose(zoomList_, YPreview_ReadViewMode(value));
}

// ---- Margins ----------------------------------------------------------------------------------

void YPreview::ReadMarginSettings() {
    YIniFile ini;
    ini.OpenAppIni();
    YStr unit;
    // Without a stored unit the interface language decides; a stored value other than "mm" means
    // inches.
    const bool mm =
        ini.GetValue(kSection, "PrintMarginUnit", unit) ? unit.EqualsAnsi("mm") : Japanese();
    // The unit must be chosen before SetMarginTexts, because ApplyMargins reads the radio button
    // to interpret the numbers.
    unitGroup_.SelectById(mm ? kUnitMmId : kUnitInchId);
    double values[4] = {15, 15, 15, 20};
    if (!mm) values[0] = values[1] = values[2] = values[3] = 1;
    double read[4] = {};
    // Once one key is missing or empty this stays false, and all four defaults are used; stored
    // and default margins are never mixed.
    bool all = true;
    for (int i = 0; i < 4; ++i) {
        YStr text;
        all = all && ini.GetValue(kSection, kMarginKeys[i], text) && text.Length() > 0;
        if (all) read[i] = YStr_ToDouble(text);
    }
    SetMarginTexts(all ? read : values, false);
}

// The values take the same path as typed ones: ApplyMargins reads them back from the edits, so
// they are rounded to two decimals, checked and stored.
void YPreview::SetMarginTexts(const double values[4], bool updateView) {
    for (int i = 0; i < 4; ++i)
        margins_[i].SetCaption(TwoDecimals(values[i]));
    ApplyMargins(updateView);
}

// Margins that are negative or not finite are refused: the edits get the last
// accepted numbers back and nothing is stored.
void YPreview::ApplyMargins(bool updateView) {
    double typed[4];
    for (int i = 0; i < 4; ++i)
        typed[i] = YStr_ToDouble(margins_[i].GetCaption());
    const bool mm = unitMm_.IsChecked();
    const double factor = mm ? 1.0 : kMmPerInch;
    double millimetres[4];
    // The job gets whole millimetres: 1 inch is 25.4 and becomes 25, and 15.8 mm becomes 15. The
    // typed numbers are kept apart, so the edits and the settings do not lose their decimals.
    for (int i = 0; i < 4; ++i)
        millimetres[i] = std::trunc(typed[i] * factor);
    if (!job.SetMargins(millimetres[0], millimetres[1], millimetres[2], millimetres[3])) {
        for (int i = 0; i < 4; ++i)
            margins_[i].SetCaption(TwoDecimals(typedMargins_[i]));
        return;
    }
    YIniFile ini;
    ini.OpenAppIni();
    // The numbers are stored in the unit they were typed in, so they make sense only together with
    // PrintMarginUnit, written just below.
    for (int i = 0; i < 4; ++i) {
        typedMargins_[i] = typed[i];
        ini.SetValue(kSection, kMarginKeys[i], TwoDecimals(typed[i]));
    }
    YStr unit;
    unit.AssignText(mm ? "mm" : "inch");
    ini.SetValue(kSection, "PrintMarginUnit", unit);
    // The hook runs when the job already has the new margins but before the pages are counted
    // again.
    OnMarginsChanged();
    if (updateView) UpdatePageCount();
    ini.SaveIfDirty();
}

// ---- Settings ---------------------------------------------------------------------------------

void YPreview::SaveSettings() {
    YIniFile ini;
    ini.OpenAppIni();
    ini.SetValue(kSection, "ViewMode", Decimal(SelectedIndex(zoomList_)));
    // Without this option the stored paper and orientation are left as they are.
    if (optionFlags & kOptionPaperLists) {
        const int paper = SelectedIndex(paperList_);
        ini.SetValue(kSection, "PaperSize", Decimal(paper > 0 ? paper : 1));
        // The item's data is the paper number that FillPaperList put there. With no item selected,
        // the stored PaperId stays.
        if (const YListBoxItem* item = paperList_.ListBox().GetItem(paper))
            ini.SetValue(kSection, "PaperId", item->data);
        ini.SetValue(kSection, "PaperDir", Decimal(SelectedIndex(orientationList_)));
    }
    YStr colour;
    colour.AssignText(color_.IsChecked() ? "1" : "0");
    ini.SetValue(kSection, "Color", colour);
    ini.SaveIfDirty();
}

// "PaperId" names the paper itself; an old "PaperSize" only a position in the
// list of whichever printer wrote it. Without either, the language's default
// paper, else the printer's own.
void YPreview::ReadPaperSettings() {
    YIniFile ini;
    ini.OpenAppIni();
    int id = 0, position = 0, direction = 1;
    const int count = papers_.GetCount();
    // The lookup is FindPaperPosition and not FindPaper, whose own fallback would hide a missing
    // paper and keep the later choices from being tried.
    if (ReadNumber(ini, "PaperId", &id) && id > 0 && FindPaperPosition(id) > 0)
        Choose(paperList_, FindPaperPosition(id));
    else if (ReadNumber(ini, "PaperSize", &position) && position >= 1 && position <= count)
        Choose(paperList_, position);
    else if (FindPaperPosition(DefaultPaper()) > 0)
        Choose(paperList_, FindPaperPosition(DefaultPaper()));
    else if (const DEVMODEW* dm = printer_.DevMode(); dm && FindPaperPosition(dm->dmPaperSize) > 0)
        Choose(paperList_, FindPaperPosition(dm->dmPaperSize));
    else if (count > 0)
        Choose(paperList_, 1);
    // A missing or out-of-range direction becomes 1, portrait.
    if (!ReadNumber(ini, "PaperDir", &direction) || direction < 1 || direction > 3) direction = 1;
    Choose(orientationList_, direction);
}

// ---- Paper ------------------------------------------------------------------------------------

void YPreview::FillPaperList() {
    // papers_ and the list box are filled in the same order, so a position found in one is a valid
    // index in the other. Refill both together.
    paperList_.ListBox().Clear();
    printer_.GetPaperList(papers_);
    for (YListNode* node = papers_.GetHead(); node; node = node->next) {
        const auto* paper = static_cast<const YPrinterPaperInfo*>(node->item);
        paperList_.ListBox().AddItem(paper->name, Decimal(paper->paperId));
    }
    paperList_.RelayoutList();
}

int YPreview::FindPaperPosition(int paperId) const {
    int position = 1;
    for (YListNode* node = papers_.GetHead(); node; node = node->next, ++position)
        if (static_cast<const YPrinterPaperInfo*>(node->item)->paperId == paperId) return position;
    return 0;
}

// Never returns 0: with an empty list the result is still 1, so it cannot tell whether the paper
// exists.
int YPreview::FindPaper(int paperId) const {
    const int position = FindPaperPosition(paperId);
    if (position > 0) return position;
    const int fallback = FindPaperPosition(printer_.DefaultPaper());
    return fallback > 0 ? fallback : 1;
}

void YPreview::SelectPaperById(int paperId) {
    Choose(paperList_, FindPaper(paperId));
}

void YPreview::ApplyPaper() {
    const YListBoxItem* paper = paperList_.ListBox().GetItem(SelectedIndex(paperList_));
    const YListBoxItem* direction =
        orientationList_.ListBox().GetItem(SelectedIndex(orientationList_));
    // With either list unselected, the printer and the layout stay unchanged.
    if (!paper || !direction) return;
    // The printer must have the new paper before the layout phase runs, since the pages are laid
    // out for it.
    printer_.SelectPaper(direction->data, YStr_ToInt(paper->data));
    if (job.body && job.printer) {
        job.phase = YPrintJob::kPhaseLayout;
        job.body->DoPage(&job);
    }
    // This also resets the page bar and shows page 1, so a change of paper leaves the page being
    // viewed.
    UpdatePageCount();
}

int YPreview::GetPaperCode() {
    const DEVMODEW* dm = printer_.DevMode();
    // The paper number sits above the low four bits, which hold the orientation. A4 is 9, so
    // portrait gives 144, landscape 145 and the printer's setting 146.
    int code = (dm ? dm->dmPaperSize : printer_.PaperSize()) * 16;
    // A paper number of 0 is replaced by the language's default paper.
    if (code == 0) code = DefaultPaper() * 16;
    const int direction = SelectedIndex(orientationList_);
    if (direction == kLandscape) code |= 1;
    if (direction == kPrinterSetting) code |= 2;
    return code;
}

void YPreview::SetPaperCode(int code) {
    // Undoes the packing: 145 / 16 is paper 9, and the low bits give 1, landscape. A paper the
    // printer lacks is replaced by FindPaper's fallback, so GetPaperCode may then return another
    // code.
    SelectPaperById(code / 16);
    const int low = code & 0xF;
    Choose(orientationList_, low == 1 ? kLandscape : low == 2 ? kPrinterSetting : kPortrait);
    // Choose sends no notice, so the new selection reaches the printer and the pages only through
    // this call. It does not save the settings.
    ApplyPaper();
}
