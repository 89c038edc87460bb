// Dragged data for the drop tests: CF_TEXT and CF_HDROP blocks built byte by
// byte (well-formed or damaged), data objects offering them, and the reading
// of a string back as UTF-16.
#pragma once

#include "foundation/ystr.h"
#include "foundation/ytextconv.h"
#include "platform/winclip.h"
#include "platform/winglobal.h"
#include "platform/winole.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace droptest {

using Bytes = std::vector<unsigned char>;

inline HGLOBAL Block(const Bytes& bytes) {
    return yplat::GlobalFromBytes(bytes.data(), bytes.size());
}

// A DROPFILES header with pFiles and the wide flag, then the name bytes.
inline Bytes DropBlock(const Bytes& names, bool wide, DWORD pFiles = sizeof(DROPFILES)) {
    DROPFILES header{pFiles, {0, 0}, FALSE, wide ? TRUE : FALSE};
    Bytes bytes(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    bytes.insert(bytes.end(), names.begin(), names.end());
    return bytes;
}

// The UTF-16 units of a text as bytes (no terminator added).
inline Bytes Wide(const std::u16string& text) {
    Bytes bytes(text.size() * 2);
    std::memcpy(bytes.data(), text.data(), bytes.size());
    return bytes;
}

inline Bytes Ansi(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A data object offering the blocks; the caller releases it.
inline IDataObject* Offer(std::vector<std::pair<CLIPFORMAT, Bytes>> blocks) {
    std::vector<std::pair<CLIPFORMAT, HGLOBAL>> handles;
    for (auto& [format, bytes] : blocks)
        handles.emplace_back(format, Block(bytes));
    return yplat::CreateDataObject(std::move(handles));
}

// Dragged files as the shell offers them: a wide CF_HDROP list.
inline IDataObject* OfferFiles(const std::vector<std::u16string>& paths) {
    return yplat::CreateDataObject({{CF_HDROP, yplat::MakeDropFiles(paths, {0, 0})}});
}

inline std::u16string WideOf(const YStr& s) {
    std::u16string text(static_cast<size_t>(s.Count()) * 2 + 1, u'\0');
    text.resize(static_cast<size_t>(YStr_ToWide(s, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace droptest
