// A second X client for the tests, on its own connection and thread, written
// on raw Xlib without the back end's transfer code: it pastes and copies
// through CLIPBOARD (with INCR) and plays an XDND drag source.
#pragma once

#include <X11/Xlib.h>

#include <deque>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace peer {

struct Offer {
    std::string type; // the property type the peer answers with
    int format = 8;
    std::vector<unsigned char> bytes; // format 32: 4 bytes per item
    bool incr = false;                // send in pieces
    unsigned long claimedSize = 0;    // INCR size announced and nothing sent (when non-zero)
    bool sizeless = false;            // INCR announced with no size, as some owners do
};

struct Reply {
    bool ok = false;
    bool incr = false; // it came in pieces
    std::string type;
    int format = 0;
    std::vector<unsigned char> bytes;
};

struct DragStep {
    int x = 0, y = 0; // root coordinates
};

struct DragResult {
    std::vector<bool> accepted; // one per position, from XdndStatus
    std::vector<std::string> actions;
    bool finished = false;
    bool dropAccepted = false;
    std::string dropAction;
    bool dataRequested = false;
};

class X11Peer {
public:
    X11Peer();
    ~X11Peer();
    bool Ok() const { return display_ != nullptr; }

    // Runs on the peer's thread; the test pumps its own messages until ready.
    std::future<Reply> Paste(const std::string& target);
    std::future<bool> Own(std::map<std::string, Offer> offers);
    // A slow owner: the next requests for the target (TARGETS too) are answered
    // after these waits in turn, -1 never; the peer does nothing meanwhile.
    void DelayAnswers(const std::string& target, std::vector<int> waitsMs);
    // A late owner: the next request for the target is left unanswered, and
    // answered with what was offered then when the next request for the target
    // comes in, just before that one; the peer answers that one after the
    // requestor deleted the late answer's property, or a second later.
    void HoldAnswer(const std::string& target);
    // Plays the clipboard manager: the first future tells that the peer owns
    // CLIPBOARD_MANAGER, the second gives the text it saved on SAVE_TARGETS.
    std::pair<std::future<bool>, std::future<Reply>> ManageClipboard();
    std::future<DragResult> Drag(::Window target, std::vector<DragStep> steps,
                                 std::vector<std::string> types, std::string uriList, bool drop);

    // The targets of the last TARGETS paste, by name.
    static std::vector<std::string> AtomNames(Display* display, const Reply& reply);

private:
    struct Sending {
        ::Window requestor;
        Atom property;
        Atom type;
        std::vector<unsigned char> bytes;
        size_t sent = 0;
    };

    void Loop();
    void Post(std::function<void()> job);
    bool Await(const std::function<bool(const XEvent&)>& match, XEvent* out, int ms = 5000);
    void Serve(XEvent& ev);
    void Answer(const XSelectionRequestEvent& req);
    void Send(const XSelectionRequestEvent& req, const std::map<Atom, Offer>* offers);
    // Sends the held answer before the request for the same target.
    void AnswerHeld(const XSelectionRequestEvent& next);
    Reply DoPaste(const std::string& target);
    DragResult DoDrag(::Window target, const std::vector<DragStep>& steps,
                      const std::vector<std::string>& types, const std::string& uriList, bool drop);
    void SendClient(::Window to, Atom type, long l0, long l1, long l2, long l3, long l4);
    Atom A(const char* name) { return XInternAtom(display_, name, False); }

    Display* display_ = nullptr;
    ::Window window_ = 0;
    int wake_[2] = {-1, -1};
    std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
    bool stop_ = false;
    std::map<Atom, std::map<Atom, Offer>> offers_; // selection -> target -> offer
    std::vector<Sending> sending_;
    std::map<Atom, std::deque<int>> delays_; // target -> waits of its next answers
    struct Held {
        XSelectionRequestEvent request;
        std::map<Atom, Offer> offers;
    };
    std::vector<Atom> toHold_; // targets whose next request is held
    std::vector<Held> held_;
    bool dataRequested_ = false;
    std::shared_ptr<std::promise<Reply>> saved_;
    std::thread thread_;
};

} // namespace peer
