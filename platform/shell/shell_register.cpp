/*
 * Writes the freedesktop files that tie a file extension to a program: a MIME package, a desktop
 * entry and themed icons. RegisterFileType works in the current user's folders, adds a hidden
 * handler entry and makes it the default through xdg-mime. InstallFileType writes the same kinds
 * of file under a given data folder with a visible menu entry, and runs no tool. Both check their
 * arguments before writing anything, then attempt every file even if one fails, while a shared
 * Failure keeps the first failed step for Report.
 */
#include "platform/codepage/textconv.h"
#include "platform/kernel/kernel_internal.h"
#include "platform/kernel/utf.h"
#include "platform/windisplay.h"
#include "platform/winres.h"
#include "platform/winshell.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr WORD kProgramIcon = 20001;
constexpr WORD kDocumentIcon = 20002;
// The theme sizes tried for each icon; a size with no embedded image of exactly that size is
// skipped.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// The user's data and config folders, held without trailing slashes so that subfolders can be
// appended directly.
struct Folders {
    std::string data;
    std::string config;
};

// The variable when it holds an absolute path, else $HOME + tail; empty
// without an absolute home.
std::string UserFolder(const char* variable, const char* homeTail) {
    if (const char* value = std::getenv(variable); value && *value == '/') return value;
    const char* home = std::getenv("HOME");
    return home && *home == '/' ? std::string(home) + homeTail : std::string();
}

std::string Trimmed(std::string path) {
    // A lone "/" is kept, since an empty string means that no folder was found.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Accepted names go unescaped into file names, XML attributes, the MIME type and desktop-entry
// lines, so the allowed set leaves out slashes, dots, blanks, quotes and markup. Widening it means
// adding escapes at each of those places.
bool IsPlainName(const std::u16string& extension) {
    if (extension.empty() || extension.size() > 32) return false;
    for (char16_t c : extension) {
        const bool alnum =
            (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!alnum && c != u'_' && c != u'-' && c != u'+') return false;
    }
    return true;
}

// An absolute path of printable characters that survives UTF-8.
bool IsProgramPath(const std::u16string& path) {
    if (path.empty() || path[0] != u'/' || !yplat::IsUtf16(path)) return false;
    // Desktop entries are line-based, so a newline in the path would end the Exec line early. The
    // data folder given to Install goes through the same check.
    return std::none_of(path.begin(), path.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; });
}

// Changes ASCII letters only, independent of the locale; UTF-8 bytes above 0x7F pass through
// unchanged.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Control characters become blanks.
std::string PlainText(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return text;
}

// The first step that failed, and the system's errno when a file or folder
// could not be written (0 for any other step).
struct Failure {
    std::string step;
    int error = 0;
};

// Keeps the first step that failed; false.
bool Failed(Failure* failure, const std::string& step, int error = 0) {
    // Later failures are dropped, because the first one is usually the cause. The constant false
    // lets callers write "return Failed(...)".
    if (failure->step.empty()) *failure = {step, error};
    return false;
}

bool MakeFolders(const std::string& path) {
    // Creates the parents from the top down, open to the user only. The search starts at index 1
    // so that the first prefix is never empty.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    // An existing plain file also gives EEXIST, so the final path is checked to be a folder.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A single write may take only part of the data, so the loop goes on from where the last one
// stopped, and an interrupted write is tried again.
bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes beside the file and renames over it, so a reader sees the old or
// the new file whole. A failure names the folder.
bool PutFile(const std::string& folder, const std::string& name, const std::string& bytes,
             Failure* failure) {
    if (!MakeFolders(folder)) return Failed(failure, folder, errno);
    const std::string path = folder + "/" + name;
    // The temporary file sits in the target folder because rename can't cross file systems.
    // mkostemp replaces the six X characters with a unique ending.
    std::string temp = path + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Failed(failure, folder, errno);
    // mkostemp creates the file for its owner only; the mode is widened so that other users can
    // read an installed file.
    bool written = fchmod(fd, 0644) == 0 && WriteAll(fd, bytes);
    // errno is saved before close and unlink, either of which may overwrite it.
    int error = written ? 0 : errno;
    // Some file systems report a failed write only on close, so such a file must not replace the
    // old one. An earlier error is kept over this one.
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && rename(temp.c_str(), path.c_str()) == 0) return true;
    if (written) error = errno;
    // Reached only on failure, so that no temporary file stays behind.
    unlink(temp.c_str());
    return Failed(failure, folder, error);
}

