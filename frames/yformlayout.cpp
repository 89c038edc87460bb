/*
 * Turns a form text into child controls in one pass. Parse clears the layout and runs a
 * YFormParser, which splits the text into statements and each statement into fields. A statement
 * moves the pen (x_, y_, column_), sets a form property, opens or closes a group, or creates a
 * control at the pen and advances x_. The advance comes from widths and not from the created
 * control, so the layout goes on without an owner or after a failed creation. Tab stops go to the
 * builder after the pass.
 */
#include "frames/yformlayout.h"

#include "controls/ybutton.h"
#include "controls/yledit.h"
#include "controls/yscrollbar.h"
#include "controls/yspin.h"
#include "controls/ystatic.h"
#include "controls/ywidget.h"
#include "foundation/yalloc.h"
#include "foundation/yparse.h"
#include "foundation/ystrtokenizer.h"
#include "window/ydc.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "window/ywin.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kStatementSeparator = ';';
constexpr std::uint32_t kFieldSeparator = 0x60; // the back-quote
constexpr int kFieldCount = 5;
// Positions and widths stay inside the 16-bit coordinates of child windows.
constexpr std::int64_t kMaxCoordinate = 0x7FFF;
constexpr int kMaxWidth = 0x7FFF;
constexpr std::uint16_t kCheckBox107 = 107;

bool Is(const YStr& field, const char* keyword) {
    return YStr::CompareAnsi(keyword, field) == 0;
}

// Takes 64 bits so that large sums and products can be formed before the limit applies. Because
// x_, y_ and column_ hold clamped values, adding a small step to them in int cannot overflow.
int Clamp(std::int64_t value) {
    return static_cast<int>(std::clamp(value, -kMaxCoordinate, kMaxCoordinate));
}

// The first five fields of a statement; missing ones are empty.
struct Fields {
    YStr field[kFieldCount];

    explicit Fields(const YStr& statement) {
        YStrTokenizer t;
        t.Make(statement, kFieldSeparator, kCharsetBasic);
        t.Rewind();
        const int count = std::min(t.Count(), kFieldCount);
        for (int i = 0; i < count; ++i) {
            field[i].AssignSub(t.Next());
            t.Skip();
        }
    }
    const YStr& operator[](int n) const { return field[n - 1]; } // 1-based
};

std::vector<YStr> Split(const YStr& text, std::uint32_t separator) {
    std::vector<YStr> parts;
    YStrTokenizer t;
    t.Make(text, separator, kCharsetBasic);
    t.Rewind();
    const int n = t.Count();
    for (int i = 0; i < n; ++i) {
        parts.emplace_back(t.Next());
        t.Skip();
    }
    return parts;
}

YStr WithPrefix(const char* codes, const YStr& text) {
    YStr s;
    s.AssignRef(YTextRef::RichCode(codes));
    s.AppendStr(text);
    return s;
}

} // namespace

// One pass over a form text.
class YFormParser {
public:
    explicit YFormParser(YFormLayout& form) : form_(form) {}

    void Run(const YStr& text) {
        for (const YStr& statement : Split(text, kStatementSeparator)) {
            const Fields f(statement);
            // An empty keyword ends the form; statements after it are not read.
            if (f[1].Count() == 0) break;
            Statement(f);
            // Taken after each statement, because a line break puts x_ back to the left.
            widest_ = std::max(widest_, x_);
        }
        // A form of one button of width 80 ends with x_ at 20 + 100 + 10 = 130 and y_ still at 55,
        // so the rectangle is 9, 36, 131, 63.
        form_.formRect_ = {9, 36, Clamp(widest_ + 1), Clamp(y_ + 8)};
    }

private:
    // Placement statements; false when the keyword is none of them.
    bool Place(const YStr& key, const YStr& text, int n) {
        if (Is(key, "<")) {
            x_ = YFormLayout::kLeft;
        } else if (Is(key, "@BODY")) {
            x_ = YFormLayout::kLeft;
            y_ = YFormLayout::kBodyTop;
        } else if (Is(key, "@BR") || Is(key, "@BR2")) {
            y_ = Clamp(y_ + (Is(key, "@BR") ? 30 : 26));
            x_ = YFormLayout::kLeft;
        } else if (Is(key, "TAB")) {
            x_ = column_;
        } else if (Is(key, "COL")) {
            // The same place a label leaves the pen: column 120 gives 130.
            x_ = Clamp(column_ + 10);
        } else if (Is(key, "-")) {
            // Steps of 10 pixels, to the left when n is negative; the 64-bit product keeps a huge
            // n from overflowing before the clamp.
            x_ = Clamp(x_ + std::int64_t{10} * n);
        } else if (Is(key, "@SETTAB")) {
            column_ = Clamp(n);
        } else if (Is(key, "@FIRST")) {
            form_.firstFocusId_ = static_cast<std::uint16_t>(n);
        } else if (Is(key, "@TITLE")) {
            text.CopyTo(form_.title_);
        } else if (Is(key, "@TABORDER")) {
            text.CopyTo(form_.tabOrder_);
        } else if (Is(key, "@TYPE")) {
            text.CopyTo(form_.type_);
        } else if (Is(key, "{")) {
            OpenGroup(n);
        } else if (Is(key, "}")) {
            // The selection waits for the closing brace, when the group's members have been added;
            // with 0 no selection is made.
            if (group_ && n != 0) group_->SelectById(static_cast<std::uint16_t>(n));
            group_ = nullptr;
        } else {
            return false;
        }
        return true;
    }

