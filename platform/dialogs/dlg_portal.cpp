/*
 * Shows the file dialog through the XDG desktop portal over D-Bus and blocks until it is answered.
 * RunPortalFileDialog opens a private connection, predicts the request's object path, subscribes
 * to its Response signal and then sends the call. WaitForResponse polls for that signal while
 * pumping the program's windows, and ReadResponse turns it into an answer. The helpers reach
 * libdbus through Bus(), so LoadBus must have succeeded before they run. Built without
 * Y_HAVE_DBUS, the provider just reports itself unavailable.
 */
#include "platform/dialogs/dlg_providers.h"

#ifdef Y_HAVE_DBUS
#include "platform/kernel/ondemand_library.h"

#include <atomic>
#include <cstdlib>
#include <dbus/dbus.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace yplat {

#ifndef Y_HAVE_DBUS

// The outcome makes RunFileDialog go on to the command-line tools.
FileDialogAnswer RunPortalFileDialog(const FileDialogRequest&) {
    FileDialogAnswer answer;
    answer.outcome = FileDialogAnswer::Outcome::Unavailable;
    return answer;
}

#else

namespace {

// This one list produces both the fields of DBus and their binding in LoadBus. A libdbus function
// has to be listed here before it can be called through Bus().
#define Y_DBUS_FUNCTIONS(X)                                                                        \
    X(dbus_bus_add_match)                                                                          \
    X(dbus_bus_get_private)                                                                        \
    X(dbus_bus_get_unique_name)                                                                    \
    X(dbus_connection_close)                                                                       \
    X(dbus_connection_pop_message)                                                                 \
    X(dbus_connection_read_write)                                                                  \
    X(dbus_connection_send_with_reply_and_block)                                                   \
    X(dbus_connection_set_exit_on_disconnect)                                                      \
    X(dbus_connection_unref)                                                                       \
    X(dbus_error_free)                                                                             \
    X(dbus_error_init)                                                                             \
    X(dbus_error_is_set)                                                                           \
    X(dbus_message_get_args)                                                                       \
    X(dbus_message_get_path)                                                                       \
    X(dbus_message_is_signal)                                                                      \
    X(dbus_message_iter_append_basic)                                                              \
    X(dbus_message_iter_close_container)                                                           \
    X(dbus_message_iter_get_arg_type)                                                              \
    X(dbus_message_iter_get_basic)                                                                 \
    X(dbus_message_iter_init)                                                                      \
    X(dbus_message_iter_init_append)                                                               \
    X(dbus_message_iter_next)                                                                      \
    X(dbus_message_iter_open_container)                                                            \
    X(dbus_message_iter_recurse)                                                                   \
    X(dbus_message_new_method_call)                                                                \
    X(dbus_message_unref)

// libdbus, loaded at the first dialog that asks the portal (Y_DBUS_LIBRARY, its soname).
struct DBus {
    Y_DBUS_FUNCTIONS(Y_ONDEMAND_FIELD)
};

// Null when the library or one of its functions is missing: then there is no portal.
const DBus* LoadBus() {
    return LoadOnDemandTable<DBus>(Y_DBUS_LIBRARY, [](void* handle, DBus& table) {
        bool bound = true;
        Y_DBUS_FUNCTIONS(Y_ONDEMAND_BIND)
        return bound;
    });
}

// The library, once RunPortalFileDialog has found it loaded.
const DBus& Bus() {
    // Dereferenced without a check, so this may be called only after LoadBus has returned a table.
    return *LoadBus();
}

constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalObject = "/org/freedesktop/portal/desktop";
constexpr const char* kFileChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
// Limits the wait for the portal's reply to the method call, which carries the request's path. The
// user's choice comes later as a signal and has no time limit.
constexpr int kCallTimeoutMs = 5000;

void AppendString(DBusMessageIter* iter, const std::string& text) {
    const char* value = text.c_str();
    // libdbus takes the address of the value, which for a string is the address of the pointer. It
    // copies the text into the message and requires it to be valid UTF-8.
    Bus().dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &value);
}

// Opens "{sv}" entry `key` with a variant of `signature`; the caller fills `variant`.
void OpenEntry(DBusMessageIter* dict, const char* key, const char* signature,
               DBusMessageIter* entry, DBusMessageIter* variant) {
    // The iterators nest as dict, entry, variant. The caller must append a value of exactly the
    // given signature and then call CloseEntry with the same three.
    Bus().dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, entry);
    Bus().dbus_message_iter_append_basic(entry, DBUS_TYPE_STRING, &key);
    Bus().dbus_message_iter_open_container(entry, DBUS_TYPE_VARIANT, signature, variant);
}