// The double quote is escaped too, since the result is also used inside attribute values.
std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A magic string value: printable ASCII as it stands, other bytes and the
// backslash as \xHH.
std::string MagicValue(const BYTE* magic, DWORD size) {
    static const char kHex[] = "0123456789abcdef";
    std::string value;
    for (DWORD i = 0; i < size; ++i) {
        const BYTE b = magic[i];
        // The bytes 0x89 0x50 become "\x89P". A literal backslash is written as \x5c so that it
        // can't be read as the start of an escape.
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            value += static_cast<char>(b);
        } else {
            value += "\\x";
            value += kHex[b >> 4];
            value += kHex[b & 15];
        }
    }
    // XML escaping comes last, because printable bytes such as '<' and '"' pass the loop
    // unchanged.
    return XmlEscaped(value);
}

// Builds the shared-mime-info XML for one type. Only the comment and the magic value are escaped;
// type, icon and extension come from a name that passed IsPlainName. The magic rule matches at the
// start of the file and is left out when there are no magic bytes, so that the extension alone
// decides.
std::string MimePackage(const std::string& type, const std::string& comment,
                        const std::string& icon, const std::string& extension, const BYTE* magic,
                        DWORD magicSize) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"" +
        type + "\">\n";
    if (!comment.empty()) xml += "    <comment>" + XmlEscaped(comment) + "</comment>\n";
    xml += "    <icon name=\"" + icon + "\"/>\n";
    xml += "    <glob pattern=\"*." + extension + "\"/>\n";
    if (magic && magicSize) {
        xml += "    <magic priority=\"50\">\n"
               "      <match type=\"string\" offset=\"0\" value=\"" +
               MagicValue(magic, magicSize) +
               "\"/>\n"
               "    </magic>\n";
    }
    xml += "  </mime-type>\n</mime-info>\n";
    return xml;
}

// A desktop-entry string value: the backslash doubled.
std::string EntryString(const std::string& text) {
    std::string out;
    for (char c : text) {
        // In the file format a backslash starts an escape, so a single one would change or swallow
        // the character after it.
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The program as an Exec argument: '%' doubled; quoted when it holds a
// reserved character, with '"', '`', '$' and '\' escaped inside the quotes;
// then written as a string value.
std::string ExecProgram(const std::string& program) {
    // Two layers of escaping apply. The path /a$b is first quoted as "/a\$b", and EntryString then
    // doubles the backslash to give "/a\\$b". A percent sign alone needs no quotes: /50% becomes
    // /50%%, since a single one would start a field code.
    const bool quote = program.find_first_of(" \t\"'\\><~|&;$*?#()`") != std::string::npos;
    std::string argument = quote ? "\"" : "";
    for (char c : program) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) argument += '\\';
        if (c == '%') argument += '%';
        argument += c;
    }
    if (quote) argument += '"';
    return EntryString(argument);
}