    // groups_ owns the group from the start. group_ only points at the open one and stays valid
    // when the vector grows, because growth moves the owning pointers and not the group itself. A
    // second opening brace redirects later controls to the new group.
    void OpenGroup(int id) {
        auto group = std::make_unique<YGroup>();
        group->SetGroupId(static_cast<std::uint16_t>(id));
        group->SetOwner(form_.owner_);
        group_ = group.get();
        form_.groups_.push_back(std::move(group));
    }

    enum class Kind { None, Button, Label, Text, Header, CheckBox, Radio, Edit, ScrollBar };

    static Kind KindOf(const YStr& key) {
        static const struct {
            const char* keyword;
            Kind kind;
        } kKinds[] = {{"BUTTON", Kind::Button},     {"LABEL", Kind::Label},
                      {"TEXT", Kind::Text},         {"HEADER", Kind::Header},
                      {"CHECKBOX", Kind::CheckBox}, {"RADIOBUTTON", Kind::Radio},
                      {"EDIT", Kind::Edit},         {"SCBAR", Kind::ScrollBar}};
        for (const auto& k : kKinds)
            if (Is(key, k.keyword)) return k.kind;
        return Kind::None;
    }

    // Field 2 is a number for most placement keywords and the caption or specification for
    // controls; field 3 is the id, 4 the width and 5 an optional R for right alignment. Placement
    // is tried first, so only the remaining keywords are looked up as controls.
    void Statement(const Fields& f) {
        const YStr& key = f[1];
        const int n = YStr_ParseInt(f[2], 10);
        if (Place(key, f[2], n)) return;
        const Kind kind = KindOf(key);
        bool right = kind == Kind::Label || Is(f[5], "R");
        if (right) x_ = column_;
        if (kind == Kind::None) return;
        const auto id = static_cast<std::uint16_t>(YStr_ParseInt(f[3], 10));
        YStr text = kind == Kind::Header ? WithPrefix("b+u+H014", f[2]) : f[2];
        int w = std::min(YStr_ParseInt(f[4], 10), kMaxWidth);
        // A width of zero or less means as wide as the text; for a header that includes the
        // formatting codes added above.
        if (w <= 0) w = std::min(Measure(text), kMaxWidth);
        int used = 0;
        int gap = 10;
        switch (kind) {
        case Kind::Button:
            used = w + 20;
            Add(Button<YButton>(id, x_, used, text, YWidget::kLabelCentre), true);
            break;
        case Kind::Label:
            used = w + 20;
            // An empty label makes no control but still moves the pen to just after the column.
            if (text.Count() > 0) {
                YButton* label = Button<YStatic>(id, x_, used, text, YWidget::kLabelRight);
                if (label) label->SetButtonFlags(YButton::kFlagBold, true);
                Add(label, false);
            }
            break;
        case Kind::Text:
        case Kind::Header:
            used = w + 10;
            gap = 5;
            if (kind == Kind::Header) {
                // A header starts at 10 wherever the pen stood and ignores R; clearing right makes
                // its width count in x_ below.
                x_ = 10;
                right = false;
            }
            Add(Button<YStatic>(id, x_, used, text, Align(right)), false);
            break;
        case Kind::CheckBox:
            used = w + 30;
            Add(Button<YCheckBox>(id, x_, used, text, Align(right)), true);
            break;
        case Kind::Radio:
            used = w + 30;
            Add(Button<YRadioButton>(id, x_, used, text, Align(right)), true);
            break;
        case Kind::Edit:
            used = w + 10;
            Add(Edit(id, f[2], used), true);
            break;
        case Kind::ScrollBar:
            used = w + 20;
            Add(ScrollBar(id, f[2], used), true);
            break;
        case Kind::None:
            return;
        }
        // A right-aligned control leaves x_ at the column and adds only the gap. Otherwise the
        // width counts too: a CHECKBOX of width 60 at 130 moves the pen to 130 + 90 + 10 = 230.
        if (!right) x_ = Clamp(std::int64_t{x_} + used);
        x_ = Clamp(x_ + gap);
    }

