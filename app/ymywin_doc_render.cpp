// The whole chart painted into a picture of its own for the export and print
// commands, with the view's zoom, flags, marks and scroll position put back.
#include "app/ymywin.h"

namespace {

// What a render changes of the view, and its return.
class ViewState {
public:
    explicit ViewState(YStitch& view)
        : view_(view), zoomX_(view.ZoomX()), zoomY_(view.ZoomY()), flags_(view.viewFlags),
          paint_(view.paint), options_(view.viewOptions), scroll_(view.GetScrollBarPositions()) {}
    ~ViewState() {
        view_.viewFlags = flags_;
        view_.paint = paint_;
        view_.viewOptions = options_;
        if (view_.ZoomX() == zoomX_ && view_.ZoomY() == zoomY_) return;
        view_.SetZoomXY(zoomX_, zoomY_);
        view_.SetHScrollPos(scroll_.x);
        view_.SetVScrollPos(scroll_.y);
    }
    ViewState(const ViewState&) = delete;
    ViewState& operator=(const ViewState&) = delete;

private:
    YStitch& view_;
    double zoomX_, zoomY_;
    std::uint16_t flags_, paint_, options_;
    YPoint scroll_;
};

} // namespace

bool YMyWin::RenderChart(YDIB& out, int zoom, bool realView, bool keep) {
    const ViewState kept(stitch);
    if (zoom > 0) stitch.SetZoomXY(zoom, zoom);
    if (realView) stitch.viewFlags |= YStitch::kRealView;
    if (!realView && !keep) {
        stitch.paint &= ~YDBase::kPaintCentreMark;
        stitch.viewOptions &= ~(YDBase::kViewGrid | YDBase::kFrameMask);
    }
    return stitch.RenderPicture(out);
}
