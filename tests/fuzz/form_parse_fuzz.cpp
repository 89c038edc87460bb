// libFuzzer target: the form-description language over arbitrary string
// bytes, read as a loaded string is. One input in kBuildShare (by its size)
// makes its controls, on a hidden headless owner window made once; the others
// are only laid out, without an owner, as making 20 to 40 windows would cost
// most of the time. Every control must be found again by its id, every group
// hold only made controls, and the form rectangle stay inside the bounded
// coordinates.
#include "fuzz_options.h"

#include "controls/ywidget.h"
#include "foundation/ystr.h"
#include "frames/yformlayout.h"
#include "platform/headless.h"
#include "window/ywin.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t kMaxInput = 4096;
constexpr std::int32_t kBound = 0x8000;
constexpr std::size_t kBuildShare = 16;

class Host : public YWin {
public:
    Host() {
        yplat::headless::Reset();
        SetKind(kSecondary);
        SetStyleBits(kStyleHostsChildren, true);
        SetStyleBits(kStyleVisible, false);
        Create({0, 0, 399, 299}, nullptr, 0);
    }
};

bool Inside(std::int32_t v) {
    return -kBound <= v && v <= kBound;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    static Host* host = new Host;
    YStr text;
    if (size) text.Assign(static_cast<int>(size), data, false);
    text.Normalize();
    {
        YTabOrderBuilder builder(host);
        YFormLayout form;
        form.SetOwner(size % kBuildShare == 0 ? host : nullptr);
        form.SetTabOrderBuilder(&builder);
        form.Reset();
        form.Parse(text);
        const YRect& r = form.FormRect();
        if (r.left != 9 || r.top != 36 || !Inside(r.right) || !Inside(r.bottom)) __builtin_trap();
        for (int i = 1; i <= form.ControlCount(); ++i) {
            YWidget* control = form.Control(i);
            if (!control || !control->Handle()) __builtin_trap();
            YWidget* found = form.FindWidget(control->Id());
            if (!found || found->Id() != control->Id()) __builtin_trap();
        }
        int members = 0;
        for (int i = 1; i <= form.GroupCount(); ++i) {
            YGroup* group = form.GroupAt(i);
            members += group->Members().GetCount();
            form.GetGroupSelection(group->GroupId());
        }
        if (members > form.ControlCount()) __builtin_trap();
        form.HasInvalidInput();
    }
    yplat::headless::PumpMessages();
    return 0;
}
