// Construction, the window's controls, opening and hiding.
#include "frames/ypreview.h"

#include "foundation/ycharset.h"
#include "foundation/yinifile.h"
#include "frames/yprintbody.h"
#include "frames/yprinterprops.h"
#include "window/yuicolors.h"
#include "window/ywinapp.h"

#include <algorithm>
#include <new>

namespace {

// Layout of the option panels, in pixels. Edges are inclusive: the panels cover x 0 to 209 and the
// page view starts at 210. Fields run from 64 to 201, which leaves the same 8 pixels on the right
// as kLeft leaves on the left.
constexpr int kPanelWidth = 210;
// Must hold all the rows of CreatePrinterControls and CreateNavigation. With the paper lists
// shown, the last row lies at y 326 and its bar ends at 334; without them everything stands 56
// higher.
constexpr int kOptionHeight = 362;
constexpr int kOptionGap = 6;
constexpr int kLeft = 8;
constexpr int kField = 64;
constexpr int kFieldWidth = 138;
constexpr int kRow = 28;
constexpr int kDetailPanelWidth = 230;

YStr Caption(const char* english, const char16_t* japanese) {
    return YPrinterProps_Caption(english, japanese);
}

YStr Plain(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

} // namespace

// The job points at the printer_ member itself, so a printer opened later through OpenPrinter is
// the one the job uses, with no need to set the pointer again.
YPreview::YPreview() {
    documentName.AssignText("ZUZOV_ARE");
    job.printer = &printer_;
    SetStyleBits(kStyleHostsChildren, true);
    // Alt+F4 closes the preview alone, not the owner it stands in for.
    SetFocusFlags(kFocusKeepSysKeys, true);
}

YPreview::~YPreview() = default;

void YPreview::OnPreCreate() {
    SetKind(kSecondary);
    // With inclusive edges this is 400 by 300, a placeholder size: Open replaces it with the
    // owner's rectangle when there is an owner.
    SetInitialRect(10, 10, 409, 309);
}

// The parent comes first; Owner() counts only for a preview without a parent. The result can be
// null, so callers test it.
YWin0* YPreview::OwnerWindow() const {
    return Parent() ? Parent() : Owner();
}

YStatic* YPreview::AddLabel(YWin0* parent, std::uint16_t id, int x, int y, int width,
                            const YStr& text) {
    auto* label = new (std::nothrow) YStatic;
    if (!label) return nullptr;
    // Recorded before Create runs, so a label whose Create fails stays in labels_ while the caller
    // gets null.
    labels_.emplace_back(label);
    return label->Create(parent, id, x, y, width, text, YWidget::kLabelLeft) ? label : nullptr;
}

// True only when both the field and its drop list exist. Callers rely on this before they add
// items through ListBox().
bool YPreview::AddCombo(YComboBox& combo, YWin0* parent, std::uint16_t id, int x, int y,
                        int width) {
    combo.SetBorderStyle(YSEdit::kEditorBorderStyle);
    return combo.Create(parent, id, x, y, width) && combo.CreateDropList();
}

void YPreview::OnCreate(bool* cancel) {
    YStr title;
    if (YWin0* owner = OwnerWindow()) owner->GetText(title);
    title.AppendStr(Caption(": Print Preview", u": 印刷プレビュー"));
    SetText(title);
    // The printer is opened before the controls are made, because FillPrinterList selects the
    // entry of printer_ and CreatePrinterControls sets its colour mode.
    OpenFirstPrinter();
    if (!CreateControls()) {
        *cancel = true;
        return;
    }
    // Has to follow CreateControls: the test counts the entries of the filled printer list, and
    // the message needs the status bar.
    if (OnlyPdfPrinter()) SetStatus(YPreview_NoPrinterText());
    // The job gets its own setting of the name here, so a caller that wants another documentName
    // must set it before the window is created.
    job.documentName = documentName;
    BuildTabOrder();
    // From here on OnResize may update the zoom; earlier resizes, while the controls were being
    // made, were ignored.
    created_ = true;
    ApplyPaper();
}

// The tab bar, then each page's controls in screen order: the walk skips
// those of the hidden page.
void YPreview::BuildTabOrder() {
    YTabOrderBuilder order(this);
    order.Add(&tabs_.TabBar()).Add(&printerList_).Add(&setup_);
    // The same flag decides in CreatePrinterControls whether these two lists are created, so both
    // tests must stay alike.
    if (optionFlags & kOptionPaperLists) order.Add(&paperList_).Add(&orientationList_);
    order.Add(&color_).Add(&print_).Add(&back_);
    for (YRadioButton& radio : pagesRadio_)
        order.Add(&radio);
    order.Add(&pageRange_).Add(&zoomList_).Add(&zoomBar_).Add(&pageBar_);
    order.Add(&unitMm_).Add(&unitInch_);
    // Same order as kRows in CreateDetailPage. A change of the rows on the screen has to be made
    // here too, or Tab jumps between them.
    for (int margin : {YPrintJob::kMarginTop, YPrintJob::kMarginLeft, YPrintJob::kMarginRight,
                       YPrintJob::kMarginBottom})
        order.Add(&margins_[margin]);
    order.Add(&detailText_);
    order.Commit();
}

// Builds from the outside in: status bar, tabs, the two pages, then the options. Each step needs
// the parent made by an earlier one, and the first failure returns false, which makes OnCreate
// cancel the window.
bool YPreview::CreateControls() {
    YStr empty;
    statusBar_.Panes().Allocate(1);
    statusBar_.SetFirstPane(400, empty);
    statusBar_.SetPaneCount(1);
    statusBar_.SetShownGroup(1);
    if (!statusBar_.Create({0, 26, 0, 0}, this, kStatusBarId)) return false;
    tabs_.SetOptions(true, true);
    tabs_.SetDock(kDockFill);
    const YRect client = GetClientRect();
    // The tabs end 27 above the client bottom, which leaves the strip below them to the status
    // bar.
    if (!tabs_.Create({0, 0, client.right, client.bottom - 27}, this, kTabsId)) return false;
    LayoutChildren();
    tabs_.AddPageCaption(Plain("PREVIEW"), Caption("Preview", u"プレビュー"));
    tabs_.AddPageCaption(Plain("DETAIL"), Caption("Printer Detail", u"設定詳細"));
    // Pages count from 1, in the order in which their captions were added above.
    YPanel* preview = tabs_.GetPage(1);
    YPanel* detail = tabs_.GetPage(2);
    if (!preview || !detail || !CreatePreviewPage(preview) || !CreateDetailPage(detail))
        return false;
    tabs_.SelectPage(1);
    // Comes last because the options are placed in optionPanel_, which CreatePreviewPage creates.
    return CreateOptions();
}

bool YPreview::CreatePreviewPage(YPanel* page) {
    pageView_.SetAnchors(kAnchorRightFromRight | kAnchorBottomFromBottom);
    pageView_.job = &job;
    // With the anchors set above, the zeros for right and bottom are distances from the page's own
    // edges, so the view fills what the panels leave and grows with the window.
    if (!pageView_.Create({kPanelWidth, 0, 0, 0}, page, kPageViewId)) return false;
    pageView_.Setup(0);
    optionPanel_.SetAnchors(0);
    if (!optionPanel_.Create({0, 0, kPanelWidth - 1, kOptionHeight - 1}, page, kOptionPanelId))
        return false;
    secondPanel_.SetAnchors(kAnchorBottomFromBottom);
    // Starts right below the first option panel and reaches down to the page bottom. Its height
    // thus follows the window, which is what FitOptions relies on.
    return secondPanel_.Create({0, kOptionHeight, kPanelWidth - 1, 0}, page, kOptionPanelId);
}

bool YPreview::CreateDetailPage(YPanel* page) {
    detailText_.SetMode(YSEdit::kModeReadOnlyText);
    // Read only, it shows no caret: the frame shows the focus.
    detailText_.SetFocusFrame(true);
    detailText_.SetAnchors(kAnchorRightFromRight | kAnchorBottomFromBottom);
    if (!detailText_.YWin0::Create({kDetailPanelWidth, 0, 0, 0}, page, kDetailTextId)) return false;
    detailText_.SetReadOnly(true);
    detailPanel_.SetAnchors(kAnchorBottomFromBottom);
    if (!detailPanel_.Create({0, 0, kDetailPanelWidth - 1, 0}, page, kDetailPanelId)) return false;
    YPanel* p = &detailPanel_;
    int y = 24;
    // Once a step fails, ok stops the creation of the controls after it, while y goes on
    // advancing. The rows come out at 24 for the unit label, 52 for its buttons, 88 for the
    // margins label and 116, 144, 172 and 200 for the fields.
    bool ok = AddLabel(p, 0, kLeft, y, 120, Caption("Unit:", u"単位:")) != nullptr;
    y += kRow;
    ok = ok && unitMm_.Create(p, kUnitMmId, kLeft, y, 70, Plain("mm"), YWidget::kLabelLeft) &&
         unitInch_.Create(p, kUnitInchId, kLeft + 80, y, 70, Plain("inch"), YWidget::kLabelLeft);
    unitGroup_.SetOwner(this);
    unitGroup_.SetGroupId(kUnitMmId);
    unitGroup_.Add(&unitMm_).Add(&unitInch_);
    y += kRow + 8;
    ok = ok && AddLabel(p, 0, kLeft, y, 120, Caption("Margins:", u"余白:")) != nullptr;
    struct Row {
        int margin;
        std::uint16_t id;
        const char* english;
        const char16_t* japanese;
    };
    static constexpr Row kRows[] = {
        {YPrintJob::kMarginTop, kMarginTopId, "Top:", u"上:"},
        {YPrintJob::kMarginLeft, kMarginLeftId, "Left:", u"左:"},
        {YPrintJob::kMarginRight, kMarginRightId, "Right:", u"右:"},
        {YPrintJob::kMarginBottom, kMarginBottomId, "Bottom:", u"下:"},
    };
    for (const Row& row : kRows) {
        y += kRow;
        // The field is picked by the margin constant and not by the row's place in the table, so
        // rows can be reordered without mixing up the margins.
        YLEdit& edit = margins_[row.margin];
        edit.SetMode(YLEdit::kInputReal);
        ok = ok && AddLabel(p, 0, kLeft + 12, y, 60, Caption(row.english, row.japanese)) &&
             edit.Create(p, row.id, kLeft + 80, y, 100);
    }
    return ok;
}

// y is both input and output: it comes in as the first row and leaves as the row of the colour
// box, from which CreateNavigation goes on.
bool YPreview::CreatePrinterControls(YWin0* p, int& y) {
    bool ok = AddCombo(printerList_, p, kPrinterListId, kLeft, y, 140) &&
              setup_.Create(p, kSetupId, kLeft + 146, y, 48, Caption("Setup", u"設定"), 0);
    FillPrinterList();
    if (optionFlags & kOptionPaperLists) {
        y += kRow;
        ok = ok && AddLabel(p, 0, kLeft, y, kField - kLeft, Caption("Paper:", u"用紙:")) &&
             AddCombo(paperList_, p, kPaperListId, kField, y, kFieldWidth);
        y += kRow;
        ok = ok && AddCombo(orientationList_, p, kOrientationListId, kField, y, kFieldWidth);
        if (ok) {
            YListBox& list = orientationList_.ListBox();
            // The second text is the item's data, the same in both languages, so code can tell the
            // items apart without looking at the caption.
            list.AddItem(Caption("Portrait", u"縦"), Plain("P"));
            list.AddItem(Caption("Landscape", u"横"), Plain("L"));
            list.AddItem(Caption("Printer Setting", u"プリンター設定"), Plain("X"));
            FillPaperList();
            // Runs once both lists hold their items, so that the settings have entries to refer
            // to.
            ReadPaperSettings();
        }
    }
    y += kRow;
    ok = ok && color_.Create(p, kColorId, kLeft, y, 120, Caption("Color", u"カラー"),
                             YWidget::kLabelLeft);
    if (ok) {
        YIniFile ini;
        ini.OpenAppIni();
        YStr value;
        // Colour is the default: a missing entry gives "C", and so does any value but "0". Only a
        // stored "0" gives "M".
        const bool on =
            !ini.GetValue(Plain("[Print]"), Plain("Color"), value) || !value.EqualsAnsi("0");
        color_.SetCheck(on, false);
        printer_.SetColorModeText(on ? "C" : "M");
    }
    return ok;
}

bool YPreview::CreateNavigation(YWin0* p, int& y) {
    y += kRow;
    bool ok = print_.Create(p, kPrintId, kLeft, y, 92, Caption("Print", u"印刷実行"), 0) &&
              back_.Create(p, kBackId, kLeft + 100, y, 92, Caption("Back", u"戻る"), 0);
    y += kRow + 4;
    ok = ok && AddLabel(p, 0, kLeft, y, 180, Caption("Print page:", u"印刷ページ:"));
    y += kRow - 4;
    static constexpr std::uint16_t kRadioIds[] = {kAllPagesId, kCurrentPageId, kPageRangeRadioId};
    const YStr radioCaptions[] = {Caption("All", u"全て"), Caption("Curent page", u"現在のページ"),
                                  Caption("Page:", u"指定:")};
    ok = ok &&
         pagesRadio_[0].Create(p, kRadioIds[0], kLeft, y, 70, radioCaptions[0],
                               YWidget::kLabelLeft) &&
         pagesRadio_[1].Create(p, kRadioIds[1], kLeft + 72, y, 120, radioCaptions[1],
                               YWidget::kLabelLeft);
    y += kRow - 4;
    ok = ok &&
         pagesRadio_[2].Create(p, kRadioIds[2], kLeft, y, 70, radioCaptions[2],
                               YWidget::kLabelLeft) &&
         pageRange_.Create(p, kPageRangeId, kLeft + 72, y, 120);
    pagesGroup_.SetOwner(this);
    pagesGroup_.SetGroupId(kAllPagesId);
    for (YRadioButton& radio : pagesRadio_)
        pagesGroup_.Add(&radio);
    // Can select by id only after the buttons have joined the group, so it stands below the loop.
    if (ok) pagesGroup_.SelectById(kAllPagesId);
    y += kRow + 4;
    ok = ok && AddLabel(p, 0, kLeft, y, kField - kLeft, Caption("Zoom:", u"表示倍率:")) &&
         AddCombo(zoomList_, p, kZoomListId, kField, y, kFieldWidth);
    if (ok) {
        static constexpr const char* kPercents[] = {"10%",  "25%",  "50%",  "80%",  "100%", "125%",
                                                    "150%", "200%", "300%", "400%", "600%"};
        YListBox& list = zoomList_.ListBox();
        list.AddItem(Caption("Specified", u"任意"), Plain("1"));
        list.AddItem(Caption("Width", u"幅"), Plain("2"));
        list.AddItem(Caption("Whole", u"全体"), Plain("3"));
        // The keys go on from the three named modes: "10%" gets 4, "100%" gets 8 and "600%" gets
        // 14. A percentage inserted in the middle would shift the keys of all those after it, so
        // code that uses the keys must change with the table.
        int key = 4;
        for (const char* percent : kPercents)
            list.AddItem(Plain(percent), YStr_FromFmt(YFmtArg_Decimal(key++)));
        ReadViewMode();
    }
    y += kRow;
    ok = ok &&
         (zoomLabel_.Create(p, kZoomLabelId, kLeft, y, kField - kLeft - 4, Plain("100%"),
                            YWidget::kLabelLeft)) &&
         zoomBar_.Create({kField, y - 8, kField + kFieldWidth - 1, y + 8}, p, kZoomBarId);
    if (ok) {
        zoomBar_.Setup(1, 100);
        zoomBar_.SetRange(kMinZoom, kMaxZoom, 1);
        zoomBar_.SetLineStep(5);
        zoomBar_.SetPageStep(20);
        zoomBar_.SetPos(100, false);
    }
    // The page number stands further right than the fields: "表示ページ:" is wider
    // than the labels beside them.
    y += kRow;
    // The field moves 16 to the right and gets 16 narrower, so it still ends at the same edge as
    // the others; the label gains that room, 72 instead of 56.
    constexpr int kPageField = kField + 16;
    ok = ok && AddLabel(p, 0, kLeft, y, kPageField - kLeft, Caption("Page:", u"表示ページ:")) &&
         pageLabel_.Create(p, kPageLabelId, kPageField, y, kFieldWidth - 16, Plain("1"),
                           YWidget::kLabelLeft);
    y += kRow - 4;
    ok = ok && pageBar_.Create({kLeft, y - 8, kLeft + 187, y + 8}, p, kPageBarId);
    if (ok) {
        pageBar_.Setup(1, 1);
        // The page count may still be 0 here; the range is then 1 to 1 and not an empty one. Open
        // calls UpdatePageCount before it shows the window.
        pageBar_.SetRange(1, job.pageCount > 0 ? job.pageCount : 1, 1);
        pageBar_.SetPos(1, false);
    }
    return ok;
}

bool YPreview::CreateOptions() {
    ReadMarginSettings();
    // One running y serves both calls, so the optional paper rows push down everything that
    // follows. The calls must stay in this order.
    int y = 22;
    return CreatePrinterControls(&optionPanel_, y) && CreateNavigation(&optionPanel_, y);
}

void YPreview::FillPrinterList() {
    // Index -1 with no entry yields the count; the entries themselves are then fetched one by one,
    // counted from 1.
    const int count = YPrinter_Enumerate(-1, nullptr, true);
    YListBox& list = printerList_.ListBox();
    for (int i = 1; i <= count; ++i) {
        YPrinterEntry entry;
        YPrinter_Enumerate(i, &entry, true);
        // Nameless entries are left out, so the list can be shorter than the count.
        if (entry.name.Length() == 0) continue;
        // The shown name is only the caption. The real name goes along as data, and the selection
        // below looks for that one.
        list.AddItem(YPrinterProps_ShownName(entry.name), entry.name);
    }
    printerList_.SelectByData(printer_.PrinterName());
}

// The default printer, or "Save as PDF" when there is none or it cannot be
// opened (its server gone): that one needs no server. The printer list is read
// anew first, so that a default whose server went away is not taken.
void YPreview::OpenFirstPrinter() {
    YPrinter_Enumerate(-1, nullptr, true);
    YStr name;
    // A default that exists but does not open falls through to the PDF printer, just as a missing
    // default does.
    if (YPrinter_GetDefaultName(name) && OpenPrinter(name)) return;
    name.SetWide(yplat::kPdfPrinterName, kCharsetBasic);
    OpenPrinter(name);
}

bool YPreview::OnlyPdfPrinter() {
    YStr pdf;
    pdf.SetWide(yplat::kPdfPrinterName, kCharsetBasic);
    // Both parts are needed: the PDF printer may be in use while others are listed, and then this
    // is false.
    return printerList_.ListBox().Count() == 1 && YStr::Equals(printer_.PrinterName(), pdf);
}

// A printer that cannot be opened leaves the connection as it was: the name is
// tried on a connection of its own first.
bool YPreview::OpenPrinter(const YStr& name) {
    YPrinter trial;
    if (!trial.Open(this, name)) return false;
    // The trial connection is closed before printer_ opens the same name, so the two are not open
    // together.
    trial.Close();
    return printer_.Open(this, name);
}

// ---- Opening and hiding -----------------------------------------------------------------------

// How many pixels the lower option panel lacks to show its lowest control and a gap.
int YPreview::OptionShortfall() const {
    const YChildList* list = secondPanel_.Children();
    // Without children or a window there is nothing to fit, and the result is 0, which makes
    // FitOptions leave the size alone.
    if (!list || !secondPanel_.Handle()) return 0;
    int lowest = -1;
    for (YListNode* n = list->children.GetHead(); n; n = n->next)
        lowest = std::max(lowest, static_cast<YWin0*>(n->item)->GetRectInParent().bottom);
    if (lowest < 0) return 0;
    // With the lowest control ending at 370 and a client bottom of 340, the result is 370 + 6 -
    // 340 = 36. A panel with room to spare gives 0, never a negative number.
    return std::max(0, lowest + kOptionGap - secondPanel_.GetClientRect().bottom);
}

// Grows the window down, then up, within the work area, until every option shows.
void YPreview::FitOptions() {
    const int shortfall = OptionShortfall();
    if (shortfall == 0) return;
    YWorkArea area;
    YScreen_GetWorkArea(&area);
    YRect r = GetWindowRect();
    // The height is capped at that of the work area, so the shift below cannot push the top edge
    // above it. For a work area from 0 to 1040 and a window from 300 to 899 that lacks 200, the
    // height becomes 800; the bottom would be 1099, so the window moves to 240 to 1039.
    const int height =
        std::min<int>(r.bottom - r.top + 1 + shortfall, area.work.bottom - area.work.top);
    r.bottom = r.top + height - 1;
    if (r.bottom > area.work.bottom - 1) {
        r.top = area.work.bottom - height;
        r.bottom = area.work.bottom - 1;
    }
    SetRect(false, r.left, r.top, r.right, r.bottom);
}

// Puts the preview where its owner stands and shows it. The size is set first, since FitOptions
// measures the panel as it is after SetRect; without an owner the window keeps its own rectangle.
bool YPreview::Open() {
    if (YWin0* owner = OwnerWindow()) {
        YRect r = owner->GetWindowRect();
        if (r.right - r.left + 1 < kMinWidth) r.right = r.left + kMinWidth;
        SetRect(false, r.left, r.top, r.right, r.bottom);
        FitOptions();
    }
    UpdatePageCount();
    if (Handle()) ShowWindow(Handle(), SW_SHOWNORMAL);
    if (replaceOwner) {
        if (YWin0* owner = OwnerWindow()) owner->Hide();
    }
    // Follows the hiding of the owner, because Windows may activate another window when the active
    // one is hidden.
    if (Handle()) SetActiveWindow(Handle());
    ShowPrinterDetail();
    return true;
}

// Undoes what Open did to the owner: with replaceOwner set, the owner takes over the preview's
// present rectangle, so a move or resize of the preview carries over, and is shown again.
void YPreview::OnHide() {
    SaveSettings();
    printer_.Close();
    YWin0* owner = OwnerWindow();
    if (owner && replaceOwner) {
        const YRect r = GetWindowRect();
        owner->SetRect(false, r.left, r.top, r.right, r.bottom);
        // Back as it was when the preview took its place, not as it started.
        ShowWindow(owner->Handle(), owner->IsMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    }
    // Sent last, so the receiver finds the settings saved, the printer closed and the owner back
    // on the screen.
    YWin0_SendCommand(GetNotifyTarget(), kCodeClosed, this, Id());
}

// A session end leaves the preview as it is until the program's other windows
// agreed: it has nothing to save, and a refusal keeps it open. Once the session
// ends, it closes with the program's other windows.
LRESULT YPreview::HandleMessage(YMsg* msg) {
    if (msg->message == WM_QUERYENDSESSION) return TRUE;
    return YWin::HandleMessage(msg);
}

void YPreview::OnResize(int) {
    // The zoom needs the controls, which are complete once created_ is set; a hidden window has
    // nothing to update.
    if (created_ && IsVisible()) UpdateZoom(false);
}

void YPreview::OnPaint(YDC* dc, YRect inner, YRect) {
    YDC_FillRectUI(dc, inner, 0);
}

void YPreview::OnMarginsChanged() {}

// ---- Keys -------------------------------------------------------------------------------------

bool YPreview::OnHotKey(YWin3*, YKey key, int keyDown) {
    // Only a key press can turn the page; for a release the result is false and the tabs are not
    // asked.
    return keyDown && tabs_.TurnPageByKey(this, key);
}

// Esc and Alt+F4 go back as the Back button does.
void YPreview::OnKeyDown(YKey key, bool* stop) {
    // Esc and Enter count only without modifiers. Alt+F4 has its own test, since the held Alt
    // makes plain false.
    const bool plain = (key.modifiers & YKey::kAnyModifier) == 0;
    if ((plain && key.key == VK_ESCAPE) || (key.IsAlt() && key.key == VK_F4)) {
        *stop = true;
        Close(0);
    } else if (plain && key.key == VK_RETURN) {
        *stop = PressFocusedButton();
    }
}

bool YPreview::PressFocusedButton() {
    // The cast gives null when the focus is on something other than a button, and the key is then
    // not used.
    auto* button = dynamic_cast<YButton*>(YWin0::FromHandle(GetFocus()));
    // Buttons of other windows, those that take no input and toggle kinds are refused, so Enter
    // does not switch the latter.
    if (!button || button->Owner() != this || !button->TakesInput() || button->IsToggleKind())
        return false;
    // Sends the click notification directly, without imitating a press of the mouse.
    button->Notify(YButton::kCodeClicked);
    return true;
}
