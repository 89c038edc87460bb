/*
 * Translates between the file dialog request and the forms its providers use. ParseFilterList
 * turns the caller's filter text into FileFilter entries; PortalFilters, ZenityArguments and
 * KdialogArguments prepare the request for a provider; DecodeFileUri, SplitToolOutput and
 * FilterIndexForPath interpret what comes back. The functions share no state, so they depend on
 * their arguments alone. Filter numbers are 1-based, with 0 for none, hence the index - 1 wherever
 * the filter vector is read.
 */
#include "platform/dialogs/dlg_providers.h"
#include "platform/kernel/utf.h"

#include <fnmatch.h>
#include <string>
#include <string_view>

namespace yplat {
namespace {

// Splits at semicolons, trims spaces and drops empty pieces: "*.txt; *.md;" gives "*.txt" and
// "*.md". The loop also runs with start equal to the size, which handles the empty piece after a
// final semicolon.
std::vector<std::string> SplitPatterns(const std::string& text) {
    std::vector<std::string> patterns;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string pattern = text.substr(start, end - start);
        const size_t first = pattern.find_first_not_of(' ');
        const size_t last = pattern.find_last_not_of(' ');
        if (first != std::string::npos) patterns.push_back(pattern.substr(first, last - first + 1));
        start = end + 1;
    }
    return patterns;
}

// Separators of the tools' filter syntax cannot appear inside their fields.
std::string Clean(const std::string& text, const char* forbidden) {
    std::string result;
    for (char c : text)
        result += std::string_view(forbidden).find(c) == std::string_view::npos ? c : ' ';
    return result;
}

// Filters in the order offered: the initial one first, the others as given.
std::vector<int> OfferOrder(const FileDialogRequest& request) {
    std::vector<int> order;
    const int count = static_cast<int>(request.filters.size());
    // With three filters and index 2 the order is 2, 1, 3; an index out of range gives 1, 2, 3.
    if (request.filterIndex >= 1 && request.filterIndex <= count)
        order.push_back(request.filterIndex);
    for (int i = 1; i <= count; ++i)
        if (i != request.filterIndex) order.push_back(i);
    return order;
}

// The trailing slash is what tells a start folder from a proposed file when fileName is empty.
std::string StartPath(const FileDialogRequest& request) {
    std::string path = request.folder.empty() ? std::string("/") : request.folder;
    if (path.back() != '/') path += '/';
    return path + request.fileName;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The owner's X window id in decimal from its "x11:" hexadecimal name; empty for other
// names and anything that is not a plain hexadecimal number.
std::string AttachId(const std::string& parentWindow) {
    constexpr std::string_view kPrefix = "x11:";
    // At most eight digits are taken, so the id fits 32 bits. "x11:1f" gives "31"; an id of zero
    // gives an empty string, and the callers then leave the attach option out.
    if (parentWindow.size() <= kPrefix.size() || parentWindow.size() > kPrefix.size() + 8 ||
        parentWindow.compare(0, kPrefix.size(), kPrefix) != 0)
        return {};
    unsigned long id = 0;
    for (char c : std::string_view(parentWindow).substr(kPrefix.size())) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return {};
        id = id * 16 + static_cast<unsigned long>(digit);
    }
    return id ? std::to_string(id) : std::string();
}

// The end of the bracket expression opening at `open`; npos when it is not closed.
size_t BracketEnd(std::string_view pattern, size_t open) {
    size_t at = open + 1;
    if (at < pattern.size() && (pattern[at] == '!' || pattern[at] == '^')) ++at;
    // A ']' directly after the opening, or after its negation sign, is a member of the set and
    // does not close it: in "[]a]" the search starts at 2 and finds the end at 3.
    if (at < pattern.size() && pattern[at] == ']') ++at;
    return pattern.find(']', at);
}

} // namespace

// Spells out both cases of each ASCII letter for matchers that respect case: "*.txt" becomes
// "*.[tT][xX][tT]". Other bytes, including those of UTF-8 sequences, pass through unchanged.
std::string CaseFoldedGlob(std::string_view pattern) {
    std::string folded;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        const size_t close = c == '[' ? BracketEnd(pattern, i) : std::string_view::npos;
        if (close != std::string_view::npos) {
            // Copied as it stands, since folding the letters inside would nest brackets and change
            // the set. The letters of such a set therefore keep their case.
            folded += pattern.substr(i, close - i + 1);
            i = close;
        } else if (c == '[') {
            folded += "[[]"; // a bracket that closes nowhere stands for itself
        } else if (c == '\\' && i + 1 < pattern.size()) {
            // The escaped pair is copied whole; folding its letter would leave the backslash
            // escaping the new bracket instead. The increment here and the loop's own step past
            // both characters.
            folded += pattern.substr(i++, 2);
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            const char lower = static_cast<char>(c | 0x20);
            folded += {'[', lower, static_cast<char>(lower - 0x20), ']'};
        } else {
            folded += c;
        }
    }
    return folded;
}

// Order and descriptions are kept, because ReadCurrentFilter finds the portal's chosen filter by
// comparing its description with the request's.
std::vector<FileFilter> PortalFilters(const FileDialogRequest& request) {
    std::vector<FileFilter> filters;
    for (const FileFilter& filter : request.filters) {
        FileFilter folded{filter.description, {}};
        for (const std::string& pattern : filter.patterns)
            folded.patterns.push_back(CaseFoldedGlob(pattern));
        filters.push_back(std::move(folded));
    }
    return filters;
}

