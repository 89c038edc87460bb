// The input method over XIM. On-the-spot when the input method offers it: its
// preedit callbacks go through a PreeditMapper and reach the program as the
// WM_IME_* composition. Otherwise over-the-spot, where the input method draws the
// preedit itself at the spot the program's composition window gives. Committed
// text (key events with keycode 0) becomes the composition's result.
#include "platform/backend/x11/backend_x11.h"
#include "platform/kernel/utf.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>

namespace yplat {

namespace {

// Opens one input method for the display and gives natives an input context in the first style of
// this table that the method offers. Each context has an X11ImeSink, kept by its Native, whose
// mapper turns preedit callbacks and committed text into ImeSteps; QueueImeSteps appends them to
// the event queue as Ime events. Key events pass through FilteredByIme, which opens the method on
// first use. A context has the input focus only while its window has it and the input method is
// not switched off for that window.
constexpr XIMStyle kPreferredStyles[] = {
    XIMPreeditCallbacks | XIMStatusNothing, XIMPreeditCallbacks | XIMStatusNone,
    XIMPreeditPosition | XIMStatusNothing,  XIMPreeditPosition | XIMStatusNone,
    XIMPreeditNothing | XIMStatusNothing,   XIMPreeditNothing | XIMStatusNone,
    XIMPreeditNone | XIMStatusNone,
};
constexpr XIMStyle kPlainStyle = XIMPreeditNothing | XIMStatusNothing;

XIMStyle ChooseStyle(XIM im) {
    XIMStyles* styles = nullptr;
    XIMStyle chosen = kPlainStyle;
    // XGetIMValues returns null on success and the name of the argument it failed on otherwise, so
    // a non-null result means the plain style.
    if (XGetIMValues(im, XNQueryInputStyle, &styles, nullptr) || !styles) return chosen;
    bool found = false;
    // The outer loop runs over our preferences, so the order in which the method lists its styles
    // does not matter.
    for (XIMStyle want : kPreferredStyles) {
        for (unsigned short i = 0; i < styles->count_styles && !found; ++i)
            found = styles->supported_styles[i] == want;
        if (found) {
            chosen = want;
            break;
        }
    }
    XFree(styles);
    return chosen;
}

// Both common spellings count, as in en_US.UTF-8 and en_US.utf8. A null name counts as not UTF-8,
// which makes OpenInputMethod try to switch.
bool IsUtf8Locale(const char* name) {
    if (!name) return false;
    const std::string s(name);
    return s.find("UTF-8") != std::string::npos || s.find("utf8") != std::string::npos ||
           s.find("utf-8") != std::string::npos || s.find("UTF8") != std::string::npos;
}

// XPoint holds shorts: 40000 becomes 32767 here, where a bare cast would wrap to -25536.
short Clamp16(LONG v) {
    return static_cast<short>(std::clamp<LONG>(v, -32768, 32767));
}

X11ImeSink* SinkOf(XPointer p) {
    return reinterpret_cast<X11ImeSink*>(p);
}

} // namespace

// The length counts characters, not bytes, so it bounds only the wide form; the multi-byte form is
// read up to its zero byte.
std::u32string PreeditChars(const XIMText& text) {
    std::u32string out;
    if (text.encoding_is_wchar) {
        if (!text.string.wide_char) return out;
        for (unsigned short i = 0; i < text.length && text.string.wide_char[i]; ++i)
            out.push_back(static_cast<char32_t>(text.string.wide_char[i]));
        return out;
    }
    if (!text.string.multi_byte) return out;
    return Utf8ToUtf32(text.string.multi_byte);
}

// The input method works in UTF-8 whatever the program's LC_CTYPE is: it is
// opened under a UTF-8 locale, which stays bound to it.
void X11Backend::OpenInputMethod() {
    // Set before the attempt, so that a method that fails to open is not tried again at every key.
    imOpened_ = true;
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    // A copy, because the next setlocale call may overwrite the string that the first one
    // returned.
    const std::string saved = current ? current : "C";
    const bool switched = !IsUtf8Locale(current) && std::setlocale(LC_CTYPE, "C.UTF-8");
    if (XSupportsLocale()) {
        XSetLocaleModifiers("");
        im_ = XOpenIM(display_, nullptr, nullptr, nullptr);
    }
    if (switched) std::setlocale(LC_CTYPE, saved.c_str());
    if (im_) imeStyle_ = ChooseStyle(im_);
}

// Opening the method reads the locale's compose table, a good part of a start:
// it waits for the first present or the first key, whichever comes first, and
// then gives the top-level windows made before it their contexts.
void X11Backend::EnsureInputMethod() {
    if (imOpened_) return;
    OpenInputMethod();
    if (!im_) return;
    for (auto& [id, n] : natives_) {
        if (n.kind != NativeKind::TopLevel || n.ic) continue;
        CreateInputContext(n);
        // SetImeFocus records hasFocus even without a context, so a window focused before the
        // method opened gets its context focused now.
        ApplyImeFocus(n);
    }
}

void X11Backend::CreateInputContext(Native& n) {
    if (!im_) return;
    // The context keeps the sink's address as client data for its callbacks. The sink therefore
    // lives on the heap and goes to n.ime, where it has to stay as long as the context can call
    // back.
    auto sink = std::make_shared<X11ImeSink>();
    sink->backend = this;
    sink->window = n.window;
    sink->style = imeStyle_;
    XVaNestedList preedit = nullptr;
    XPoint spot{0, 0};
    if (imeStyle_ & XIMPreeditCallbacks) {
        const XPointer self = reinterpret_cast<XPointer>(sink.get());
        sink->start = {self, &X11Backend::OnPreeditStart};
        sink->done = {self, &X11Backend::OnPreeditDone};
        sink->draw = {self, &X11Backend::OnPreeditDraw};
        sink->caret = {self, &X11Backend::OnPreeditCaret};
        preedit = XVaCreateNestedList(0, XNPreeditStartCallback, &sink->start,
                                      XNPreeditDoneCallback, &sink->done, XNPreeditDrawCallback,
                                      &sink->draw, XNPreeditCaretCallback, &sink->caret, nullptr);
    } else if (imeStyle_ & XIMPreeditPosition) {
        // The font set is made for the first over-the-spot context and shared by later ones.
        // Charsets without a font are listed in missing, which has to be freed here.
        if (!imeFonts_) {
            char** missing = nullptr;
            int count = 0;
            char* fallback = nullptr;
            imeFonts_ = XCreateFontSet(display_, "-*-*-medium-r-normal--16-*-*-*-*-*-*-*,*",
                                       &missing, &count, &fallback);
            if (missing) XFreeStringList(missing);
        }
        preedit = imeFonts_
                      ? XVaCreateNestedList(0, XNSpotLocation, &spot, XNFontSet, imeFonts_, nullptr)
                      : XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr);
    }
    if (preedit) {
        n.ic = XCreateIC(im_, XNInputStyle, imeStyle_, XNClientWindow, n.window, XNFocusWindow,
                         n.window, XNPreeditAttributes, preedit, nullptr);
        XFree(preedit);
    }
    // Reached for styles without preedit attributes and after a failed first attempt. Recording
    // the plain style makes SetImeSpot leave this context alone.
    if (!n.ic) {
        sink->style = kPlainStyle;
        n.ic = XCreateIC(im_, XNInputStyle, kPlainStyle, XNClientWindow, n.window, XNFocusWindow,
                         n.window, nullptr);
    }
    if (n.ic) n.ime = std::move(sink);
}

