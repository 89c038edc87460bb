// The form-description language: statements separated by ';', fields by the
// back-quote. The layout creates the library's controls as children of its
// owner at positions that flow left to right and line by line, collects them
// into radio groups and keeps the form's extent, title, bar type, tab order
// and first control.
#pragma once

#include "foundation/ygeom.h"
#include "foundation/ystr.h"

#include <cstdint>
#include <memory>
#include <vector>

class YGroup;
class YTabOrderBuilder;
class YWidget;
class YWin;

class YFormLayout {
public:
    // Layout state at the start of a form.
    static constexpr int kLeft = 20;
    static constexpr int kBodyTop = 55;
    static constexpr int kTabColumn = 120;
    static constexpr int kControlRoom = 100;
    static constexpr int kGroupRoom = 20;

    YFormLayout();
    ~YFormLayout();
    YFormLayout(const YFormLayout&) = delete;
    YFormLayout& operator=(const YFormLayout&) = delete;

    void SetOwner(YWin* owner) { owner_ = owner; }
    YWin* Owner() const { return owner_; }
    void SetTabOrderBuilder(YTabOrderBuilder* builder) { builder_ = builder; }

    // Creates the form's controls; the form rectangle, title, type, tab order
    // and first control come from the text. Without an owner the form is only
    // laid out: the same rectangle, texts and groups, and no control.
    void Parse(const YStr& text);
    // Joins every control with the tab-stop flag to the builder in creation order.
    void AddTabStops();

    YWidget* FindWidget(std::uint16_t id) const;
    YGroup* FindGroup(std::uint16_t groupId) const;
    std::uint16_t GetGroupSelection(std::uint16_t groupId) const;
    void SetGroupSelection(std::uint16_t groupId, std::uint16_t memberId);
    void SetWidgetText(std::uint16_t id, const YStr& text);
    YStr GetWidgetText(std::uint16_t id) const;
    bool IsChecked(std::uint16_t id) const;
    void SetCheck107(bool on);
    void ShowWidget(std::uint16_t id, bool show);
    // True while any control holds a value it refuses (a spin edit out of its limits).
    bool HasInvalidInput() const;

    // Deletes the controls and groups and empties the texts.
    void Clear();
    // Clears, then makes room for 100 controls and 20 groups.
    void Reset();

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    // Control 1 to ControlCount in creation order.
    YWidget* Control(int index) const;
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    YGroup* GroupAt(int index) const;
    std::uint16_t FirstFocusId() const { return firstFocusId_; }
    const YRect& FormRect() const { return formRect_; }
    const YStr& Title() const { return title_; }
    const YStr& TabOrderText() const { return tabOrder_; }
    const YStr& TypeText() const { return type_; }

private:
    friend class YFormParser;

    YWin* owner_ = nullptr;
    std::vector<std::unique_ptr<YWidget>> controls_;
    std::vector<std::unique_ptr<YGroup>> groups_;
    YTabOrderBuilder* builder_ = nullptr;
    std::uint16_t firstFocusId_ = 0;
    YRect formRect_;
    YStr title_;
    YStr tabOrder_;
    YStr type_;
};
