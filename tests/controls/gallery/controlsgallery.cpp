/*
 * Builds a window with a grid of controls, mostly one row per kind and one column per look, so
 * that one picture shows them together. OpenGallery creates the window first because the controls
 * need a parent, then calls Fill, and only then resizes, since the client height depends on the
 * row count that Fill stores. Place creates a control and hands it to the window's list, and Add
 * builds on it to put the control into the look of its column.
 */
#include "controlsgallery.h"

#include "controls/ybutton.h"
#include "controls/yresizebox.h"
#include "controls/yscrollbar.h"
#include "controls/ystatic.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/yuicolors.h"
#include "window/ywinapp.h"

#include <type_traits>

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

// Right and bottom are inclusive, hence the - 1. Row 1, look 2 gives x = 8 + 2 * 112 = 232 and y =
// 8 + 34 = 42, so the cell is {232, 42, 335, 67}.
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
    // Deletes from the newest to the oldest, so the radio buttons go before the frame that is
    // their parent. Doing it in the destructor body also means that group_ still exists while its
    // buttons are destroyed.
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

// Meaningful only after Fill has set rows_: 14 rows give 8 + 14 * 34 = 484.
int GalleryWindow::ClientHeight() const {
    return kGap + rows_ * (kCellHeight + kGap);
}

// The list owns the control before Create runs, so a control that fails to create is still freed
// with the window, and the caller just gets null.
template <class T> T* GalleryWindow::Place(YWin0* parent, std::uint16_t id, const YRect& rect) {
    auto control = std::make_unique<T>();
    T* w = control.get();
    controls_.push_back(std::move(control));
    bool made = false;
    // Button classes take the parent first and the rectangle last; the other controls take the
    // rectangle first. The choice is made at compile time because only one of the calls fits a
    // given T.
    if constexpr (std::is_base_of_v<YButton, T>)
        made = w->Create(parent, id, rect);
    else
        made = w->Create(rect, parent, id);
    return made ? w : nullptr;
}

// Ids are 100 + row * 10 + look, so row 3, look 2 is 132. They stay unique while there are at most
// ten looks, and rows 0 to 8 stay below the 200 where the resize boxes start.
template <class T> T* GalleryWindow::Add(int row, int look) {
    auto* w =
        Place<Shown<T>>(this, static_cast<std::uint16_t>(100 + row * 10 + look), Cell(row, look));
    if (!w) return nullptr;
    // Every case is compiled for each T, so a class used with Add needs SetCheck and
    // SetWidgetState even if a look means little for it.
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
    // Makes one cell per look and advances row only when the whole row succeeded. The makers
    // capture row by reference, so each sees the row it is called for.
    auto rowOf = [&](auto make) {
        for (int look = 0; look < kLookCount; ++look)
            if (!make(look)) return false;
        ++row;
        return true;
    };
    // The && chain runs left to right and stops at the first row that fails, so the order here is
    // the order on screen.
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
            // Steps through five glyphs; the sixth column wraps round to the first, as 5 % 5 is 0.
            b->SetGlyphKind(YDButton::kGlyphBar + look % 5);
            return true;
        }) &&
        rowOf([&](int look) {
            YStatic* s = Add<YStatic>(row, look);
            if (s) Caption(s, "&Label:");
            return s != nullptr;
        }) &&
        rowOf([&](int look) {
            static const int kModes[kLookCount] = {0, 0x101, 0x102, 0x103, 0x104, 0x500};
            // Uses Place instead of Add, so the columns differ by mode here and not by look.
            auto* box =
                Place<YResizeBox>(this, static_cast<std::uint16_t>(200 + look), Cell(row, look));
            if (!box) return false;
            box->SetMode(kModes[look]);
            box->SetValue(static_cast<int>(RGB(190, 30, 45)));
            return true;
        }) &&
        FillGroupRow(row) && FillBarRow(row + 3);
    // The group frame takes three rows and the bars one, and neither advances row: 10 + 4 = 14.
    rows_ = row + 4;
    return made;
}

