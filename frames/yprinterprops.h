// The printer-properties dialog: paper, orientation, colour mode and copies of
// one printer's settings, filled from its DEVMODE and written back on OK. It is
// shown by the platform's DocumentPropertiesW (DM_IN_PROMPT) through the prompt
// hook that YPrinterProps_Install puts in place.
#pragma once

#include "controls/ybutton.h"
#include "controls/ycombobox.h"
#include "controls/yspin.h"
#include "controls/ystatic.h"
#include "platform/winspool.h"
#include "window/ywin.h"

#include <cstdint>
#include <memory>
#include <vector>

class YPrinterProps : public YWin {
public:
    static constexpr std::uint16_t kOkId = IDOK;
    static constexpr std::uint16_t kCancelId = IDCANCEL;
    static constexpr std::uint16_t kPaperId = 101;
    static constexpr std::uint16_t kOrientationId = 102;
    static constexpr std::uint16_t kColorId = 103;
    static constexpr std::uint16_t kCopiesId = 104;
    static constexpr int kMaxCopies = 999;

    // The dialog edits `devMode` of the named printer; it must outlive the dialog.
    YPrinterProps(const YStr& printerName, DEVMODEW* devMode);
    ~YPrinterProps() override;

    void OnCreate(bool* cancel) override;                                       // 17
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;                   // 44
    void OnKeyDown(YKey key, bool* stop) override;                              // 69
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    // Writes the chosen paper, orientation, colour mode and copies into the DEVMODE.
    void Apply();

    YComboBox& PaperList() { return paper_; }
    YComboBox& OrientationList() { return orientation_; }
    YComboBox& ColorList() { return color_; }
    YSpinEdit& Copies() { return copies_; }
    YButton& OkButton() { return ok_; }
    YButton& CancelButton() { return cancel_; }

private:
    bool AddLabel(const char* english, const char16_t* japanese, int y);
    bool AddList(YComboBox& list, std::uint16_t id, int y);
    void FillPapers();
    static bool SelectedNumber(YComboBox& list, int* value);
    // Posts a click of the button as its own press would send it.
    void Press(YButton& button);

    YStr printerName_;
    DEVMODEW* devMode_;
    std::vector<std::unique_ptr<YStatic>> labels_;
    YComboBox paper_;
    YComboBox orientation_;
    YComboBox color_;
    YSpinEdit copies_;
    YButton ok_;
    YButton cancel_;
};

// The caption of the user-interface language.
YStr YPrinterProps_Caption(const char* english, const char16_t* japanese);

// A printer's name as the user reads it: the built-in PDF printer's in the
// user-interface language, a queue's as it stands.
YStr YPrinterProps_ShownName(const YStr& printerName);

// Shows the dialog modally over the owner window for DocumentPropertiesW;
// IDOK with the DEVMODE changed, IDCANCEL with it untouched.
LONG YPrinterProps_Prompt(HWND owner, LPCWSTR printerName, DEVMODEW& devMode);
// Makes the dialog the platform's printer prompt; returns the hook before.
yplat::PrinterPromptHook YPrinterProps_Install();
