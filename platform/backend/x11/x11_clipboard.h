// The clipboard over the X11 CLIPBOARD selection. A hidden window of its own
// owns the selection, so what the program copied stays available after its
// windows are gone, for as long as the connection lives. Requests from other
// clients are served from the back end's event pump (and while a paste of ours
// waits); the provider's calls must come from the thread that runs that pump.
#pragma once

#include "platform/backend/x11/x11_transfer.h"
#include "platform/winclip.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace yplat {

class X11Clipboard final : public ClipboardProvider, public x11::EventService {
public:
    // The largest block accepted from another client.
    static constexpr size_t kMaxBlock = size_t{256} << 20;

    // How long a paste waits for the owner's next step before it is given up.
    static constexpr std::chrono::seconds kPasteStepWait{5};

    explicit X11Clipboard(Display* display);
    ~X11Clipboard() override;

    void Publish(const std::vector<ClipboardItem>& items) override;
    std::vector<UINT> ForeignFormats() override;
    bool ReadForeign(UINT format, std::vector<BYTE>& bytes) override;

    // Events of the selection (requests, loss, INCR progress) for the back end's pump.
    bool Wants(const XEvent& ev) const override;
    void Handle(XEvent& ev) override;
    // Answers Expose events while a paste waits, so that the windows stay drawn.
    void SetExposeHandler(std::function<void(const XExposeEvent&)> handler);
    // The connection is closing: hands the content to a clipboard manager when one
    // runs, then stops using the connection.
    void Detach();

    ::Window OwnerWindow() const { return window_; }

private:
    struct Offer {
        Atom type = 0;
        std::shared_ptr<const std::vector<unsigned char>> bytes;
        std::function<std::vector<unsigned char>()> make; // the bytes, made when first asked for
    };
    struct Outgoing { // an INCR transfer to a requestor
        ::Window requestor = 0;
        Atom property = 0;
        Offer offer;
        size_t sent = 0;
        x11::Clock::time_point lastStep;
    };

    Time ServerTime();
    void AddOffer(Atom target, Atom type, std::vector<unsigned char> bytes);
    void AddLazyOffer(Atom target, std::function<std::vector<unsigned char>()> make);
    void Serve(const XSelectionRequestEvent& req);
    bool Answer(const XSelectionRequestEvent& req, Atom target, Atom property);
    void SendNext(Outgoing& out);
    void LoseOwnership();
    void ExpireTransfers();
    bool Convert(UINT format, const x11::PropertyValue& value, std::vector<BYTE>& bytes);
    // One conversion from another client's selection; a paste given up sets
    // ERROR_TIMEOUT, and its answer, should it come, is thrown away.
    x11::FetchResult Fetch(::Window owner, Atom target, size_t limit, x11::PropertyValue* value);
    bool GivenUpJustNow(::Window owner) const;
    // Takes the owner changes the server has told so far.
    void HearOwnerChanges();
    bool IsOwnerChange(const XEvent& ev) const;

    Display* display_ = nullptr;
    ::Window window_ = 0;
    Atom clipboard_, targets_, timestamp_, multiple_, incr_, utf8_, textUtf8_, textPlain_, text_,
        property_, timeProperty_, bmp_, png_, atomPair_, manager_, saveTargets_;
    bool owning_ = false;
    bool detaching_ = false;
    int busy_ = 0; // inside a call of the program's clipboard
    Time ownedSince_ = 0;
    std::vector<ClipboardItem> items_;
    std::map<Atom, Offer> offers_;
    std::vector<Atom> order_; // targets as offered
    std::vector<Outgoing> outgoing_;
    std::map<UINT, Atom> foreignTargets_; // format -> the target that gives it
    std::vector<UINT> foreignFormats_;    // as last read
    ::Window targetsOwner_ = 0;           // whose targets those are
    x11::Clock::time_point targetsRead_;
    int fixesEvent_ = -1;       // the XFixes event base: owner changes are told
    ::Window givenUpOwner_ = 0; // the owner of the last paste given up
    x11::Clock::time_point givenUpAt_;
    unsigned abandoned_ = 0; // properties left to answers that came too late
    std::function<void(const XExposeEvent&)> expose_;
};

} // namespace yplat