// Scroll bars: plain, hot thumb, pressed button, a page that covers the
// range, disabled, and the groove track with plus and minus glyphs.
bool GalleryWindow::FillBarRow(int row) {
    for (int look = 0; look < kLookCount; ++look) {
        const YRect c = Cell(row, look);
        auto* bar = Place<YScrollBar>(this, static_cast<std::uint16_t>(400 + look),
                                      {c.left, c.top + 5, c.right, c.top + 19});
        if (!bar) return false;
        bar->Setup(1, 0);
        // A page of 100 covers all the positions from 0 to 99; the other columns use a page of 20.
        bar->SetRange(0, 99, look == kChecked ? 100 : 20);
        bar->SetPos(30, false);
        switch (look) {
        case kHot:
            bar->SetWidgetState(YWidget::kStateHot, true);
            bar->SetButtonFlags(YScrollBar::kPairLine | YScrollBar::kButtonsAtStart);
            break;
        case kPressed:
            bar->SetWidgetState(YWidget::kStatePressed | YWidget::kStateHot, true);
            break;
        case kDisabled:
            EnableWindow(bar->Handle(), FALSE);
            break;
        case kFocused:
            bar->SetLook(static_cast<std::uint16_t>((YScrollBar::kTrackGroove << 4) |
                                                    (YScrollBar::kGlyphPlusMinus << 9)));
            break;
        default:
            break;
        }
    }
    return true;
}

// A group frame with two radio buttons, and the two size grips.
bool GalleryWindow::FillGroupRow(int row) {
    // Spans three rows and three columns; at row 10 that is {8, 348, 335, 441}.
    const YRect first = Cell(row, 0), last = Cell(row + 2, 2);
    auto* frame = Place<YStaticFrame>(this, 300, {first.left, first.top, last.right, last.bottom});
    if (!frame) return false;
    Caption(frame, "Group frame");
    for (int i = 0; i < 2; ++i) {
        // The frame is the parent, so these rectangles count from the frame and not from the
        // window: 10 to 139 and 160 to 289 across.
        auto* radio = Place<YRadioButton>(frame, static_cast<std::uint16_t>(301 + i),
                                          {10 + 150 * i, 26, 139 + 150 * i, 51});
        if (!radio) return false;
        Caption(radio, i ? "Li&nen" : "&Aida");
        group_.Add(radio);
    }
    group_.SelectById(301);
    const int modes[] = {YResizeBox::kModeGripLeft, YResizeBox::kModeGripRight};
    for (int i = 0; i < 2; ++i) {
        // Columns 3 and 4 lie just right of the frame.
        const YRect c = Cell(row, 3 + i);
        if (!Place<YResizeBox>(this, static_cast<std::uint16_t>(310 + i),
                               {c.left, c.top, c.left + 14, c.top + 14}))
            return false;
        // Place has just appended this box, so it is the last entry of the list.
        static_cast<YResizeBox*>(controls_.back().get())->SetMode(modes[i]);
    }
    return true;
}

GalleryWindow* OpenGallery(int left, int top) {
    auto* w = new GalleryWindow;
    w->SetInitialRect(left, top, left + 100, top + 100);
    if (!YWinApp_CreateWindow(nullptr, 0, w)) return nullptr;
    if (!w->Fill()) return nullptr;
    const YSize outer = w->GetWindowSize();
    const YRect client = w->GetClientRect();
    // The difference between outer and client size is the border, which is kept while the client
    // area grows to the wanted size. The client rectangle is inclusive, hence the + 1.
    w->Resize(outer.width + w->ClientWidth() - (client.right - client.left + 1),
              outer.height + w->ClientHeight() - (client.bottom - client.top + 1));
    YStr title;
    title.AssignText("Controls gallery");
    w->SetText(title);
    w->Show();
    return w;
}

} // namespace ctlgallery
