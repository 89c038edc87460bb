// The file dialog's request to the desktop portal, answered by a stand-in portal
// on a session bus of the test's own: the filters it sends, and the one it
// offers first, take names of either letter case under the portal's globs,
// which match case.
#include "platform/dialogs/dlg_providers.h"
#include "ytest_require.h"
#include "ytest_tempdir.h"

#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program; posix_spawnp below takes it so that the daemon
// inherits the test's environment, PATH included.
extern char** environ;

namespace {

using yplat::FileDialogAnswer;
using yplat::FileDialogRequest;
using yplat::FileFilter;

// libdbus reads the session bus's address once, when the process first opens
// any bus (libcups does, for its printers): the address of the daemon below is
// the process's from before the first test.
std::filesystem::path BusSocket() {
    // A fixed name, so that the address can be put together before any daemon listens there.
    return ytest::PrivateRoot() / "session-bus";
}

// Sets the address as a global test environment, whose SetUp runs before the first test whichever
// tests are selected.
class SessionBusAddress : public ::testing::Environment {
public:
    void SetUp() override {
        // The last argument, 1, overwrites a value that a desktop session has set; otherwise the
        // dialog would talk to the user's real portal.
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + BusSocket().string()).c_str(), 1);
    }
};
// Registers during static initialisation, ahead of RUN_ALL_TESTS. The framework takes ownership
// and deletes the object, so nothing here may delete it; the pointer exists just to give the call
// a place to run.
[[maybe_unused]] ::testing::Environment* const kSessionBus =
    ::testing::AddGlobalTestEnvironment(new SessionBusAddress);

