/*
 * Keeps a fixed number of path slots, the latest path in slot 1, and mirrors them to the settings
 * file and to menu items. Slots are numbered from 1 and an empty string marks a free one. Add and
 * Clear change the slots, then save, then relabel the menu; Load only fills the slots, so
 * UpdateMenu has to be called after it for the menu to follow.
 */
#include "controls/yfilehist.h"

#include "controls/ymenu.h"
#include "foundation/yfmt.h"
#include "foundation/yinifile.h"
#include "foundation/ypath.h"

namespace {

const char kSection[] = "[FileHist]";

YStr Ansi(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

YStr Key(int n) {
    YStr key;
    YStr_Format(key, YFmtArg_Spec("File_%02d", n));
    return key;
}

bool IsBlank(const YStr& path) {
    YStr trimmed(path);
    trimmed.TrimBoth();
    return trimmed.Count() == 0;
}

// The top of the path: the root and its first folder ("/home"), or the first
// folder of a relative path; empty when the path has no folder below it.
int HeadLength(const YStr& path) {
    const YChar slash{static_cast<std::uint32_t>(kPathSeparator), kCharsetBasic};
    const int first = path.FindChar(slash);
    if (first == 0) return 0;
    // Positions count from 1 and 0 means not found. In "/home/user/a.txt" the leading slash is
    // skipped and the next one is at 6; the folder part is longer than that, so the head is 5
    // characters, "/home". In "/home/a.txt" no folder lies between head and name, and 0 tells the
    // caller not to shorten.
    const int from = first == 1 ? path.FindCharFrom(2, slash) : first;
    if (from == 0) return 0;
    YStr folder;
    YPath_Parts(folder, path, kPathFolder);
    return folder.Count() > from ? from - 1 : 0;
}

} // namespace

void YFileHist_Label(YStr& label, int n, const YStr& path) {
    YStr_Format(label, YFmtArg_Spec("&%d ", n));
    const int head = path.Count() > YFileHist::kShortLabel ? HeadLength(path) : 0;
    if (head == 0) {
        label.AppendStr(path);
        return;
    }
    label.AppendSub(path.Left(head));
    label.SetText("/.../", true);
    YPath_Parts(label, path, kPathName);
}

YFileHist::YFileHist(int capacity, YMenu* menu) : menu_(menu), capacity_(capacity) {
    for (int i = 0; i < capacity_; ++i)
        paths_.Add(YStr());
}

const YStr& YFileHist::Entry(int i) const {
    static const YStr empty;
    const YStr* s = paths_.GetAt(i);
    return s ? *s : empty;
}

void YFileHist::Load() {
    for (int i = 1; i <= capacity_; ++i)
        paths_.SetAt(i, YStr());
    const YStr section = Ansi(kSection);
    int next = 1;
    // next moves only past accepted values, so a rejected File_02 between two good keys leaves
    // those in slots 1 and 2.
    for (int i = 1; i <= capacity_; ++i) {
        YStr value;
        YProfile_GetString(section, Key(i), value, YStr());
        if (YPath_IsAbsolute(value)) paths_.SetAt(next++, value);
    }
}

// The settings file is read and written once for all the keys.
bool YFileHist::Save(std::uint32_t* cause) {
    const YStr section = Ansi(kSection);
    YIniFile ini;
    ini.OpenAppIni();
    // SetValue stands on the left of && so that it still runs for the remaining keys after one has
    // failed.
    bool set = true;
    int k = 0;
    for (int i = 1; i <= capacity_; ++i)
        if (Entry(i).Count() > 0) set = ini.SetValue(section, Key(++k), Entry(i)) && set;
    // Keys left from a longer list would come back on the next load.
    for (++k; k <= capacity_; ++k)
        set = ini.SetValue(section, Key(k), YStr()) && set;
    const bool saved = ini.Save();
    if (cause) *cause = ini.Error();
    return saved && set;
}

bool YFileHist::Clear(std::uint32_t* cause) {
    for (int i = 1; i <= capacity_; ++i)
        paths_.SetAt(i, YStr());
    const bool saved = Save(cause);
    UpdateMenu();
    return saved;
}

void YFileHist::Add(const YStr& path) {
    if (path.Count() == 0) return;
    int match = 0;
    for (int i = 1; i <= capacity_ && match == 0; ++i)
        if (YStr::Compare(Entry(i), path) == 0) match = i;
    // A listed path trades places with slot 1: A, B, C becomes C, B, A when C is added. A new path
    // shifts the others down, starting at the end so that no slot is overwritten before it was
    // copied, and the last drops out: adding D gives D, A, B.
    if (match) {
        const YStr first(Entry(1));
        paths_.SetAt(match, first);
    } else {
        for (int i = capacity_; i >= 2; --i) {
            const YStr previous(Entry(i - 1));
            paths_.SetAt(i, previous);
        }
    }
    paths_.SetAt(1, path);
    Save();
    UpdateMenu();
}

bool YFileHist::GetPath(std::uint16_t id, YStr& out) const {
    out.Clear();
    if (id < kFirstId || id - (kFirstId - 1) > capacity_) return false;
    Entry(id - (kFirstId - 1)).CopyTo(out);
    return out.Count() > 0;
}

void YFileHist::UpdateMenu() {
    if (!menu_) return;
    int n = 0;
    for (int i = 1; i <= capacity_; ++i) {
        const YStr& path = Entry(i);
        if (IsBlank(path)) {
            menu_->SetItemState(YMenu::kStateShow, static_cast<std::uint16_t>(kFirstId + i - 1), 0);
            continue;
        }
        // Ids count the shown entries, while GetPath turns an id straight into a slot number; the
        // two agree as long as no blank slot lies before a filled one.
        const auto id = static_cast<std::uint16_t>(kFirstId + n++);
        YStr label;
        YFileHist_Label(label, n, path);
        menu_->SetItemState(YMenu::kStateShow, id, 1);
        menu_->SetItemState(YMenu::kStateMnemonicLabel, id, 0, &label);
        menu_->SetItemState(YMenu::kStateHelp, id, 0, &path);
    }
    menu_->SetItemState(YMenu::kStateShow, kSeparatorId, n > 0);
    menu_->SetItemState(YMenu::kStateShow, kHeadingId, n > 0);
}
