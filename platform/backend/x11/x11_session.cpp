/*
 * Connects the program to the X session manager through libSM, or supplies stubs that report no
 * support when Y_HAVE_SM is not defined. Process reads waiting messages, and libSM calls back into
 * the session from there. The callbacks move step_ along and send events to the sink. A shutdown
 * query stays open until Answer is called, which sends the replies the protocol expects and
 * returns step_ to Idle.
 */
#include "platform/backend/x11/x11_session.h"

#ifdef Y_HAVE_SM
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#endif

#include <cstdlib>
#include <poll.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace yplat {

#ifdef Y_HAVE_SM

// The library takes plain function pointers with a data pointer, so these static functions turn
// the pointer back into the session. The session must therefore stay at one address while the
// connection is open.
struct X11SessionCallbacks {
    static X11Session* Of(SmPointer data) { return static_cast<X11Session*>(data); }
    static void SaveYourself(SmcConn, SmPointer data, int, Bool shutdown, int interactStyle, Bool) {
        Of(data)->SaveYourself(shutdown, interactStyle == SmInteractStyleAny);
    }
    static void Interact(SmcConn, SmPointer data) { Of(data)->Interact(); }
    static void Die(SmcConn, SmPointer data) { Of(data)->Emit(BackendEvent::Type::SessionDie); }
    static void SaveComplete(SmcConn, SmPointer) {}
    static void ShutdownCancelled(SmcConn, SmPointer data) {
        X11Session* self = Of(data);
        // Back to Idle, so an Answer that still comes for the cancelled query sends nothing.
        self->step_ = X11Session::Step::Idle;
        self->Emit(BackendEvent::Type::SessionCancelled);
    }
};

namespace {

SmcConn Conn(void* conn) {
    return static_cast<SmcConn>(conn);
}

std::string ProgramPath() {
    std::vector<char> path(4096);
    // The link's text comes without a terminating zero, so the string is built from the returned
    // length.
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return n > 0 ? std::string(path.data(), static_cast<size_t>(n)) : std::string("program");
}

// A user without a password entry is named by the numeric id.
std::string UserName() {
    const passwd* user = getpwuid(getuid());
    return user && user->pw_name ? user->pw_name : std::to_string(getuid());
}

// What the protocol requires of every client: program, user, restart and clone commands;
// the program does not restore sessions, so it asks never to be restarted.
void SetProperties(SmcConn conn) {
    // The property values below only point into these locals, so they must live until
    // SmcSetProperties has been called.
    std::string program = ProgramPath(), user = UserName();
    char restartNever = SmRestartNever;
    SmPropValue programValue{static_cast<int>(program.size()), program.data()};
    SmPropValue userValue{static_cast<int>(user.size()), user.data()};
    SmPropValue hintValue{1, &restartNever};
    char programName[] = SmProgram, userName[] = SmUserID, restartName[] = SmRestartCommand,
         cloneName[] = SmCloneCommand, hintName[] = SmRestartStyleHint;
    char array8[] = SmLISTofARRAY8, plain8[] = SmARRAY8, card8[] = SmCARD8;
    SmProp props[] = {{programName, plain8, 1, &programValue},
                      {userName, plain8, 1, &userValue},
                      {restartName, array8, 1, &programValue},
                      {cloneName, array8, 1, &programValue},
                      {hintName, card8, 1, &hintValue}};
    SmProp* list[] = {&props[0], &props[1], &props[2], &props[3], &props[4]};
    SmcSetProperties(conn, 5, list);
}

// The library's own handler ends the program; a lost manager only ends the session client.
void IgnoreIoError(IceConn) {}

} // namespace

bool X11Session::Supported() {
    return true;
}