    static int Align(bool right) { return right ? YWidget::kLabelRight : YWidget::kLabelLeft; }

    // Measures on one device context per pass, made at the first text.
    int Measure(const YStr& text) {
        // A form that gives every width never makes the context.
        if (!dc_) {
            YWin* owner = form_.owner_;
            dc_ = std::make_unique<YClientDC>(owner && owner->Handle() ? owner : nullptr);
        }
        YTextStyle style(dc_.get());
        YRichText::Measure(dc_.get(), YSubStr::Of(text), &style);
        // Both edges count: a box from 0 to 41 is 42 wide.
        return std::max(0, style.box.right - style.box.left + 1);
    }

    // Creates a control with a caption on the pen's line. The result is null without an owner or
    // when creation fails; otherwise the caller must pass it to Add, which takes ownership.
    template <class T>
    YButton* Button(std::uint16_t id, int x, int width, const YStr& caption, int alignment) {
        if (!form_.owner_) return nullptr;
        T* control = YAlloc_New<T>();
        if (control && !control->Create(form_.owner_, id, x, y_, width, caption, alignment)) {
            delete control;
            return nullptr;
        }
        return control;
    }

    YWidget* Edit(std::uint16_t id, const YStr& spec, int width) {
        if (!form_.owner_) return nullptr;
        const std::vector<YStr> k = Split(spec, ',');
        auto part = [&](size_t i) { return i < k.size() ? k[i] : YStr(); };
        const bool real = Is(part(1), "R");
        if (Is(part(0), "S")) {
            auto* spin = YAlloc_New<YSpinEdit>();
            if (!spin) return nullptr;
            spin->SetRange(real ? YLEdit::kInputReal : YLEdit::kInputInteger,
                           YStr_ToDouble(part(2)), YStr_ToDouble(part(3)), YStr_ToDouble(part(4)),
                           1.0);
            if (spin->Create(form_.owner_, id, x_, y_, width)) return spin;
            delete spin;
            return nullptr;
        }
        auto* edit = YAlloc_New<YLEdit>();
        if (!edit) return nullptr;
        edit->SetMode(Is(part(1), "I") ? YLEdit::kInputInteger
                      : real           ? YLEdit::kInputReal
                                       : YLEdit::kInputAny);
        if (edit->Create(form_.owner_, id, x_, y_, width)) return edit;
        delete edit;
        return nullptr;
    }

    YWidget* ScrollBar(std::uint16_t id, const YStr& spec, int width) {
        if (!form_.owner_) return nullptr;
        const std::vector<YStr> k = Split(spec, ',');
        // Missing numbers count as 0.
        auto value = [&](size_t i) { return i < k.size() ? YStr_ParseInt(k[i], 10) : 0; };
        auto* bar = YAlloc_New<YScrollBar>();
        if (!bar) return nullptr;
        bar->Setup(1, 0);
        bar->SetRange(value(0), value(1), 1);
        bar->SetPos(value(2), false);
        // The bar lies mostly above the pen's line: at x 20, y 55 with width 120 it runs from 20,
        // 43 to 139, 56.
        const YRect r{x_, y_ - 12, Clamp(std::int64_t{x_} + width - 1), y_ + 1};
        if (bar->Create(r, form_.owner_, id)) return bar;
        delete bar;
        return nullptr;
    }

