// Selection transfers on an X connection, shared by the clipboard and file
// drops: bounded waits for one event, property reads, and the requestor's side
// of a conversion with INCR. Included only by the x11_*.cpp files.
#pragma once

#include <X11/Xlib.h>
#undef CursorShape

#include <chrono>
#include <cstddef>
#include <vector>

namespace yplat::x11 {

using Clock = std::chrono::steady_clock;

// How long a transfer waits for the other client's next step.
constexpr std::chrono::milliseconds kStepWait{1000};
// How long a whole INCR transfer may take.
constexpr std::chrono::seconds kIncrLimit{30};

// Events a wait hands to their owner while it looks for another one.
class EventService {
public:
    virtual ~EventService() = default;
    // Decides from the event alone (no Xlib calls).
    virtual bool Wants(const XEvent& ev) const = 0;
    virtual void Handle(XEvent& ev) = 0;
};

struct EventMatch {
    virtual ~EventMatch() = default;
    virtual bool operator()(const XEvent& ev) const = 0;
};

// Takes the first queued or arriving event that `match` accepts into *out; events
// `service` wants are handled meanwhile; all others stay queued in order.
// False when `deadline` passes first.
bool AwaitEvent(Display* display, Clock::time_point deadline, const EventMatch& match,
                EventService* service, XEvent* out);

struct PropertyValue {
    Atom type = 0; // None when the property does not exist
    int format = 0;
    std::vector<unsigned char> bytes; // format 8 and 16, as stored
    std::vector<unsigned long> items; // format 32
};

// Reads a whole property (deleting it when asked); false when it holds more than
// `limit` bytes or the request fails.
bool ReadProperty(Display* display, ::Window window, Atom property, bool remove, size_t limit,
                  PropertyValue* out);

enum class FetchResult { Ok, Refused, TimedOut, TooLarge };

// Converts `selection` to `target` into `property` of `requestor` (made to select
// PropertyChangeMask) and reads the answer, following an INCR transfer. The value
// keeps the owner's type and format; at most `limit` bytes are accepted. Only an
// answer of this request is taken (its property and, when given, its time); the
// transfer is given up when the owner makes no step for `step`.
FetchResult FetchSelection(Display* display, ::Window requestor, Atom selection, Atom target,
                           Atom property, Time time, size_t limit, EventService* service,
                           PropertyValue* out, Clock::duration step = kStepWait);

} // namespace yplat::x11
