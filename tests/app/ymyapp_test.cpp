// Start-up: the language option, and the program entry run with the chart
// application on the headless desktop, to its main loop or to a failure.
#include "app/ymyapp.h"
#include "app/ymywin.h"
#include "mywin_create_fixture.h"

#include "foundation/ycmdline.h"
#include "frames/yprinterprops.h"
#include "frames/ysplash.h"
#include "platform/winspool.h"
#include "window/ymain.h"
#include "ytest_paths.h"

namespace mywintest {
namespace {

// Holds LC_ALL at a given value for one scope. The destructor puts the old value back, or unsets
// the variable if there was none, since an empty LC_ALL is not the same as an absent one.
class LocaleScope {
public:
    explicit LocaleScope(const char* locale) {
        const char* old = std::getenv("LC_ALL");
        hadOld_ = old != nullptr;
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        if (old) old_ = old;
        setenv("LC_ALL", locale, 1);
    }
    ~LocaleScope() {
        if (hadOld_)
            setenv("LC_ALL", old_.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    bool hadOld_ = false;
    std::string old_;
};

// The language after the option of the arguments is applied to an undecided one.
int LanguageOf(std::vector<const char16_t*> args) {
    // Fills the program name's place at index 0, so a case's own arguments start at index 1; the
    // case without arguments still passes one entry.
    args.insert(args.begin(), u"tandrel");
    // Back to undecided, or the language of the previous case would carry over into this one.
    YSetUILanguage(0);
    const YCmdLine line(static_cast<int>(args.size()), args.data());
    // An option result of 0 means no language was named: nothing is set, and YGetUILanguage has to
    // decide by itself.
    if (const int language = YMyApp_LanguageOption(line)) YSetUILanguage(language);
    return YGetUILanguage();
}

TEST(YMyAppTest, LanguageOptionOrTheCodePage) {
    const int saved = YGetUILanguage();
    constexpr int kCodePage = 0; // the code page decides
    // The option is case-sensitive, needs the dash and takes an optional colon; of two options the
    // first wins, so "-Ljpn -Leng" expects Japanese under either locale.
    const struct Case {
        std::vector<const char16_t*> args;
        int language;
    } cases[] = {
        {{u"-Leng"}, kUILanguageEnglish},
        {{u"-L:eng"}, kUILanguageEnglish},
        {{u"-Ljpn"}, kUILanguageJapanese},
        {{u"-L:jpn"}, kUILanguageJapanese},
        {{u"-LENG"}, kCodePage},
        {{u"-leng"}, kCodePage},
        {{u"/Leng"}, kCodePage},
        {{u"-L"}, kCodePage},
        {{u"-L:"}, kCodePage},
        {{u"-Lfr"}, kCodePage},
        {{}, kCodePage},
        {{u"chart.qxe"}, kCodePage},
        {{u"-Ljpn", u"-Leng"}, kUILanguageJapanese},
        {{u"-Leng", u"-Ljpn"}, kUILanguageEnglish},
    };
    for (const auto& [locale, byCodePage] :
         {std::pair{"ja_JP.UTF-8", kUILanguageJapanese}, std::pair{"C", kUILanguageEnglish}}) {
        LocaleScope scope(locale);
        for (const Case& c : cases) {
            std::string args;
            for (const char16_t* a : c.args)
                args += " " + Std(datafiletest::Japanese(a));
            // A case with language 0 expects the locale's own: "-Lfr" gives Japanese under
            // ja_JP.UTF-8 and English under C.
            EXPECT_EQ(LanguageOf(c.args), c.language ? c.language : byCodePage)
                << locale << ":" << args;
        }
    }
    YSetUILanguage(saved);
}

// What the main loop found once it ran.
struct Seen {
    bool ran = false;
    bool splashGone = false;
    bool mainWindowShown = false;
    bool promptInstalled = false;
};
// At namespace scope because the timer callback is static and gets no pointer to the test; SetUp
// clears it before each run.
inline Seen seen_;

// The whole entry with the chart application's object; the main loop ends
// from a timer once the window is up.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        yplat::headless::Reset();
        language_ = YGetUILanguage();
        dir_ = ytest::MakeTempDir("startup");
        ASSERT_FALSE(dir_.empty());
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadConfig_ = old != nullptr;
        if (old) oldConfig_ = old;
        // Settings are looked up in the temporary folder, which keeps the user's own configuration
        // out of the test.
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        YMyWin::SetProgramFolder(Str((ytest::ProgramDir().string() + "/").c_str()));
        YMain_SetAppFactory(YMyApp_Make);
        SeenBoxes().clear();
        seen_ = {};
    }
    void TearDown() override {
        YMain_SetAppFactory(nullptr);
        YMyWin::SetProgramFolder(YStr());
        yplat::SetPrinterPromptHook(nullptr);
        if (hadConfig_)
            setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        YSetUILanguage(language_);
        ytest::RemoveTempDir(dir_);
        yplat::headless::Reset();
    }
    // Timer callback that fires once, as it kills its own timer first. It records the state in
    // seen_ and then ends the main loop.
    static void CALLBACK Look(HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        Seen& s = seen_;
        s.ran = true;
        s.splashGone = YSplash_Get() == nullptr;
        auto* win = dynamic_cast<YMyWin*>(YWinApp_MainFrame());
        s.mainWindowShown = win && win->IsVisible() && YWinApp_IsRegistered(win);
        // The hook is read by exchanging it: setting null returns the installed one, which is put
        // back after the comparison.
        const yplat::PrinterPromptHook hook = yplat::SetPrinterPromptHook(nullptr);
        s.promptInstalled = hook == YPrinterProps_Prompt;
        yplat::SetPrinterPromptHook(hook);
        // The quit code 0 is what the first test expects back from Run.
        PostQuitMessage(0);
    }
    int Run() {
        // Answers message boxes while WinMain blocks; a start-up failure would otherwise wait for
        // a user.
        const UINT_PTR answer = SetTimer(nullptr, 1, 50, AnswerBox);
        const UINT_PTR look = SetTimer(nullptr, 2, 200, Look);
        const int code = WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
        KillTimer(nullptr, answer);
        // Still needed when WinMain returned before Look could fire, so that no late callback
        // reaches the next test.
        KillTimer(nullptr, look);
        return code;
    }

    fs::path dir_;
    int language_ = 0;
    bool hadConfig_ = false;
    std::string oldConfig_;
};

TEST_F(StartupTest, TheMainWindowRunsAfterTheSplashCloses) {
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(SeenBoxes().empty());
    EXPECT_TRUE(seen_.ran);
    EXPECT_TRUE(seen_.splashGone);
    EXPECT_TRUE(seen_.mainWindowShown);
    EXPECT_TRUE(seen_.promptInstalled) << "Setup in the preview needs the prompt";
}

TEST_F(StartupTest, AMissingDataFileEndsTheProgramWithCode1) {
    fs::create_directories(dir_ / "empty");
    // Replaces the folder SetUp chose with an empty one, so start-up finds no data file.
    YMyWin::SetProgramFolder(Str((dir_ / "empty").string() + "/"));
    EXPECT_EQ(Run(), kExitStartFailed);
    EXPECT_EQ(SeenBoxes().size(), 1u);
    EXPECT_FALSE(seen_.mainWindowShown);
}

} // namespace
} // namespace mywintest
