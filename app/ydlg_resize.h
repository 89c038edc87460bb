// The chart size dialog: the size canvas (control 108) over an OK/Cancel bar.
// OK is enabled only while the canvas describes a valid new size.
#pragma once

#include "app/ycw_resize.h"
#include "frames/ydlgbase.h"

#include <cstdint>

class YDlg_Resize : public YDlgBase {
public:
    static constexpr std::uint16_t kIdCanvas = 108;

    YDlg_Resize();
    ~YDlg_Resize() override;

    void SetupFrame() override;
    void OnCreate(bool* cancel) override;                                       // 17
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    YCW_Resize& Canvas() { return canvas_; }

    int maxWidth = 2000;
    int maxHeight = 2000;

private:
    YCW_Resize canvas_;
};
