// Writes the program's menu entry, MIME package and icons below the shared
// data folder of an install: desktopfiles <data folder> <installed program>.
#include "app/ymywin.h"
#include "foundation/yosfile.h"
#include "foundation/ystr.h"
#include "platform/wincodepage.h"

#include <cstdio>
#include <string>

namespace {

// The length -1 makes the conversion count the closing null, so the buffer is one unit longer than
// the path and that unit is dropped: "ab" gives n = 3 and a path of 2 units. A failed conversion
// gives n = 0 and an empty path.
YStr PathArgument(const char* text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::u16string wide(n > 0 ? static_cast<size_t>(n) : 0, u'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text, -1, reinterpret_cast<LPWSTR>(wide.data()), n);
    if (!wide.empty()) wide.pop_back();
    YStr path;
    YOsPath_ToStr(wide, path);
    return path;
}

// The reverse of PathArgument, with the closing null likewise counted and then dropped.
std::string Utf8(const std::u16string& wide) {
    const LPCWSTR text = reinterpret_cast<LPCWSTR>(wide.c_str());
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), n, nullptr, nullptr);
    if (!narrow.empty()) narrow.pop_back();
    return narrow;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: desktopfiles <data folder> <installed program>\n");
        return 2;
    }
    YStr failure;
    // The arguments change places here: the installed program goes first and the data folder
    // second.
    if (YMyWin::InstallQxeFileType(PathArgument(argv[2]), PathArgument(argv[1]), &failure))
        return 0;
    std::fprintf(stderr, "desktopfiles: failed at %s\n", Utf8(YOsPath_FromStr(failure)).c_str());
    return 1;
}