// A bus daemon at that address, from the first test that asks for it to the
// process's end.
class PrivateBus {
public:
    static PrivateBus* Get() {
        // Start runs once. A null result is kept as well, so later callers get null without
        // another attempt.
        static std::unique_ptr<PrivateBus> bus = Start();
        return bus.get();
    }
    ~PrivateBus() {
        // A pid of 0 means that no daemon was started, and kill(0, ...) would signal the test's
        // own process group. Waiting after the signal reaps the child and lets it finish with its
        // directory before that is removed.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        ytest::RemoveTempDir(dir_);
    }
    const std::string& Address() const { return address_; }

private:
    static std::unique_ptr<PrivateBus> Start() {
        // Null from here on means that there is no usable bus; the test then reports the missing
        // daemon through Y_REQUIRE.
        if (std::system("command -v dbus-daemon >/dev/null 2>&1") != 0) return nullptr;
        std::error_code ignored;
        // Clears what an earlier run may have left at the path; the error_code overload keeps a
        // failure from throwing.
        std::filesystem::remove(BusSocket(), ignored);
        // The constructor is private, which rules out make_unique. From here each early return
        // destroys the object, and with it the directory and any daemon already started.
        auto bus = std::unique_ptr<PrivateBus>(new PrivateBus);
        bus->dir_ = ytest::MakeTempDir("bus");
        const std::string config = (bus->dir_ / "bus.conf").string();
        const std::string text =
            "<busconfig><type>session</type><listen>unix:path=" + BusSocket().string() +
            "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
            "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/><allow own=\"*\"/>"
            "</policy></busconfig>\n";
        if (FILE* f = std::fopen(config.c_str(), "w")) {
            std::fputs(text.c_str(), f);
            std::fclose(f);
        }
        int out[2];
        if (pipe(out) != 0) return nullptr;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The pipe's write end becomes the child's descriptor 1, the one that --print-address=1
        // names.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // Needs a variable of its own: argv holds a pointer into it, which must stay valid until
        // the spawn.
        std::string configArg = "--config-file=" + config;
        // With --nofork the spawned process is the daemon itself, so pid_ is the right process to
        // signal and wait for. The null pointer ends the list.
        std::vector<char*> argv = {
            const_cast<char*>("dbus-daemon"),       configArg.data(),
            const_cast<char*>("--nofork"),          const_cast<char*>("--nopidfile"),
            const_cast<char*>("--print-address=1"), nullptr};
        const int spawned =
            posix_spawnp(&bus->pid_, "dbus-daemon", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its copy of the write end, or the read below would never see end of
        // file if the daemon died without printing a line.
        close(out[1]);
        // The daemon prints its address once it listens.
        char c = 0;
        while (spawned == 0 && read(out[0], &c, 1) == 1 && c != '\n')
            bus->address_ += c;
        close(out[0]);
        // An empty address means that the daemon ended before it listened, for example on a
        // configuration it rejected.
        if (spawned != 0 || bus->address_.empty()) return nullptr;
        return bus;
    }
    PrivateBus() = default;

    std::filesystem::path dir_;
    pid_t pid_ = 0;
    // As the daemon printed it, which can carry a guid after the socket path.
    std::string address_;
};

// One filter read from a "(sa(us))" struct.
FileFilter ReadFilter(DBusMessageIter* tuple) {
    // The struct holds a name and an array of (kind, glob) pairs: ("Images", [(0, "a"), (0, "b")])
    // gives the description Images and the patterns a and b.
    FileFilter filter;
    DBusMessageIter fields, patterns;
    dbus_message_iter_recurse(tuple, &fields);
    // libdbus hands out a pointer into the message, so each text is copied into a std::string
    // before the message is released.
    const char* text = nullptr;
    dbus_message_iter_get_basic(&fields, &text);
    filter.description = text;
    dbus_message_iter_next(&fields);
    dbus_message_iter_recurse(&fields, &patterns);
    // Past the last element the type is DBUS_TYPE_INVALID, which ends the loop; an empty array
    // gives no patterns.
    while (dbus_message_iter_get_arg_type(&patterns) == DBUS_TYPE_STRUCT) {
        DBusMessageIter item;
        dbus_message_iter_recurse(&patterns, &item);
        dbus_message_iter_next(&item); // the kind: 0 for a glob
        dbus_message_iter_get_basic(&item, &text);
        filter.patterns.push_back(text);
        dbus_message_iter_next(&patterns);
    }
    return filter;
}

// What the portal heard of the request's options.
struct Heard {
    // Tells a call without filters from no call at all, and also ends the portal's loop.
    bool called = false;
    std::vector<FileFilter> filters;
    FileFilter current;
};

// Walks the options by key, in whatever order they arrive, and passes over keys it doesn't know.
// An option that is absent leaves its output as it was.
void ReadOptions(DBusMessage* call, Heard& heard, std::string& token) {
    DBusMessageIter args, dict;
    dbus_message_iter_init(call, &args);
    dbus_message_iter_next(&args); // the parent window
    dbus_message_iter_next(&args); // the title
    dbus_message_iter_recurse(&args, &dict);
    while (dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY) {
        DBusMessageIter entry, variant;
        dbus_message_iter_recurse(&dict, &entry);
        const char* key = nullptr;
        dbus_message_iter_get_basic(&entry, &key);
        dbus_message_iter_next(&entry);
        dbus_message_iter_recurse(&entry, &variant);
        const std::string name = key;
        // The caller picks this token, and it becomes part of the request object's path, so Answer
        // needs it to reply on the path where the caller listens.
        if (name == "handle_token") {
            const char* value = nullptr;
            dbus_message_iter_get_basic(&variant, &value);
            token = value;
        } else if (name == "filters") {
            DBusMessageIter list;
            dbus_message_iter_recurse(&variant, &list);
            for (; dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRUCT;
                 dbus_message_iter_next(&list))
                heard.filters.push_back(ReadFilter(&list));
        } else if (name == "current_filter") {
            // This variant holds one struct directly, not an array of them, so there is no list to
            // enter first.
            heard.current = ReadFilter(&variant);
        }
        dbus_message_iter_next(&dict);
    }
}

// Owns the portal's name on the bus and answers one file-chooser call on its own
// thread: the request object's path, then a Response that the user cancelled.
class StandInPortal {
public:
    explicit StandInPortal(const std::string& address) {
        // A private connection is not shared with one that the dialog opens in the same process,
        // so this thread can read from it and close it alone. It has to be registered by hand
        // before it can own a name.
        connection_ = dbus_connection_open_private(address.c_str(), nullptr);
        if (!connection_) return;
        // Without queueing, a name already taken is an immediate failure. The thread is then never
        // started and Owned() stays false.
        if (!dbus_bus_register(connection_, nullptr) ||
            dbus_bus_request_name(connection_, "org.freedesktop.portal.Desktop",
                                  DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                  nullptr) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
            return;
        owned_ = true;
        // Started last, once the connection and the name are ready for it.
        thread_ = std::thread([this] { Serve(); });
    }
    ~StandInPortal() {
        // The thread uses the connection, so it must end first. A private connection must also be
        // closed before its last reference goes.
        Finish();
        if (connection_) {
            dbus_connection_close(connection_);
            dbus_connection_unref(connection_);
        }
    }
    bool Owned() const { return owned_; }
    // What it heard, once the dialog has returned: its thread has ended.
    Heard Finish() {
        // Covers a dialog that returned without calling, when the loop would not end by itself. It
        // can run twice, from the test and then from the destructor: the second time there is no
        // thread left to join.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return heard_;
    }

private:
    void Serve() {
        // The 50 ms timeout bounds how long Finish waits for stop_ to be noticed. The call returns
        // false once the connection is lost.
        while (!stop_ && !heard_.called && dbus_connection_read_write(connection_, 50))
            while (DBusMessage* m = dbus_connection_pop_message(connection_)) {
                if (dbus_message_is_method_call(m, "org.freedesktop.portal.FileChooser",
                                                "OpenFile") ||
                    dbus_message_is_method_call(m, "org.freedesktop.portal.FileChooser",
                                                "SaveFile"))
                    Answer(m);
                dbus_message_unref(m);
            }
    }
    void Answer(DBusMessage* call) {
        std::string token;
        ReadOptions(call, heard_, token);
        heard_.called = true;
        // Built from the caller's unique bus name and its token by the provider's own function.
        // The reply and the signal both use it, and object points into this string, so it must
        // outlive both.
        const std::string path = yplat::PortalRequestPath(dbus_message_get_sender(call), token);
        const char* object = path.c_str();
        DBusMessage* reply = dbus_message_new_method_return(call);
        dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &object, DBUS_TYPE_INVALID);
        dbus_connection_send(connection_, reply, nullptr);
        // The connection holds its own reference to a queued message, so this one can go at once.
        dbus_message_unref(reply);
        DBusMessage* response =
            dbus_message_new_signal(object, "org.freedesktop.portal.Request", "Response");
        DBusMessageIter args, results;
        dbus_message_iter_init_append(response, &args);
        const dbus_uint32_t cancelled = 1;
        dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &cancelled);
        // The empty results dictionary must still be opened and closed, or the signal would lack
        // the second argument of its ua{sv} signature.
        dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &results);
        dbus_message_iter_close_container(&args, &results);
        dbus_connection_send(connection_, response, nullptr);
        dbus_message_unref(response);
        // Serve stops after this call, so nothing later would push the queued messages out.
        dbus_connection_flush(connection_);
    }

    DBusConnection* connection_ = nullptr;
    bool owned_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    // Needs no lock: the thread writes it, and Finish reads it after the join.
    Heard heard_;
};

