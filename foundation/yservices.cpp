/*
 * Wraps Win32 calls for the code page, time zone and console, turning a failed call into a plain
 * 0. The interface language is the one value kept between calls, and it is worked out on first
 * request.
 */
#include "foundation/yservices.h"

#include "foundation/ystr.h"
#include "platform/winkernel.h"
#include "platform/winlocale.h"

#include <cstring>

namespace {

// 0 means undecided, which makes the next YGetUILanguage consult the code page.
int gUILanguage = 0;

} // namespace

int YCodePageKind(unsigned codePage) {
    switch (codePage) {
    case 932:
        return kCodePage932;
    case 949:
        return kCodePage949;
    case 936:
        return kCodePage936;
    case 950:
        return kCodePage950;
    default:
        return kCodePageAnsiKeepLF;
    }
}

int YGetACPKind() {
    return YCodePageKind(GetACP());
}

int YGetUILanguage() {
    if (gUILanguage == 0) gUILanguage = GetACP() == 932 ? kUILanguageJapanese : kUILanguageEnglish;
    return gUILanguage;
}

void YSetUILanguage(int language) {
    // Any value other than the two languages, say 3, is stored as 0.
    gUILanguage = language == kUILanguageJapanese || language == kUILanguageEnglish ? language : 0;
}

int YGetTimeZoneBias() {
    TIME_ZONE_INFORMATION zone{};
    if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return 0;
    return static_cast<int>(zone.Bias);
}

int YConsole_Write(const char* text) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!text || !out || out == INVALID_HANDLE_VALUE) return 0;
    DWORD written = 0;
    if (!WriteFile(out, text, static_cast<DWORD>(std::strlen(text)), &written, nullptr)) return 0;
    return static_cast<int>(written);
}

int YConsole_ReadLine(char* buffer) {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    if (!buffer || !in || in == INVALID_HANDLE_VALUE) return 0;
    DWORD got = 0;
    // Ten bytes at most leave buffer[10] free for the terminator. On failure the buffer is not
    // terminated.
    if (!ReadFile(in, buffer, 10, &got, nullptr)) return 0;
    int n = static_cast<int>(got);
    // LF goes first because CR stands before it: "ab" CR LF arrives as 4 bytes and ends as 2.
    if (n > 0 && buffer[n - 1] == '\n') --n;
    if (n > 0 && buffer[n - 1] == '\r') --n;
    buffer[n] = 0;
    return n;
}

bool YGuiResources_Count(int& gdiCount, int& userCount) {
    gdiCount = 0;
    userCount = 0;
    return false;
}

void YNoOp() {}

int YReturnZero() {
    return 0;
}

bool YReturnFalse() {
    return false;
}
