// The base of every modal dialog: a popup window with caption whose client
// area carries an optional header band with a bold title, a message area and
// a bottom bar of one to three push buttons that end the dialog with their id.
#pragma once

#include "controls/ybutton.h"
#include "controls/ywidget.h"
#include "foundation/ystr.h"
#include "platform/wingdi.h"
#include "window/ywin.h"

#include <cstdint>

// The layout record of a dialog.
struct YDlgLayout {
    std::uint32_t kind = 0; // low byte: bar kind; 0x200 warning, 0x400 error look
    std::int16_t barTop = 0;
    std::int16_t buttonWidth = 98;
    std::int16_t separatorGap = 8;
    std::int16_t buttonHeight = 28;
    std::int16_t bottomGap = 4;
    std::int16_t frameAllowance = 3;
    std::int32_t margins[4] = {22, 26, 17, 9}; // left, top, right, bottom
    std::uint16_t defaultId = 0;
    std::uint16_t escapeId = 0;
    COLORREF frameColour = 0x800000;
    YStr headerText;
    std::int16_t headerHeight = 0;
};

// Puts the defaults into the record.
void YDlgBase_InitLayout(YDlgLayout* layout);

class YDlgBase : public YWin {
public:
    // Button ids and results.
    static constexpr std::uint16_t kIdOk = 1;
    static constexpr std::uint16_t kIdCancel = 2;
    static constexpr std::uint16_t kIdYes = 3;
    static constexpr std::uint16_t kIdNo = 4;
    // Bar kinds (low byte of the kind).
    static constexpr std::uint32_t kBarOkCancel = 1;
    static constexpr std::uint32_t kBarYesNo = 2;
    static constexpr std::uint32_t kBarYesNoCancel = 3;
    static constexpr std::uint32_t kKindWarning = 0x200;
    static constexpr std::uint32_t kKindError = 0x400;
    // Layout flags.
    static constexpr std::uint16_t kLayoutHeader = 0x1;
    static constexpr std::uint16_t kLayoutAlignMask = 0x7;
    static constexpr std::uint16_t kLayoutArrowKeys = 0x8;
    static constexpr int kHeaderHeight = 28;
    static constexpr int kMaxButtons = 3;
    // Interface colour of the background; the rules are grey.
    static constexpr unsigned kBackground = 22;
    static constexpr COLORREF kRuleColour = 0x808080;

    YDlgBase();
    ~YDlgBase() override;

    void OnPreCreate() override;                                                // 16
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;                   // 44
    void OnKeyDown(YKey key, bool* stop) override;                              // 69
    void OnKeyUp(YKey key, bool* stop) override;                                // 70
    void OnActivate(int how) override;                                          // 73
    bool FocusNextControl(int direction) override;                              // 77
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81
    LRESULT HandleMessage(YMsg* msg) override;

    // Virtual operations in slot order.
    virtual void SetupFrame();
    virtual void FocusDefaultButton();
    virtual void FocusNext();

    void SetHeaderText(const YStr& text);
    // Creates and places the bar buttons of the current kind.
    void BuildButtonBar();
    void EnableOkButton(bool enable);
    YRect GetMessageRect();
    // How far the message text starts right of the left margin.
    static constexpr int kMessageIndent = 6;
    // Border, header band and bar separator.
    void PaintFrame(YDC* dc, const YRect& rect);

    YDlgLayout& DlgLayout() { return layout_; }
    const YDlgLayout& DlgLayout() const { return layout_; }
    int Language() const { return language_; }
    int ButtonCount() const { return buttonCount_; }
    // Bar button 1 to 3, null outside the bar in use.
    YButton* BarButton(int index);
    std::uint16_t LayoutFlags() const { return layoutFlags_; }
    void SetLayoutFlags(std::uint16_t bits, bool on);
    YTabOrderBuilder& TabOrder() { return tabOrder_; }

    // The height the caption and frame take above and below the client area,
    // as the layout counts it.
    static int FrameExtent();

protected:
    // The bar button holding the focus (1-based), 0 when none.
    int FocusedButton();

private:
    void SetBarCaptions();
    void SetIds(std::uint16_t first, std::uint16_t second, std::uint16_t third);
    void PlaceButtons(YRect* rects);
    void MoveAlongBar(bool right);

    YButton buttons_[kMaxButtons];
    std::uint16_t ids_[kMaxButtons] = {};
    YDlgLayout layout_;
    int language_ = 0;
    int buttonCount_ = 0;
    std::uint16_t layoutFlags_ = 0;
    YTabOrderBuilder tabOrder_;
};
