// The form dialog: a dialog whose controls come from a form text. It sizes
// itself to the form, shows the form title in the header band, builds the OK
// or OK/Cancel bar and enables OK only while every control holds a valid value.
#pragma once

#include "frames/ydlgbase.h"
#include "frames/yformlayout.h"

#include <cstdint>

// The bar kind of a form's type text: OK and Cancel for "OKCANCEL", else OK alone.
std::uint32_t YDialogBox_ButtonKind(const YStr& type);

class YDialogBox : public YDlgBase {
public:
    // Flags.
    static constexpr std::uint16_t kFocusFirstPending = 0x1;

    YDialogBox();
    ~YDialogBox() override;

    void SetupFrame() override;
    void OnCreate(bool* cancel) override;                                       // 17
    void FocusDefaultButton() override;                                         // on activation
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    // Virtual operations in slot order.
    // At the first activation: the focus to the first control, or, when the form
    // names none that can take it, to the first tab stop that can.
    virtual void FocusFirst();
    // The window size before the form exists; the default leaves both 0.
    virtual void GetFormSize(int* width, int* height);
    // Assembles the form text, parses it and resizes the dialog to it.
    virtual void BuildForm();
    virtual void OnFormCommand(std::uint16_t id, std::uint16_t code);

    // The window size that holds the form rectangle, the header and the bar.
    void ComputeSize(int* width, int* height) const;
    // Sets that size without moving the window.
    void ResizeToForm();
    // Bar kind, header, tab order, bar and centring over the parent.
    void FinishLayout();
    // OK is enabled exactly while no control holds an invalid value.
    void UpdateOkButton();

    YFormLayout& Form() { return form_; }
    std::uint16_t DialogFlags() const { return flags_; }

private:
    YFormLayout form_;
    std::uint16_t flags_ = kFocusFirstPending;
};
