// A window that shows every kind of control in each of its looks, for the
// gallery pictures of the headless and the X11 back ends.
#pragma once

#include "controls/ywidget.h"
#include "window/ywin.h"

#include <memory>
#include <vector>

namespace ctlgallery {

// The columns: the looks a control is shown in.
enum Look { kNormal, kHot, kPressed, kChecked, kDisabled, kFocused, kLookCount };

class GalleryWindow : public YWin {
public:
    GalleryWindow();
    ~GalleryWindow() override;
    void OnPaint(YDC* dc, YRect inner, YRect paint) override; // 44

    // Creates the rows of controls; false when one could not be made.
    bool Fill();
    int ClientWidth() const;
    int ClientHeight() const;

private:
    template <class T> T* Place(YWin0* parent, std::uint16_t id, const YRect& rect);
    template <class T> T* Add(int row, int look);
    bool FillGroupRow(int row);
    bool FillBarRow(int row);
    std::vector<std::unique_ptr<YWin>> controls_;
    YGroup group_;
    int rows_ = 0;
};

// Opens the gallery at a screen point; null when it cannot be made.
GalleryWindow* OpenGallery(int left, int top);

} // namespace ctlgallery
