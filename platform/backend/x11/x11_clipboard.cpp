/*
 * Joins the program's clipboard to the X CLIPBOARD selection in both directions. For a copy,
 * Publish turns the items into offers keyed by target atom and takes the selection; Handle then
 * passes other clients' requests to Serve and Answer, while SendNext feeds out large data in
 * pieces. For a paste, ForeignFormats records which of the owner's targets serves each format, and
 * ReadForeign depends on that record to fetch the data, which Convert reshapes. Calls from the
 * program raise busy_, which holds back the news of a lost selection. Detach needs an open
 * connection; after it, publishing, reading and event handling do nothing.
 */
#include "platform/backend/x11/x11_clipboard.h"
#include "platform/backend/x11/x11_atoms.h"
#include "platform/backend/x11/x11_png.h"
#include "platform/clipboard/clip_dib.h"
#include "platform/codepage/textconv.h"
#include "platform/kernel/utf.h"
#include "platform/winerror.h"
#include "platform/winlocale.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace yplat {

namespace {

// The longest an outgoing transfer in pieces may go without a step before ExpireTransfers drops
// it.
constexpr auto kTransferIdle = std::chrono::seconds(5);
// One paste asks for the targets a few times over; within this time after an
// answer, or after a paste was given up, the same owner is not asked again.
constexpr auto kTargetsKept = std::chrono::seconds(1);
constexpr size_t kBmpFileHeader = 14;

// Calls of the program's clipboard run under its lock: the loss of the
// selection must wait for the back end's pump then.
struct Busy {
    // A count and not a flag, so that a nested guard does not end the outer one.
    int& depth;
    explicit Busy(int& d) : depth(d) { ++depth; }
    ~Busy() { --depth; }
};

// Matches a new value and a deletion alike, since the state of the property event is not compared.
struct PropertyOf : x11::EventMatch {
    ::Window window;
    Atom property;
    PropertyOf(::Window w, Atom p) : window(w), property(p) {}
    bool operator()(const XEvent& ev) const override {
        return ev.type == PropertyNotify && ev.xproperty.window == window &&
               ev.xproperty.atom == property;
    }
};

// Matches a refusal as well as a success, because either one ends the wait in Detach.
struct ManagerReply : x11::EventMatch {
    ::Window window;
    Atom manager;
    ManagerReply(::Window w, Atom m) : window(w), manager(m) {}
    bool operator()(const XEvent& ev) const override {
        return ev.type == SelectionNotify && ev.xselection.requestor == window &&
               ev.xselection.selection == manager;
    }
};

// Cuts the text at its first NUL, since a clipboard block may be longer than its text. An odd last
// byte is dropped, so 5 bytes give at most 2 units. With no NUL, find returns npos and the minimum
// keeps the full length.
std::u16string WideText(const std::vector<BYTE>& bytes) {
    std::u16string text(bytes.size() / 2, u'\0');
    if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * 2);
    text.resize(std::min(text.size(), text.find(u'\0')));
    return text;
}

