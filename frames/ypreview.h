// The print preview and print dialog of the library: a top-level window that
// takes the place of its owner while open, shows the print job's current page
// at a zoom, lets the user pick printer, paper, orientation, colour, margins and
// the pages to print, and prints. Its settings live in "[Print]".
#pragma once

#include "controls/ybutton.h"
#include "controls/ycombobox.h"
#include "controls/yledit.h"
#include "controls/yscrollbar.h"
#include "controls/ysedit.h"
#include "controls/ystatic.h"
#include "foundation/ylist.h"
#include "foundation/ystr.h"
#include "frames/yframepanel.h"
#include "frames/ypreview_image.h"
#include "frames/yprintjob.h"
#include "frames/ystatusbar.h"
#include "frames/ytabwin.h"
#include "window/yprinter.h"
#include "window/ywin.h"

#include <cstdint>
#include <memory>
#include <vector>

// The zoom of "Width" (whole = false) or "Whole": the largest zoom in 10..600
// whose preview picture (the page at 3.77 pixels per millimetre times the zoom,
// truncated as the renderer does, plus its grey margins) fits the inner width,
// or both sides; with "Width", a page taller than the view leaves room for the
// vertical scroll bar. 10 when even that does not fit.
int YPreview_FitZoom(double paperWidthMm, double paperHeightMm, int innerWidth, int innerHeight,
                     bool whole);
// A "[Print]" zoom-list index as read back: 1 to 14, anything else 1.
int YPreview_ReadViewMode(const YStr& value);
// Status texts: a page range that names no page of the document, a print the
// spooler refused or holds (with the cause in words of a system error such as
// a PDF file that could not be written), and no printer but "Save as PDF".
YStr YPreview_NoPageText(const YStr& range, int pageCount);
YStr YPreview_FailureText(const YStr& printer, const yplat::PrintFailure& failure,
                          std::uint32_t osError = 0);
YStr YPreview_NoPrinterText();
// A print that a failing page cut short: the pages printed whole of those the
// range names, and the page that failed.
YStr YPreview_CutShortText(int printed, int total, int failedPage);

class YPreview : public YWin {
public:
    // Option flags.
    static constexpr std::uint16_t kOptionPaperLists = 0x1;
    // Control ids.
    enum : std::uint16_t {
        kTabsId = 221,
        kDetailTextId = 222,
        kDetailPanelId = 223,
        kStatusBarId = 21003,
        kPrinterListId = 23001,
        kSetupId = 23002,
        kPrintId = 23003,
        kBackId = 23004,
        kOptionPanelId = 23005,
        kZoomLabelId = 23006,
        kZoomBarId = 23007,
        kPageLabelId = 23008,
        kPageBarId = 23009,
        kPageViewId = 23010,
        kZoomListId = 23011,
        kCurrentPageId = 23012,
        kAllPagesId = 23013,
        kPageRangeRadioId = 23014,
        kPageRangeId = 23015,
        kPaperListId = 23016,
        kOrientationListId = 23017,
        kColorId = 23018,
        kMarginLeftId = 23020,
        kMarginTopId = 23021,
        kMarginRightId = 23022,
        kMarginBottomId = 23023,
        kUnitMmId = 23024,
        kUnitInchId = 23025,
    };
    // Zoom-list items.
    enum ZoomItem { kZoomSpecified = 1, kZoomWidth = 2, kZoomWhole = 3, kZoomItems = 14 };
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 600;
    // Orientation-list items.
    enum OrientationItem { kPortrait = 1, kLandscape = 2, kPrinterSetting = 3 };
    // The narrowest preview Open makes.
    static constexpr int kMinWidth = 780;
    static constexpr int kCodeClosed = 1;

    YPreview();
    ~YPreview() override;

    LRESULT HandleMessage(YMsg* msg) override;                                  // 8
    void OnPreCreate() override;                                                // 16
    void OnCreate(bool* cancel) override;                                       // 17
    void OnHide() override;                                                     // 22
    void OnResize(int sizeState) override;                                      // 24
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;                   // 44
    bool OnHotKey(YWin3* window, YKey key, int keyDown) override;               // 64
    void OnKeyDown(YKey key, bool* stop) override;                              // 69
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81
    // Called after the margins were applied; empty here.
    virtual void OnMarginsChanged();

    bool Open();
    int GetPaperCode();
    void SetPaperCode(int code);
    void UpdateZoom(bool relayout);
    void UpdatePageCount();
    void ShowPage(int page);
    void SaveSettings();
    void ApplyMargins(bool updateView);
    void ReadPaperSettings();
    void FillPaperList();
    void ApplyPaper();
    void Print();
    void ShowPrinterDetail();
    // The 1-based position of the paper number in the printer's paper list; when
    // absent, that of the printer's default paper, else 1.
    int FindPaper(int paperId) const;
    // The position alone, 0 when absent.
    int FindPaperPosition(int paperId) const;

