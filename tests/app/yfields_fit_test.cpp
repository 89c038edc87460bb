// Every number field of every dialog, in both languages, given its largest
// accepted value: the digits are drawn whole inside the field and clear of its
// spin buttons; the printer properties dialog's buttons apart, their labels
// centred. Read from the pixels: the text's ink in the field's editor is
// as wide as the same text in a wide field, and the editor ends before the
// spin buttons begin.
#include "deskscript_fixture.h"
#include "mywin_create_fixture.h"

#include "app/ydlg_newimage.h"
#include "controls/yspin.h"
#include "foundation/yfmt.h"
#include "foundation/yosfile.h"
#include "frames/yprinterprops.h"
#include "platform/headless.h"
#include "window/ydraw.h"
#include "window/ywinapp.h"

#include <climits>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace mywintest::fields {
namespace {

namespace hl = yplat::headless;

BOOL CALLBACK Collect(HWND hwnd, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(hwnd);
    return TRUE;
}

std::vector<YSpinEdit*> SpinFields(YWin0* window) {
    std::vector<HWND> all;
    EnumChildWindows(window->Handle(), Collect, reinterpret_cast<LPARAM>(&all));
    std::vector<YSpinEdit*> fields;
    for (HWND h : all)
        if (auto* s = dynamic_cast<YSpinEdit*>(YWin0::FromHandle(h)); s && IsWindowVisible(h))
            fields.push_back(s);
    return fields;
}

// The columns of the window's client area that hold text: pixels of another
// colour than its most common one, the background.
struct Span {
    int left = INT_MAX;
    int right = -1;
    bool Empty() const { return right < left; }
    int Width() const { return Empty() ? 0 : right - left + 1; }
};

Span Ink(YWin0* w) {
    const YRect r = w->GetClientRect();
    std::map<COLORREF, int> counts;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
            ++counts[hl::ReadPixel(w->Handle(), x, y)];
    COLORREF background = 0;
    int most = 0;
    for (const auto& [colour, n] : counts)
        if (n > most) most = n, background = colour;
    Span span;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) {
            if (hl::ReadPixel(w->Handle(), x, y) == background) continue;
            span.left = std::min(span.left, x);
            span.right = std::max(span.right, x);
        }
    return span;
}

void Paint(YWin0* w) {
    RedrawWindow(w->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// The widest texts a field accepts, as the dialogs write them: its limits and,
// for reals, the value a hundredth below the maximum with its two decimals.
std::vector<YStr> Extremes(const YSpinEdit& field) {
    const bool real = field.ValueType() == YLEdit::kInputReal;
    std::vector<double> values{field.Minimum(), field.Maximum()};
    if (real) values.push_back(field.Maximum() - 0.01);
    std::vector<YStr> texts;
    for (double v : values)
        texts.push_back(real ? YStr_FromFmt(YFmtArg_Double(v, "%2.2f"))
                             : YStr_FromFmt(YFmtArg_Decimal(static_cast<int>(v))));
    return texts;
}

std::string Utf8(const YStr& text) {
    return std::filesystem::path(YOsPath_FromStr(text)).string();
}

// The fields of the window that show a limit cut or under the spin buttons,
// one a line. `wide` is a wide field of the same kind in a window beside it.
std::string CutFields(YWin0* window, YSpinEdit& wide) {
    std::string cut;
    for (YSpinEdit* field : SpinFields(window)) {
        if (field == &wide) continue;
        const YRect editor = field->Editor().GetWindowRect();
        const YRect spin = field->Spin().GetWindowRect();
        const std::string id = "field " + std::to_string(field->Id());
        if (editor.right >= spin.left || editor.bottom < spin.top || editor.top > spin.bottom)
            cut += "\n  " + id + ": the editor reaches the spin buttons";
        const YStr before = field->GetCaption();
        for (const YStr& text : Extremes(*field)) {
            wide.SetRange(field->ValueType(), 0, -1e9, 1e9, 1);
            wide.SetCaption(text);
            field->SetCaption(text);
            Paint(window);
            Paint(wide.Parent());
            const Span whole = Ink(&wide.Editor());
            const Span shown = Ink(&field->Editor());
            const YRect inner = field->Editor().GetClientRect();
            if (whole.Empty() || shown.Width() != whole.Width() || shown.left <= inner.left ||
                shown.right >= inner.right)
                cut += "\n  " + id + " \"" + Utf8(text) + "\": " + std::to_string(shown.Width()) +
                       " of " + std::to_string(whole.Width()) + " ink columns, from " +
                       std::to_string(shown.left) + " to " + std::to_string(shown.right) +
                       " in 0.." + std::to_string(inner.right);
        }
        field->SetCaption(before);
    }
    return cut;
}

// A window of its own for the wide field, so that nothing paints over it.
class Host : public YWin {
public:
    Host() {
        SetKind(kSecondary);
        SetStyleBits(kStyleHostsChildren, true);
        SetInitialRect(700, 600, 1099, 699);
    }
    void OnPaint(YDC* dc, YRect inner, YRect) override { YDC_FillRectUI(dc, inner, 0); }
};

class FieldsFit : public CreateTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        CreateTest::SetUp();
        win_ = Open(GetParam());
        ASSERT_NE(win_, nullptr);
        host_ = new Host;
        ASSERT_EQ(YWinApp_CreateWindow(nullptr, 0, host_), host_);
        host_->Show();
        ASSERT_TRUE(wide_.Create(host_, 4321, 10, 50, 300));
        wide_.Show();
        Pump();
    }
    void TearDown() override {
        desktest::DeskScript::Get().Stop();
        if (wide_.Handle()) DestroyWindow(wide_.Handle());
        YWinApp_DestroyWindow(host_);
        if (win_) YWinApp_DestroyWindow(win_);
        Pump();
        CreateTest::TearDown();
    }
    // Runs the main window's command; the dialog it shows is checked and closed.
    std::string DialogOf(int command, int result = YDlgBase::kIdCancel) {
        std::string cut = "(no dialog)";
        KillTimer(nullptr, timer_);
        desktest::DeskScript& script = desktest::DeskScript::Get();
        script.Start({[&](YDlgBase* d) {
            SetFocus(nullptr);
            cut = CutFields(d, wide_);
            d->Close(result);
        }});
        win_->DoCommand(command);
        Pump();
        script.Stop();
        timer_ = SetTimer(nullptr, 1, 50, AnswerBox);
        return cut;
    }

    StartWin* win_ = nullptr;
    Host* host_ = nullptr;
    YSpinEdit wide_;
};

