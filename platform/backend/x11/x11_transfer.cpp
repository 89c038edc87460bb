/*
 * Fetches the value of an X selection through a property on the requestor's window, in one piece
 * or by the INCR protocol. FetchSelection asks for the conversion, AwaitEvent waits for the reply,
 * and ReadProperty takes the value, handing over to ReadIncr when the owner sends it in pieces.
 * While waiting, events that the optional service wants are handled, and the others stay in Xlib's
 * queue. Sizes are checked against the caller's limit as data arrives, and waits end at a
 * deadline.
 */
#include "platform/backend/x11/x11_transfer.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <poll.h>

namespace yplat::x11 {

namespace {

struct WaitArgs {
    const EventMatch* match;
    EventService* service;
};

// Xlib runs this on queued events while it searches, so it must decide without calling Xlib
// itself. A false result leaves the event in the queue for its usual reader.
Bool Pick(Display*, XEvent* ev, XPointer arg) {
    const auto* args = reinterpret_cast<const WaitArgs*>(arg);
    return ((*args->match)(*ev) || (args->service && args->service->Wants(*ev))) ? True : False;
}

// The answer to one conversion: a late answer to an earlier one names another
// property or another time.
struct SelectionReply : EventMatch {
    ::Window requestor;
    Atom selection, target, property;
    Time time;
    SelectionReply(::Window r, Atom s, Atom t, Atom p, Time at)
        : requestor(r), selection(s), target(t), property(p), time(at) {}
    // A property of None is the owner's refusal and must match too, or the caller would wait for
    // the whole timeout. The time is compared only when both sides give a real one.
    bool operator()(const XEvent& ev) const override {
        const XSelectionEvent& x = ev.xselection;
        return ev.type == SelectionNotify && x.requestor == requestor && x.selection == selection &&
               x.target == target && (x.property == property || x.property == None) &&
               (time == CurrentTime || x.time == CurrentTime || x.time == time);
    }
};

// Deletions also arrive as PropertyNotify, including those ReadIncr causes itself; testing for a
// new value keeps them from being taken for a piece.
struct NewValue : EventMatch {
    ::Window window;
    Atom property;
    NewValue(::Window w, Atom p) : window(w), property(p) {}
    bool operator()(const XEvent& ev) const override {
        return ev.type == PropertyNotify && ev.xproperty.window == window &&
               ev.xproperty.atom == property && ev.xproperty.state == PropertyNewValue;
    }
};

// Counts bytes as the protocol does, not as stored: three 32-bit items are 12 bytes, even where
// each is held in a longer type.
size_t ValueSize(const PropertyValue& v) {
    return v.format == 32 ? v.items.size() * 4 : v.bytes.size();
}

void Append(PropertyValue& to, const PropertyValue& chunk) {
    to.bytes.insert(to.bytes.end(), chunk.bytes.begin(), chunk.bytes.end());
    to.items.insert(to.items.end(), chunk.items.begin(), chunk.items.end());
}

// An INCR owner's pieces are announced by PropertyNotify: the requestor hears
// them from before the conversion on.
void HearProperties(Display* display, ::Window window) {
    // XSelectInput replaces this client's whole mask, so the events already selected are read
    // first and kept.
    XWindowAttributes a{};
    if (XGetWindowAttributes(display, window, &a) && !(a.your_event_mask & PropertyChangeMask))
        XSelectInput(display, window, a.your_event_mask | PropertyChangeMask);
}

// The requestor's side of INCR: each deletion of the property asks for the next
// piece; a piece of length zero ends the transfer.
FetchResult ReadIncr(Display* display, ::Window requestor, Atom property, size_t limit,
                     EventService* service, PropertyValue* out, Clock::duration step) {
    *out = PropertyValue{};
    const NewValue match(requestor, property);
    const Clock::time_point end = Clock::now() + kIncrLimit;
    XDeleteProperty(display, requestor, property);
    XFlush(display);
    for (;;) {
        XEvent ev;
        // Each piece has its own time limit, and the end time bounds the whole transfer, so an
        // owner that sends tiny pieces cannot keep it going without end.
        if (!AwaitEvent(display, std::min(end, Clock::now() + step), match, service, &ev))
            return FetchResult::TimedOut;
        PropertyValue chunk;
        // A successful read deletes the property, which asks for the next piece. A failed read
        // leaves it in place, so it is deleted here.
        if (!ReadProperty(display, requestor, property, true, limit, &chunk)) {
            XDeleteProperty(display, requestor, property);
            XFlush(display);
            return FetchResult::TooLarge;
        }
        XFlush(display);
        if (chunk.type == None) continue; // a notice of a value read already
        const size_t have = ValueSize(*out), more = ValueSize(chunk);
        // The first piece fixes type and format even when it is empty, so an empty value ends with
        // Ok and a known type.
        if (out->type == None) {
            out->type = chunk.type;
            out->format = chunk.format;
        } else if (chunk.format != out->format && more > 0) {
            return FetchResult::Refused;
        }
        if (more == 0) return FetchResult::Ok;
        // The total so far never exceeds the limit, so the subtraction cannot wrap: with 90 of 100
        // bytes held, 10 more pass and 11 do not.
        if (more > limit - have) return FetchResult::TooLarge;
        Append(*out, chunk);
    }
}

} // namespace

// The queue is emptied before the clock is looked at, so a reply that has already arrived counts
// even after the deadline. An event that suits both the match and the service goes to the caller.
bool AwaitEvent(Display* display, Clock::time_point deadline, const EventMatch& match,
                EventService* service, XEvent* out) {
    WaitArgs args{&match, service};
    for (;;) {
        while (XCheckIfEvent(display, out, Pick, reinterpret_cast<XPointer>(&args))) {
            if (match(*out)) return true;
            service->Handle(*out);
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        // The added millisecond makes up for the fraction cut off above, and the cap makes the
        // queue be looked at again at least once a second: 5000 left waits 1000.
        poll(&fd, 1, static_cast<int>(std::min<long long>(left.count() + 1, 1000)));
    }
}

// Returns true with type None for a property that does not exist. On false the property has not
// been deleted, and the output may hold part of the value.
bool ReadProperty(Display* display, ::Window window, Atom property, bool remove, size_t limit,
                  PropertyValue* out) {
    *out = PropertyValue{};
    long offset = 0; // in 32-bit units
    for (;;) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, offset, 0x100000, False, AnyPropertyType,
                               &type, &format, &count, &after, &data) != Success)
            return false;
        out->type = type;
        out->format = format;
        const size_t unit = format == 32 ? 4 : format == 16 ? 2 : 1;
        // The first test keeps count * unit within the limit, so the second cannot wrap. With a
        // limit of 10, three 32-bit items fail at once, as 10 / 4 is 2.
        const bool fits = count <= limit / unit && ValueSize(*out) <= limit - count * unit;
        if (data && fits) {
            if (format == 32) {
                // Xlib delivers format 32 as an array of long, whatever the size of long, so these
                // values are kept as items and not as bytes.
                const auto* items = reinterpret_cast<const unsigned long*>(data);
                out->items.insert(out->items.end(), items, items + count);
            } else {
                out->bytes.insert(out->bytes.end(), data, data + count * unit);
            }
        }
        if (data) XFree(data);
        if (!fits) return false;
        if (type == None || after == 0) break;
        // A piece with more behind it is full, so the division leaves no remainder: 4194304 bytes
        // move the offset by 1048576.
        offset += static_cast<long>(count * unit / 4);
    }
    if (remove && out->type != None) XDeleteProperty(display, window, property);
    return true;
}