    std::uint16_t optionFlags = kOptionPaperLists;
    YPrintJob job;
    YStr documentName;
    bool replaceOwner = true;

    YPrinter& Printer() { return printer_; }
    YTabWin& Tabs() { return tabs_; }
    YPanel& OptionPanel() { return optionPanel_; }
    YPanel& SecondPanel() { return secondPanel_; }
    YPanel& DetailPanel() { return detailPanel_; }
    YSEdit& DetailText() { return detailText_; }
    YPreview_Image& PageView() { return pageView_; }
    YComboBox& PrinterList() { return printerList_; }
    YComboBox& PaperList() { return paperList_; }
    YComboBox& OrientationList() { return orientationList_; }
    YComboBox& ZoomList() { return zoomList_; }
    YCheckBox& ColorBox() { return color_; }
    YButton& PrintButton() { return print_; }
    YButton& BackButton() { return back_; }
    YButton& SetupButton() { return setup_; }
    YScrollBar& ZoomBar() { return zoomBar_; }
    YScrollBar& PageBar() { return pageBar_; }
    YStatic& ZoomLabel() { return zoomLabel_; }
    YStatic& PageLabel() { return pageLabel_; }
    YLEdit& MarginEdit(int margin) { return margins_[margin]; }
    YRadioButton& UnitMm() { return unitMm_; }
    YRadioButton& UnitInch() { return unitInch_; }
    YRadioButton& PagesRadio(int which) { return pagesRadio_[which]; }
    YLEdit& PageRange() { return pageRange_; }
    YStatusBar& StatusBar() { return statusBar_; }
    const YList<YPrinterPaperInfo>& Papers() const { return papers_; }

protected:
    // Writes the four margins (left, top, right, bottom) into the edits with 2
    // decimals and applies them.
    void SetMarginTexts(const double values[4], bool updateView);

private:
    YWin0* OwnerWindow() const;
    bool CreateControls();
    bool CreatePreviewPage(YPanel* page);
    bool CreateDetailPage(YPanel* page);
    bool CreateOptions();
    bool CreatePrinterControls(YWin0* parent, int& y);
    bool CreateNavigation(YWin0* parent, int& y);
    YStatic* AddLabel(YWin0* parent, std::uint16_t id, int x, int y, int width, const YStr& text);
    bool AddCombo(YComboBox& combo, YWin0* parent, std::uint16_t id, int x, int y, int width);
    void ReadMarginSettings();
    void FillPrinterList();
    void ReadViewMode();
    void OnPrinterChosen();
    void OnSetup();
    void SelectPaperById(int paperId);
    int SelectedIndex(YComboBox& combo) const;
    // Makes the item current and shows it, without notification.
    static void Choose(YComboBox& combo, int index);
    int CurrentZoom();
    void TurnPage(int delta);
    bool OpenPrinter(const YStr& name);
    void OpenFirstPrinter();
    // The printer list holds "Save as PDF" alone and it is the one open.
    bool OnlyPdfPrinter();
    void BuildTabOrder();
    // Enter on a focused push button of the window clicks it.
    bool PressFocusedButton();
    int OptionShortfall() const;
    void FitOptions();
    void SetStatus(const YStr& text);
    // After a layout: what the body could not fit, or the status it replaced.
    void ShowLayoutProblem();
    // The status after a print: empty when it was delivered whole.
    YStr OutcomeText() const;
    void ShowPrintProgress(const YStr& status, int done, int total);

    YPrinter printer_;
    YList<YPrinterPaperInfo> papers_;
    YTabWin tabs_;
    YPanel detailPanel_;
    YSEdit detailText_;
    std::vector<std::unique_ptr<YStatic>> labels_;
    YLEdit margins_[4];
    YRadioButton unitMm_;
    YRadioButton unitInch_;
    YGroup unitGroup_;
    YPreview_Image pageView_;
    YComboBox printerList_;
    YButton setup_;
    YCheckBox color_;
    YPanel optionPanel_;
    YPanel secondPanel_;
    YButton print_;
    YButton back_;
    YComboBox zoomList_;
    YStatic zoomLabel_;
    YScrollBar zoomBar_;
    YStatusBar statusBar_;
    YStatic pageLabel_;
    YScrollBar pageBar_;
    YRadioButton pagesRadio_[3];
    YGroup pagesGroup_;
    YLEdit pageRange_;
    YComboBox paperList_;
    YComboBox orientationList_;
    // The margins as last accepted, in the unit then chosen.
    double typedMargins_[4] = {};
    bool created_ = false;
    bool showsLayoutProblem_ = false;
};
