// The drop-down list box: a read-only text part showing the chosen item, a
// flat drop button and a popup list that hangs below the control while open.
#pragma once

#include "controls/ybutton.h"
#include "controls/yledit.h"
#include "controls/ylistbox.h"
#include "controls/ypopuplist.h"

#include <cstdint>

// Everything of the combo box but the list it shows.
class YComboBoxBase : public YWidget {
public:
    static constexpr std::uint16_t kEditId = 200;
    static constexpr std::uint16_t kButtonId = 201;
    static constexpr std::uint16_t kPopupId = 202;
    static constexpr std::uint16_t kListId = 101;
    static constexpr std::uint16_t kCodeSelected = 3;
    static constexpr int kDefaultDropHeight = 100;

    YComboBoxBase();
    ~YComboBoxBase() override;

    int GetResult() override;                                                   // 2
    void OnInit() override;                                                     // 18
    void OnCreated(bool* cancel) override;                                      // 19
    void OnDestroy() override;                                                  // 31
    void Redraw() override;                                                     // 43
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;                   // 44
    void OnPaintBorder(YDC* dc, YRect client) override;                         // 45
    void OnKeyDown(YKey key, bool* stop) override;                              // 69
    void OnSetFocus() override;                                                 // 71
    void OnKillFocus() override;                                                // 72
    void OnTabFocusChanged(std::uint16_t from, std::uint16_t to) override;      // 75
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81
    const YStr& GetCaption() override;                                          // 89
    void SetCaption(const YStr& text) override;                                 // 90
    const YStr& GetHint() override;                                             // 91
    void SetHint(const YStr& text) override;                                    // 92
    bool IsInvalid() override;                                                  // 95

    // Virtual operations in slot order.
    // Placed where the one-line editor would be for the anchor point and width.
    virtual bool Create(YWin0* parent, std::uint16_t id, int x, int y, int width); // 96
    virtual void TakeSelection(bool notify);                                       // 97
    virtual void SetDropExtent(int width, int height);                             // 98
    virtual void SetCurSel(int index, bool notify);                                // 99
    virtual bool GetCurSel(int* index);                                            // 100
    virtual void KeyToList(YKey key);                                              // 101
    virtual void RelayoutList();                                                   // 102
    using YWin0::Create;

    // Shows the popup below the control and watches the mouse; a list open
    // elsewhere in the program closes first.
    void DropDown();
    // Hides the popup; with take, the list's current item is taken and reported.
    void CloseUp(bool take);
    bool IsDroppedDown() const { return popup_.IsVisible(); }

    YLEdit& Editor() { return editor_; }
    YDButton& DropButton() { return button_; }
    YPopupListBase& Popup() { return popup_; }
    YLBClass* List() const { return list_; }
    int DropWidth() const { return dropWidth_; }
    int DropHeight() const { return dropHeight_; }

protected:
    void SetList(YLBClass* list) { list_ = list; }
    // Closes the list when the focus went to a window outside the combo box.
    void CloseIfFocusLeft();
    void Send(std::uint16_t code);

private:
    void ToggleDropDown();
    void SetGlyph(int glyph);

    YLEdit editor_;
    YDButton button_;
    YLBClass* list_ = nullptr;
    int dropWidth_ = 10;
    int dropHeight_ = kDefaultDropHeight;
    YPopupListBase popup_;
    int result_ = 0;
};

// The list of a combo box: keys move its current item without reporting it,
// since the combo box takes the item itself; a press on its scroll bars
// activates the combo box's window, never the popup.
class YComboBox_List : public YListBox {
public:
    void OnKeyDown(YKey key, bool* stop) override; // 69
    YWin0* GetParentWin() override;                // 83
};

// The combo box over a text list box of (shown text, data) items.
class YComboBox : public YComboBoxBase {
public:
    YComboBox();
    ~YComboBox() override;

    void TakeSelection(bool notify) override;        // 97
    void SetCurSel(int index, bool notify) override; // 99
    bool GetCurSel(int* index) override;             // 100
    void KeyToList(YKey key) override;               // 101
    void RelayoutList() override;                    // 102

    // Builds the list inside the popup; call it after Create.
    bool CreateDropList();
    // The first item whose data equals the text becomes current and shown,
    // without notification; its index, 0 when none matches.
    int SelectByData(const YStr& data);

    YListBox& ListBox() { return listBox_; }

private:
    bool HasList() const { return List() != nullptr; }

    YComboBox_List listBox_;
};
