/*
 * Derives the code page and keyboard layout from the process's locale variables, which are read
 * again on each query. A layout passed to ActivateKeyboardLayout overrides the derived one for the
 * whole process until ResetKeyboardLayout stores 0.
 */
#include "platform/winlocale.h"

#include "platform/codepage/keyboard_layout.h"

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// The layout the desktop switched to; 0 until a switch.
std::atomic<ULONG_PTR> gActiveLayout{0};

struct LocaleChoice {
    const char* prefix;
    UINT codePage;
    LANGID language;
};

constexpr LocaleChoice kChoices[] = {
    {"ja_JP", 932, MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT)},
    {"zh_CN", 936, MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)},
    {"ko_KR", 949, MAKELANGID(LANG_KOREAN, SUBLANG_DEFAULT)},
    {"zh_TW", 950, MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL)},
};
// Kept out of kChoices because its empty prefix would match whatever locale is tested.
constexpr LocaleChoice kDefault = {"", 1252, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)};

// The locale name the process runs under: LC_ALL, then LC_CTYPE, then LANG.
const char* ProcessLocale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "C";
}

const LocaleChoice& Choice() {
    const char* locale = ProcessLocale();
    // The prefix match ignores the encoding suffix: "ja_JP.UTF-8" gives 932, while a bare "ja"
    // falls to the default.
    for (const auto& choice : kChoices)
        if (std::strncmp(locale, choice.prefix, std::strlen(choice.prefix)) == 0) return choice;
    return kDefault;
}

} // namespace

UINT GetACP() {
    return Choice().codePage;
}

HKL GetKeyboardLayout(DWORD) {
    if (const ULONG_PTR active = gActiveLayout.load()) return reinterpret_cast<HKL>(active);
    const LANGID language = Choice().language;
    // The language fills both halves of the handle: Japanese, 0x0411, gives 0x04110411.
    return reinterpret_cast<HKL>(static_cast<ULONG_PTR>(MAKELONG(language, language)));
}

HKL ActivateKeyboardLayout(HKL hkl, UINT) {
    const HKL previous = GetKeyboardLayout(0);
    gActiveLayout.store(reinterpret_cast<ULONG_PTR>(hkl));
    return previous;
}

namespace yplat {

void ResetKeyboardLayout() {
    gActiveLayout.store(0);
}

} // namespace yplat
