// The line-pattern dialog: the rows of the line-pattern table drawn as
// samples, for the back stitches of a colour.
#pragma once

#include "controls/ystatic.h"
#include "frames/ydlgbase.h"
#include "imaging/ypatline.h"

class YDlg_SelLinePat : public YDlgBase {
public:
    static constexpr std::uint16_t kIdPrompt = 100;
    static constexpr std::uint16_t kIdList = 201;
    static constexpr int kWidth = 260;
    static constexpr int kHeight = 300;

    void SetupFrame() override;
    void OnCreate(bool* cancel) override; // 17

    // Rows 0 to 14 of the table, numbered from 1; the row of the current
    // pattern is selected, none for -1.
    void FillList(int current);
    // The table row of the current list row; -1 without one.
    int SelectedRow() const;

    // The item text of a table row: "BS:" and value 1, or for kind 1 "PT:",
    // the dash bits in eight hexadecimal digits, ":" and the period.
    static YStr PatternText(int kind, int value1, int value2);

    YListBox_LinePat list;
    YStatic prompt;
};
