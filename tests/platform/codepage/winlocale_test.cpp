/*
 * Checks that the locale in LANG decides both the ANSI code page and the keyboard language.
 */
#include "platform/winlocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct LocaleCase {
    const char* locale;
    UINT codePage;
    WORD language;
};

class LocaleChoiceTest : public ::testing::TestWithParam<LocaleCase> {
protected:
    // LC_ALL and LC_CTYPE take precedence over LANG by POSIX rules, so all three are saved and
    // cleared before a case sets LANG.
    void SetUp() override {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? old : "");
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (auto& [name, value] : saved_) {
            // An empty saved value stands for a variable that was not set, so it is removed again
            // rather than set to an empty string.
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
    }
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_P(LocaleChoiceTest, CodePageAndKeyboardLanguageFollowLocale) {
    setenv("LANG", GetParam().locale, 1);
    EXPECT_EQ(GetACP(), GetParam().codePage);
    auto layout = reinterpret_cast<ULONG_PTR>(GetKeyboardLayout(0));
    // The low word of a layout handle is its language identifier; de_DE expects 0x0409, the same
    // as en_US.
    EXPECT_EQ(LOWORD(layout), GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(Locales, LocaleChoiceTest,
                         ::testing::Values(LocaleCase{"ja_JP.UTF-8", 932, 0x0411},
                                           LocaleCase{"zh_CN.UTF-8", 936, 0x0804},
                                           LocaleCase{"ko_KR.UTF-8", 949, 0x0412},
                                           LocaleCase{"zh_TW.UTF-8", 950, 0x0404},
                                           LocaleCase{"en_US.UTF-8", 1252, 0x0409},
                                           LocaleCase{"de_DE.UTF-8", 1252, 0x0409},
                                           LocaleCase{"C", 1252, 0x0409}));

} // namespace