void X11Backend::SetImeSpot(int id, POINT screen) {
    Native* n = Find(id);
    if (!n || !n->ic || !n->ime || !(n->ime->style & (XIMPreeditPosition | XIMPreeditCallbacks)))
        return;
    // The method wants the spot relative to the client window: screen x 500 in a window whose left
    // edge is at 300 gives 200.
    XPoint spot{Clamp16(screen.x - n->rect.left), Clamp16(screen.y - n->rect.top)};
    XVaNestedList list = XVaCreateNestedList(0, XNSpotLocation, &spot, nullptr);
    XSetICValues(n->ic, XNPreeditAttributes, list, nullptr);
    XFree(list);
    XFlush(display_);
}

void X11Backend::SetImeFocus(int id, bool focused) {
    Native* n = Find(id);
    if (!n) return;
    n->hasFocus = focused;
    ApplyImeFocus(*n);
}

void X11Backend::SetImeEnabled(int id, bool on) {
    Native* n = Find(id);
    // The flag is the inverse of the argument: on = true with imeOff = false changes nothing and
    // returns.
    if (!n || n->imeOff == !on) return;
    n->imeOff = !on;
    ApplyImeFocus(*n);
    XFlush(display_);
}

bool X11Backend::KeysBypassIme(int id) {
    const Native* n = Find(id);
    return n && n->imeOff;
}