void CloseEntry(DBusMessageIter* dict, DBusMessageIter* entry, DBusMessageIter* variant) {
    // Containers close from the inside out, the reverse of OpenEntry.
    Bus().dbus_message_iter_close_container(entry, variant);
    Bus().dbus_message_iter_close_container(dict, entry);
}

void AddStringOption(DBusMessageIter* dict, const char* key, const std::string& value) {
    DBusMessageIter entry, variant;
    OpenEntry(dict, key, "s", &entry, &variant);
    AppendString(&variant, value);
    CloseEntry(dict, &entry, &variant);
}

void AddBoolOption(DBusMessageIter* dict, const char* key, bool value) {
    DBusMessageIter entry, variant;
    OpenEntry(dict, key, "b", &entry, &variant);
    // A D-Bus boolean is read as a 32-bit dbus_bool_t, so the address of the bool parameter would
    // not do.
    dbus_bool_t flag = value ? TRUE : FALSE;
    Bus().dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &flag);
    CloseEntry(dict, &entry, &variant);
}

void AddBytesOption(DBusMessageIter* dict, const char* key, const std::string& value) {
    DBusMessageIter entry, variant, array;
    OpenEntry(dict, key, "ay", &entry, &variant);
    Bus().dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "y", &array);
    // The loop runs one step past the text to append a terminating zero, which the portal expects
    // in a path sent as bytes: "/a" becomes 2f 61 00. Bytes also carry folder names that are not
    // valid UTF-8.
    for (size_t i = 0; i <= value.size(); ++i) {
        unsigned char byte = i < value.size() ? static_cast<unsigned char>(value[i]) : 0;
        Bus().dbus_message_iter_append_basic(&array, DBUS_TYPE_BYTE, &byte);
    }
    Bus().dbus_message_iter_close_container(&variant, &array);
    CloseEntry(dict, &entry, &variant);
}

// Writes one (sa(us)) structure: the description and an array of patterns. The container may be
// the array of filters or a variant that holds a single filter, so AddFilters uses it for both
// options.
void AppendFilter(DBusMessageIter* container, const FileFilter& filter) {
    DBusMessageIter tuple, patterns;
    Bus().dbus_message_iter_open_container(container, DBUS_TYPE_STRUCT, nullptr, &tuple);
    AppendString(&tuple, filter.description);
    Bus().dbus_message_iter_open_container(&tuple, DBUS_TYPE_ARRAY, "(us)", &patterns);
    for (const std::string& pattern : filter.patterns) {
        DBusMessageIter item;
        Bus().dbus_message_iter_open_container(&patterns, DBUS_TYPE_STRUCT, nullptr, &item);
        // In the portal's interface kind 0 marks the string as a glob pattern rather than a MIME
        // type.
        dbus_uint32_t kind = 0;
        Bus().dbus_message_iter_append_basic(&item, DBUS_TYPE_UINT32, &kind);
        AppendString(&item, pattern);
        Bus().dbus_message_iter_close_container(&patterns, &item);
    }
    Bus().dbus_message_iter_close_container(&tuple, &patterns);
    Bus().dbus_message_iter_close_container(container, &tuple);
}

void AddFilters(DBusMessageIter* dict, const FileDialogRequest& request) {
    // Returning here also protects the filterIndex - 1 below, because BuildRequest sets the index
    // to 1 when there are no filters.
    if (request.filters.empty()) return;
    const std::vector<FileFilter> filters = PortalFilters(request);
    DBusMessageIter entry, variant, array;
    OpenEntry(dict, "filters", "a(sa(us))", &entry, &variant);
    Bus().dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "(sa(us))", &array);
    for (const FileFilter& filter : filters)
        AppendFilter(&array, filter);
    Bus().dbus_message_iter_close_container(&variant, &array);
    CloseEntry(dict, &entry, &variant);
    OpenEntry(dict, "current_filter", "(sa(us))", &entry, &variant);
    // Taken from the same folded list as "filters", so the current filter is identical to one of
    // the entries offered, as the portal requires.
    AppendFilter(&variant, filters[request.filterIndex - 1]);
    CloseEntry(dict, &entry, &variant);
}

