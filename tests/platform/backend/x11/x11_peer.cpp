/*
 * Plays a second X client beside the program under test: it pastes, owns the clipboard, acts as
 * clipboard manager and drags over XDND. It has its own connection, served by one thread, and the
 * calls a test makes become jobs queued for that thread, with results coming back through futures.
 * Loop runs queued jobs first and then serves events. A job that needs an answer from the server
 * or the program waits in Await, which goes on serving other events, so the peer can still hand
 * out data in the middle of a paste or a drag.
 */
#include "x11_peer.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace peer {

namespace {

// The most that one step of an incremental transfer carries.
constexpr size_t kPiece = 64 * 1024;

// Xlib returns format 32 items as an array of unsigned long, 8 bytes each on 64-bit Linux, so each
// is narrowed to 4 bytes: three atoms give 12 bytes, not 24. Formats 8 and 16 are copied as they
// are.
std::vector<unsigned char> PropertyBytes(unsigned char* data, unsigned long count, int format) {
    if (!data) return {};
    if (format == 32) {
        std::vector<unsigned char> out;
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            const auto v = static_cast<std::uint32_t>(items[i]);
            const auto* b = reinterpret_cast<const unsigned char*>(&v);
            out.insert(out.end(), b, b + 4);
        }
        return out;
    }
    return {data, data + count * (format / 8)};
}

// Reads and deletes the property in one request. The deletion matters beyond tidiness: in an
// incremental transfer it tells the sender to write the next piece. Returns false if the request
// fails or the property does not exist.
bool ReadAll(Display* d, ::Window w, Atom property, Reply& r) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so 0x4000000 allows 256 MiB. The server deletes the property
    // only when nothing is left unread.
    if (XGetWindowProperty(d, w, property, 0, 0x4000000, True, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success)
        return false;
    if (type != None) {
        char* name = XGetAtomName(d, type);
        r.type = name ? name : "";
        if (name) XFree(name);
    } else {
        r.type.clear();
    }
    r.format = format;
    r.bytes = PropertyBytes(data, count, format);
    if (data) XFree(data);
    return type != None;
}

} // namespace

X11Peer::X11Peer() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return;
    XSetWindowAttributes a{};
    // Pieces of an incremental paste are announced by PropertyNotify on this window.
    a.event_mask = PropertyChangeMask;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), -20, -20, 1, 1, 0, 0, InputOnly,
                            CopyFromParent, CWEventMask, &a);
    XFlush(display_);
    if (pipe(wake_) != 0) return;
    // Loop drains the pipe until read fails, which would block on an empty pipe without this.
    fcntl(wake_[0], F_SETFL, O_NONBLOCK);
    // Started last, as Loop uses the display and the pipe at once.
    thread_ = std::thread([this] { Loop(); });
}

X11Peer::~X11Peer() {
    if (thread_.joinable()) {
        // The flag is set by a job, so it changes on the loop's own thread, and jobs queued
        // earlier still run first. The descriptors and the display are closed only after the join,
        // because Loop uses them until then.
        Post([this] { stop_ = true; });
        thread_.join();
    }
    for (int fd : wake_)
        if (fd >= 0) close(fd);
    if (display_) XCloseDisplay(display_);
}

void X11Peer::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    // Written after the job is queued: once Loop has drained the byte, its next look at the queue
    // finds the job. The byte only wakes poll and does not count jobs.
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(wake_[1], &byte, 1);
}

void X11Peer::Loop() {
    while (!stop_) {
        std::function<void()> job;
        {
            std::lock_guard lock(mutex_);
            if (!jobs_.empty()) {
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
        }
        // Run outside the lock, so other threads can post while a long job waits. The continue
        // empties the queue before events are looked at.
        if (job) {
            job();
            continue;
        }
        // Events must be drained before poll: Xlib may already have read them from the socket, and
        // poll would then not see them.
        while (XPending(display_)) {
            XEvent ev;
            XNextEvent(display_, &ev);
            Serve(ev);
        }
        pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_[0], POLLIN, 0}};
        poll(fds, 2, 100);
        char drain[16];
        while (read(wake_[0], drain, sizeof drain) > 0) {
        }
    }
}