// Makes the same cut for single-byte text. The result is still in the ANSI code page; Publish
// decodes it.
std::string AnsiText(const std::vector<BYTE>& bytes) {
    std::string text(bytes.begin(), bytes.end());
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

// Other X clients expect LF line ends.
std::u16string UnixLines(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    // Drops a CR only when an LF follows directly; a lone CR is kept, also at the very end.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != u'\r' || i + 1 >= text.size() || text[i + 1] != u'\n')
            out.push_back(text[i]);
    return out;
}

// STRING data is Latin-1, so a unit from 0x100 up becomes a question mark, and a surrogate pair
// becomes two.
std::vector<unsigned char> Latin1(const std::u16string& text) {
    std::vector<unsigned char> out;
    out.reserve(text.size());
    for (char16_t c : text)
        out.push_back(c < 0x100 ? static_cast<unsigned char>(c) : '?');
    return out;
}

std::vector<unsigned char> BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// Where the pixels of a packed DIB start; 0 when it fails the checks.
size_t BitsOffset(const std::vector<BYTE>& dib) {
    ClipDib parsed;
    if (!ReadPackedDib(dib.data(), dib.size(), &parsed)) return 0;
    DWORD header = 0;
    std::memcpy(&header, dib.data(), sizeof header);
    // A 40-byte header with BI_BITFIELDS is followed by three 4-byte colour masks, which come
    // before the colour table. With 256 colours and no masks the pixels start at 40 + 0 + 256 * 4
    // = 1064.
    const size_t masks = parsed.compression == BI_BITFIELDS && header == 40 ? 12 : 0;
    return header + masks + parsed.colors.size() * sizeof(RGBQUAD);
}

std::vector<unsigned char> BmpFile(const std::vector<BYTE>& dib) {
    std::vector<unsigned char> file(kBmpFileHeader, 0);
    const DWORD size = static_cast<DWORD>(kBmpFileHeader + dib.size());
    // Offsets in a BMP file count from the start of the file header: a 40-byte DIB header without
    // masks or colours gives 14 + 40 = 54. The four reserved bytes before this field stay zero.
    const DWORD offBits = static_cast<DWORD>(kBmpFileHeader + BitsOffset(dib));
    file[0] = 'B';
    file[1] = 'M';
    std::memcpy(&file[2], &size, 4);
    std::memcpy(&file[10], &offBits, 4);
    file.insert(file.end(), dib.begin(), dib.end());
    return file;
}

// Folds ASCII letters only, so the result does not depend on the locale.
char16_t Fold(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

bool SameName(const std::u16string& a, const std::u16string& b) {
    // The sizes must be compared first, because std::equal reads as many units from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return Fold(x) == Fold(y); });
}

// Gives an empty string for a format without a name; Publish and RegisteredFormat both rely on
// that.
std::u16string FormatName(UINT format) {
    WCHAR name[256];
    const int length = GetClipboardFormatNameW(format, name, 256);
    return std::u16string(name, static_cast<size_t>(std::max(length, 0)));
}

// The registered format of that name; 0 when the program has none.
UINT RegisteredFormat(const std::u16string& name) {
    // Registered formats lie between 0xC000 and 0xFFFF. The scan ends at the first id without a
    // name, so it counts on ids being handed out without gaps.
    for (UINT format = 0xC000; format <= 0xFFFF; ++format) {
        const std::u16string known = FormatName(format);
        if (known.empty()) return 0;
        if (SameName(known, name)) return format;
    }
    return 0;
}

} // namespace

// Creates a tiny input-only window that is never mapped here; it owns the selection and receives
// pasted data. It must select PropertyChangeMask, as ServerTime waits for a property event on it.
X11Clipboard::X11Clipboard(Display* display) : display_(display) {
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), -10, -10, 1, 1, 0, 0, InputOnly,
                            CopyFromParent, CWEventMask, &a);
    x11::InternAtoms(display_, {{"CLIPBOARD", &clipboard_},
                                {"TARGETS", &targets_},
                                {"TIMESTAMP", &timestamp_},
                                {"MULTIPLE", &multiple_},
                                {"INCR", &incr_},
                                {"UTF8_STRING", &utf8_},
                                {"text/plain;charset=utf-8", &textUtf8_},
                                {"text/plain", &textPlain_},
                                {"TEXT", &text_},
                                {"_YPLAT_CLIP_DATA", &property_},
                                {"_YPLAT_CLIP_TIME", &timeProperty_},
                                {"image/bmp", &bmp_},
                                {"image/png", &png_},
                                {"ATOM_PAIR", &atomPair_},
                                {"CLIPBOARD_MANAGER", &manager_},
                                {"SAVE_TARGETS", &saveTargets_}});
    int fixesError = 0;
    if (XFixesQueryExtension(display_, &fixesEvent_, &fixesError)) {
        XFixesSelectSelectionInput(display_, window_, clipboard_,
                                   XFixesSetSelectionOwnerNotifyMask |
                                       XFixesSelectionWindowDestroyNotifyMask |
                                       XFixesSelectionClientCloseNotifyMask);
    } else {
        // Without XFixes no owner change is heard. The -1 makes IsOwnerChange false and keeps
        // ForeignFormats from reusing its last answer.
        fixesEvent_ = -1;
    }
}

X11Clipboard::~X11Clipboard() = default;

