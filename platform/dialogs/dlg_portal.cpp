#include "platform/dialogs/dlg_providers.h"

#ifdef Y_HAVE_DBUS
#include <atomic>
#include <cstdlib>
#include <dbus/dbus.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace yplat {

#ifndef Y_HAVE_DBUS

FileDialogAnswer RunPortalFileDialog(const FileDialogRequest&) {
    FileDialogAnswer answer;
    answer.outcome = FileDialogAnswer::Outcome::Unavailable;
    return answer;
}

#else

namespace {

constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalObject = "/org/freedesktop/portal/desktop";
constexpr const char* kFileChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
constexpr int kCallTimeoutMs = 5000;

void AppendString(DBusMessageIter* iter, const std::string& text) {
    const char* value = text.c_str();
    dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &value);
}

// Opens "{sv}" entry `key` with a variant of `signature`; the caller fills `variant`.
void OpenEntry(DBusMessageIter* dict, const char* key, const char* signature,
               DBusMessageIter* entry, DBusMessageIter* variant) {
    dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, entry);
    dbus_message_iter_append_basic(entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(entry, DBUS_TYPE_VARIANT, signature, variant);
}

void CloseEntry(DBusMessageIter* dict, DBusMessageIter* entry, DBusMessageIter* variant) {
    dbus_message_iter_close_container(entry, variant);
    dbus_message_iter_close_container(dict, entry);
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
    dbus_bool_t flag = value ? TRUE : FALSE;
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &flag);
    CloseEntry(dict, &entry, &variant);
}

void AddBytesOption(DBusMessageIter* dict, const char* key, const std::string& value) {
    DBusMessageIter entry, variant, array;
    OpenEntry(dict, key, "ay", &entry, &variant);
    dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "y", &array);
    for (size_t i = 0; i <= value.size(); ++i) {
        unsigned char byte = i < value.size() ? static_cast<unsigned char>(value[i]) : 0;
        dbus_message_iter_append_basic(&array, DBUS_TYPE_BYTE, &byte);
    }
    dbus_message_iter_close_container(&variant, &array);
    CloseEntry(dict, &entry, &variant);
}

void AppendFilter(DBusMessageIter* container, const FileFilter& filter) {
    DBusMessageIter tuple, patterns;
    dbus_message_iter_open_container(container, DBUS_TYPE_STRUCT, nullptr, &tuple);
    AppendString(&tuple, filter.description);
    dbus_message_iter_open_container(&tuple, DBUS_TYPE_ARRAY, "(us)", &patterns);
    for (const std::string& pattern : filter.patterns) {
        DBusMessageIter item;
        dbus_message_iter_open_container(&patterns, DBUS_TYPE_STRUCT, nullptr, &item);
        dbus_uint32_t kind = 0;
        dbus_message_iter_append_basic(&item, DBUS_TYPE_UINT32, &kind);
        AppendString(&item, pattern);
        dbus_message_iter_close_container(&patterns, &item);
    }
    dbus_message_iter_close_container(&tuple, &patterns);
    dbus_message_iter_close_container(container, &tuple);
}

void AddFilters(DBusMessageIter* dict, const FileDialogRequest& request) {
    if (request.filters.empty()) return;
    DBusMessageIter entry, variant, array;
    OpenEntry(dict, "filters", "a(sa(us))", &entry, &variant);
    dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "(sa(us))", &array);
    for (const FileFilter& filter : request.filters)
        AppendFilter(&array, filter);
    dbus_message_iter_close_container(&variant, &array);
    CloseEntry(dict, &entry, &variant);
    OpenEntry(dict, "current_filter", "(sa(us))", &entry, &variant);
    AppendFilter(&variant, request.filters[request.filterIndex - 1]);
    CloseEntry(dict, &entry, &variant);
}

DBusMessage* BuildCall(const FileDialogRequest& request, const std::string& token) {
    DBusMessage* call = dbus_message_new_method_call(kPortalService, kPortalObject, kFileChooser,
                                                     request.save ? "SaveFile" : "OpenFile");
    if (!call) return nullptr;
    DBusMessageIter args, dict;
    dbus_message_iter_init_append(call, &args);
    AppendString(&args, request.parentWindow);
    AppendString(&args, request.title);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &dict);
    AddStringOption(&dict, "handle_token", token);
    AddBoolOption(&dict, "modal", true);
    if (!request.save) AddBoolOption(&dict, "multiple", request.multiple);
    AddFilters(&dict, request);
    if (!request.folder.empty()) AddBytesOption(&dict, "current_folder", request.folder);
    if (request.save && !request.fileName.empty())
        AddStringOption(&dict, "current_name", request.fileName);
    dbus_message_iter_close_container(&args, &dict);
    return call;
}

