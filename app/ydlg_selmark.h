// The mark dialog: the default marks that the chart's mark table does not use
// yet, listed under their numbers, for a colour's new mark.
#pragma once

#include "controls/ylistbox.h"
#include "controls/ystatic.h"
#include "foundation/ycharset.h"
#include "frames/ydlgbase.h"

class YStitch_MarkTable;

class YDlg_SelMark : public YDlgBase {
public:
    static constexpr std::uint16_t kIdPrompt = 100;
    static constexpr std::uint16_t kIdList = 201;
    static constexpr int kWidth = 260;
    static constexpr int kHeight = 400;

    void SetupFrame() override;
    void OnCreate(bool* cancel) override; // 17
    // The list takes the focus; an empty one leaves it to OK.
    void FocusDefaultButton() override;

    // Rows of the default marks not in the table, numbered by their place in
    // the default list; the first row becomes current.
    void FillList();
    // The default mark of the current row; false without one.
    bool SelectedMark(YChar& mark) const;

    YListBox list;
    const YStitch_MarkTable* markTable = nullptr;
    YStatic prompt;
};
