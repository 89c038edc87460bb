#include "window/yfiledialog.h"

#include "foundation/ycharset.h"
#include "foundation/yservices.h"
#include "platform/commdlg.h"
#include "window/ywin0.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Room for any answer the dialog can give: a name longer than the system
// takes still arrives, so that the save or open says why it fails.
constexpr int kMinFileChars = 32768;

bool Japanese() {
    return YGetUILanguage() == kUILanguageJapanese;
}

// Bilingual literals live in UTF-16 so that the Japanese ones keep their charset.
void SetBilingual(YStr& target, const char16_t* english, const char16_t* japanese) {
    if (Japanese())
        target.SetWide(japanese, kCharsetSJIS);
    else
        target.SetWide(english, kCharsetBasic);
}

// The string's UTF-16 units, zero-filled to at least `minimum` units plus `zeros`.
std::vector<char16_t> WideBuffer(const YStr& s, int minimum, int zeros) {
    YMem wide;
    const int units = wide.SetWide(s);
    std::vector<char16_t> buffer(static_cast<size_t>(std::max(units, minimum) + zeros), 0);
    if (units > 0) std::memcpy(buffer.data(), wide.Data(), static_cast<size_t>(units) * 2);
    return buffer;
}

} // namespace

void YFileDialog_SplitFilter(char16_t* text) {
    for (; text && *text; ++text)
        if (*text == u'|') *text = 0;
}

YFileDialog::YFileDialog(YWin0* ownerWindow) : owner(ownerWindow) {
    SetBilingual(filter, u"All files(*.*)|*.*|", u"全てのファイル(*.*)|*.*|");
}

void YFileDialog::SetFilter(const YStr& text, int index) {
    text.CopyTo(filter);
    filterIndex = index > 0 ? index : 1;
}

void YFileDialog::SetFilter(const char* text, int index) {
    YStr s;
    s.AssignText(text);
    SetFilter(s, index);
}

bool YFileDialog::Open(const YStr& folder, const YStr& name) {
    SetBilingual(title, u"File Open", u"ファイルを開く");
    folder.CopyTo(initialFolder);
    name.CopyTo(fileName);
    return Run(false);
}

bool YFileDialog::Save(const YStr& folder, const YStr& name) {
    SetBilingual(title, u"Save as", u"ファイルの保存");
    folder.CopyTo(initialFolder);
    name.CopyTo(fileName);
    multiple = false;
    return Run(true);
}

bool YFileDialog::Run(bool save) {
    if (!owner) return false;
    // One unit past nMaxFile stays zero, so the answer always ends.
    std::vector<char16_t> file = WideBuffer(fileName, kMinFileChars, 2);
    // Two zeros after the filter: the list ends even without a final "|".
    std::vector<char16_t> filters = WideBuffer(filter, 0, 2);
    YFileDialog_SplitFilter(filters.data());
    std::vector<char16_t> caption = WideBuffer(title, 0, 1);
    std::vector<char16_t> folder = WideBuffer(initialFolder, 0, 1);

    OPENFILENAMEW ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    ofn.hwndOwner = owner->Handle();
    ofn.lpstrFilter = filters.data();
    ofn.nFilterIndex = static_cast<DWORD>(filterIndex);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size() - 1);
    ofn.lpstrInitialDir = folder.data();
    ofn.lpstrTitle = caption.data();
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | (multiple ? OFN_ALLOWMULTISELECT : 0);
    const BOOL chosen = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    // Cancel and failure alike give false; the error code is not reported.
    if (!chosen) return false;
    fileName.SetWide(file.data(), YCharset_FromACP());
    filterIndex = static_cast<int>(ofn.nFilterIndex);
    return fileName.Count() > 0;
}
