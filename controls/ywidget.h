// The base of every control: caption with its '&' mnemonic, hint, disabled
// caption, the widget state word, label alignment, face word, the anchor-line
// heights and the radio group the control belongs to. Also the Tab-order
// builder of a dialog and the radio group.
#pragma once

#include "foundation/ylist.h"
#include "foundation/ystr.h"
#include "window/ywin.h"

#include <cstdint>
#include <functional>

class YDC;

class YGroup;
class YWidget;

// The three texts of a widget, its state word and its label alignment.
struct YWidgetText {
    enum Kind { kCaption = 0, kHint = 1, kDisabledCaption = 2 };

    explicit YWidgetText(YWidget* widget) : owner(widget) {}

    // Kind 0 sets the caption and, when it holds a Western '&', the owner's
    // mnemonic from the character after it; 1 the hint; 2 the disabled caption.
    void Set(int kind, const YStr& text);

    YWidget* owner;
    YStr caption;
    YStr hint;
    YStr disabledCaption;
    std::uint16_t state = 0x60;
    int alignment = 1;
};

class YWidget : public YWin {
public:
    // Widget state word.
    static constexpr std::uint16_t kStatePressed = 0x001;
    static constexpr std::uint16_t kVisualMask = 0x00E;
    static constexpr int kVisualShift = 1;
    static constexpr std::uint16_t kStateChecked = 0x010;
    static constexpr std::uint16_t kStatePaint = 0x020;
    static constexpr std::uint16_t kStateShowHint = 0x040;
    static constexpr std::uint16_t kStateReadOnly = 0x080;
    static constexpr std::uint16_t kStateReportGroup = 0x100;
    static constexpr std::uint16_t kStateHot = 0x200;
    // Visual states.
    enum Visual {
        kVisualNormal = 0,
        kVisualPressed = 1,
        kVisualChecked = 2,
        kVisualPressedChecked = 3
    };
    // Face word.
    static constexpr std::uint16_t kFaceToggle = 0x1;
    static constexpr std::uint16_t kFaceStyleMask = 0xE;
    static constexpr int kFaceStyleShift = 1;
    enum FaceStyle { kFaceThemed = 0, kFaceFlat = 1 };
    // Label alignment.
    static constexpr int kLabelCentre = 0x00;
    static constexpr int kLabelLeft = 0x01;
    static constexpr int kLabelRight = 0x02;
    static constexpr int kLabelTop = 0x10;
    static constexpr int kLabelBottom = 0x20;
    // Default heights above and below the anchor line.
    static constexpr int kHeightAbove = 18;
    static constexpr int kHeightBelow = 7;

    YWidget();
    ~YWidget() override;

    void OnCreated(bool* cancel) override; // 19

    // Virtual operations in slot order.
    virtual void SetCheck(bool on, bool redraw);           // 87
    virtual void Uncheck(bool redraw);                     // 88
    virtual const YStr& GetCaption();                      // 89
    virtual void SetCaption(const YStr& text);             // 90
    virtual const YStr& GetHint();                         // 91
    virtual void SetHint(const YStr& text);                // 92
    virtual bool SetValue(int value, bool notify = false); // 93
    virtual int GetValue();                                // 94
    virtual bool IsInvalid();                              // 95

    // Convenience forms of the text operations for plain Western text.
    void SetCaptionText(const char* text);
    void SetHintText(const char* text);

    YGroup* Group() const { return group_; }
    void SetGroup(YGroup* group) { group_ = group; }
    YWidgetText& Text() { return text_; }
    const YWidgetText& Text() const { return text_; }

    std::uint16_t WidgetState() const { return text_.state; }
    void SetWidgetState(std::uint16_t bits, bool on);
    bool IsPressed() const { return (text_.state & kStatePressed) != 0; }
    bool IsChecked() const { return (text_.state & kStateChecked) != 0; }
    bool IsHot() const { return (text_.state & kStateHot) != 0; }
    int VisualState() const { return (text_.state & kVisualMask) >> kVisualShift; }
    void SetVisualState(int visual);

    int LabelAlignment() const { return text_.alignment; }
    void SetLabelAlignment(int alignment) { text_.alignment = alignment; }
    std::uint16_t FaceWord() const { return face_; }
    void SetFaceBits(std::uint16_t bits, bool on);
    int FaceStyle() const { return (face_ & kFaceStyleMask) >> kFaceStyleShift; }
    void SetFaceStyle(int style);
    bool IsToggleKind() const { return (face_ & kFaceToggle) != 0; }

    int HeightAbove() const { return heightAbove_; }
    int HeightBelow() const { return heightBelow_; }
    void SetAnchorHeights(int above, int below);

private:
    YGroup* group_ = nullptr;
    YWidgetText text_;
    std::uint16_t face_ = 0;
    std::uint16_t heightAbove_ = kHeightAbove;
    std::uint16_t heightBelow_ = kHeightBelow;
};

// Passes a command on to the window's notify target under the same id and
// code, with the window as the sender.
void YWidget_RelayCommand(YWin* window, std::uint16_t id, std::uint16_t code);

// Draws into a 24-bit bitmap of the rectangle's size through a memory device
// context, then copies the bitmap to the target at (0, 0) in one blit.
void YWidget_DrawBuffered(YDC* target, const YRect& rect, const std::function<void(YDC*)>& draw);

// Lists the controls of a dialog in Tab order and commits the order once, at
// the latest when it goes out of scope: in place of the owner's order, or after it.
class YTabOrderBuilder {
public:
    enum Mode : std::uint8_t { kReplace, kAppend };
    explicit YTabOrderBuilder(YWin0* owner, Mode mode = kReplace) : owner_(owner), mode_(mode) {}
    ~YTabOrderBuilder();
    YTabOrderBuilder(const YTabOrderBuilder&) = delete;
    YTabOrderBuilder& operator=(const YTabOrderBuilder&) = delete;

    // Makes the widget a member of the owner and a tab stop, and appends its control id.
    YTabOrderBuilder& Add(YWidget* widget);
    // The collected ids become the owner's tab order (once).
    void Commit();

    const YStr& Ids() const { return ids_; }
    bool Committed() const { return committed_ != 0; }

private:
    YWin0* owner_;
    YStr ids_;
    Mode mode_;
    std::uint8_t committed_ = 0;
};

// A set of check boxes or radio buttons that behaves as one radio group and
// reports a change of the selected member (code 2 under the group id).
class YGroup {
public:
    static constexpr std::uint16_t kCodeChanged = 2;

    YGroup() = default;
    YGroup(const YGroup&) = delete;
    YGroup& operator=(const YGroup&) = delete;

    YGroup& Add(YWidget* widget);
    // Unchecks the old member (with a repaint) and reports a change before it returns.
    void SetSelected(int index);
    // Checks the first member with the id and selects it.
    void SelectById(std::uint16_t id);
    // Selects a member that has just checked itself.
    void SelectButton(YWidget* widget);
    // The id of the selected member, 0 when none.
    std::uint16_t GetSelectedId() const;

    int Selected() const { return selected_; }
    std::uint16_t GroupId() const { return groupId_; }
    void SetGroupId(std::uint16_t id) { groupId_ = id; }
    YWin0* Owner() const { return owner_; }
    void SetOwner(YWin0* owner) { owner_ = owner; }
    const YLList<YWidget*>& Members() const { return members_; }

private:
    int IndexOf(const YWidget* widget) const;

    int selected_ = 0;
    std::uint16_t groupId_ = 0;
    YWin0* owner_ = nullptr;
    YLList<YWidget*> members_;
};