Time X11Clipboard::ServerTime() {
    // Appending zero bytes leaves the property as it was, yet the server still sends a
    // PropertyNotify, and that carries its current time. If none arrives in time the caller gets
    // CurrentTime.
    XChangeProperty(display_, window_, timeProperty_, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XFlush(display_);
    XEvent ev;
    if (!x11::AwaitEvent(display_, x11::Clock::now() + x11::kStepWait,
                         PropertyOf(window_, timeProperty_), this, &ev))
        return CurrentTime;
    return ev.xproperty.time;
}

// A target offered twice keeps its first place in order_ but takes the new bytes. The bytes are
// shared, so a transfer still running keeps its data when the next Publish clears the offers.
void X11Clipboard::AddOffer(Atom target, Atom type, std::vector<unsigned char> bytes) {
    if (!offers_.count(target)) order_.push_back(target);
    offers_[target] =
        Offer{type, std::make_shared<const std::vector<unsigned char>>(std::move(bytes)), nullptr};
}

// The bytes stay null until Answer first needs them. The function runs after Publish has returned,
// so it must own whatever data it uses.
void X11Clipboard::AddLazyOffer(Atom target, std::function<std::vector<unsigned char>()> make) {
    if (!offers_.count(target)) order_.push_back(target);
    offers_[target] = Offer{target, nullptr, std::move(make)};
}

void X11Clipboard::Publish(const std::vector<ClipboardItem>& items) {
    if (!display_) return;
    Busy busy(busy_);
    items_ = items;
    offers_.clear();
    order_.clear();
    const ClipboardItem* wide = nullptr;
    const ClipboardItem* ansi = nullptr;
    for (const ClipboardItem& item : items) {
        if (item.format == CF_UNICODETEXT) wide = &item;
        if (item.format == CF_TEXT) ansi = &item;
    }
    for (const ClipboardItem& item : items) {
        // A registered format travels under its own name, so a program that registers the same
        // name can read the bytes unchanged. One without a name has no atom to go under and is
        // left out.
        if (item.format >= 0xC000) {
            const std::string name = Utf16ToUtf8(FormatName(item.format));
            if (name.empty()) continue;
            const Atom atom = XInternAtom(display_, name.c_str(), False);
            AddOffer(atom, atom, {item.bytes.begin(), item.bytes.end()});
        } else if (item.format == CF_DIB && BitsOffset(item.bytes) > 0) {
            AddOffer(bmp_, bmp_, BmpFile(item.bytes));
            // Encoding a PNG costs time, so it waits until a client asks; the lambda holds its own
            // copy of the DIB.
            AddLazyOffer(png_, [dib = item.bytes] { return x11::PngOfDib(dib); });
        }
    }
    // Unicode text wins over ANSI text, which can hold only the characters of its code page. Each
    // text target below is made from this one string.
    if (wide || ansi) {
        const std::u16string text = UnixLines(
            wide ? WideText(wide->bytes) : CodePageToUtf16(AnsiText(ansi->bytes), GetACP()));
        const std::string utf8 = Utf16ToUtf8(text);
        AddOffer(utf8_, utf8_, BytesOf(utf8));
        AddOffer(textUtf8_, textUtf8_, BytesOf(utf8));
        AddOffer(XA_STRING, XA_STRING, Latin1(text));
        AddOffer(textPlain_, textPlain_, BytesOf(utf8));
        // A request for TEXT leaves the encoding to the owner, so the reply is typed UTF8_STRING.
        AddOffer(text_, utf8_, BytesOf(utf8));
    }
    // The offers are complete before the selection is taken, so a request that comes at once finds
    // them. The time is kept to answer TIMESTAMP and to turn down requests from before the copy.
    ownedSince_ = ServerTime();
    XSetSelectionOwner(display_, clipboard_, window_, ownedSince_);
    // XSetSelectionOwner reports no failure, and the server ignores a time that is too old, so the
    // owner is read back.
    owning_ = XGetSelectionOwner(display_, clipboard_) == window_;
    XFlush(display_);
}

// The server assigns extension event numbers at run time, so this cannot be a case of the switch
// in Wants.
bool X11Clipboard::IsOwnerChange(const XEvent& ev) const {
    return fixesEvent_ >= 0 && ev.type == fixesEvent_ + XFixesSelectionNotify;
}

void X11Clipboard::HearOwnerChanges() {
    if (fixesEvent_ < 0) return;
    // Brings in what the server has already sent, so that the loop takes owner changes ahead of
    // other queued events. Stale marks are then cleared before the caller looks at them.
    XSync(display_, False);
    XEvent ev;
    while (XCheckTypedEvent(display_, fixesEvent_ + XFixesSelectionNotify, &ev))
        Handle(ev);
}

bool X11Clipboard::Wants(const XEvent& ev) const {
    if (IsOwnerChange(ev)) return true;
    switch (ev.type) {
    case SelectionRequest:
        return ev.xselectionrequest.owner == window_;
    case SelectionClear:
        // While a call from the program is running the event is not claimed here, so its handling
        // has to wait until busy_ is back to zero.
        return ev.xselectionclear.window == window_ && busy_ == 0;
    case SelectionNotify:
        return ev.xselection.requestor == window_;
    case Expose:
        // Expose events are taken only during a clipboard call, so that windows can be repainted
        // while a paste waits.
        return busy_ > 0 && expose_ != nullptr;
    case PropertyNotify:
        if (ev.xproperty.window == window_) return true;
        // In a transfer by pieces the requestor deletes the property when it is ready for the next
        // piece.
        return ev.xproperty.state == PropertyDelete &&
               std::any_of(outgoing_.begin(), outgoing_.end(), [&](const Outgoing& o) {
                   return o.requestor == ev.xproperty.window && o.property == ev.xproperty.atom;
               });
    default:
        return false;
    }
}

void X11Clipboard::Handle(XEvent& ev) {
    if (!display_) return;
    // There is no timer: stalled transfers are dropped when the next event is handled.
    ExpireTransfers();
    if (IsOwnerChange(ev)) {
        // What another owner offers, and a paste given up, belong to the one before.
        targetsOwner_ = 0;
        givenUpOwner_ = 0;
    } else if (ev.type == Expose) {
        expose_(ev.xexpose);
    } else if (ev.type == SelectionNotify && ev.xselection.property != None) {
        // An answer no paste waits for any more: its data goes unread.
        XDeleteProperty(display_, window_, ev.xselection.property);
    } else if (ev.type == SelectionRequest) {
        Serve(ev.xselectionrequest);
    } else if (ev.type == SelectionClear) {
        // The event may have waited in the queue while Publish took the selection back. Asking the
        // server keeps a late SelectionClear from wiping the new offers.
        if (owning_ && XGetSelectionOwner(display_, clipboard_) != window_) LoseOwnership();
    } else if (ev.type == PropertyNotify && ev.xproperty.window != window_) {
        for (Outgoing& out : outgoing_)
            if (out.requestor == ev.xproperty.window && out.property == ev.xproperty.atom) {
                SendNext(out);
                break;
            }
        // SendNext marks a finished transfer by dropping its bytes. It is erased only here,
        // because erasing inside the loop would invalidate the iteration.
        std::erase_if(outgoing_, [](const Outgoing& o) { return !o.offer.bytes; });
    }
}

// Transfers already under way go on, since each holds its own reference to its bytes. The program
// is not told while Detach is running.
void X11Clipboard::LoseOwnership() {
    owning_ = false;
    offers_.clear();
    order_.clear();
    items_.clear();
    if (!detaching_) ClipboardOwnershipLost();
}

// Sends a SelectionNotify for each request, as the requestor waits for one. Its property starts as
// None, meaning refusal, and is set only once the data has been written.
void X11Clipboard::Serve(const XSelectionRequestEvent& req) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display_;
    reply.xselection.requestor = req.requestor;
    reply.xselection.selection = req.selection;
    reply.xselection.target = req.target;
    reply.xselection.property = None;
    reply.xselection.time = req.time;
    // Older clients may leave the property as None; the target's atom then names the property to
    // write.
    const Atom property = req.property != None ? req.property : req.target;
    // A request dated before the copy was meant for the previous owner. With ownedSince_ at 5000,
    // a request at 4900 is refused and one at 5000 is answered; CurrentTime on either side passes.
    const bool current =
        req.time == CurrentTime || ownedSince_ == CurrentTime || req.time >= ownedSince_;
    if (req.selection == clipboard_ && owning_ && current) {
        if (req.target == multiple_ && req.property != None) {
            x11::PropertyValue pairs;
            if (x11::ReadProperty(display_, req.requestor, req.property, false, 1 << 16, &pairs) &&
                pairs.format == 32 && pairs.items.size() % 2 == 0) {
                // The property lists pairs of target and property. Each pair is answered on its
                // own, and the target of one that fails is set to None before the list is written
                // back.
                std::vector<long> answered(pairs.items.begin(), pairs.items.end());
                for (size_t i = 0; i < answered.size(); i += 2)
                    if (!Answer(req, pairs.items[i], pairs.items[i + 1])) answered[i] = None;
                XChangeProperty(display_, req.requestor, req.property, atomPair_, 32,
                                PropModeReplace,
                                reinterpret_cast<const unsigned char*>(answered.data()),
                                static_cast<int>(answered.size()));
                reply.xselection.property = property;
            }
        } else if (Answer(req, req.target, property)) {
            reply.xselection.property = property;
        }
    }
    XSendEvent(display_, req.requestor, False, NoEventMask, &reply);
    XFlush(display_);
}

