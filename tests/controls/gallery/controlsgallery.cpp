#include "controlsgallery.h"

#include "controls/ybutton.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/yuicolors.h"
#include "window/ywinapp.h"

namespace ctlgallery {

namespace {

constexpr int kCellWidth = 104;
constexpr int kCellHeight = 26;
constexpr int kGap = 8;

// A control that draws itself as focused when asked, so that every row can
// show its focused look at once.
template <class T> class Shown : public T {
public:
    bool focused = false;
    bool HasFocus() override { return focused || T::HasFocus(); }
};

YRect Cell(int row, int look) {
    const int x = kGap + look * (kCellWidth + kGap);
    const int y = kGap + row * (kCellHeight + kGap);
    return {x, y, x + kCellWidth - 1, y + kCellHeight - 1};
}

void Caption(YWidget* w, const char* text) {
    w->SetCaptionText(text);
}

} // namespace

GalleryWindow::GalleryWindow() {
    SetKind(kSecondary);
}

GalleryWindow::~GalleryWindow() {
    while (!controls_.empty())
        controls_.pop_back();
}

void GalleryWindow::OnPaint(YDC* dc, YRect inner, YRect) {
    YUIColors_UseBrush(dc, 22);
    YDC_FillRect(dc, inner);
}

int GalleryWindow::ClientWidth() const {
    return kGap + kLookCount * (kCellWidth + kGap);
}

int GalleryWindow::ClientHeight() const {
    return kGap + rows_ * (kCellHeight + kGap);
}

template <class T> T* GalleryWindow::Add(int row, int look) {
    auto control = std::make_unique<Shown<T>>();
    Shown<T>* w = control.get();
    controls_.push_back(std::move(control));
    if (!w->Create(this, static_cast<std::uint16_t>(100 + row * 10 + look), Cell(row, look)))
        return nullptr;
    switch (look) {
    case kHot:
        w->SetWidgetState(YWidget::kStateHot, true);
        break;
    case kPressed:
        w->SetWidgetState(YWidget::kStatePressed, true);
        w->SetVisualState(YWidget::kVisualPressed);
        break;
    case kChecked:
        w->SetCheck(true, false);
        break;
    case kDisabled:
        EnableWindow(w->Handle(), FALSE);
        break;
    case kFocused:
        w->focused = true;
        break;
    default:
        break;
    }
    return w;
}

bool GalleryWindow::Fill() {
    int row = 0;
    auto rowOf = [&](auto make) {
        for (int look = 0; look < kLookCount; ++look)
            if (!make(look)) return false;
        ++row;
        return true;
    };
    const bool made =
        rowOf([&](int look) {
            YButton* b = Add<YButton>(row, look);
            if (b) Caption(b, "&Push");
            return b != nullptr;
        }) &&
        rowOf([&](int look) {
            YButton* b = Add<YButton>(row, look);
            if (!b) return false;
            Caption(b, "&Default");
            b->SetButtonFlags(YButton::kFlagMayDefault | YButton::kFlagDefault | YButton::kFlagBold,
                              true);
            return true;
        }) &&
        rowOf([&](int look) {
            YButton* b = Add<YButton>(row, look);
            if (!b) return false;
            Caption(b, "&Toggle");
            b->SetFaceBits(YWidget::kFaceToggle, true);
            return true;
        }) &&
        rowOf([&](int look) {
            YCheckBox* b = Add<YCheckBox>(row, look);
            if (b) Caption(b, "&Check box");
            return b != nullptr;
        }) &&
        rowOf([&](int look) {
            YRadioButton* b = Add<YRadioButton>(row, look);
            if (b) Caption(b, "&Radio");
            return b != nullptr;
        }) &&
        rowOf([&](int look) {
            YDButton* b = Add<YDButton>(row, look);
            if (b) b->SetGlyphKind(YDButton::kGlyphUp);
            return b != nullptr;
        }) &&
        rowOf([&](int look) {
            YDButton* b = Add<YDButton>(row, look);
            if (!b) return false;
            b->SetFaceKind(YDButton::kFaceFlat);
            b->SetGlyphKind(YDButton::kGlyphLeft);
            b->SetGlyphFlags(YDButton::kGlyphTurnsWhenChecked);
            return true;
        }) &&
        rowOf([&](int look) {
            YDButton* b = Add<YDButton>(row, look);
            if (!b) return false;
            b->SetFaceKind(YDButton::kFaceFlatDark);
            b->SetGlyphKind(YDButton::kGlyphBar + look % 5);
            return true;
        });
    rows_ = row;
    return made;
}

GalleryWindow* OpenGallery(int left, int top) {
    auto* w = new GalleryWindow;
    w->SetInitialRect(left, top, left + 100, top + 100);
    if (!YWinApp_CreateWindow(nullptr, 0, w)) return nullptr;
    if (!w->Fill()) return nullptr;
    const YSize outer = w->GetWindowSize();
    const YRect client = w->GetClientRect();
    w->Resize(outer.width + w->ClientWidth() - (client.right - client.left + 1),
              outer.height + w->ClientHeight() - (client.bottom - client.top + 1));
    YStr title;
    title.AssignText("Controls gallery");
    w->SetText(title);
    w->Show();
    return w;
}

} // namespace ctlgallery
