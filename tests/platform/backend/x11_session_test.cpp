// The session client against a stand-in session manager: the manager's side of the
// protocol, run on its own thread, listening on a private ICE address.
#include "platform/backend/x11/x11_session.h"
#include "ytest_require.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using yplat::BackendEvent;
using Type = BackendEvent::Type;

// What the manager heard from its client, in order ("interact-request", "interact-done 1"...).
class StandInManager {
public:
    // SMlib gets this object as the client data, which is how the static callbacks find their way
    // back to it. If initialising or listening fails, the address stays empty, and the fixture
    // checks for that.
    StandInManager() {
        char error[256] = {};
        initialised_ = SmsInitialize("stand-in", "1.0", NewClient, this, Host, sizeof error, error);
        if (initialised_) IceListenForConnections(&listenCount_, &listens_, sizeof error, error);
        for (int i = 0; i < listenCount_; ++i)
            IceSetHostBasedAuthProc(listens_[i], Host);
        if (listenCount_ > 0) {
            // The composed list is allocated by the ICE library, so it is copied into the string
            // and then freed here.
            char* address = IceComposeNetworkIdList(listenCount_, listens_);
            address_ = address;
            std::free(address);
        }
        if (pipe(wake_) != 0) wake_[0] = wake_[1] = -1;
        // The thread starts last because Run reads the listeners and the wake pipe as soon as it
        // begins.
        thread_ = std::thread([this] { Run(); });
    }
    // The stop flag is set by a posted task, so the write to the pipe also wakes a sleeping poll.
    // The join must come before the listeners are freed and the pipe is closed, since Run uses
    // both until it returns.
    ~StandInManager() {
        Post([this] { stop_ = true; });
        thread_.join();
        if (listens_) IceFreeListenObjs(listenCount_, listens_);
        for (int fd : wake_)
            if (fd >= 0) close(fd);
    }
    StandInManager(const StandInManager&) = delete;
    StandInManager& operator=(const StandInManager&) = delete;

    const std::string& Address() const { return address_; }