// The program file's name without its extension.
std::string ProgramName(const std::string& program) {
    std::string name = program.substr(program.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    // Only the last extension goes, so "tool.tar.gz" gives "tool.tar". A leading dot is part of
    // the name, so ".tool" stays whole.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

// How an entry shows: a hidden handler of the type, or the program's menu
// entry under its own name.
struct EntryLook {
    std::string name; // empty: the program file's name
    bool inMenus = false;
};

std::string DesktopEntry(const std::string& program, const std::string& icon,
                         const std::string& type, const EntryLook& look) {
    std::string name = look.name.empty() ? ProgramName(program) : look.name;
    // A program path ending in a slash has no file name, so the icon's name stands in to keep the
    // Name value from being empty.
    if (name.empty()) name = icon;
    // A menu entry carries the window class so that the desktop can match the running window to
    // it; a plain handler is kept out of the menus.
    const std::string shown = look.inMenus ? "Categories=Graphics;\n"
                                             "StartupWMClass=" +
                                                 std::string(yplat::kDesktopWindowClass) + "\n"
                                           : "NoDisplay=true\n";
    // The %f after the program is the field code that the launcher replaces with the path of the
    // opened file.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           EntryString(name) +
           "\n"
           "Exec=" +
           ExecProgram(program) +
           " %f\n"
           "Icon=" +
           icon +
           "\n"
           "MimeType=" +
           type + ";\n" + shown + "Terminal=false\n";
}

// Every square embedded image of the icon at a theme size, as
// icons/hicolor/<n>x<n>/<context>/<name>.png; false when one was not written.
bool PutIcons(const std::string& data, WORD id, const char* context, const std::string& name,
              Failure* failure) {
    bool written = true;
    for (int size : kIconSizes) {
        const yplat::EmbeddedResource* image = yplat::FindModuleResource(
            nullptr, yplat::ResourceKind::Icon, MAKEINTRESOURCEW(id), size);
        // The lookup may find nothing or an image of another size; writing that one would put a
        // wrongly sized file in the theme folder.
        if (!image || image->width != size || image->height != size) continue;
        const std::string folder = data + "/icons/hicolor/" + std::to_string(size) + "x" +
                                   std::to_string(size) + "/" + context;
        const std::string png(reinterpret_cast<const char*>(image->bytes), image->size);
        // PutFile stands first in the expression so that it still runs after an earlier size has
        // failed.
        written = PutFile(folder, name + ".png", png, failure) && written;
    }
    return written;
}

// The environment with the user's folders given as absolute paths, so the
// tool writes where the files went.
std::vector<std::string> ToolEnvironment(const Folders& folders) {
    std::vector<std::string> env;
    for (char** entry = environ; entry && *entry; ++entry) {
        // The old values are left out rather than followed by new ones, because with duplicate
        // names it is unclear which one a program reads. The lengths 14 and 16 include the equals
        // sign.
        if (std::strncmp(*entry, "XDG_DATA_HOME=", 14) != 0 &&
            std::strncmp(*entry, "XDG_CONFIG_HOME=", 16) != 0)
            env.emplace_back(*entry);
    }
    env.push_back("XDG_DATA_HOME=" + folders.data);
    env.push_back("XDG_CONFIG_HOME=" + folders.config);
    return env;
}

// The pointers lead into the strings of the given vector, which must outlive them and stay
// unchanged while they are in use. The closing null is what the spawn call needs to find the end.
std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs the tool from PATH with no shell and no terminal; true when it ended with 0.
bool RunTool(std::vector<std::string> args, const Folders& folders) {
    std::vector<std::string> env = ToolEnvironment(folders);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started =
        posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // No process exists if the start failed, so there is nothing to wait for.
    if (!started) return false;
    int status = 0;
    // A signal may interrupt the wait; giving up then would leave a zombie and lose the exit
    // status.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The type's names, from a checked extension.
struct TypeNames {
    std::string ext, id, type, documentIcon;
};

// For the extension "Abc" the id is "AbcFile", the type "application/x-abc" and the document icon
// "application-x-abc". The extension and id keep their case, while the type and icon are lowered.
// The icon name is the type with its slash replaced by a hyphen.
TypeNames NamesOf(const std::u16string& wideExtension) {
    const std::string ext = yplat::Utf16ToUtf8(wideExtension);
    return {ext, ext + "File", "application/x-" + Lower(ext), "application-x-" + Lower(ext)};
}

// Has to pass before NamesOf and the writers run, since they insert the extension without escaping
// it. The rejected text is stripped of control characters for the message.
bool CheckArguments(const std::u16string& extension, const std::u16string& program,
                    Failure* failure) {
    if (!IsPlainName(extension))
        return Failed(failure, "extension " + PlainText(yplat::Utf16ToUtf8(extension)));
    if (!IsProgramPath(program))
        return Failed(failure, "program " + PlainText(yplat::Utf16ToUtf8(program)));
    return true;
}

bool PutPackage(const std::string& data, const TypeNames& names, const std::u16string& description,
                const BYTE* magic, DWORD magicSize, Failure* failure) {
    // Line breaks and other control characters in the description turn into blanks, which keeps
    // the XML valid.
    const std::string comment = PlainText(yplat::Utf16ToUtf8(description));
    return PutFile(
        data + "/mime/packages", names.id + ".xml",
        MimePackage(names.type, comment, names.documentIcon, names.ext, magic, magicSize), failure);
}

bool Register(const std::u16string& wideExtension, const std::u16string& description,
              const std::u16string& wideProgram, const BYTE* magic, DWORD magicSize,
              Failure* failure) {
    if (!CheckArguments(wideExtension, wideProgram, failure)) return false;
    const Folders folders{Trimmed(UserFolder("XDG_DATA_HOME", "/.local/share")),
                          Trimmed(UserFolder("XDG_CONFIG_HOME", "/.config"))};
    if (folders.data.empty()) return Failed(failure, "XDG_DATA_HOME");
    // No file is written to the config folder here, but ToolEnvironment passes it to xdg-mime,
    // which needs it to record the default.
    if (folders.config.empty()) return Failed(failure, "XDG_CONFIG_HOME");

    const TypeNames names = NamesOf(wideExtension);
    const std::string program = yplat::Utf16ToUtf8(wideProgram);
    // Each result is held in its own variable instead of being chained with &&, so one failed file
    // doesn't stop the others from being written.
    const bool package = PutPackage(folders.data, names, description, magic, magicSize, failure);
    const bool entry = PutFile(folders.data + "/applications", names.id + ".desktop",
                               DesktopEntry(program, names.id, names.type, {}), failure);
    const bool programIcons = PutIcons(folders.data, kProgramIcon, "apps", names.id, failure);
    const bool documentIcons =
        PutIcons(folders.data, kDocumentIcon, "mimetypes", names.documentIcon, failure);
    const std::vector<std::string> makeDefault = {"xdg-mime", "default", names.id + ".desktop",
                                                  names.type};
    // The default is set only once the desktop entry exists, as it would otherwise name a missing
    // file. If the tool fails, Failed records the command, and the files already written stay in
    // place.
    const bool isDefault =
        entry && (RunTool(makeDefault, folders) ||
                  Failed(failure, "xdg-mime default " + names.id + ".desktop " + names.type));
    return package && entry && programIcons && documentIcons && isDefault;
}

bool Install(const std::u16string& wideExtension, const std::u16string& description,
             const std::u16string& wideProgram, const BYTE* magic, DWORD magicSize,
             const std::u16string& wideData, const std::u16string& wideName, Failure* failure) {
    if (!CheckArguments(wideExtension, wideProgram, failure)) return false;
    // The target folder comes from the caller, so neither HOME nor the XDG variables are
    // consulted.
    if (!IsProgramPath(wideData))
        return Failed(failure, "folder " + PlainText(yplat::Utf16ToUtf8(wideData)));
    const std::string name = PlainText(yplat::Utf16ToUtf8(wideName));
    // The desktop file and the program icon use the lowered name, while the menu shows the name as
    // given: "Paint" is listed as such but stored as paint.desktop.
    const std::string file = Lower(name);
    if (!IsPlainName(wideName)) return Failed(failure, "name " + name);

    const TypeNames names = NamesOf(wideExtension);
    const std::string data = Trimmed(yplat::Utf16ToUtf8(wideData));
    const std::string program = yplat::Utf16ToUtf8(wideProgram);
    const bool package = PutPackage(data, names, description, magic, magicSize, failure);
    const bool entry = PutFile(data + "/applications", file + ".desktop",
                               DesktopEntry(program, file, names.type, {name, true}), failure);
    const bool programIcons = PutIcons(data, kProgramIcon, "apps", file, failure);
    const bool documentIcons =
        PutIcons(data, kDocumentIcon, "mimetypes", names.documentIcon, failure);
    return package && entry && programIcons && documentIcons;
}

// The failed step's name for the caller, and its system error as the last
// error (0 for a step that wrote nothing).
void Report(const Failure& failed, std::u16string* failure) {
    // On success the step is empty, so the caller's string is cleared.
    if (failure) *failure = yplat::Utf8ToUtf16(failed.step);
    // The last error is left alone on success. After a failure it is always set, to 0 when no
    // system error goes with the step.
    if (!failed.step.empty())
        SetLastError(failed.error ? ykernel::ErrorFromErrno(failed.error) : 0);
}

} // namespace

namespace yplat {

bool RegisterFileType(LPCWSTR extension, LPCWSTR description, LPCWSTR programPath,
                      const BYTE* magic, DWORD magicSize, std::u16string* failure) {
    Failure failed;
    const bool registered = Register(WideOrEmpty(extension), WideOrEmpty(description),
                                     WideOrEmpty(programPath), magic, magicSize, &failed);
    // Runs on both outcomes, so text left in the caller's string by an earlier call can't pass for
    // a new failure.
    Report(failed, failure);
    return registered;
}

bool InstallFileType(LPCWSTR extension, LPCWSTR description, LPCWSTR programPath, const BYTE* magic,
                     DWORD magicSize, LPCWSTR dataFolder, LPCWSTR name, std::u16string* failure) {
    Failure failed;
    const bool installed =
        Install(WideOrEmpty(extension), WideOrEmpty(description), WideOrEmpty(programPath), magic,
                magicSize, WideOrEmpty(dataFolder), WideOrEmpty(name), &failed);
    Report(failed, failure);
    return installed;
}

} // namespace yplat
