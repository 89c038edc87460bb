/*
 * Turns the text/uri-list of a drop into UTF-16 paths. PathsOfUriList cuts the list into lines and
 * hands each URI to LocalPath, which checks scheme, characters and host before DecodeFileUri
 * resolves the escapes. A refused URI is skipped and the lines after it are still read.
 */
#include "platform/backend/x11/x11_urilist.h"
#include "platform/dialogs/dlg_providers.h"
#include "platform/kernel/kernel_internal.h"

#include <algorithm>
#include <unistd.h>

namespace yplat::x11 {

namespace {

bool SameAscii(std::string_view a, std::string_view b) {
    // Folds A to Z only, so the result does not depend on the locale as tolower would.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// The bytes of the local path of one URI, whatever their encoding; false
// when it is to be refused.
bool LocalPath(std::string_view uri, std::string_view hostName, std::string& path) {
    if (uri.size() < 5 || !SameAscii(uri.substr(0, 5), "file:")) return false;
    if (std::any_of(uri.begin(), uri.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return false;
    std::string_view rest = uri.substr(5);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return false;
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !SameAscii(host, "localhost") && !SameAscii(host, hostName))
            return false;
        rest.remove_prefix(slash);
    } else if (rest.empty() || rest.front() != '/') {
        return false;
    }
    return DecodeFileUri("file://" + std::string(rest), path);
}

} // namespace

std::vector<std::u16string> PathsOfUriList(std::string_view list, std::string_view hostName) {
    while (!list.empty() && list.back() == '\0')
        list.remove_suffix(1);
    std::vector<std::u16string> paths;
    while (!list.empty()) {
        const size_t end = std::min(list.find('\n'), list.size());
        std::string_view line = list.substr(0, end);
        // A last line without '\n' has `end` equal to the list's size; the clamp keeps
        // remove_prefix in range.
        list.remove_prefix(std::min(end + 1, list.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::string path;
        if (LocalPath(line, hostName, path)) paths.push_back(ykernel::NameToUtf16(path));
    }
    return paths;
}

std::string LocalHostName() {
    char name[256] = {};
    // A name cut to fit may come without a terminator; the last byte, zeroed and withheld from
    // gethostname, supplies it.
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

} // namespace yplat::x11