// Called on the loop's thread. The matching event goes to the caller unserved, while those before
// it are served as usual. Queued jobs do not run meanwhile. On a timeout the result is false and
// out holds no match.
bool X11Peer::Await(const std::function<bool(const XEvent&)>& match, XEvent* out, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display_)) {
            XNextEvent(display_, out);
            if (match(*out)) return true;
            Serve(*out);
        }
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        poll(&fd, 1, 20);
    }
    return false;
}

void X11Peer::Serve(XEvent& ev) {
    if (ev.type == SelectionRequest) {
        Answer(ev.xselectionrequest);
    } else if (ev.type == SelectionClear) {
        // Another client took the selection, so its offers are dropped.
        offers_.erase(ev.xselectionclear.selection);
    } else if (ev.type == PropertyNotify && ev.xproperty.state == PropertyDelete) {
        // The requestor deleted the property, which asks for the next piece. An offer of 150000
        // bytes goes out as 65536, 65536 and 18928 bytes, then as an empty write that marks the
        // end. Only then is the transfer flagged with requestor 0, to be erased after the loop
        // over the list.
        for (Sending& s : sending_) {
            if (s.requestor != ev.xproperty.window || s.property != ev.xproperty.atom) continue;
            const size_t n = std::min(kPiece, s.bytes.size() - s.sent);
            XChangeProperty(display_, s.requestor, s.property, s.type, 8, PropModeReplace,
                            s.bytes.data() + s.sent, static_cast<int>(n));
            s.sent += n;
            if (n == 0) s.requestor = 0;
            XFlush(display_);
            break;
        }
        std::erase_if(sending_, [](const Sending& s) { return s.requestor == 0; });
    }
}

