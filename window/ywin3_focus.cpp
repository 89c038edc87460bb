// The focus chain of a window's members: the Tab walk, mnemonics, the tab
// position and the arrival of focus.
#include "window/ywin3.h"

#include "foundation/ytextconv.h"

#include <charconv>
#include <string>
#include <vector>

namespace {

// The tab-order text split at ",".
std::vector<std::string> TabEntries(const YStr& order) {
    // "3,7" gives two entries and "3,7," gives three, the last one empty. Empty order text gives
    // none, which FocusNextControl treats as having no stops.
    std::vector<std::string> entries;
    if (order.Count() == 0) return entries;
    std::string bytes(static_cast<size_t>(order.TextBytes()) + 1, '\0');
    const int n = YStr_ExportBytes(order, reinterpret_cast<std::uint8_t*>(bytes.data()),
                                   static_cast<int>(bytes.size()));
    // A failed export leaves an empty string, which still yields one empty entry.
    bytes.resize(static_cast<size_t>(n > 0 ? n : 0));
    size_t start = 0;
    for (;;) {
        const size_t comma = bytes.find(',', start);
        entries.push_back(bytes.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return entries;
}

int DecimalOf(const std::string& entry) {
    // from_chars leaves value alone when no number can be read, so an empty or non-numeric entry
    // gives 0. "12x" gives 12.
    int value = 0;
    std::from_chars(entry.data(), entry.data() + entry.size(), value);
    return value;
}

YWin0* MemberWithId(const YChildList& list, int id) {
    for (YListNode* n = list.members.GetHead(); n; n = n->next) {
        YWin0* member = static_cast<YWin0*>(n->item);
        // With duplicate ids the first member in list order wins.
        if (member->Id() == id) return member;
    }
    return nullptr;
}

} // namespace

bool YWin3::TakesTabFocus(YWin0* member) const {
    return member && (member->InputFlags() & kInputTabStop) && member->TakesInput();
}

// Direction 0 steps forward, a positive one steps back, and a negative one retries the current
// position, as RestoreFocus does. Positions count from 1 in the tab-order text, and 0 means that
// no stop is current.
bool YWin3::FocusNextControl(int direction) {
    YChildList* list = Children();
    if (!list || !(focusFlags_ & kFocusTabWalk)) return false;
    const std::vector<std::string> entries = TabEntries(list->tabOrder);
    const int n = static_cast<int>(entries.size());
    if (n == 0) {
        if (focusFlags_ & kFocusNested) {
            // A nested window without stops hands the Tab to its key target, which can walk its
            // own members.
            if (YWin3* target = YWin3_KeyLevel(KeyTarget())) target->PassTabToParent();
        }
        return false;
    }
    const bool nested = (focusFlags_ & kFocusNested) != 0;
    int p = list->tabPosition;
    bool focused = false;
    // At most one attempt per entry, so the loop ends even when no member can take the focus.
    for (int attempt = 0; attempt < n && !focused; ++attempt) {
        if (direction >= 0) p += direction == 0 ? 1 : -1;
        if (p < 1 || p > n) {
            if (nested) {
                p = 0;
                continue;
            }
            // Wraps around: with three entries, a step forward from 3 reaches 4 and becomes 1, and
            // a step back from 1 reaches 0 and becomes 3.
            p = p < 1 ? n : 1;
        }
        const int id = DecimalOf(entries[static_cast<size_t>(p - 1)]);
        YWin0* member = MemberWithId(*list, id);
        // Entries whose member is missing, is no tab stop or takes no input are skipped.
        if (!TakesTabFocus(member)) continue;
        member->SetFocus();
        OnTabFocusChanged(currentTabId_, static_cast<std::uint16_t>(id));
        currentTabId_ = static_cast<std::uint16_t>(id);
        focused = true;
    }
    list->tabPosition = focused ? p : 0;
    return false;
}

bool YWin3::FocusByMnemonic(std::uint32_t key) {
    YChildList* list = Children();
    if (!list) return false;
    for (YListNode* n = list->members.GetHead(); n; n = n->next) {
        YWin0* member = static_cast<YWin0*>(n->item);
        // The first match in list order that takes input wins, and it need not be a tab stop.
        if (member->Mnemonic() == key && member->TakesInput()) {
            member->SetFocus();
            return true;
        }
    }
    return false;
}

void YWin3::SyncTabStop(YWin0* member) {
    YChildList* list = Children();
    if (!list || !member) return;
    const std::vector<std::string> entries = TabEntries(list->tabOrder);
    const std::string id = std::to_string(member->Id());
    int position = 1;
    // Ids are compared as text, so an entry "07" does not match id 7. For "3,7,12", id 7 gives
    // position 2. An unlisted id gives 4, one past the end.
    while (position <= static_cast<int>(entries.size()) &&
           entries[static_cast<size_t>(position - 1)] != id)
        ++position;
    list->tabPosition = position;
}

void YWin3::RestoreFocus() {
    YChildList* list = Children();
    // Without children or a tab stop of its own, the window has nothing to focus and asks its key
    // target.
    if (!list && !(InputFlags() & kInputTabStop)) {
        if (YWin0* target = KeyTarget()) target->RestoreFocus();
        return;
    }
    // A window with stops of its own re-focuses the current one; a control whose
    // children are its own parts (an edit's scroll bars) is a stop itself.
    if (list && (focusFlags_ & kFocusRoot) && list->tabOrder.Count() > 0) {
        FocusNextControl(-1);
        return;
    }
    if (!(InputFlags() & kInputMouseActivate)) return;
    // Moves the target's tab position to this window, so the next Tab there starts from here.
    if (YWin3* target = YWin3_KeyLevel(KeyTarget())) target->SyncTabStop(this);
}