    // Runs `f` on the manager's thread.
    void Post(std::function<void()> f) {
        {
            // The task is queued before the wake byte is written, so when the manager's thread
            // reads the byte the task is already there to be found.
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(std::move(f));
        }
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(wake_[1], &byte, 1);
    }
    void SaveYourself(bool shutdown, int interactStyle) {
        // The arguments are copied into the task, but client_ is read only when the task runs on
        // the manager's thread. A client must have connected by then, which is why the fixture
        // waits for Registered first.
        Post([=, this] {
            SmsSaveYourself(client_, SmSaveLocal, shutdown ? True : False, interactStyle, False);
        });
    }
    void Die() {
        Post([this] { SmsDie(client_); });
    }
    void ShutdownCancelled() {
        Post([this] { SmsShutdownCancelled(client_); });
    }
    // The heard items once there are `count` of them (at most two seconds of real time).
    std::vector<std::string> Heard(size_t count) {
        // After a timeout this returns whatever has been heard so far, so a missing message shows
        // up as a failed comparison in the test. The list is never cleared: counts run from the
        // start of the session, and a count of 0 returns at once.
        std::unique_lock<std::mutex> lock(mutex_);
        heardChanged_.wait_for(lock, std::chrono::seconds(2),
                               [&] { return heard_.size() >= count; });
        return heard_;
    }
    bool Registered() {
        std::unique_lock<std::mutex> lock(mutex_);
        heardChanged_.wait_for(lock, std::chrono::seconds(2), [&] { return registered_; });
        return registered_;
    }

private:
    // Runs on the manager's thread, from the callbacks, while the test's thread may be waiting in
    // Heard.
    void Hear(std::string item) {
        std::lock_guard<std::mutex> lock(mutex_);
        heard_.push_back(std::move(item));
        heardChanged_.notify_all();
    }
    static StandInManager* Of(SmPointer data) { return static_cast<StandInManager*>(data); }
    // Accepts every peer. It serves both as the check given to SmsInitialize and as the host check
    // of each listener, so the client needs no authentication entry.
    static Bool Host(char*) { return True; }
    static Status NewClient(SmsConn conn, SmPointer data, unsigned long* mask,
                            SmsCallbacks* callbacks, char**) {
        // Called by SMlib when a client opens the protocol. Each callback filled in below needs
        // its bit in the mask, and returning 1 accepts the client. Only the latest connection is
        // remembered, which is enough for one client per manager.
        StandInManager* self = Of(data);
        self->client_ = conn;
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
                SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
                SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask |
                SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
        callbacks->register_client = {Register, data};
        callbacks->interact_request = {InteractRequest, data};
        callbacks->interact_done = {InteractDone, data};
        callbacks->save_yourself_request = {SaveYourselfRequest, data};
        callbacks->save_yourself_phase2_request = {Phase2Request, data};
        callbacks->save_yourself_done = {SaveYourselfDone, data};
        callbacks->close_connection = {CloseConnection, data};
        callbacks->set_properties = {SetProperties, data};
        callbacks->delete_properties = {DeleteProperties, data};
        callbacks->get_properties = {GetProperties, data};
        return 1;
    }
    static Status Register(SmsConn conn, SmPointer data, char* previous) {
        // The previous ID belongs to this callback, and so does the generated one, so both are
        // freed here. The flag is set only after the reply has been sent, and it shares
        // heardChanged_ with the heard items.
        std::free(previous);
        char* id = SmsGenerateClientID(conn);
        const Status status = SmsRegisterClientReply(conn, id);
        std::free(id);
        std::lock_guard<std::mutex> lock(Of(data)->mutex_);
        Of(data)->registered_ = true;
        Of(data)->heardChanged_.notify_all();
        return status;
    }
    static void InteractRequest(SmsConn conn, SmPointer data, int) {
        // The request is recorded and then granted at once, so a client that asks to interact
        // needs no further step from the test.
        Of(data)->Hear("interact-request");
        SmsInteract(conn);
    }
    static void InteractDone(SmsConn, SmPointer data, Bool cancel) {
        Of(data)->Hear(cancel ? "interact-done cancel" : "interact-done");
    }
    static void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
    static void Phase2Request(SmsConn, SmPointer) {}
    static void SaveYourselfDone(SmsConn, SmPointer data, Bool success) {
        Of(data)->Hear(success ? "save-done" : "save-failed");
    }
    static void CloseConnection(SmsConn, SmPointer data, int count, char** reasons) {
        // The reasons are handed to this callback, which must free them.
        SmFreeReasons(count, reasons);
        Of(data)->Hear("closed");
    }
    // Lets go of the client's protocol, then of its connection.
    void Drop(IceConn c) {
        // The SMlib side is cleaned up first because it sits on top of the ICE connection. The
        // comparison keeps client_ when the connection being dropped is a different one.
        if (client_ && SmsGetIceConnection(client_) == c) {
            SmsCleanUp(client_);
            client_ = nullptr;
        }
        // With negotiation off, the close takes effect at once instead of waiting for the peer to
        // agree, which it might never do.
        IceSetShutdownNegotiation(c, False);
        IceCloseConnection(c);
    }
    static void SetProperties(SmsConn, SmPointer data, int count, SmProp** props) {
        // Each property and the array itself belong to the callback, so the name is copied out
        // before its property is freed.
        for (int i = 0; i < count; ++i) {
            Of(data)->properties_.push_back(props[i]->name);
            SmFreeProperty(props[i]);
        }
        std::free(props);
    }
    static void DeleteProperties(SmsConn, SmPointer, int count, char** names) {
        for (int i = 0; i < count; ++i)
            std::free(names[i]);
        std::free(names);
    }
    // Answers with an empty list, so a client that asks for its properties is not left waiting.
    static void GetProperties(SmsConn conn, SmPointer) { SmsReturnProperties(conn, 0, nullptr); }

