// The chart password dialog: a new password for the chart (mode 0) or the
// current one that removes it (mode 1), typed into a password field.
#pragma once

#include "controls/yledit.h"
#include "controls/ystatic.h"
#include "frames/ydlgbase.h"

#include <cstdint>

class YDlg_ImagePWD : public YDlgBase {
public:
    static constexpr std::uint16_t kIdPrompt = 107;
    static constexpr std::uint16_t kIdEdit = 108;
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    // Modes.
    static constexpr std::int32_t kModeSet = 0;
    static constexpr std::int32_t kModeRemove = 1;

    explicit YDlg_ImagePWD(std::int32_t mode = kModeSet);

    void SetupFrame() override;
    void OnCreate(bool* cancel) override; // 17
    // The password field takes the focus on activation.
    void FocusDefaultButton() override;

    // The text typed, for the caller only: it is never logged or shown.
    const YStr& Password() { return edit.GetCaption(); }

    // Runs the dialog over the owner; OK gives true and the text.
    static bool Ask(YWin0* owner, std::int32_t mode, YStr& typed);
    // The typed text against the chart's password: equal removes it and says
    // so; otherwise the refusal is shown and the password kept.
    static bool Unlock(YWin0* owner, YStr& password, const YStr& typed);
    // Empties the password and says so.
    static void Remove(YWin0* owner, YStr& password);

    std::int32_t mode = kModeSet;
    YStatic prompt;
    YLEdit edit;
};
