/*
 * Rebuilds a Windows command line from the process's argument list and converts between such lines
 * and word lists. On first use the arguments are read from /proc, joined with quoting, and stored
 * in a wide and an ANSI string. Both getters run the same once-only step and return pointers into
 * those strings, so the addresses stay the same from call to call.
 */
#include "platform/kernel/kernel_cmdline.h"

#include "platform/kernel/kernel_internal.h"
#include "platform/wincodepage.h"
#include "platform/winprocess.h"

#include <fstream>
#include <iterator>
#include <mutex>

namespace ykernel {

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

size_t FirstWord(const std::u16string& line, std::u16string* word) {
    size_t i = 0;
    if (i < line.size() && line[i] == u'"') {
        size_t end = line.find(u'"', 1);
        if (end == std::u16string::npos) end = line.size();
        *word = line.substr(1, end - 1);
        // Continues right after the closing quote, so text that touches it starts a new word: "a"b
        // gives a and then b.
        return end < line.size() ? end + 1 : end;
    }
    while (i < line.size() && !IsBlank(line[i]))
        ++i;
    *word = line.substr(0, i);
    return i;
}

} // namespace

std::vector<std::u16string> SplitCommandLine(const std::u16string& line) {
    std::vector<std::u16string> words;
    std::u16string word;
    size_t i = FirstWord(line, &word);
    // The first word is added even when it is empty, so an empty line gives one empty word.
    words.push_back(word);
    for (;;) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i >= line.size()) break;
        word.clear();
        bool quoted = false;
        while (i < line.size() && (quoted || !IsBlank(line[i]))) {
            size_t slashes = 0;
            while (i < line.size() && line[i] == u'\\')
                ++slashes, ++i;
            if (i < line.size() && line[i] == u'"') {
                // With three backslashes before a quote, one is kept and the quote is literal;
                // with two, one is kept and the quote opens or closes a group.
                word.append(slashes / 2, u'\\');
                if (slashes % 2) {
                    word += u'"';
                } else if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
                    word += u'"';
                    // A doubled quote inside a group adds one literal quote and leaves the group
                    // open; this skips the first of the pair.
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                word.append(slashes, u'\\');
                // Checked again because the run of backslashes may have ended at a blank or at the
                // end of the line.
                if (i < line.size() && (quoted || !IsBlank(line[i]))) word += line[i++];
            }
        }
        words.push_back(word);
    }
    return words;
}

std::u16string JoinCommandLine(const std::vector<std::u16string>& arguments) {
    std::u16string line;
    for (size_t n = 0; n < arguments.size(); ++n) {
        const std::u16string& argument = arguments[n];
        if (n) line += u' ';
        bool quote = argument.empty() || argument.find_first_of(u" \t\"") != std::u16string::npos;
        if (n == 0) { // the first word knows no escapes
            line += quote ? u"\"" + argument + u"\"" : argument;
            continue;
        }
        if (!quote) {
            line += argument;
            continue;
        }
        line += u'"';
        size_t slashes = 0;
        for (char16_t c : argument) {
            if (c == u'\\') {
                ++slashes;
                continue;
            }
            // Backslashes are doubled only before a quote, with one more to escape the quote
            // itself: one backslash and a quote become three backslashes and a quote.
            line.append(c == u'"' ? slashes * 2 + 1 : slashes, u'\\');
            slashes = 0;
            line += c;
        }
        // Backslashes at the end are doubled too, or the closing quote would be read as escaped.
        line.append(slashes * 2, u'\\');
        line += u'"';
    }
    return line;
}

} // namespace ykernel

using namespace ykernel;

namespace {

std::u16string gWideLine;
std::string gAnsiLine;

void ReadCommandLine() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::u16string> arguments;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        arguments.push_back(NameToUtf16(all.substr(start, end - start)));
        // Each argument ends with a NUL, so stepping one past it keeps empty arguments as empty
        // words.
        start = end + 1;
    }
    gWideLine = JoinCommandLine(arguments);
    // The length of -1 makes the size include the terminating NUL, which therefore becomes the
    // last character of gAnsiLine.
    int size = WideCharToMultiByte(CP_ACP, 0, gWideLine.c_str(), -1, nullptr, 0, nullptr, nullptr);
    gAnsiLine.resize(static_cast<size_t>(size));
    WideCharToMultiByte(CP_ACP, 0, gWideLine.c_str(), -1, gAnsiLine.data(), size, nullptr, nullptr);
}

std::once_flag gReadOnce;

} // namespace

LPWSTR GetCommandLineW() {
    std::call_once(gReadOnce, ReadCommandLine);
    return gWideLine.data();
}

LPSTR GetCommandLineA() {
    std::call_once(gReadOnce, ReadCommandLine);
    return gAnsiLine.data();
}
