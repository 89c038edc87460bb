// The editor's text file form: a signature line, optional header lines, the
// body marker, then one file line per row in the string byte form. Plain text
// files are read as code-page text of a kind the caller gives, or taken as
// text in a charset the caller gives.
#include "controls/ysedit.h"
#include "foundation/yfile.h"

#include <vector>

namespace {

constexpr const char* kSignature = "$VIRUV/YSTR_TEXT /002";
constexpr const char* kSignatureOld = "$VIRUV/YSTR_TEXT /001";
constexpr const char* kBodyMarker = "$BODY(YSTR_TEXT)";
constexpr int kProbeBytes = 12032;
constexpr int kFileBuffer = 1000000;
constexpr int kWholeFileChunk = 1 << 20;

struct LoadedRow {
    YStr text;
    int endType = 0;
};
using LoadedRows = std::vector<LoadedRow>;

bool FindLineBreak(const YStr& bytes) {
    const std::uint8_t* d = bytes.Data();
    for (int i = 0; d && i < bytes.Length(); ++i)
        if (d[i] == '\r' || d[i] == '\n') return true;
    return false;
}

// Plain bytes as code-page text of the kind, or, for a charset, as the byte
// form of a text starting in that charset (recounted, its run closed).
YStr FromPlain(const std::uint8_t* bytes, int n, int kind) {
    YStr text;
    if (kind < kCharsetBasic || kind > 0xFF) {
        text.SetRef(YTextRef{kind, 0, bytes, n, n}, false);
        return text;
    }
    if (kind != kCharsetBasic) text.PushMarker(kind, kCharsetBasic);
    text.Append(n, bytes);
    text.Normalize();
    return text;
}

bool IsSigned(YFile& file) {
    YStr first;
    const bool isSigned = file.ReadLine(first, nullptr) >= 0 &&
                          (first.EqualsAnsi(kSignature) || first.EqualsAnsi(kSignatureOld));
    file.Rewind();
    return isSigned;
}

// The body rows of a signed file as stored bytes (or read in the external run
// form), recounted; a cut-off tail is dropped and an open run closed.
void ReadSigned(YFile& file, bool recode, LoadedRows* rows) {
    YStr line;
    line.Reserve(4032, false);
    int found = -1;
    while ((found = file.ReadLine(line, nullptr)) >= 0 && !line.EqualsAnsi(kBodyMarker)) {
    }
    if (found < 0) return;
    int kind = 0;
    while (file.ReadLine(line, &kind) >= 0) {
        LoadedRow row;
        if (recode)
            YStr::Recode(line, row.text);
        else
            row.text = line;
        row.text.Normalize();
        row.endType = kind;
        rows->push_back(std::move(row));
    }
}

// Plain text by lines, or as one row when its start holds no line break;
// false for the one row.
bool ReadPlain(YFile& file, int kind, LoadedRows* rows) {
    YStr probe;
    file.Read(probe, kProbeBytes);
    file.Rewind();
    if (FindLineBreak(probe)) {
        YStr line;
        int end = 0;
        while (file.ReadLine(line, &end) >= 0)
            rows->push_back({FromPlain(line.Data(), line.Length(), kind), end});
        return true;
    }
    YMem whole;
    YStr chunk;
    while (file.Read(chunk, kWholeFileChunk) > 0)
        whole.Append(chunk.Length(), chunk.Data());
    rows->push_back({FromPlain(whole.Data(), whole.Length(), kind), YFile::kLineEndCRLF});
    return false;
}

int WriteLineEnd(YFile& file, int endType) {
    static constexpr std::uint8_t kCRLF[2] = {'\r', '\n'};
    switch (endType) {
    case YSEditLineData::kEndCR:
        return file.WriteBytes(kCRLF, 1);
    case YSEditLineData::kEndLF:
        return file.WriteBytes(kCRLF + 1, 1);
    case YSEditLineData::kEndCRLF:
        return file.WriteBytes(kCRLF, 2);
    default:
        return 0;
    }
}

} // namespace

bool YSEdit::SaveText(const YStr& path) {
    YFile file;
    file.SetLineEnd(YFile::kLineEndCRLF);
    if (!file.OpenMode("c", path)) return false;
    YStr marker;
    marker.AssignText(kSignature);
    file.WriteText(marker);
    file.WriteNewline();
    marker.AssignText(kBodyMarker);
    file.WriteText(marker);
    file.WriteNewline();
    if (!IsMultiLine()) {
        file.WriteRaw(Text().caption, Text().caption.Length());
    } else {
        for (int n = 1; n <= lines.GetCount(); ++n) {
            const YSEditLineData* row = lines.RowAt(n);
            file.WriteRaw(*row, row->Length());
            WriteLineEnd(file, row->EndType());
        }
    }
    return file.Close();
}

bool YSEdit::LoadText(const YStr& path, int* lineCount, int codePageKind, bool recode) {
    if (lineCount) *lineCount = 0;
    YFile file;
    file.SetLineEnd(YFile::kLineEndCRLF);
    if (!file.OpenMode("r", path)) return false;
    file.SetBufferSize(kFileBuffer);
    LoadedRows rows;
    bool counted = true;
    if (IsSigned(file)) {
        ReadSigned(file, recode, &rows);
    } else {
        counted = ReadPlain(file, codePageKind, &rows);
    }
    file.Close();
    if (lineCount && counted) *lineCount = static_cast<int>(rows.size());
    // A last line without a line end is the last row itself.
    const bool endsInRow = !rows.empty() && rows.back().endType == YFile::kLineEndNone;
    BeginLoad();
    for (const LoadedRow& row : rows)
        AppendLine(row.text, row.endType);
    if (!endsInRow) AppendLine(YStr(), 0);
    EndLoad();
    return true;
}
