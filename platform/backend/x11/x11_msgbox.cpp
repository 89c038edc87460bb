// Message boxes of the X11 back end: a small modal window drawn with GDI, with
// the text, the buttons the flags ask for, Enter for the default button and
// Escape for Cancel; keys let go in it reach the program's key state.
#include "platform/backend/x11/backend_x11.h"
#include "platform/gdi/gdi_seam.h"
#include "platform/wingdi.h"
#include "platform/wingdi_font.h"

#include <X11/keysym.h>

#include <algorithm>

namespace yplat {

namespace {

// The rect stays empty until LayOut places the button; after that Draw and the mouse test in
// MessageBox read the same rectangle, in pixels from the window's top left corner.
struct BoxButton {
    int id;
    const char16_t* label;
    RECT rect;
};

// The default case serves id 11, the one id in the table of ButtonsOf without a case of its own;
// an id added there needs a case here, or it shows as "Continue".
const char16_t* LabelOf(int id) {
    switch (id) {
    case 1:
        return u"OK";
    case 2:
        return u"Cancel";
    case 3:
        return u"Abort";
    case 4:
        return u"Retry";
    case 5:
        return u"Ignore";
    case 6:
        return u"Yes";
    case 7:
        return u"No";
    case 10:
        return u"Try Again";
    default:
        return u"Continue";
    }
}

// The low four bits of the flags choose a row of the table, and zeros in a row are skipped. For
// type 0x134 the row is 4, which gives Yes and No. Values from 7 up fall back to row 0, so the
// result has at least one button, which MessageBox relies on.
std::vector<BoxButton> ButtonsOf(UINT type) {
    static const int kSets[7][3] = {{1, 0, 0}, {1, 2, 0}, {3, 4, 5},  {6, 7, 2},
                                    {6, 7, 0}, {4, 2, 0}, {2, 10, 11}};
    const UINT set = type & 0xF;
    std::vector<BoxButton> out;
    for (int id : kSets[set < 7 ? set : 0])
        if (id) out.push_back({id, LabelOf(id), {}});
    return out;
}

// The button Escape and the close box choose: Cancel when offered, OK when alone.
int EscapeAnswer(const std::vector<BoxButton>& buttons) {
    for (const BoxButton& b : buttons)
        if (b.id == 2) return 2;
    // Zero means no answer: with Yes and No, or Abort, Retry and Ignore, the loop in MessageBox
    // keeps running and Escape does nothing.
    return buttons.size() == 1 ? buttons[0].id : 0;
}

// Starts with one line, so empty text still yields one empty line and keeps its height in the box.
// Carriage returns are dropped wherever they stand: "a\r\nb" gives "a" and "b".
std::vector<std::u16string> LinesOf(const std::u16string& text) {
    std::vector<std::u16string> lines(1);
    for (char16_t c : text) {
        if (c == u'\n') {
            lines.emplace_back();
        } else if (c != u'\r') {
            lines.back().push_back(c);
        }
    }
    return lines;
}

struct Layout {
    int width = 0, height = 0, lineHeight = 16;
    std::vector<std::u16string> lines;
    std::vector<BoxButton> buttons;
};

// Measures the text through a device context on a 1 by 1 surface, because the window's size must
// be known before the window and its real surface can be made. The font has to be the one Draw
// selects, or the measured widths would not fit the drawn text.
Layout LayOut(const std::u16string& text, UINT type) {
    Layout l;
    l.lines = LinesOf(text);
    l.buttons = ButtonsOf(type);
    auto probe = Surface::Create(1, 1);
    HDC dc = CreateSurfaceDC(probe, {0, 0}, Region(RECT{0, 0, 1, 1}), nullptr);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int textWidth = 0;
    for (const std::u16string& line : l.lines) {
        SIZE size{};
        GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
        textWidth = std::max<int>(textWidth, size.cx);
        // The tallest line sets the step for all lines, and it never falls below the initial 16.
        l.lineHeight = std::max<int>(l.lineHeight, size.cy);
    }
    DeleteSurfaceDC(dc);
    const int count = static_cast<int>(l.buttons.size());
    // Text gets 24 pixels on either side. With text 100 wide and two buttons, the larger of 148
    // and 210 is 210, which the clamp raises to 240.
    l.width = std::clamp(std::max(textWidth + 48, count * 90 + 30), 240, 1200);
    const int textHeight = static_cast<int>(l.lines.size()) * l.lineHeight;
    // From the top: margin, text, gap, a button 28 high and a margin of 16. One line of 16 gives
    // 108, with the buttons from 64 to 92.
    l.height = 24 + textHeight + 24 + 28 + 16;
    // Buttons are 80 wide with 10 between them, so the last one's gap is taken off to centre the
    // row. Two buttons in a width of 240 start at 35 and 125.
    int x = (l.width - (count * 90 - 10)) / 2;
    for (BoxButton& b : l.buttons) {
        b.rect = {x, l.height - 44, x + 80, l.height - 16};
        x += 90;
    }
    return l;
}

// Repaints the whole box into the surface only; the caller must call Present before a change of
// focus shows on the screen.
void Draw(const Layout& l, const std::shared_ptr<Surface>& surface, size_t focused) {
    HDC dc = CreateSurfaceDC(surface, {0, 0}, Region(RECT{0, 0, l.width, l.height}), nullptr);
    RECT all{0, 0, l.width, l.height};
    HBRUSH face = CreateSolidBrush(RGB(240, 240, 240));
    FillRect(dc, &all, face);
    DeleteObject(face);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    int y = 24;
    for (const std::u16string& line : l.lines) {
        TextOutW(dc, 24, y, line.c_str(), static_cast<int>(line.size()));
        y += l.lineHeight;
    }
    for (size_t i = 0; i < l.buttons.size(); ++i) {
        const BoxButton& b = l.buttons[i];
        // The thicker outline is the only mark of the button that Enter and the space bar will
        // choose.
        HPEN pen = CreatePen(PS_SOLID, i == focused ? 2 : 1, RGB(60, 60, 60));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
        Rectangle(dc, b.rect.left, b.rect.top, b.rect.right, b.rect.bottom);
        // The old brush and pen go back first, since GDI does not delete a pen that is still
        // selected into a device context.
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
        const std::u16string label = b.label;
        SIZE size{};
        GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &size);
        TextOutW(dc, (b.rect.left + b.rect.right - size.cx) / 2,
                 (b.rect.top + b.rect.bottom - size.cy) / 2, label.c_str(),
                 static_cast<int>(label.size()));
    }
    DeleteSurfaceDC(dc);
}

} // namespace