// Builds the call with the arguments the portal's method declares: parent window, title, then a
// dictionary of options. The caller owns the message and must release it; null means it could not
// be created.
DBusMessage* BuildCall(const FileDialogRequest& request, const std::string& token) {
    DBusMessage* call = Bus().dbus_message_new_method_call(
        kPortalService, kPortalObject, kFileChooser, request.save ? "SaveFile" : "OpenFile");
    if (!call) return nullptr;
    DBusMessageIter args, dict;
    Bus().dbus_message_iter_init_append(call, &args);
    AppendString(&args, request.parentWindow);
    AppendString(&args, request.title);
    Bus().dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &dict);
    // The portal uses this token as the last part of the request's object path, which is what lets
    // the path be predicted.
    AddStringOption(&dict, "handle_token", token);
    AddBoolOption(&dict, "modal", true);
    if (!request.save) AddBoolOption(&dict, "multiple", request.multiple);
    AddFilters(&dict, request);
    if (!request.folder.empty()) AddBytesOption(&dict, "current_folder", request.folder);
    if (request.save && !request.fileName.empty())
        AddStringOption(&dict, "current_name", request.fileName);
    Bus().dbus_message_iter_close_container(&args, &dict);
    return call;
}

void ReadUris(DBusMessageIter* variant, FileDialogAnswer& answer) {
    if (Bus().dbus_message_iter_get_arg_type(variant) != DBUS_TYPE_ARRAY) return;
    DBusMessageIter array;
    Bus().dbus_message_iter_recurse(variant, &array);
    while (Bus().dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRING) {
        const char* uri = nullptr;
        Bus().dbus_message_iter_get_basic(&array, &uri);
        std::string path;
        // A URI that is not a local file is skipped, so the answer can hold fewer paths than the
        // portal sent. The string belongs to the message, and DecodeFileUri copies what is needed
        // out of it.
        if (uri && DecodeFileUri(uri, path)) answer.paths.push_back(path);
        Bus().dbus_message_iter_next(&array);
    }
}

void ReadCurrentFilter(DBusMessageIter* variant, const FileDialogRequest& request,
                       FileDialogAnswer& answer) {
    if (Bus().dbus_message_iter_get_arg_type(variant) != DBUS_TYPE_STRUCT) return;
    DBusMessageIter tuple;
    Bus().dbus_message_iter_recurse(variant, &tuple);
    if (Bus().dbus_message_iter_get_arg_type(&tuple) != DBUS_TYPE_STRING) return;
    const char* name = nullptr;
    Bus().dbus_message_iter_get_basic(&tuple, &name);
    // The portal returns the filter itself, not its number, so it is found again by description.
    // When none matches, filterIndex stays as it was and RunDialog falls back to the initial
    // filter.
    for (size_t i = 0; name && i < request.filters.size(); ++i)
        if (request.filters[i].description == name) answer.filterIndex = static_cast<int>(i + 1);
}

// Reads the signal's two arguments, a response code and a dictionary of results. Code 0 means
// success and 1 that the user cancelled; for other codes or malformed arguments the outcome keeps
// its initial value.
FileDialogAnswer ReadResponse(DBusMessage* signal, const FileDialogRequest& request) {
    FileDialogAnswer answer;
    DBusMessageIter args;
    if (!Bus().dbus_message_iter_init(signal, &args) ||
        Bus().dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_UINT32)
        return answer;
    dbus_uint32_t code = 2;
    Bus().dbus_message_iter_get_basic(&args, &code);
    if (code == 1) answer.outcome = FileDialogAnswer::Outcome::Cancelled;
    if (code != 0 || !Bus().dbus_message_iter_next(&args) ||
        Bus().dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_ARRAY)
        return answer;
    DBusMessageIter dict;
    Bus().dbus_message_iter_recurse(&args, &dict);
    while (Bus().dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY) {
        DBusMessageIter entry, variant;
        Bus().dbus_message_iter_recurse(&dict, &entry);
        const char* key = nullptr;
        Bus().dbus_message_iter_get_basic(&entry, &key);
        if (Bus().dbus_message_iter_next(&entry) &&
            Bus().dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_VARIANT) {
            Bus().dbus_message_iter_recurse(&entry, &variant);
            // Entries may come in either order, since each one fills its own part of the answer;
            // unknown keys are passed over.
            const std::string name = key ? key : "";
            if (name == "uris") ReadUris(&variant, answer);
            if (name == "current_filter") ReadCurrentFilter(&variant, request, answer);
        }
        Bus().dbus_message_iter_next(&dict);
    }
    if (!request.multiple && answer.paths.size() > 1) answer.paths.resize(1);
    // Set only once a usable path exists, so a success code without a readable local file does not
    // count as a choice.
    if (!answer.paths.empty()) answer.outcome = FileDialogAnswer::Outcome::Chosen;
    return answer;
}

