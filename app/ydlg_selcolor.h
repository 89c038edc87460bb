// The thread-colour dialog: the cells of the current thread palette, with a
// legend of the marks, a search by thread name and the chosen colour.
#pragma once

#include "controls/yledit.h"
#include "controls/ystatic.h"
#include "frames/ydlgbase.h"
#include "imaging/ypalwin.h"

#include <cstdint>

class YDlg_SelColor : public YDlgBase {
public:
    static constexpr std::uint16_t kIdPrompt = 101;
    static constexpr std::uint16_t kIdLegend = 102;
    static constexpr std::uint16_t kIdSearch = 103;
    static constexpr std::uint16_t kIdCaption = 109;
    static constexpr std::uint16_t kIdGrid = 201;
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 420;
    static constexpr int kCellWidth = 60;
    static constexpr int kCellHeight = 15;
    static constexpr COLORREF kWhite = 0xFFFFFF;

    void SetupFrame() override;
    void OnCreate(bool* cancel) override;                                       // 17
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    // The palette's cells in the grid, the preselection and the caption; OK
    // waits for a pick.
    void InitGrid(YPalWin* palette);
    // The selected colour and its name in the caption label.
    void UpdateCaption();

    // The legend in the interface language.
    static YStr LegendText();

    YStatic prompt;
    YStatic legend;
    YStatic searchCaption;
    YPalWin grid;
    std::uint8_t preselect = 1;
    YStatic caption;
    YLEdit search;
    COLORREF colorToChange = 0;

private:
    // The first cell, column by column, of a colour other than the one to
    // change and white that the cursor may enter.
    void Preselect();
};
