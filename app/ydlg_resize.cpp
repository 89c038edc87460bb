#include "app/ydlg_resize.h"

#include "chart/ylangtext.h"
#include "frames/ywin_center.h"

namespace {

constexpr std::uint16_t kCodeClicked = 1;
// The focus order of the canvas's fields and button.
constexpr std::uint16_t kTabOrder[] = {YCW_Resize::kIdAddTop,    YCW_Resize::kIdAddBottom,
                                       YCW_Resize::kIdAddLeft,   YCW_Resize::kIdAddRight,
                                       YCW_Resize::kIdNewHeight, YCW_Resize::kIdNewWidth,
                                       YCW_Resize::kIdFit};

} // namespace

YDlg_Resize::YDlg_Resize() {
    DlgLayout().kind = kBarOkCancel;
}

YDlg_Resize::~YDlg_Resize() = default;

void YDlg_Resize::SetupFrame() {
    YDlgBase::SetupFrame();
    SetInitialRect(10, 10, 574, 459);
}

void YDlg_Resize::OnCreate(bool* cancel) {
    SetText(YLangText("Tandrel: Change the Chart Size", u"Tandrel: 図案のサイズ変更"));
    canvas_.maxWidth = maxWidth;
    canvas_.maxHeight = maxHeight;
    if (!canvas_.Create({10, 10, 549, 374}, this, kIdCanvas)) {
        *cancel = true;
        return;
    }
    for (std::uint16_t id : kTabOrder) {
        YWidget* control = id == YCW_Resize::kIdFit ? static_cast<YWidget*>(&canvas_.FitButton())
                                                    : canvas_.Field(id);
        TabOrder().Add(control);
    }
    SetTabOrder(TabOrder().Ids());
    YWin_CenterOver(Parent(), this, 0, 0);
    BuildButtonBar();
}

// The canvas's fields and button report here, where their focus order is
// kept, and go on to the canvas. OK never ends the dialog while the canvas
// holds an invalid size.
void YDlg_Resize::OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) {
    if ((id >= YCW_Resize::kIdNewHeight && id <= YCW_Resize::kIdAddBottom) ||
        id == YCW_Resize::kIdFit) {
        canvas_.OnCommand(id, code, sender);
        return;
    }
    if (id == kIdCanvas && code == YCW_Resize::kCodeChanged)
        EnableOkButton(canvas_.IsNewSizeValid());
    if (id == kIdOk && code == kCodeClicked && !canvas_.IsNewSizeValid()) return;
    YDlgBase::OnCommand(id, code, sender);
}