FetchResult FetchSelection(Display* display, ::Window requestor, Atom selection, Atom target,
                           Atom property, Time time, size_t limit, EventService* service,
                           PropertyValue* out, Clock::duration step) {
    *out = PropertyValue{};
    HearProperties(display, requestor);
    // Clears a value left from an earlier transfer, which could otherwise be read as this one's.
    XDeleteProperty(display, requestor, property);
    XConvertSelection(display, selection, target, property, requestor, time);
    XFlush(display);
    XEvent ev;
    if (!AwaitEvent(display, Clock::now() + step,
                    SelectionReply(requestor, selection, target, property, time), service, &ev))
        return FetchResult::TimedOut;
    if (ev.xselection.property == None) return FetchResult::Refused;
    const Atom incr = XInternAtom(display, "INCR", False);
    // Read without deleting, because deleting an INCR property tells the owner to start sending;
    // ReadIncr does that when it is ready.
    if (!ReadProperty(display, requestor, ev.xselection.property, false, limit, out)) {
        XDeleteProperty(display, requestor, ev.xselection.property);
        return FetchResult::TooLarge;
    }
    if (out->type == None) return FetchResult::Refused;
    if (out->type != incr) {
        XDeleteProperty(display, requestor, ev.xselection.property);
        XFlush(display);
        return FetchResult::Ok;
    }
    // The size is a lower bound, and optional: some owners announce none.
    const unsigned long least = out->format == 32 && !out->items.empty() ? out->items.front() : 0;
    // An announced size above the limit ends the fetch before a single piece is read.
    if (least > limit) {
        XDeleteProperty(display, requestor, ev.xselection.property);
        XFlush(display);
        return FetchResult::TooLarge;
    }
    return ReadIncr(display, requestor, ev.xselection.property, limit, service, out, step);
}

} // namespace yplat::x11