void X11Peer::Answer(const XSelectionRequestEvent& req) {
    // Set by a request for any target of the drag's selection; DoDrag reports it.
    if (req.selection == A("XdndSelection")) dataRequested_ = true;
    if (req.selection == A("CLIPBOARD_MANAGER") && req.target == A("SAVE_TARGETS") && saved_) {
        // Moved out first, so the promise is fulfilled once even if another request is served
        // during the paste. The requestor gets its answer only after the paste is done.
        auto saved = std::move(saved_);
        saved->set_value(DoPaste("UTF8_STRING"));
    }
    if (auto delay = delays_.find(req.target); delay != delays_.end() && !delay->second.empty()) {
        // Each request uses up one wait. With {200, -1} the first is answered after 200 ms, the
        // second never, the third at once. The sleep stops the whole thread, so other requests
        // wait too.
        const int wait = delay->second.front();
        delay->second.pop_front();
        if (wait < 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
    const auto offers = offers_.find(req.selection);
    const std::map<Atom, Offer>* table = offers == offers_.end() ? nullptr : &offers->second;
    // One entry holds back one request. The offers are copied as they are now, so the late answer
    // carries the old data even if Own has replaced it since.
    if (auto hold = std::find(toHold_.begin(), toHold_.end(), req.target); hold != toHold_.end()) {
        toHold_.erase(hold);
        held_.push_back({req, table ? *table : std::map<Atom, Offer>{}});
        return;
    }
    AnswerHeld(req);
    Send(req, table);
}

// Sends the late answer to an earlier request for the same selection and target just before the
// new one is answered, so the requestor meets a stale reply first.
void X11Peer::AnswerHeld(const XSelectionRequestEvent& next) {
    const auto held = std::find_if(held_.begin(), held_.end(), [&](const Held& h) {
        return h.request.selection == next.selection && h.request.target == next.target;
    });
    if (held == held_.end()) return;
    // Copied because the erase ends the life of the element.
    const Held late = *held;
    held_.erase(held);
    const XSelectionRequestEvent& req = late.request;
    const Atom property = req.property ? req.property : req.target;
    // Selected before sending, or the deletion awaited below could be missed.
    XSelectInput(display_, req.requestor, PropertyChangeMask);
    Send(req, &late.offers);
    XEvent ev;
    // Both requests may name the same property, so the new answer waits until the old one has been
    // read and deleted, or for at most a second.
    Await(
        [&](const XEvent& e) {
            return e.type == PropertyNotify && e.xproperty.window == req.requestor &&
                   e.xproperty.atom == property && e.xproperty.state == PropertyDelete;
        },
        &ev, 1000);
}

// The reply starts as a refusal, with property None, and names the property only once data has
// been written to it. The data goes out before the event, so it is there when the requestor reads.
void X11Peer::Send(const XSelectionRequestEvent& req, const std::map<Atom, Offer>* offers) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = req.requestor;
    reply.xselection.selection = req.selection;
    reply.xselection.target = req.target;
    reply.xselection.time = req.time;
    reply.xselection.property = None;
    const Atom property = req.property ? req.property : req.target;
    if (offers) {
        if (req.target == A("TARGETS")) {
            // Xlib takes format 32 data as an array of long, whatever the size of long is.
            std::vector<long> atoms{static_cast<long>(A("TARGETS"))};
            for (const auto& [atom, offer] : *offers)
                atoms.push_back(static_cast<long>(atom));
            XChangeProperty(display_, req.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(atoms.data()),
                            static_cast<int>(atoms.size()));
            reply.xselection.property = property;
        } else if (auto found = offers->find(req.target); found != offers->end()) {
            const Offer& o = found->second;
            const Atom type = A(o.type.c_str());
            // Announces an incremental transfer. With claimedSize the announcement is all there
            // is: nothing joins sending_, so no piece follows. With sizeless the INCR property has
            // no items at all.
            if (o.claimedSize || o.incr) {
                const long size = static_cast<long>(o.claimedSize ? o.claimedSize : o.bytes.size());
                XSelectInput(display_, req.requestor, PropertyChangeMask);
                XChangeProperty(display_, req.requestor, property, A("INCR"), 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&size), o.sizeless ? 0 : 1);
                if (!o.claimedSize) sending_.push_back({req.requestor, property, type, o.bytes});
            } else if (o.format == 32) {
                std::vector<long> items;
                // Widens every 4 bytes to a long, the reverse of PropertyBytes: 12 bytes give 3
                // items, and a remainder shorter than 4 bytes is left out.
                for (size_t i = 0; i + 4 <= o.bytes.size(); i += 4) {
                    std::uint32_t v = 0;
                    std::copy_n(o.bytes.begin() + static_cast<long>(i), 4,
                                reinterpret_cast<unsigned char*>(&v));
                    items.push_back(static_cast<long>(v));
                }
                XChangeProperty(display_, req.requestor, property, type, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(items.data()),
                                static_cast<int>(items.size()));
            } else {
                XChangeProperty(display_, req.requestor, property, type, 8, PropModeReplace,
                                o.bytes.data(), static_cast<int>(o.bytes.size()));
            }
            reply.xselection.property = property;
        }
    }
    XSendEvent(display_, req.requestor, False, NoEventMask, &reply);
    XFlush(display_);
}

std::future<Reply> X11Peer::Paste(const std::string& target) {
    // Shared because std::function needs a copyable callable and a promise can only be moved.
    auto promise = std::make_shared<std::promise<Reply>>();
    Post([this, target, promise] { promise->set_value(DoPaste(target)); });
    return promise->get_future();
}