// Writes one target into the requestor's property and returns whether it did. Serve calls it for a
// plain request and for each pair of a MULTIPLE one.
bool X11Clipboard::Answer(const XSelectionRequestEvent& req, Atom target, Atom property) {
    if (target == targets_) {
        // Xlib takes 32-bit property items as an array of long, even where long has 64 bits.
        std::vector<long> atoms = {static_cast<long>(targets_), static_cast<long>(timestamp_),
                                   static_cast<long>(multiple_)};
        for (Atom a : order_)
            atoms.push_back(static_cast<long>(a));
        XChangeProperty(display_, req.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.data()),
                        static_cast<int>(atoms.size()));
        return true;
    }
    if (target == timestamp_) {
        const long time = static_cast<long>(ownedSince_);
        XChangeProperty(display_, req.requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
        return true;
    }
    auto found = offers_.find(target);
    if (found == offers_.end()) return false;
    Offer& offer = found->second;
    // The first request for a lazy offer makes its bytes and keeps them for later requests.
    if (!offer.bytes && offer.make) {
        offer.bytes = std::make_shared<const std::vector<unsigned char>>(offer.make());
        offer.make = nullptr;
    }
    // An empty PNG means there is no picture to give, so it is refused. Other targets may be
    // empty, as with empty text.
    if (offer.bytes->empty() && offer.type == png_) return false;
    // XMaxRequestSize counts units of 4 bytes, and 1024 bytes are left for the request itself. A
    // limit of 65535 units gives 262140 - 1024 = 261116 bytes.
    const size_t chunk = static_cast<size_t>(XMaxRequestSize(display_)) * 4 - 1024;
    if (offer.bytes->size() <= chunk) {
        XChangeProperty(display_, req.requestor, property, offer.type, 8, PropModeReplace,
                        offer.bytes->data(), static_cast<int>(offer.bytes->size()));
        return true;
    }
    // Must come before the property is written, or the deletion that asks for the first piece
    // could be missed. Our own window already selects these events, and its mask must stay.
    if (req.requestor != window_) XSelectInput(display_, req.requestor, PropertyChangeMask);
    // An INCR property carries a lower bound of the total size and no data; the pieces follow from
    // SendNext.
    const long least = static_cast<long>(offer.bytes->size());
    XChangeProperty(display_, req.requestor, property, incr_, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&least), 1);
    outgoing_.push_back({req.requestor, property, offer, 0, x11::Clock::now()});
    return true;
}

