// The chart lifecycle on the main window's members: the chart view, palette
// and comment editor made as windows of the test dialog, a settings file and
// a temporary folder of the test's own, and a script that answers the modal
// windows a call shows (message boxes by button, the new-chart dialog by
// filling its fields), recording what each showed.
#pragma once

#include "colortable_fixture.h"

#include "app/ydlg_newimage.h"
#include "foundation/yapppaths.h"
#include "foundation/yinifile.h"
#include "foundation/yservices.h"
#include "frames/ymsgbox.h"
#include "platform/headless.h"
#include "platform/winenv.h"
#include "tests/chart/datafile_fixture.h"
#include "ytest_tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lifecycletest {

namespace fs = std::filesystem;
using datafiletest::Std;
using datafiletest::Str;

inline std::string Utf8(const YStr& text) {
    YMem wide;
    if (wide.SetWide(text) <= 0) return {};
    return fs::path(std::u16string(wide.WideCStr())).string();
}

// What one modal window showed: "box" or "new" (the new-chart dialog), with a
// message box's text and header, or the dialog's mode.
struct Shown {
    std::string kind;
    std::string text;
    std::string header;
    std::uint32_t boxKind = 0;
};

// Answers the modal windows in turn: each takes the next action; one beyond
// the script is cancelled and recorded as unscripted. A pressed button's
// command is dispatched before the next tick, so a dialog in the foreground
// at a tick has not been answered yet.
class Script {
public:
    using Action = std::function<void(YDlgBase*)>;

    static constexpr std::uint16_t kClicked = 1;

    static Script& Get() {
        static Script script;
        return script;
    }
    void Start() {
        actions.clear();
        shown.clear();
        timer_ = SetTimer(nullptr, kTimerId, 20, Tick);
    }
    void Stop() { KillTimer(nullptr, timer_); }

    // Presses the bar button of the id (3 Yes, 4 No, 2 Cancel, 1 OK).
    static void Press(YDlgBase* dialog, std::uint16_t id) {
        for (int i = 1; i <= dialog->ButtonCount(); ++i) {
            YButton* b = dialog->BarButton(i);
            if (b && b->Id() == id) YWin0_PostCommand(dialog, kClicked, b, id);
        }
    }
    void Answer(std::uint16_t id) {
        actions.push_back([id](YDlgBase* d) { Press(d, id); });
    }
    void Then(Action action) { actions.push_back(std::move(action)); }

    std::deque<Action> actions;
    std::vector<Shown> shown;
    int unscripted = 0;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        Script& s = Get();
        HWND foreground = GetForegroundWindow();
        auto* dialog = dynamic_cast<YDlgBase*>(YWin0::FromHandle(foreground));
        if (!dialog) return;
        s.Record(dialog);
        if (s.actions.empty()) {
            ++s.unscripted;
            Press(dialog, YDlgBase::kIdCancel);
            Press(dialog, YDlgBase::kIdOk);
            return;
        }
        Action next = std::move(s.actions.front());
        s.actions.pop_front();
        next(dialog);
    }
    void Record(YDlgBase* dialog) {
        Shown seen;
        if (auto* box = dynamic_cast<YMsgBox*>(dialog)) {
            seen.kind = "box";
            seen.text = Utf8(box->Text());
            seen.header = Utf8(box->DlgLayout().headerText);
            seen.boxKind = box->DlgLayout().kind;
        } else if (auto* d = dynamic_cast<YDlg_NewImage*>(dialog)) {
            seen.kind = d->mode == YDlg_NewImage::kModeImport ? "import" : "new";
        } else {
            seen.kind = "other";
        }
        shown.push_back(seen);
    }

    static constexpr UINT_PTR kTimerId = 55;
    UINT_PTR timer_ = 0;
};

// Fills fields of the new-chart dialog by id, then presses OK.
inline Script::Action FillAndOk(std::map<std::uint16_t, std::string> fields) {
    return [fields](YDlgBase* dialog) {
        auto* d = dynamic_cast<YDlg_NewImage*>(dialog);
        if (!d) return;
        for (const auto& [id, text] : fields) {
            d->Form().SetWidgetText(id, Str(text));
            d->UpdateSizeTexts(id);
        }
        Script::Press(d, YDlgBase::kIdOk);
    };
}

class LifecycleTest : public mywintest::ColorTableTest {
protected:
    void SetUp() override {
        ColorTableTest::SetUp();
        language_ = YGetUILanguage();
        YSetUILanguage(kUILanguageEnglish);
        dir_ = ytest::MakeTempDir("lifecycle");
        ASSERT_FALSE(dir_.empty());
        fs::create_directories(dir_ / "config");
        fs::create_directories(dir_ / "tmp");
        char16_t old[1024] = {};
        hadConfig_ = GetEnvironmentVariableW(u"XDG_CONFIG_HOME", old, 1024) != 0;
        savedConfig_ = old;
        SetEnvironmentVariableW(u"XDG_CONFIG_HOME", (dir_ / "config").u16string().c_str());
        const char* temp = std::getenv("TMPDIR");
        savedTemp_ = temp ? temp : "";
        setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
        YAppPaths_Release();
        YAppPaths_Init(YStr());
        YSEdit& comment = Win().commentEdit;
        comment.SetMode(10);
        ASSERT_TRUE(comment.Create(dlg_, 240, 0, 0, 200));
        View().commentEditor = &comment;
        Script::Get().Start();
    }
    void TearDown() override {
        Script::Get().Stop();
        YAppPaths_Release();
        SetEnvironmentVariableW(u"XDG_CONFIG_HOME", hadConfig_ ? savedConfig_.c_str() : nullptr);
        setenv("TMPDIR", savedTemp_.c_str(), 1);
        ytest::RemoveTempDir(dir_);
        YSetUILanguage(language_);
        ColorTableTest::TearDown();
    }

    Script& Desk() { return Script::Get(); }
    YStr Path(const std::string& name) const { return Str((dir_ / name).string()); }
    static std::string Setting(const char* section, const char* key) {
        YIniFile ini;
        ini.OpenAppIni();
        YStr value;
        if (!ini.GetValue(section, key, value)) return "-";
        return Std(value);
    }
    static void PutSetting(const char* section, const char* key, const char* value) {
        YIniFile ini;
        ini.OpenAppIni();
        ini.SetValue(section, key, Str(value));
        ini.Save();
    }
    // The chart as an editable one with the view's modified mark as given.
    void Editable(bool modified) {
        Win().readOnly = false;
        Win().lockedEditing = false;
        YStitch& v = View();
        v.viewOptions = modified ? (v.viewOptions | YDBase::kViewModified)
                                 : (v.viewOptions & ~YDBase::kViewModified);
    }
    YSize ChartSize() { return View().GetImageSize(); }

    fs::path dir_;

private:
    bool hadConfig_ = false;
    std::u16string savedConfig_;
    std::string savedTemp_;
    int language_ = 0;
};

} // namespace lifecycletest