bool Subscribe(DBusConnection* connection, const std::string& path) {
    const std::string rule = "type='signal',interface='" + std::string(kRequest) +
                             "',member='Response',path='" + path + "'";
    DBusError error;
    Bus().dbus_error_init(&error);
    // Passing an error makes libdbus wait for the bus to confirm the rule. It is therefore in
    // force when this returns, before the caller sends the portal its request.
    Bus().dbus_bus_add_match(connection, rule.c_str(), &error);
    const bool ok = !Bus().dbus_error_is_set(&error);
    Bus().dbus_error_free(&error);
    return ok;
}

// Sends the call; gives the request path the portal answers on, empty on failure.
std::string Call(DBusConnection* connection, const FileDialogRequest& request,
                 const std::string& token, const std::string& expected) {
    DBusMessage* call = BuildCall(request, token);
    if (!call) return {};
    DBusError error;
    Bus().dbus_error_init(&error);
    // Blocks until the reply arrives or the timeout passes. Signals received meanwhile stay in the
    // connection's queue, where WaitForResponse finds them.
    DBusMessage* reply =
        Bus().dbus_connection_send_with_reply_and_block(connection, call, kCallTimeoutMs, &error);
    Bus().dbus_message_unref(call);
    std::string path;
    if (reply) {
        const char* handle = nullptr;
        if (Bus().dbus_message_get_args(reply, &error, DBUS_TYPE_OBJECT_PATH, &handle,
                                        DBUS_TYPE_INVALID) &&
            handle)
            path = handle;
        Bus().dbus_message_unref(reply);
    }
    Bus().dbus_error_free(&error);
    // A portal may choose another path than the predicted one; the existing rule does not cover
    // it, so a second one is added.
    if (!path.empty() && path != expected && !Subscribe(connection, path)) return {};
    return path;
}

FileDialogAnswer WaitForResponse(DBusConnection* connection, const std::string& path,
                                 const FileDialogRequest& request) {
    FileDialogAnswer answer;
    for (;;) {
        // Waits up to 50 ms for traffic, which sets the pace at which PumpWhileModal runs when the
        // bus is quiet. A false result means the connection is gone, which ends the wait.
        if (!Bus().dbus_connection_read_write(connection, 50)) return answer;
        while (DBusMessage* message = Bus().dbus_connection_pop_message(connection)) {
            // The bus also delivers messages unrelated to this dialog, so the signal's interface,
            // member and path must match. Others are released and dropped.
            const bool mine = Bus().dbus_message_is_signal(message, kRequest, "Response") &&
                              Bus().dbus_message_get_path(message) &&
                              path == Bus().dbus_message_get_path(message);
            if (mine) answer = ReadResponse(message, request);
            Bus().dbus_message_unref(message);
            if (mine) return answer;
        }
        PumpWhileModal();
    }
}

// A session bus that exists already; never one started on demand.
bool SessionBusKnown() {
    // When the variable is missing, the socket at its usual place under XDG_RUNTIME_DIR counts as
    // well.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    return runtime && stat((std::string(runtime) + "/bus").c_str(), &info) == 0 &&
           S_ISSOCK(info.st_mode);
}

} // namespace

FileDialogAnswer RunPortalFileDialog(const FileDialogRequest& request) {
    FileDialogAnswer answer;
    answer.outcome = FileDialogAnswer::Outcome::Unavailable;
    // The bus is looked for first, so without one the library is not even loaded.
    if (!SessionBusKnown() || !LoadBus()) return answer;
    DBusError error;
    Bus().dbus_error_init(&error);
    // A private connection has its own message queue, so the loop in WaitForResponse cannot take
    // messages meant for other users of libdbus in the process.
    DBusConnection* connection = Bus().dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    Bus().dbus_error_free(&error);
    if (!connection) return answer;
    // By default libdbus ends the process when a bus connection obtained this way is lost.
    Bus().dbus_connection_set_exit_on_disconnect(connection, FALSE);
    static std::atomic<unsigned> counter{0};
    // The process id and a counter keep tokens apart between dialogs: the first in process 812
    // gets "y812_1".
    const std::string token = "y" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    const char* unique = Bus().dbus_bus_get_unique_name(connection);
    const std::string expected = PortalRequestPath(unique ? unique : "", token);
    // Subscribing comes before the call, or a quick response could be sent before the rule exists
    // and the wait would not end. If either step fails, the answer stays Unavailable and the tools
    // get their turn.
    if (unique && Subscribe(connection, expected)) {
        const std::string path = Call(connection, request, token, expected);
        if (!path.empty()) answer = WaitForResponse(connection, path, request);
    }
    // libdbus requires a private connection to be closed before its last reference is dropped.
    Bus().dbus_connection_close(connection);
    Bus().dbus_connection_unref(connection);
    return answer;
}

#endif

} // namespace yplat