// Returns without setting ok when the owner refuses or a wait runs out. If the peer owns the
// clipboard itself, Await serves its own request.
Reply X11Peer::DoPaste(const std::string& target) {
    Reply r;
    const Atom clipboard = A("CLIPBOARD"), want = A(target.c_str()), into = A("PEER_PASTE");
    XConvertSelection(display_, clipboard, want, into, window_, CurrentTime);
    XFlush(display_);
    XEvent ev;
    if (!Await(
            [&](const XEvent& e) {
                return e.type == SelectionNotify && e.xselection.requestor == window_ &&
                       e.xselection.target == want;
            },
            &ev) ||
        ev.xselection.property == None)
        return r;
    if (!ReadAll(display_, window_, into, r)) return r;
    if (r.type != "INCR") {
        r.ok = true;
        return r;
    }
    r.incr = true;
    // Reading the INCR property has also deleted it, which starts the sender. The pieces are
    // gathered apart and reach r.bytes only when the empty one arrives.
    std::vector<unsigned char> all;
    for (;;) {
        if (!Await(
                [&](const XEvent& e) {
                    return e.type == PropertyNotify && e.xproperty.window == window_ &&
                           e.xproperty.atom == into && e.xproperty.state == PropertyNewValue;
                },
                &ev))
            return r;
        Reply piece;
        // The property may already be gone when its event is handled, so the next one is awaited.
        if (!ReadAll(display_, window_, into, piece)) continue;
        if (piece.bytes.empty()) break;
        // The real type comes with the pieces; the first property only said INCR.
        r.type = piece.type;
        r.format = piece.format;
        all.insert(all.end(), piece.bytes.begin(), piece.bytes.end());
    }
    r.bytes = std::move(all);
    r.ok = true;
    return r;
}

std::future<bool> X11Peer::Own(std::map<std::string, Offer> offers) {
    auto promise = std::make_shared<std::promise<bool>>();
    Post([this, offers = std::move(offers), promise] {
        const Atom clipboard = A("CLIPBOARD");
        auto& table = offers_[clipboard];
        table.clear();
        for (const auto& [name, offer] : offers)
            table[A(name.c_str())] = offer;
        XSetSelectionOwner(display_, clipboard, window_, CurrentTime);
        // Asks the server, so the future tells whether the ownership was really taken.
        promise->set_value(XGetSelectionOwner(display_, clipboard) == window_);
    });
    return promise->get_future();
}

// Replaces waits not yet used for the target and returns once they are in force. It must not be
// called on the loop's thread, which would wait for itself; the same goes for HoldAnswer.
void X11Peer::DelayAnswers(const std::string& target, std::vector<int> waitsMs) {
    std::promise<void> done;
    Post([&] {
        delays_[A(target.c_str())].assign(waitsMs.begin(), waitsMs.end());
        done.set_value();
    });
    done.get_future().wait();
}

void X11Peer::HoldAnswer(const std::string& target) {
    std::promise<void> done;
    Post([&] {
        toHold_.push_back(A(target.c_str()));
        done.set_value();
    });
    done.get_future().wait();
}

// The first future tells whether the manager selection was taken. The second becomes ready only
// when a client asks for SAVE_TARGETS, and holds the text pasted at that moment.
std::pair<std::future<bool>, std::future<Reply>> X11Peer::ManageClipboard() {
    auto owned = std::make_shared<std::promise<bool>>();
    auto saved = std::make_shared<std::promise<Reply>>();
    auto result = std::make_pair(owned->get_future(), saved->get_future());
    Post([this, owned, saved] {
        const Atom manager = A("CLIPBOARD_MANAGER");
        offers_[manager].clear();
        saved_ = saved;
        XSetSelectionOwner(display_, manager, window_, CurrentTime);
        owned->set_value(XGetSelectionOwner(display_, manager) == window_);
    });
    return result;
}

// Takes the caller's display, so it leaves the peer's connection to its thread. Atoms are the same
// for all clients of a server.
std::vector<std::string> X11Peer::AtomNames(Display* display, const Reply& reply) {
    std::vector<std::string> names;
    for (size_t i = 0; i + 4 <= reply.bytes.size(); i += 4) {
        std::uint32_t atom = 0;
        std::copy_n(reply.bytes.begin() + static_cast<long>(i), 4,
                    reinterpret_cast<unsigned char*>(&atom));
        char* name = XGetAtomName(display, atom);
        names.push_back(name ? name : "");
        if (name) XFree(name);
    }
    return names;
}

