// The canvas of the chart size dialog: a scaled drawing of the chart with the
// new size's eight handles, six number fields (new height and width, rows and
// columns added on each side) and the fit button, all kept describing one
// geometry. Rectangles are inclusive; stitch rectangles lie in the old chart's
// coordinates, pixel ones in the canvas's inner area.
#pragma once

#include "controls/ybutton.h"
#include "controls/yspin.h"
#include "foundation/ygeom.h"
#include "window/ywin.h"

#include <cstdint>

class YCW_Resize : public YWin {
public:
    static constexpr std::uint16_t kIdNewHeight = 101;
    static constexpr std::uint16_t kIdNewWidth = 102;
    static constexpr std::uint16_t kIdAddTop = 103;
    static constexpr std::uint16_t kIdAddLeft = 104;
    static constexpr std::uint16_t kIdAddRight = 105;
    static constexpr std::uint16_t kIdAddBottom = 106;
    static constexpr std::uint16_t kIdFit = 109;
    static constexpr std::uint16_t kCodeChanged = 2;
    static constexpr int kHandleCount = 8;
    static constexpr int kHandleHalf = 3;
    // The longer side of the chart is drawn this many pixels long.
    static constexpr double kDrawnSide = 150.0;
    // Handles: top, left, right, bottom, then the corners.
    enum HandleIndex {
        kTop = 0,
        kLeft = 1,
        kRight = 2,
        kBottom = 3,
        kTopLeft = 4,
        kTopRight = 5,
        kBottomLeft = 6,
        kBottomRight = 7
    };

    YCW_Resize();
    ~YCW_Resize() override;

    void OnCreate(bool* cancel) override;                                       // 17
    void Redraw() override;                                                     // 43
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;                   // 44
    void OnButtonDown(YMouseEvent event) override;                              // 51
    void OnMouseMove(YMouseEvent event) override;                               // 53
    void OnButtonUp(YMouseEvent event) override;                                // 55
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    // Old size and content margins (left, top, right, bottom) in stitches:
    // lays the drawing out, resets the new rectangle to the old chart and
    // fills the fields.
    void SetSizes(int width, int height, int left, int top, int right, int bottom);
    // True when any side gains or loses stitches.
    bool HasOffsets() const;
    // The six fields take the new geometry; a field whose text already reads
    // as its value keeps its text (the field typed in always does).
    void SyncSpinEdits();
    // The fields hold numbers in their ranges and the new chart is 1 to the maximum on each axis.
    bool IsNewSizeValid();

    // The new chart in the old chart's coordinates.
    const YRect& NewRect() const { return newRect_; }
    int NewWidth() const { return newRect_.right - newRect_.left + 1; }
    int NewHeight() const { return newRect_.bottom - newRect_.top + 1; }
    int AddedLeft() const { return -newRect_.left; }
    int AddedTop() const { return -newRect_.top; }
    int AddedRight() const { return newRect_.right - oldWidth_ + 1; }
    int AddedBottom() const { return newRect_.bottom - oldHeight_ + 1; }
    const YRect& Margins() const { return margins_; }
    const YRect& ContentRect() const { return contentRect_; }
    double Scale() const { return scale_; }
    YPoint Origin() const { return origin_; }
    const YRect& OldPixels() const { return oldPx_; }
    const YRect& ContentPixels() const { return contentPx_; }
    const YRect& NewPixels() const { return newPx_; }
    const YRect& HandleRect(int index) const { return handles_[index]; }
    int DragHandle() const { return dragHandle_; }
    int HoverHandle() const { return hoverHandle_; }
    // The handle under an inner-area point, -1 for none.
    int HandleAt(int x, int y) const;

    YSpinEdit* Field(std::uint16_t id);
    // Where the charts and their arrows are drawn, in inner-area pixels.
    YRect DrawingArea(const YRect& inner);
    YButton& FitButton() { return fit_; }

    int maxWidth = 2000;
    int maxHeight = 2000;

private:
    int PixelX(int stitch) const;
    int PixelY(int stitch) const;
    int FirstStitchX(int pixel) const;
    int FirstStitchY(int pixel) const;
    int LastStitchX(int pixel) const;
    int LastStitchY(int pixel) const;
    // The pixel rectangles and handles from the stitch rectangles.
    void LayOut();
    void PlaceHandles();
    // After a change: drawing, fields and, when asked, the owner.
    void Changed(bool notify);
    void ApplyField(std::uint16_t id);
    void Fit();
    void Drag(int x, int y);
    void SetCursorFor(int handle);
    void DrawPreview(YDC* dc, const YRect& inner);
    void DrawCharts(YDC* dc, const YRect& area);
    void DrawLegend(YDC* dc, const YRect& band);
    static YRect LegendBand(const YRect& inner);
    bool CreateFields();

    int oldWidth_ = 1;
    int oldHeight_ = 1;
    YRect margins_{};
    YRect contentRect_{};
    YRect newRect_{};
    double scale_ = 1.0;
    YPoint origin_{};
    YRect oldPx_{};
    YRect contentPx_{};
    YRect newPx_{};
    YRect handles_[kHandleCount]{};
    int dragHandle_ = -1;
    int hoverHandle_ = -1;
    int lastX_ = 0;
    int lastY_ = 0;
    // The new rectangle in stitches and pixels when the drag began.
    YRect dragStart_{};
    YRect dragStartPixels_{};
    bool syncing_ = false;
    YSpinEdit fields_[6];
    YButton fit_;
};