void X11Backend::ApplyImeFocus(const Native& n) {
    if (!n.ic) return;
    if (n.hasFocus && !n.imeOff)
        XSetICFocus(n.ic);
    else
        XUnsetICFocus(n.ic);
}

// Keys of a native whose focus window has no input context skip the input method.
bool X11Backend::FilteredByIme(XEvent& ev) {
    if (ev.type == KeyPress || ev.type == KeyRelease) {
        EnsureInputMethod();
        const Native* n = Find(IdOfWindow(ev.xkey.window));
        if (n && n->imeOff) return false;
    }
    // Only keys are held back by imeOff. Other events still go through the filter, since the input
    // method may talk to its client with them.
    return XFilterEvent(&ev, None);
}

// On false, TranslateKey goes on with the text as an ordinary key event, which ends up as
// VK_PACKET when no virtual key is known.
bool X11Backend::CommitImeText(int id, const std::u16string& text) {
    Native* n = Find(id);
    if (!n || !n->ime || text.empty()) return false;
    QueueImeSteps(n->window, n->ime->mapper.Commit(text));
    return true;
}

void X11Backend::QueueImeSteps(::Window window, const std::vector<ImeStep>& steps) {
    const int id = IdOfWindow(window);
    // The sink knows its window, not the native's id; steps for a window that no longer has an id
    // are dropped.
    if (!id) return;
    for (const ImeStep& step : steps) {
        BackendEvent e;
        e.type = BackendEvent::Type::Ime;
        e.native = id;
        e.ime = step;
        Queue(e);
    }
}

int X11Backend::OnPreeditStart(XIC, XPointer client, XPointer) {
    X11ImeSink* sink = SinkOf(client);
    sink->backend->QueueImeSteps(sink->window, sink->mapper.Start());
    return -1; // no limit on the preedit's length
}

void X11Backend::OnPreeditDone(XIM, XPointer client, XPointer) {
    X11ImeSink* sink = SinkOf(client);
    sink->backend->QueueImeSteps(sink->window, sink->mapper.Done());
}

void X11Backend::OnPreeditDraw(XIM, XPointer client, XPointer data) {
    X11ImeSink* sink = SinkOf(client);
    const auto* draw = reinterpret_cast<const XIMPreeditDrawCallbackStruct*>(data);
    if (!draw) return;
    std::u32string text;
    int length = draw->chg_length;
    // Stays null when the method sends no text at all, which means a pure deletion: chg_first 2
    // and chg_length 3 remove characters 2 to 4.
    const std::u32string* replacement = nullptr;
    // The wide and multi-byte pointers share a union, so this one test covers both encodings. The
    // length becomes 0 so that no characters are removed.
    if (draw->text && !draw->text->string.multi_byte) {
        length = 0; // only the feedback of the characters changed
        replacement = &text;
    } else if (draw->text) {
        text = PreeditChars(*draw->text);
        replacement = &text;
    }
    sink->backend->QueueImeSteps(
        sink->window, sink->mapper.Draw(draw->caret, draw->chg_first, length, replacement));
}

void X11Backend::OnPreeditCaret(XIM, XPointer client, XPointer data) {
    X11ImeSink* sink = SinkOf(client);
    auto* caret = reinterpret_cast<XIMPreeditCaretCallbackStruct*>(data);
    if (!caret) return;
    // Directions without a case below, such as XIMCaretUp or XIMForwardWord, keep Stay.
    PreeditCaretMove move = PreeditCaretMove::Stay;
    switch (caret->direction) {
    case XIMForwardChar:
        move = PreeditCaretMove::Forward;
        break;
    case XIMBackwardChar:
        move = PreeditCaretMove::Backward;
        break;
    case XIMAbsolutePosition:
        move = PreeditCaretMove::Absolute;
        break;
    case XIMLineStart:
        move = PreeditCaretMove::LineStart;
        break;
    case XIMLineEnd:
        move = PreeditCaretMove::LineEnd;
        break;
    default:
        break;
    }
    // Position goes both ways: it carries the target for an absolute move, and the method expects
    // the resulting caret position back in the same structure.
    int position = caret->position;
    sink->backend->QueueImeSteps(sink->window, sink->mapper.Caret(move, &position));
    caret->position = position;
}

} // namespace yplat