    // Null, from a missing owner or a failed creation, is skipped. controls_ takes ownership,
    // while the open group is given only a plain pointer.
    void Add(YWidget* control, bool tabStop) {
        if (!control) return;
        if (tabStop) control->SetInputFlags(control->InputFlags() | YWin0::kInputTabStop);
        form_.controls_.emplace_back(control);
        if (group_) group_->Add(control);
    }

    YFormLayout& form_;
    int x_ = YFormLayout::kLeft;
    int y_ = YFormLayout::kBodyTop;
    int column_ = YFormLayout::kTabColumn;
    int widest_ = 0;
    YGroup* group_ = nullptr;
    std::unique_ptr<YClientDC> dc_;
};

YFormLayout::YFormLayout() = default;

YFormLayout::~YFormLayout() {
    Clear();
}

void YFormLayout::Parse(const YStr& text) {
    Clear();
    formRect_ = {10, 37, 10, 37};
    YFormParser(*this).Run(text);
    // Runs once all controls exist; a builder must be set before Parse for them to be joined here.
    AddTabStops();
}

void YFormLayout::AddTabStops() {
    if (!builder_) return;
    for (const auto& control : controls_)
        if (control->InputFlags() & YWin0::kInputTabStop) builder_->Add(control.get());
}

YWidget* YFormLayout::Control(int index) const {
    return index >= 1 && index <= ControlCount() ? controls_[static_cast<size_t>(index - 1)].get()
                                                 : nullptr;
}

YGroup* YFormLayout::GroupAt(int index) const {
    return index >= 1 && index <= GroupCount() ? groups_[static_cast<size_t>(index - 1)].get()
                                               : nullptr;
}

// With duplicate ids the control created first wins, and labels count too, since they are created
// with an id. The widget methods below search through here; for an unknown id they do nothing or
// answer with an empty text or false.
YWidget* YFormLayout::FindWidget(std::uint16_t id) const {
    for (const auto& control : controls_)
        if (control->Id() == id) return control.get();
    return nullptr;
}

YGroup* YFormLayout::FindGroup(std::uint16_t groupId) const {
    for (const auto& group : groups_)
        if (group->GroupId() == groupId) return group.get();
    return nullptr;
}

std::uint16_t YFormLayout::GetGroupSelection(std::uint16_t groupId) const {
    const YGroup* group = FindGroup(groupId);
    // 0 is also the answer for an unknown group.
    return group ? group->GetSelectedId() : 0;
}

void YFormLayout::SetGroupSelection(std::uint16_t groupId, std::uint16_t memberId) {
    if (YGroup* group = FindGroup(groupId)) group->SelectById(memberId);
}

void YFormLayout::SetWidgetText(std::uint16_t id, const YStr& text) {
    YWidget* control = FindWidget(id);
    if (!control) return;
    control->SetCaption(text);
    control->Redraw();
}

YStr YFormLayout::GetWidgetText(std::uint16_t id) const {
    YWidget* control = FindWidget(id);
    return control ? YStr(control->GetCaption()) : YStr();
}

bool YFormLayout::IsChecked(std::uint16_t id) const {
    const YWidget* control = FindWidget(id);
    return control && control->IsChecked();
}

void YFormLayout::SetCheck107(bool on) {
    if (YWidget* control = FindWidget(kCheckBox107)) control->SetCheck(on, true);
}

void YFormLayout::ShowWidget(std::uint16_t id, bool show) {
    YWidget* control = FindWidget(id);
    if (!control) return;
    if (show)
        control->Show();
    else
        control->Hide();
}

bool YFormLayout::HasInvalidInput() const {
    for (const auto& control : controls_)
        if (control->IsInvalid()) return true;
    return false;
}

// Pointers handed out by the find and index methods are no longer valid after this. The form
// rectangle, the owner and the builder are kept.
void YFormLayout::Clear() {
    controls_.clear();
    groups_.clear();
    title_.Clear();
    tabOrder_.Clear();
    type_.Clear();
    firstFocusId_ = 0;
}

void YFormLayout::Reset() {
    Clear();
    // This only reserves memory; a larger form still grows the vectors.
    controls_.reserve(kControlRoom);
    groups_.reserve(kGroupRoom);
}