// Sends one piece for each deletion by the requestor. With pieces of 261116 bytes, 600000 bytes go
// out as 261116, 261116, 77768 and finally 0.
void X11Clipboard::SendNext(Outgoing& out) {
    const size_t chunk = static_cast<size_t>(XMaxRequestSize(display_)) * 4 - 1024;
    const size_t size = std::min(chunk, out.offer.bytes->size() - out.sent);
    XChangeProperty(display_, out.requestor, out.property, out.offer.type, 8, PropModeReplace,
                    out.offer.bytes->data() + out.sent, static_cast<int>(size));
    out.sent += size;
    out.lastStep = x11::Clock::now();
    if (size == 0) {
        out.offer.bytes.reset(); // the empty piece ends the transfer
        // Another transfer to the same window still needs its property events, so they are
        // switched off only after the last one.
        const bool more = std::any_of(outgoing_.begin(), outgoing_.end(), [&](const Outgoing& o) {
            return &o != &out && o.requestor == out.requestor && o.offer.bytes;
        });
        if (!more && out.requestor != window_) XSelectInput(display_, out.requestor, NoEventMask);
    }
    XFlush(display_);
}

// Idle time counts from the last piece and not from the start, so a slow transfer that keeps
// moving is not cut off.
void X11Clipboard::ExpireTransfers() {
    const auto now = x11::Clock::now();
    std::erase_if(outgoing_, [&](const Outgoing& o) { return now - o.lastStep > kTransferIdle; });
}