INSTANTIATE_TEST_SUITE_P(Languages, FieldsFit,
                         ::testing::Values(kUILanguageEnglish, kUILanguageJapanese));

TEST_P(FieldsFit, TheNewImportAndInformationDialogs) {
    struct Mode {
        int mode;
        const char* name;
        std::size_t fields;
    };
    const Mode modes[] = {{YDlg_NewImage::kModeNew, "new", 7},
                          {YDlg_NewImage::kModeImport, "import", 8},
                          {YDlg_NewImage::kModeInfo, "information", 3}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        YNewImageSetup setup;
        setup.mode = m.mode;
        setup.sourceWidth = 640;
        setup.sourceHeight = 480;
        setup.maxWidth = setup.maxHeight = YMyWin::kMaxChartStitches;
        YForm<YDlg_NewImage> dialog;
        ASSERT_TRUE(dialog.Create(win_, 11, setup));
        dialog.Get()->Show();
        Pump();
        EXPECT_EQ(SpinFields(dialog.Get()).size(), m.fields);
        EXPECT_EQ(CutFields(dialog.Get(), wide_), "");
        dialog.Destroy();
        Pump();
    }
}

TEST_P(FieldsFit, TheChartSizeDialog) {
    EXPECT_EQ(DialogOf(101, YDlgBase::kIdOk), "") << "New";
    ASSERT_TRUE(win_->hasChart);
    EXPECT_EQ(DialogOf(602), "");
}

// The ink of a button's label: the columns, inside its frame, of dark pixels.
Span LabelInk(YButton& button) {
    const YRect r = button.GetClientRect();
    constexpr int kFrame = 6; // the border and the focus frame
    Span span;
    for (int y = r.top + kFrame; y <= r.bottom - kFrame; ++y)
        for (int x = r.left + kFrame; x <= r.right - kFrame; ++x) {
            const COLORREF c = hl::ReadPixel(button.Handle(), x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) >= 3 * 100) continue;
            span.left = std::min(span.left, x);
            span.right = std::max(span.right, x);
        }
    return span;
}

// The OK and Cancel buttons: apart, each label whole and centred.
std::string CutButtons(YPrinterProps* dialog) {
    std::string cut;
    YButton* buttons[] = {&dialog->OkButton(), &dialog->CancelButton()};
    const YRect ok = buttons[0]->GetWindowRect(), cancel = buttons[1]->GetWindowRect();
    if (cancel.left - ok.right < 10)
        cut += "\n  the buttons " + std::to_string(cancel.left - ok.right) + " pixels apart";
    for (YButton* b : buttons) {
        const Span ink = LabelInk(*b);
        const YRect r = b->GetClientRect();
        const int offset = (ink.left + ink.right) - (r.left + r.right);
        if (!b->LabelFits() || ink.Empty() || std::abs(offset) > 3)
            cut += "\n  button " + Utf8(b->GetCaption()) + ": label from " +
                   std::to_string(ink.left) + " to " + std::to_string(ink.right) + " in " +
                   std::to_string(r.left) + ".." + std::to_string(r.right);
    }
    return cut;
}

// The printer properties dialog runs its own modal loop: a timer checks it.
std::string propsCut;
YSpinEdit* propsWide = nullptr;

void CALLBACK CheckProps(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    auto* dialog = dynamic_cast<YPrinterProps*>(YWin0::FromHandle(GetActiveWindow()));
    if (!dialog) return;
    KillTimer(hwnd, id);
    SetFocus(nullptr);
    propsCut = CutFields(dialog, *propsWide) + CutButtons(dialog);
    YButton& cancel = dialog->CancelButton();
    YWin0_SendCommand(dialog, YButton::kCodeClicked, &cancel, cancel.Id());
}

TEST_P(FieldsFit, ThePrinterPropertiesDialogsCopiesAndButtons) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmCopies = 1;
    propsCut = "(no dialog)";
    propsWide = &wide_;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, CheckProps);
    YPrinterProps_Prompt(win_->Handle(), u"Save as PDF", mode);
    KillTimer(nullptr, timer);
    EXPECT_EQ(propsCut, "");
}

} // namespace
} // namespace mywintest::fields
