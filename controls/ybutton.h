// The push button drawn by the library and the buttons derived from it: the
// check box, the radio button and the glyph button. Each repaint draws the
// whole button into a 24-bit bitmap and copies it to the window in one blit.
#pragma once

#include "controls/ywidget.h"
#include "foundation/ystr.h"
#include "platform/wingdi.h"

#include <cstdint>

class YDC;
class YTextStyle;

class YButton : public YWidget {
public:
    // Button flags.
    static constexpr std::uint16_t kFlagCaption = 0x01;
    static constexpr std::uint16_t kFlagToggles = 0x02;
    static constexpr std::uint16_t kFlagSpaceHeld = 0x04;
    static constexpr std::uint16_t kFlagMayDefault = 0x08;
    static constexpr std::uint16_t kFlagDefault = 0x10;
    static constexpr std::uint16_t kFlagBold = 0x20;
    static constexpr std::uint16_t kFlagRepaintOnMove = 0x40;
    // Notification codes.
    static constexpr std::uint16_t kCodePressed = 11;
    static constexpr std::uint16_t kCodeClicked = 1;
    static constexpr std::uint16_t kCodeGroupChecked = 111;
    static constexpr COLORREF kDisabledText = 0x808080;

    YButton();
    ~YButton() override;

    void OnPaint(YDC* dc, YRect inner, YRect paint) override; // 44
    void OnButtonDown(YMouseEvent event) override;            // 51
    void OnMouseMove(YMouseEvent event) override;             // 53
    void OnButtonUp(YMouseEvent event) override;              // 55
    void OnKeyDown(YKey key, bool* stop) override;            // 69
    void OnKeyUp(YKey key, bool* stop) override;              // 70
    void OnSetFocus() override;                               // 71
    void OnKillFocus() override;                              // 72

    // Virtual operations in slot order.
    // Placed between y - the height above and y + the height below the anchor
    // line; alignment bit 1 puts the right edge at x.
    virtual bool Create(YWin0* parent, std::uint16_t id, int x, int y, int width,
                        const YStr& caption, int alignment);                 // 96
    virtual bool Create(YWin0* parent, std::uint16_t id, const YRect& rect); // 97
    virtual void Press(int x, int y);                                        // 98
    virtual void Release(int x, int y, bool toggle, bool notify);            // 99
    virtual void Notify(std::uint16_t code);                                 // 100
    virtual void Repaint(const YPoint* point);                               // 101
    virtual void Draw(YDC* dc, const YRect& rect, const YPoint* point);      // 102
    virtual void DrawFace(YDC* dc, const YRect& rect, const YPoint* point);  // 103
    virtual void DrawLabel(YDC* dc, const YRect& rect, int dx, int dy);      // 104
    virtual void PlaceLabel(YDC* dc, const YRect& rect, const YStr& text, YTextStyle* style,
                            int alignment, int dx, int dy); // 105
    using YWin0::Create;

    void SetTextColor(COLORREF colour);
    COLORREF TextColor() const { return labelColour_; }
    std::uint16_t ButtonFlags() const { return flags_; }
    void SetButtonFlags(std::uint16_t bits, bool on);
    // Whether the caption lay whole inside its room at the last paint (true
    // before any): a caption too long for the button shows cut or shortened.
    bool LabelFits() const { return labelFits_; }

protected:
    // The themed face of the push button on the working rectangle.
    void DrawThemedFace(YDC* dc, const YRect& rect);
    // A checked member of a group cannot be pressed again.
    bool IsLockedMember() const { return IsToggleKind() && IsChecked() && Group(); }
    // The brush of a check or radio box interior.
    unsigned BoxBrushIndex() const;

private:
    bool Inside(const YMouseEvent& event) const;
    void Hover(const YMouseEvent& event);
    // The caption with its first '&' turned into an underlined letter.
    static YStr MnemonicLabel(const YStr& text);

    std::uint16_t flags_ = kFlagCaption | kFlagToggles;
    COLORREF labelColour_ = 0;
    bool labelFits_ = true;
};

// A square box with a tick and the caption on its right.
class YCheckBox : public YButton {
public:
    YCheckBox();
    void DrawFace(YDC* dc, const YRect& rect, const YPoint* point) override; // 103
};

// A round box with a dot and the caption on its right.
class YRadioButton : public YCheckBox {
public:
    YRadioButton() = default;
    void DrawFace(YDC* dc, const YRect& rect, const YPoint* point) override; // 103
};

// A button that shows a glyph (an arrow, a bar, a window sign) instead of a caption.
class YDButton : public YButton {
public:
    enum Glyph {
        kGlyphLeft = 0,
        kGlyphRight = 1,
        kGlyphUp = 2,
        kGlyphDown = 3,
        kGlyphBar = 10,
        kGlyphWindow = 11,
        kGlyphCross = 12,
        kGlyphWindows = 13,
        kGlyphBlock = 14
    };
    enum FaceKind { kFaceThemed = 0, kFaceFlat = 1, kFaceFlatDark = 2 };
    // Glyph flags: the arrows turn round while the button is checked.
    static constexpr int kGlyphTurnsWhenChecked = 0x1;

    YDButton() = default;
    void DrawFace(YDC* dc, const YRect& rect, const YPoint* point) override; // 103

    int GlyphKind() const { return glyph_; }
    void SetGlyphKind(int kind) { glyph_ = static_cast<std::uint16_t>(kind); }
    int GlyphFlags() const { return glyphFlags_; }
    void SetGlyphFlags(int flags) { glyphFlags_ = flags; }
    int GlyphSize() const { return glyphSize_; }
    void SetGlyphSize(int size) { glyphSize_ = static_cast<std::uint8_t>(size); }
    int FaceKindOf() const { return faceKind_ & 0x7; }
    void SetFaceKind(int kind) { faceKind_ = static_cast<std::uint8_t>(kind & 0x7); }
    // The glyph drawn now: kinds 0 and 1, 2 and 3 exchanged while turned round.
    int ShownGlyph() const;

private:
    void DrawGlyph(YDC* dc, int kind, const YRect& square);

    std::uint16_t glyph_ = kGlyphUp;
    int glyphFlags_ = 0;
    std::uint8_t glyphSize_ = 7;
    std::uint8_t faceKind_ = kFaceThemed;
};