// Whether each of the portal's globs takes the names that its pattern takes with
// letter case ignored, under a glob match that counts case.
void ExpectFoldedFilter(const FileFilter& sent, const FileFilter& asked) {
    // For *.jpg the first two names match and the other three don't: a.jpg.txt shows that a glob
    // has to reach the end of the name, and logo.JPEG that jpg and jpeg stay apart.
    const char* names[] = {"IMG_0001.JPG", "photo.jpg", "Rose.Bmp", "logo.JPEG", "a.jpg.txt"};
    EXPECT_EQ(sent.description, asked.description);
    // Stops this helper before the loop indexes both lists with one counter.
    ASSERT_EQ(sent.patterns.size(), asked.patterns.size()) << asked.description;
    for (size_t p = 0; p < sent.patterns.size(); ++p)
        for (const char* name : names)
            EXPECT_EQ(fnmatch(sent.patterns[p].c_str(), name, 0) == 0,
                      fnmatch(asked.patterns[p].c_str(), name, FNM_CASEFOLD) == 0)
                << sent.patterns[p] << " " << name;
}

TEST(PortalRequest, TheFiltersSentTakeNamesOfEitherCase) {
    PrivateBus* bus = PrivateBus::Get();
    Y_REQUIRE(bus, "no dbus-daemon");
    FileDialogRequest request;
    request.title = "Import";
    // Pairs of description and patterns, each ended by a null; the literal's own terminator adds
    // the second null that closes the list.
    request.filters = yplat::ParseFilterList(
        u"Image Files(*.bmp;*.jpg)\0*.bmp;*.jpg\0Jpeg (*.jpeg)\0*.jpeg\0All file(*.*)\0*.*\0");
    // Counts from 1, so 2 is the *.jpeg filter, which is request.filters[1] below.
    request.filterIndex = 2;
    FileDialogAnswer answer;
    Heard heard;
    {
        StandInPortal portal(bus->Address());
        ASSERT_TRUE(portal.Owned());
        answer = yplat::RunPortalFileDialog(request);
        heard = portal.Finish();
    }
    EXPECT_EQ(answer.outcome, FileDialogAnswer::Outcome::Cancelled);
    ASSERT_TRUE(heard.called);
    ASSERT_EQ(heard.filters.size(), request.filters.size());
    for (size_t i = 0; i < heard.filters.size(); ++i)
        ExpectFoldedFilter(heard.filters[i], request.filters[i]);
    ExpectFoldedFilter(heard.current, request.filters[1]);
    // Checks the point without the asked pattern as a yardstick: the glob sent for *.jpg takes an
    // upper-case extension with case counted.
    EXPECT_EQ(fnmatch(heard.filters[0].patterns[1].c_str(), "IMG_0001.JPG", 0), 0);
}

} // namespace