void ReadUris(DBusMessageIter* variant, FileDialogAnswer& answer) {
    if (dbus_message_iter_get_arg_type(variant) != DBUS_TYPE_ARRAY) return;
    DBusMessageIter array;
    dbus_message_iter_recurse(variant, &array);
    while (dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRING) {
        const char* uri = nullptr;
        dbus_message_iter_get_basic(&array, &uri);
        std::string path;
        if (uri && DecodeFileUri(uri, path)) answer.paths.push_back(path);
        dbus_message_iter_next(&array);
    }
}

void ReadCurrentFilter(DBusMessageIter* variant, const FileDialogRequest& request,
                       FileDialogAnswer& answer) {
    if (dbus_message_iter_get_arg_type(variant) != DBUS_TYPE_STRUCT) return;
    DBusMessageIter tuple;
    dbus_message_iter_recurse(variant, &tuple);
    if (dbus_message_iter_get_arg_type(&tuple) != DBUS_TYPE_STRING) return;
    const char* name = nullptr;
    dbus_message_iter_get_basic(&tuple, &name);
    for (size_t i = 0; name && i < request.filters.size(); ++i)
        if (request.filters[i].description == name) answer.filterIndex = static_cast<int>(i + 1);
}

FileDialogAnswer ReadResponse(DBusMessage* signal, const FileDialogRequest& request) {
    FileDialogAnswer answer;
    DBusMessageIter args;
    if (!dbus_message_iter_init(signal, &args) ||
        dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_UINT32)
        return answer;
    dbus_uint32_t code = 2;
    dbus_message_iter_get_basic(&args, &code);
    if (code == 1) answer.outcome = FileDialogAnswer::Outcome::Cancelled;
    if (code != 0 || !dbus_message_iter_next(&args) ||
        dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_ARRAY)
        return answer;
    DBusMessageIter dict;
    dbus_message_iter_recurse(&args, &dict);
    while (dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY) {
        DBusMessageIter entry, variant;
        dbus_message_iter_recurse(&dict, &entry);
        const char* key = nullptr;
        dbus_message_iter_get_basic(&entry, &key);
        if (dbus_message_iter_next(&entry) &&
            dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_VARIANT) {
            dbus_message_iter_recurse(&entry, &variant);
            const std::string name = key ? key : "";
            if (name == "uris") ReadUris(&variant, answer);
            if (name == "current_filter") ReadCurrentFilter(&variant, request, answer);
        }
        dbus_message_iter_next(&dict);
    }
    if (!request.multiple && answer.paths.size() > 1) answer.paths.resize(1);
    if (!answer.paths.empty()) answer.outcome = FileDialogAnswer::Outcome::Chosen;
    return answer;
}

bool Subscribe(DBusConnection* connection, const std::string& path) {
    const std::string rule = "type='signal',interface='" + std::string(kRequest) +
                             "',member='Response',path='" + path + "'";
    DBusError error;
    dbus_error_init(&error);
    dbus_bus_add_match(connection, rule.c_str(), &error);
    const bool ok = !dbus_error_is_set(&error);
    dbus_error_free(&error);
    return ok;
}

// Sends the call; gives the request path the portal answers on, empty on failure.
std::string Call(DBusConnection* connection, const FileDialogRequest& request,
                 const std::string& token, const std::string& expected) {
    DBusMessage* call = BuildCall(request, token);
    if (!call) return {};
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(connection, call, kCallTimeoutMs, &error);
    dbus_message_unref(call);
    std::string path;
    if (reply) {
        const char* handle = nullptr;
        if (dbus_message_get_args(reply, &error, DBUS_TYPE_OBJECT_PATH, &handle,
                                  DBUS_TYPE_INVALID) &&
            handle)
            path = handle;
        dbus_message_unref(reply);
    }
    dbus_error_free(&error);
    if (!path.empty() && path != expected && !Subscribe(connection, path)) return {};
    return path;
}

FileDialogAnswer WaitForResponse(DBusConnection* connection, const std::string& path,
                                 const FileDialogRequest& request) {
    FileDialogAnswer answer;
    for (;;) {
        if (!dbus_connection_read_write(connection, 50)) return answer;
        while (DBusMessage* message = dbus_connection_pop_message(connection)) {
            const bool mine = dbus_message_is_signal(message, kRequest, "Response") &&
                              dbus_message_get_path(message) &&
                              path == dbus_message_get_path(message);
            if (mine) answer = ReadResponse(message, request);
            dbus_message_unref(message);
            if (mine) return answer;
        }
        PumpWhileModal();
    }
}

// A session bus that exists already; never one started on demand.
bool SessionBusKnown() {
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
    if (!SessionBusKnown()) return answer;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    dbus_error_free(&error);
    if (!connection) return answer;
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    static std::atomic<unsigned> counter{0};
    const std::string token = "y" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    const char* unique = dbus_bus_get_unique_name(connection);
    const std::string expected = PortalRequestPath(unique ? unique : "", token);
    if (unique && Subscribe(connection, expected)) {
        const std::string path = Call(connection, request, token, expected);
        if (!path.empty()) answer = WaitForResponse(connection, path, request);
    }
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    return answer;
}

#endif

} // namespace yplat