// Runs its own event loop until a button is chosen and returns that button's id. Events of other
// windows still pass through Translate, so the program's windows are not starved while the box is
// up.
int X11Backend::MessageBox(const std::u16string& text, const std::u16string& caption, UINT type) {
    const Layout l = LayOut(text, type);
    // Bits 8 to 11 hold the index of the default button: 0x100 means the second. An index past the
    // end is cut to the last button.
    size_t focused = std::min<size_t>((type >> 8) & 0xF, l.buttons.size() - 1);
    const SIZE screen = ScreenSize();
    const RECT rect{(screen.cx - l.width) / 2, (screen.cy - l.height) / 2,
                    (screen.cx + l.width) / 2, (screen.cy + l.height) / 2};
    const int id = CreateNative(NativeKind::TopLevel, rect);
    // Without a window nobody can be asked, so the default button is the answer.
    if (!id) return l.buttons[focused].id;
    SetNativeTitle(id, caption);
    ConfigureNative(id, rect, true);
    auto surface = Surface::Create(rect.right - rect.left, rect.bottom - rect.top);
    Draw(l, surface, focused);
    const ::Window window = XWindowOf(id);
    int answer = 0;
    bool focusedOnce = false;
    while (!answer) {
        XEvent ev;
        XNextEvent(display_, &ev);
        if (ev.xany.window != window) {
            Translate(ev);
            continue;
        }
        switch (ev.type) {
        case Expose:
        case MapNotify:
            // X refuses the focus to a window that is not viewable, so it is requested once the
            // window is mapped, and only the first time, so that a later map does not take it
            // again.
            if (!focusedOnce && ev.type == MapNotify) {
                XSetInputFocus(display_, window, RevertToParent, CurrentTime);
                focusedOnce = true;
            }
            Present(id, *surface, {0, 0, surface->Width(), surface->Height()});
            break;
        case ButtonRelease:
            // Left and top edges belong to a button, right and bottom edges do not, so a point
            // between two buttons chooses neither.
            for (const BoxButton& b : l.buttons)
                if (ev.xbutton.button == 1 && ev.xbutton.x >= b.rect.left &&
                    ev.xbutton.x < b.rect.right && ev.xbutton.y >= b.rect.top &&
                    ev.xbutton.y < b.rect.bottom)
                    answer = b.id;
            break;
        case KeyRelease:
            // A key held when the box took the focus (Ctrl of Ctrl+S) is let go
            // here: the program's key state must see it come up.
            Translate(ev);
            break;
        case KeyPress: {
            // Index 0 is the unshifted symbol, so Shift+Tab still arrives as Tab and the shift is
            // read from the event's state.
            const KeySym sym = XLookupKeysym(&ev.xkey, 0);
            if (sym == XK_Return || sym == XK_KP_Enter || sym == XK_space) {
                answer = l.buttons[focused].id;
            } else if (sym == XK_Escape) {
                answer = EscapeAnswer(l.buttons);
            } else if (sym == XK_Tab || sym == XK_Right || sym == XK_Left) {
                const size_t n = l.buttons.size();
                // Adding n - 1 steps back without going below zero in an unsigned type: with three
                // buttons, 0 goes to 2. Shift turns the right arrow backwards too.
                focused =
                    (focused + (sym == XK_Left || (ev.xkey.state & ShiftMask) ? n - 1 : 1)) % n;
                Draw(l, surface, focused);
                Present(id, *surface, {0, 0, surface->Width(), surface->Height()});
            }
            break;
        }
        case ClientMessage:
            // The answer may be zero here, and then the close box leaves the window open.
            if (static_cast<Atom>(ev.xclient.data.l[0]) == wmDelete_)
                answer = EscapeAnswer(l.buttons);
            break;
        default:
            break;
        }
    }
    DestroyNative(id);
    return answer;
}

} // namespace yplat