std::vector<FileFilter> ParseFilterList(LPCWSTR filter) {
    std::vector<FileFilter> filters;
    if (!filter) return filters;
    const WCHAR* p = filter;
    // Each round takes a description and its patterns, so "Text", zero, "*.txt", zero, zero gives
    // one filter. The caller's text must end with the extra zero, as that is what stops the walk.
    while (*p) {
        const std::u16string description(p);
        p += description.size() + 1;
        const std::u16string patterns(p);
        p += patterns.size() + (patterns.empty() ? 0 : 1);
        filters.push_back({Utf16ToUtf8(description), SplitPatterns(Utf16ToUtf8(patterns))});
        // An empty pattern string is taken as the end of the list. The description before it is
        // still kept, as a filter without patterns, and nothing past that zero is read.
        if (patterns.empty()) break;
    }
    return filters;
}

bool DecodeFileUri(std::string_view uri, std::string& path) {
    constexpr std::string_view kScheme = "file://";
    if (uri.substr(0, kScheme.size()) != kScheme) return false;
    uri.remove_prefix(kScheme.size());
    const size_t slash = uri.find('/');
    if (slash == std::string_view::npos) return false;
    const std::string_view host = uri.substr(0, slash);
    if (!host.empty() && host != "localhost") return false;
    uri.remove_prefix(slash);
    std::string decoded;
    for (size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] != '%') {
            decoded += uri[i];
            continue;
        }
        if (i + 2 >= uri.size()) return false;
        const int high = HexValue(uri[i + 1]);
        const int low = HexValue(uri[i + 2]);
        // An encoded zero byte is refused, because it would cut the path short wherever it is used
        // as a C string.
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return false;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    path = decoded;
    return true;
}

// The path follows the portal's rule for request objects, so it can be known before the call:
// ":1.42" with token "y7_1" ends in "/1_42/y7_1".
std::string PortalRequestPath(std::string_view uniqueName, std::string_view token) {
    std::string sender(uniqueName.substr(uniqueName.empty() || uniqueName[0] != ':' ? 0 : 1));
    for (char& c : sender)
        if (c == '.') c = '_';
    return "/org/freedesktop/portal/desktop/request/" + sender + "/" + std::string(token);
}

std::vector<std::string> ZenityArguments(const FileDialogRequest& request) {
    std::vector<std::string> args = {"zenity", "--file-selection"};
    if (const std::string id = AttachId(request.parentWindow); !id.empty())
        args.push_back("--attach=" + id);
    if (!request.title.empty()) args.push_back("--title=" + request.title);
    if (request.save) args.push_back("--save");
    if (request.multiple) {
        args.push_back("--multiple");
        // A newline as separator makes several paths come out one to a line, the form
        // SplitToolOutput reads.
        args.push_back("--separator=\n");
    }
    args.push_back("--filename=" + StartPath(request));
    for (int index : OfferOrder(request)) {
        const FileFilter& filter = request.filters[index - 1];
        // The bar divides name from patterns, so it is blanked inside both. A text filter becomes
        // "Text files | *.[tT][xX][tT]".
        std::string value = Clean(filter.description, "|\n\r") + " |";
        for (const std::string& pattern : filter.patterns)
            value += " " + CaseFoldedGlob(Clean(pattern, "| \n\r"));
        args.push_back("--file-filter=" + value);
    }
    return args;
}

std::vector<std::string> KdialogArguments(const FileDialogRequest& request) {
    std::vector<std::string> args = {"kdialog"};
    if (const std::string id = AttachId(request.parentWindow); !id.empty()) {
        args.push_back("--attach");
        args.push_back(id);
    }
    if (!request.title.empty()) {
        args.push_back("--title");
        args.push_back(request.title);
    }
    args.push_back(request.save ? "--getsavefilename" : "--getopenfilename");
    // The start path and the filter are positional arguments, so they must follow the mode option
    // in this order.
    args.push_back(StartPath(request));
    std::string filters;
    for (int index : OfferOrder(request)) {
        const FileFilter& filter = request.filters[index - 1];
        if (!filters.empty()) filters += "\n";
        std::string patterns;
        for (const std::string& pattern : filter.patterns)
            patterns += (patterns.empty() ? "" : " ") + CaseFoldedGlob(Clean(pattern, "| \n\r"));
        // Here the patterns come before the bar and the name after it, the reverse of zenity, and
        // the filters are joined by newlines into one argument.
        filters += patterns + "|" + Clean(filter.description, "|\n\r");
    }
    if (!filters.empty()) args.push_back(filters);
    if (request.multiple) {
        args.push_back("--multiple");
        args.push_back("--separate-output");
    }
    return args;
}

std::vector<std::string> SplitToolOutput(std::string_view output) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string_view::npos) end = output.size();
        std::string line(output.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Finds the filter a chosen path belongs to by matching the file name alone, ignoring case. The
// initial filter is tried first, so with "*.txt" as 1, "*" as 2 and 2 initial, "a.txt" gives 2.
// Without a match the result is 0.
int FilterIndexForPath(const FileDialogRequest& request, std::string_view path) {
    const size_t slash = path.rfind('/');
    const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    for (int index : OfferOrder(request))
        for (const std::string& pattern : request.filters[index - 1].patterns)
            if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return index;
    return 0;
}

} // namespace yplat