void X11Clipboard::SetExposeHandler(std::function<void(const XExposeEvent&)> handler) {
    expose_ = std::move(handler);
}

// A givenUpOwner_ of 0 matches no caller, since both return earlier when there is no owner.
bool X11Clipboard::GivenUpJustNow(::Window owner) const {
    return owner == givenUpOwner_ && x11::Clock::now() - givenUpAt_ < kTargetsKept;
}

// Asks the owner for one target and waits for the data. After a timeout it remembers the owner, so
// that calls in the next second fail at once instead of waiting again.
x11::FetchResult X11Clipboard::Fetch(::Window owner, Atom target, size_t limit,
                                     x11::PropertyValue* value) {
    const x11::FetchResult result =
        x11::FetchSelection(display_, window_, clipboard_, target, property_, ServerTime(), limit,
                            this, value, kPasteStepWait);
    if (result != x11::FetchResult::TimedOut) return result;
    givenUpOwner_ = owner;
    givenUpAt_ = x11::Clock::now();
    targetsOwner_ = 0;
    // The owner may still write to the old property; the next paste reads another.
    const std::string name = "_YPLAT_CLIP_DATA_" + std::to_string(++abandoned_ % 64);
    property_ = XInternAtom(display_, name.c_str(), False);
    SetLastError(ERROR_TIMEOUT);
    return result;
}

// Lists the formats the current owner can supply and fills foreignTargets_, which ReadForeign
// looks up. A recent timeout gives an empty list with ERROR_TIMEOUT set.
std::vector<UINT> X11Clipboard::ForeignFormats() {
    if (!display_) return {};
    Busy busy(busy_);
    const ::Window owner = XGetSelectionOwner(display_, clipboard_);
    if (owner == None) return {};
    std::vector<UINT> formats;
    // Our own selection is answered from the stored items, with no conversion through the server.
    if (owner == window_) {
        for (const ClipboardItem& item : items_)
            formats.push_back(item.format);
        return formats;
    }
    HearOwnerChanges();
    if (GivenUpJustNow(owner)) {
        SetLastError(ERROR_TIMEOUT);
        return {};
    }
    // The owner's window can stay the same while its content changes, and only XFixes reports
    // that. Without the extension the targets are therefore read again each time.
    if (fixesEvent_ >= 0 && owner == targetsOwner_ &&
        x11::Clock::now() - targetsRead_ < kTargetsKept)
        return foreignFormats_;
    foreignTargets_.clear();
    foreignFormats_.clear();
    // Cleared before the fetch, so that a failure leaves no list that looks valid.
    targetsOwner_ = 0;
    x11::PropertyValue value;
    // Some owners type their answer TARGETS instead of ATOM; both are accepted.
    if (Fetch(owner, targets_, 1 << 20, &value) != x11::FetchResult::Ok || value.format != 32 ||
        (value.type != XA_ATOM && value.type != targets_) || value.items.empty())
        return {};
    std::vector<Atom> atoms(value.items.begin(), value.items.end());
    std::vector<char*> names(atoms.size(), nullptr);
    if (!XGetAtomNames(display_, atoms.data(), static_cast<int>(atoms.size()), names.data()))
        return {};
    // In order of preference; a bare text/plain is taken as UTF-8.
    const Atom textTargets[] = {utf8_, textUtf8_, XA_STRING, textPlain_};
    Atom bestText = None;
    for (Atom t : textTargets)
        if (bestText == None && std::find(atoms.begin(), atoms.end(), t) != atoms.end())
            bestText = t;
    // BMP comes first because only its file header has to be removed, while a PNG must be decoded.
    const Atom bestPicture =
        std::find(atoms.begin(), atoms.end(), bmp_) != atoms.end() ? bmp_ : png_;
    for (size_t i = 0; i < atoms.size(); ++i) {
        UINT format = 0;
        if (std::find(std::begin(textTargets), std::end(textTargets), atoms[i]) !=
            std::end(textTargets)) {
            format = CF_UNICODETEXT;
            // Each text target is replaced by the best one offered. If STRING is listed before
            // UTF8_STRING, CF_UNICODETEXT still reads UTF8_STRING but keeps the earlier place in
            // the list.
            atoms[i] = bestText;
        } else if (atoms[i] == bmp_ || atoms[i] == png_) {
            format = CF_DIB;
            atoms[i] = bestPicture;
        } else if (names[i]) {
            format = RegisteredFormat(Utf8ToUtf16(names[i]));
        }
        // The first target for a format decides, so several text targets give a single
        // CF_UNICODETEXT.
        if (format && !foreignTargets_.count(format)) {
            foreignTargets_[format] = atoms[i];
            formats.push_back(format);
        }
    }
    for (char* name : names)
        if (name) XFree(name);
    foreignFormats_ = formats;
    targetsOwner_ = owner;
    targetsRead_ = x11::Clock::now();
    return formats;
}