    void Run() {
        std::vector<IceConn> connections;
        while (!stop_) {
            // The list is rebuilt on every round because connections come and go. The wake pipe
            // goes in last, where fds.back() looks for it.
            std::vector<pollfd> fds;
            for (int i = 0; i < listenCount_; ++i)
                fds.push_back({IceGetListenConnectionNumber(listens_[i]), POLLIN, 0});
            for (IceConn c : connections)
                fds.push_back({IceConnectionNumber(c), POLLIN, 0});
            fds.push_back({wake_[0], POLLIN, 0});
            // A timeout or an interrupted poll only leads back to the stop check.
            if (poll(fds.data(), fds.size(), 2000) <= 0) continue;
            for (int i = 0; i < listenCount_; ++i)
                if (fds[static_cast<size_t>(i)].revents & POLLIN) {
                    IceAcceptStatus status;
                    if (IceConn c = IceAcceptConnection(listens_[i], &status)) {
                        // A freshly accepted connection is still pending. Its setup messages have
                        // to be processed until it is accepted or rejected, and only an accepted
                        // one joins the list.
                        while (IceConnectionStatus(c) == IceConnectPending)
                            if (IceProcessMessages(c, nullptr, nullptr) !=
                                IceProcessMessagesSuccess)
                                break;
                        if (IceConnectionStatus(c) == IceConnectAccepted)
                            connections.push_back(c);
                        else
                            IceCloseConnection(c);
                    }
                }
            for (size_t k = 0; k < connections.size(); ++k)
                if (fds[static_cast<size_t>(listenCount_) + k].revents & (POLLIN | POLLHUP)) {
                    if (IceProcessMessages(connections[k], nullptr, nullptr) !=
                        IceProcessMessagesSuccess) {
                        // Failure here usually means that the client has gone. Erasing shifts the
                        // later entries out of step with fds, so the loop ends; poll will report
                        // any data still waiting on the next round.
                        Drop(connections[k]);
                        connections.erase(connections.begin() + static_cast<long>(k));
                        break;
                    }
                }
            if (fds.back().revents & POLLIN) {
                char drain[16];
                // One read may swallow the bytes of several posts, which does no harm because all
                // queued tasks are taken together. Bytes left over just cause another round,
                // perhaps with nothing to run.
                [[maybe_unused]] const ssize_t n = read(wake_[0], drain, sizeof drain);
                std::vector<std::function<void()>> tasks;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    // The tasks are swapped out under the lock and run without it. A task that
                    // posts another one, or that ends up in Hear, would otherwise lock mutex_
                    // twice and hang.
                    tasks.swap(tasks_);
                }
                for (auto& task : tasks)
                    task();
            }
        }
        for (IceConn c : connections)
            Drop(c);
    }

    bool initialised_ = false;
    int listenCount_ = 0;
    IceListenObj* listens_ = nullptr;
    std::string address_;
    int wake_[2] = {-1, -1};
    std::thread thread_;
    std::atomic<bool> stop_{false};
    // Touched only on the manager's thread, by NewClient, Drop and the posted tasks, so it needs
    // no lock.
    SmsConn client_ = nullptr;
    // Guards tasks_, heard_ and registered_, which both threads use.
    std::mutex mutex_;
    std::condition_variable heardChanged_;
    std::vector<std::function<void()>> tasks_;
    std::vector<std::string> heard_;
    std::vector<std::string> properties_;
    bool registered_ = false;
};

class SessionClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Y_REQUIRE(yplat::X11Session::Supported(), "built without the session management library");
        const char* previous = std::getenv("SESSION_MANAGER");
        // Unset and empty are different states of the variable, so the flag remembers which one
        // TearDown has to restore. The value is copied because setenv may invalidate the pointer
        // from getenv.
        hadManager_ = previous != nullptr;
        if (previous) previousManager_ = previous;
        manager_ = std::make_unique<StandInManager>();
        ASSERT_FALSE(manager_->Address().empty());
        // The client library finds its manager through this variable, so it must be set before
        // Connect.
        setenv("SESSION_MANAGER", manager_->Address().c_str(), 1);
        session_ =
            yplat::X11Session::Connect([this](BackendEvent e) { events_.push_back(e.type); });
        ASSERT_TRUE(session_);
        // Without this wait a test could post a SaveYourself before the manager knows its client.
        ASSERT_TRUE(manager_->Registered());
    }
    void TearDown() override {
        // The client goes first, while the manager's thread is still there to serve the closing of
        // the connection.
        session_.reset();
        manager_.reset();
        if (hadManager_)
            setenv("SESSION_MANAGER", previousManager_.c_str(), 1);
        else
            unsetenv("SESSION_MANAGER");
    }
    // Processes the client's side until it has `count` events (at most two seconds).
    void AwaitEvents(size_t count) {
        // Nothing is asserted here: on a timeout the caller's own comparison fails. The 50 ms poll
        // slices let the deadline be checked even when no data arrives, and the count includes
        // events from earlier calls.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (events_.size() < count && std::chrono::steady_clock::now() < until) {
            pollfd fd{session_->Fd(), POLLIN, 0};
            poll(&fd, 1, 50);
            session_->Process();
        }
    }

    std::unique_ptr<StandInManager> manager_;
    std::unique_ptr<yplat::X11Session> session_;
    std::vector<Type> events_;
    bool hadManager_ = false;
    std::string previousManager_;
};