void X11Peer::SendClient(::Window to, Atom type, long l0, long l1, long l2, long l3, long l4) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = to;
    ev.xclient.message_type = type;
    ev.xclient.format = 32;
    const long values[5] = {l0, l1, l2, l3, l4};
    std::copy(values, values + 5, ev.xclient.data.l);
    // With no event mask the server delivers the event to the client that created the window.
    XSendEvent(display_, to, False, NoEventMask, &ev);
    XFlush(display_);
}

std::future<DragResult> X11Peer::Drag(::Window target, std::vector<DragStep> steps,
                                      std::vector<std::string> types, std::string uriList,
                                      bool drop) {
    auto promise = std::make_shared<std::promise<DragResult>>();
    // Captures copies, as the job may run after the caller has returned.
    Post([=, this] { promise->set_value(DoDrag(target, steps, types, uriList, drop)); });
    return promise->get_future();
}

// Plays the source side of XDND. Each position waits for its status, so accepted[i] belongs to
// steps[i]; a missing answer ends the drag with what was gathered so far.
DragResult X11Peer::DoDrag(::Window target, const std::vector<DragStep>& steps,
                           const std::vector<std::string>& types, const std::string& uriList,
                           bool drop) {
    DragResult result;
    dataRequested_ = false;
    const Atom selection = A("XdndSelection");
    auto& table = offers_[selection];
    table.clear();
    std::vector<long> typeAtoms;
    for (const std::string& t : types) {
        typeAtoms.push_back(static_cast<long>(A(t.c_str())));
        table[A(t.c_str())] = Offer{t, 8, {uriList.begin(), uriList.end()}};
    }
    XSetSelectionOwner(display_, selection, window_, CurrentTime);
    // XdndEnter has room for three types; a longer list goes into a property, written before the
    // message that points to it.
    const bool many = typeAtoms.size() > 3;
    if (many)
        XChangeProperty(display_, window_, A("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(typeAtoms.data()),
                        static_cast<int>(typeAtoms.size()));
    // Pads with 0, so the three entries read below exist even for a single type.
    typeAtoms.resize(std::max<size_t>(typeAtoms.size(), 3), 0);
    const long self = static_cast<long>(window_);
    // The top byte carries protocol version 5 and the lowest bit the longer list: 0x05000001 with
    // four types.
    SendClient(target, A("XdndEnter"), self, (5L << 24) | (many ? 1 : 0), typeAtoms[0],
               typeAtoms[1], typeAtoms[2]);
    auto isClient = [&](const char* name) {
        const Atom type = A(name);
        return [this, type](const XEvent& e) {
            return e.type == ClientMessage && e.xclient.window == window_ &&
                   e.xclient.message_type == type;
        };
    };
    auto actionName = [&](long atom) {
        if (!atom) return std::string();
        char* name = XGetAtomName(display_, static_cast<Atom>(atom));
        std::string s = name ? name : "";
        if (name) XFree(name);
        return s;
    };
    XEvent ev;
    for (const DragStep& step : steps) {
        // The point is packed as x in the high and y in the low 16 bits: (300, 200) becomes
        // 0x012C00C8. y must fit in 16 bits, or it spills into x.
        SendClient(target, A("XdndPosition"), self, 0, (static_cast<long>(step.x) << 16) | step.y,
                   CurrentTime, static_cast<long>(A("XdndActionCopy")));
        if (!Await(isClient("XdndStatus"), &ev)) return result;
        result.accepted.push_back(ev.xclient.data.l[1] & 1);
        result.actions.push_back(actionName(ev.xclient.data.l[4]));
    }
    if (!drop) {
        SendClient(target, A("XdndLeave"), self, 0, 0, 0, 0);
        return result;
    }
    SendClient(target, A("XdndDrop"), self, 0, CurrentTime, 0, 0);
    // The target fetches the dropped data during this wait, and Await serves those requests.
    // dataRequested_ is therefore read only afterwards.
    if (!Await(isClient("XdndFinished"), &ev)) return result;
    result.finished = true;
    result.dropAccepted = ev.xclient.data.l[1] & 1;
    result.dropAction = actionName(ev.xclient.data.l[2]);
    result.dataRequested = dataRequested_;
    return result;
}

} // namespace peer