// The session object is made before the connection because the callbacks need its address. When
// the connection fails, it is destroyed with conn_ still null and nothing is closed.
std::unique_ptr<X11Session> X11Session::Connect(Sink sink) {
    const char* manager = std::getenv("SESSION_MANAGER");
    if (!manager || !*manager) return nullptr;
    IceSetIOErrorHandler(IgnoreIoError);
    std::unique_ptr<X11Session> session(new X11Session(std::move(sink)));
    SmcCallbacks callbacks{};
    callbacks.save_yourself = {X11SessionCallbacks::SaveYourself, session.get()};
    callbacks.die = {X11SessionCallbacks::Die, session.get()};
    callbacks.save_complete = {X11SessionCallbacks::SaveComplete, session.get()};
    callbacks.shutdown_cancelled = {X11SessionCallbacks::ShutdownCancelled, session.get()};
    char error[256] = {};
    char* id = nullptr;
    SmcConn conn = SmcOpenConnection(nullptr, session.get(), SmProtoMajor, SmProtoMinor,
                                     SmcSaveYourselfProcMask | SmcDieProcMask |
                                         SmcSaveCompleteProcMask | SmcShutdownCancelledProcMask,
                                     &callbacks, nullptr, &id, sizeof error, error);
    if (!conn) return nullptr;
    session->conn_ = conn;
    // The library allocates the id and leaves it to the caller to free once it is copied.
    if (id) {
        session->clientId_ = id;
        std::free(id);
    }
    SetProperties(conn);
    return session;
}

X11Session::~X11Session() {
    Close();
}

// Clearing conn_ makes a second call harmless, as when the destructor runs after Process has
// closed a lost connection.
void X11Session::Close() {
    if (conn_) SmcCloseConnection(Conn(conn_), 0, nullptr);
    conn_ = nullptr;
}

int X11Session::Fd() const {
    return conn_ ? IceConnectionNumber(SmcGetIceConnection(Conn(conn_))) : -1;
}

// A poll with no timeout comes before each read, since IceProcessMessages would block with nothing
// to read. A hang-up or an error is let through as well, so that the read fails and the connection
// is closed; from then on Fd gives -1.
void X11Session::Process() {
    while (conn_) {
        pollfd fd{Fd(), POLLIN, 0};
        if (poll(&fd, 1, 0) <= 0 || !(fd.revents & (POLLIN | POLLHUP | POLLERR))) return;
        if (IceProcessMessages(SmcGetIceConnection(Conn(conn_)), nullptr, nullptr) !=
            IceProcessMessagesSuccess) {
            Close();
            return;
        }
    }
}

void X11Session::SaveYourself(bool shutdown, bool mayInteract) {
    if (!shutdown) {
        SmcSaveYourselfDone(Conn(conn_), True);
        return;
    }
    // If the request cannot be sent, the windows are asked without interaction. If it is sent, the
    // query waits until the manager calls Interact.
    if (mayInteract &&
        SmcInteractRequest(Conn(conn_), SmDialogNormal, X11SessionCallbacks::Interact, this)) {
        step_ = Step::WaitingToInteract;
        return;
    }
    step_ = Step::Asking;
    Emit(BackendEvent::Type::SessionQuery);
}

void X11Session::Interact() {
    step_ = Step::AskingInteractively;
    Emit(BackendEvent::Type::SessionQuery);
}

void X11Session::Answer(bool allowed) {
    // Only an open query can be answered; a second answer, or one while permission to interact is
    // still awaited, is dropped.
    if (!conn_ || (step_ != Step::Asking && step_ != Step::AskingInteractively)) return;
    // The last argument asks to cancel the shutdown, hence the reversed value. It must go out
    // before the save is reported as done.
    if (step_ == Step::AskingInteractively) SmcInteractDone(Conn(conn_), allowed ? False : True);
    // Success is reported even after a refusal, so without interaction a refusal does not reach
    // the manager.
    SmcSaveYourselfDone(Conn(conn_), True);
    step_ = Step::Idle;
}

#else

bool X11Session::Supported() {
    return false;
}

// With no session ever handed out, the members below exist only to complete the class.
std::unique_ptr<X11Session> X11Session::Connect(Sink) {
    return nullptr;
}

X11Session::~X11Session() = default;
void X11Session::Close() {}
int X11Session::Fd() const {
    return -1;
}
void X11Session::Process() {}
void X11Session::Answer(bool) {}
void X11Session::SaveYourself(bool, bool) {}
void X11Session::Interact() {}

#endif

void X11Session::Emit(BackendEvent::Type type) {
    BackendEvent e;
    e.type = type;
    if (sink_) sink_(std::move(e));
}

} // namespace yplat