TEST_F(SessionClientTest, AShutdownIsAskedAfterInteractionIsGrantedThenEnds) {
    EXPECT_FALSE(session_->ClientId().empty());
    manager_->SaveYourself(true, SmInteractStyleAny);
    // The query follows the manager's grant, so by the time it arrives the interact-request has
    // been heard. No interact-done may follow until the test answers.
    AwaitEvents(1);
    ASSERT_EQ(events_, std::vector<Type>{Type::SessionQuery});
    EXPECT_EQ(manager_->Heard(1), std::vector<std::string>{"interact-request"});
    session_->Answer(true);
    EXPECT_EQ(manager_->Heard(3),
              (std::vector<std::string>{"interact-request", "interact-done", "save-done"}));
    manager_->Die();
    AwaitEvents(2);
    EXPECT_EQ(events_, (std::vector<Type>{Type::SessionQuery, Type::SessionDie}));
}

TEST_F(SessionClientTest, ARefusalCancelsTheShutdownAndACancellationIsPassedOn) {
    manager_->SaveYourself(true, SmInteractStyleAny);
    AwaitEvents(1);
    // A refusal is sent as an interact-done with the cancel flag, yet the save itself is still
    // reported as done.
    session_->Answer(false);
    EXPECT_EQ(manager_->Heard(3),
              (std::vector<std::string>{"interact-request", "interact-done cancel", "save-done"}));
    manager_->ShutdownCancelled();
    AwaitEvents(2);
    EXPECT_EQ(events_, (std::vector<Type>{Type::SessionQuery, Type::SessionCancelled}));
}

TEST_F(SessionClientTest, WithoutInteractionTheWindowsAreAskedAndASaveAloneIsAnsweredAtOnce) {
    manager_->SaveYourself(false, SmInteractStyleAny);
    // A count of 0 does not wait. The client has not processed anything yet, so the list must
    // still be empty.
    EXPECT_EQ(manager_->Heard(0), std::vector<std::string>{});
    // No event is expected, so this runs for its full two seconds. It is called for its processing
    // of the client's messages, which is what sends the save-done.
    AwaitEvents(1);
    EXPECT_EQ(manager_->Heard(1), std::vector<std::string>{"save-done"});
    EXPECT_TRUE(events_.empty());
    // With no interaction allowed, the query comes without an interact-request, and the answer
    // produces just one more save-done.
    manager_->SaveYourself(true, SmInteractStyleNone);
    AwaitEvents(1);
    ASSERT_EQ(events_, std::vector<Type>{Type::SessionQuery});
    session_->Answer(true);
    EXPECT_EQ(manager_->Heard(2), (std::vector<std::string>{"save-done", "save-done"}));
}

// Does not use the fixture, which would start a manager and set the variable. The old value is
// copied before unsetenv, since the pointer may not outlive it.
TEST(SessionClient, NoManagerNoSession) {
    const char* previous = std::getenv("SESSION_MANAGER");
    const std::string saved = previous ? previous : "";
    unsetenv("SESSION_MANAGER");
    EXPECT_FALSE(yplat::X11Session::Connect({}));
    if (previous) setenv("SESSION_MANAGER", saved.c_str(), 1);
}

} // namespace