// Works from the targets recorded by the last ForeignFormats call; a format missing there fails
// without asking the owner. Data of our own is copied straight from items_.
bool X11Clipboard::ReadForeign(UINT format, std::vector<BYTE>& bytes) {
    if (!display_) return false;
    Busy busy(busy_);
    const ::Window owner = XGetSelectionOwner(display_, clipboard_);
    if (owner == None) return false;
    if (owner == window_) {
        for (const ClipboardItem& item : items_)
            if (item.format == format) {
                bytes = item.bytes;
                return true;
            }
        return false;
    }
    auto target = foreignTargets_.find(format);
    if (target == foreignTargets_.end()) return false;
    // May clear the give-up mark, so that a new owner is not refused for the silence of the one
    // before.
    HearOwnerChanges();
    if (GivenUpJustNow(owner)) {
        SetLastError(ERROR_TIMEOUT);
        return false;
    }
    x11::PropertyValue value;
    if (Fetch(owner, target->second, kMaxBlock, &value) != x11::FetchResult::Ok) return false;
    return Convert(format, value, bytes);
}

// Goes by the type the owner actually sent, which may differ from the target asked for.
bool X11Clipboard::Convert(UINT format, const x11::PropertyValue& value, std::vector<BYTE>& bytes) {
    if (value.format != 8) return false;
    const std::vector<unsigned char>& data = value.bytes;
    if (format == CF_UNICODETEXT) {
        std::u16string text;
        if (value.type == utf8_ || value.type == textUtf8_ || value.type == textPlain_) {
            text = Utf8ToUtf16(
                std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
        } else if (value.type == XA_STRING) {
            // Latin-1 bytes equal the first 256 Unicode code points, so widening each is enough:
            // 0xE9 becomes U+00E9.
            text.assign(data.begin(), data.end());
        } else {
            return false;
        }
        // Clipboard text must end with a NUL, so two characters become 6 bytes and an empty text
        // 2.
        text.push_back(u'\0');
        bytes.resize(text.size() * 2);
        std::memcpy(bytes.data(), text.data(), bytes.size());
        return true;
    }
    if (format == CF_DIB && value.type == png_) {
        bytes = x11::DibOfPng(data);
        return !bytes.empty();
    }
    if (format == CF_DIB) {
        // There must be something after the 14-byte file header, which is cut off to leave a
        // packed DIB.
        if (data.size() <= kBmpFileHeader || data[0] != 'B' || data[1] != 'M') return false;
        bytes.assign(data.begin() + kBmpFileHeader, data.end()); // checked by the clipboard
        return true;
    }
    // Registered formats pass through unchanged, as Publish sends them.
    bytes.assign(data.begin(), data.end());
    return true;
}

// Leaves the clipboard's content with a clipboard manager, if one is running, so that it can
// outlive the program, then destroys the window.
void X11Clipboard::Detach() {
    if (!display_) return;
    // Set before the wait, during which the manager may take the selection; that loss must not
    // reach the program.
    detaching_ = true;
    if (owning_ && !offers_.empty() && XGetSelectionOwner(display_, manager_) != None) {
        XConvertSelection(display_, manager_, saveTargets_, None, window_, CurrentTime);
        XFlush(display_);
        XEvent ev;
        // The manager fetches the data while we wait, so its requests have to be served from
        // inside this call. The wait is bounded, and its result does not matter to what follows.
        x11::AwaitEvent(display_, x11::Clock::now() + 2 * x11::kStepWait,
                        ManagerReply(window_, manager_), this, &ev);
    }
    XDestroyWindow(display_, window_);
    // A null display marks the object as detached, which makes a second Detach harmless.
    display_ = nullptr;
}

} // namespace yplat
