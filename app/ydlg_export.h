// The export dialog: the chart as a raw picture (2 x 2 or 1 pixel a stitch,
// cross stitches only) or as the current view.
#pragma once

#include "frames/ydialogbox.h"

#include <cstdint>

class YDlg_Export : public YDialogBox {
public:
    static constexpr std::uint16_t kIdGroup = 901;
    static constexpr std::uint16_t kIdRaw2x2 = 101;
    static constexpr std::uint16_t kIdCurrentView = 102;
    static constexpr std::uint16_t kIdRaw1x1 = 103;
    // Results.
    static constexpr std::int32_t kRaw2x2 = 1;
    static constexpr std::int32_t kCurrentView = 2;
    static constexpr std::int32_t kRaw1x1 = 3;
    static constexpr int kWidth = 450;
    static constexpr int kHeight = 300;

    void GetFormSize(int* width, int* height) override;
    void BuildForm() override;
    void OnFormCommand(std::uint16_t id, std::uint16_t code) override;

    // The form text in the interface language.
    static YStr FormText();

    std::int32_t result = kCurrentView;
};
