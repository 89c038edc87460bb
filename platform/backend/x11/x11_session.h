// Joining the desktop's session manager (X session management over ICE) when
// SESSION_MANAGER names one. A "save yourself" before a shutdown becomes a
// SessionQuery, after the manager let us interact when it allows that, and the
// windows' answer goes back (a refusal cancels the shutdown when we could
// interact); "die" becomes SessionDie and a cancelled shutdown SessionCancelled.
// A save without a shutdown is answered at once.
#pragma once

#include "platform/backend.h"

#include <functional>
#include <memory>
#include <string>

namespace yplat {

class X11Session {
public:
    using Sink = std::function<void(BackendEvent)>;

    // False when the program was built without the session management library.
    static bool Supported();
    // Null when SESSION_MANAGER is unset, no manager answers or it is not supported.
    static std::unique_ptr<X11Session> Connect(Sink sink);
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    // The connection to wait on; -1 once the manager has gone.
    int Fd() const;
    // Handles what the manager sent, without blocking.
    void Process();
    // The windows' answer to the last SessionQuery.
    void Answer(bool allowed);
    const std::string& ClientId() const { return clientId_; }

private:
    enum class Step { Idle, WaitingToInteract, Asking, AskingInteractively };

    explicit X11Session(Sink sink) : sink_(std::move(sink)) {}
    void Close();
    void SaveYourself(bool shutdown, bool mayInteract);
    void Interact();
    void Emit(BackendEvent::Type type);
    friend struct X11SessionCallbacks;

    Sink sink_;
    void* conn_ = nullptr; // SmcConn
    std::string clientId_;
    Step step_ = Step::Idle;
};

} // namespace yplat
