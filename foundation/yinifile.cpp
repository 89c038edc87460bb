/*
 * Answers lookups and makes changes by splitting the whole text into lines on each call, so there
 * is no index to keep in step with it. Loading fills the text and clears the dirty mark; a change
 * edits the list of lines, joins it back and sets the mark; a save that commits clears it again.
 * Sections and keys are compared trimmed and in upper case, while new lines are written as the
 * caller spelled them. The two profile functions at the end wrap this in a short-lived object, so
 * each call reads the settings file afresh.
 */
#include "foundation/yinifile.h"

#include "foundation/yapppaths.h"
#include "foundation/yfile.h"
#include "foundation/yosfile.h"

#include <cstddef>
#include <vector>

namespace {

constexpr YChar kOpenBracket{'[', kCharsetBasic};
constexpr YChar kEquals{'=', kCharsetBasic};
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kReturn = 0x0D;

using Lines = std::vector<YStr>;

YStr FromBytes(const std::uint8_t* bytes, int n) {
    YStr line;
    if (n > 0) {
        line.Assign(n, bytes, false);
        line.Normalize();
    }
    return line;
}

// The parts between line feeds: one more than there are line feeds.
Lines Split(const YStr& content) {
    Lines lines;
    const std::uint8_t* d = content.Data();
    const int n = content.Length();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        if (d[i] != kLineFeed) continue;
        lines.push_back(FromBytes(d + start, i - start));
        start = i + 1;
    }
    // The rest after the last line feed, empty when the text ends in one. Null data with length 0
    // gives one empty line.
    lines.push_back(FromBytes(d ? d + start : nullptr, n - start));
    return lines;
}

void Join(const Lines& lines, YStr& content) {
    content.Clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) content.AppendChar(kLineFeed, kCharsetBasic, true);
        content.AppendStr(lines[i]);
    }
}

// Each Trim takes off one kind of character, so removing tabs can uncover spaces; the passes
// repeat until one leaves the length unchanged.
void TrimBlanks(YStr& s) {
    int before = -1;
    while (before != s.Length()) {
        before = s.Length();
        s.Trim(YChar{' ', kCharsetBasic}, 3);
        s.Trim(YChar{'\t', kCharsetBasic}, 3);
    }
}

YStr Trimmed(const YStr& s) {
    YStr t(s);
    TrimBlanks(t);
    return t;
}

YStr Folded(const YStr& s) {
    YStr t = Trimmed(s);
    t.MakeUpper();
    return t;
}

// Expects a trimmed line and looks at its first character alone, so a line starting with "[" is a
// header even if it has no closing bracket or contains "=".
bool IsHeader(const YStr& trimmed) {
    return trimmed.Count() > 0 && trimmed.CharAt(1) == kOpenBracket;
}

// The folded key of a key line; false for a line without "=".
bool KeyOf(const YStr& line, YStr& key) {
    // Positions count from 1: in "Name = x" the "=" is at 6, Left(5) gives "Name " and the key
    // becomes "NAME".
    const int equals = line.FindChar(kEquals);
    if (equals <= 0) return false;
    key = Folded(YStr(line.Left(equals - 1)));
    return true;
}

YStr KeyLine(const YStr& key, const YStr& value) {
    YStr line(key);
    line.AppendChar('=', kCharsetBasic, true);
    line.AppendStr(value);
    return line;
}

YStr Wrapped(const char* text) {
    YStr s;
    s.SetText(text ? text : "", false);
    return s;
}

} // namespace

YIniFile::YIniFile(const YStr& path) {
    Open(path);
}

// Runs after any derived part is gone, so an overridden WriteLine is not used for this save; a
// derived class that needs its own must save in its destructor.
YIniFile::~YIniFile() {
    SaveIfDirty();
}

bool YIniFile::Open(const YStr& path) {
    path.CopyTo(path_);
    Load();
    return loaded_;
}

bool YIniFile::OpenAppIni() {
    YStr path;
    YStr_Format(path, YFmtArg_AppPath(kAppPathSettings));
    return Open(path);
}

void YIniFile::Load() {
    loaded_ = false;
    dirty_ = false;
    content_.Clear();
    YFile file(YFile::kReadAhead | YFile::kWriteBehind);
    if (path_.Count() == 0 || !file.OpenMode("r", path_)) return;
    YStr line;
    for (int n = 0; n < kIniMaxLines && file.ReadLineDefault(line) != -1; ++n) {
        // The separator goes before each line but the first, so that Split gives back the lines
        // that were read.
        if (n) content_.AppendChar(kLineFeed, kCharsetBasic, true);
        content_.AppendStr(line);
    }
    file.Close();
    loaded_ = true;
}

bool YIniFile::Save() {
    error_ = 0;
    if (path_.Count() == 0) return false;
    YReplaceFile file;
    if (!file.Begin(YOsPath_FromStr(path_))) {
        error_ = file.Error();
        return false;
    }
    const Lines lines = Split(content_);
    const std::size_t n = lines.size() < kIniMaxLines ? lines.size() : kIniMaxLines;
    for (std::size_t i = 0; i < n; ++i) {
        if (!WriteLine(file, lines[i])) {
            error_ = file.Error();
            file.Abort();
            return false;
        }
    }
    if (!file.Commit()) {
        error_ = file.Error();
        return false;
    }
    dirty_ = false;
    return true;
}

bool YIniFile::SaveIfDirty() {
    return dirty_ ? Save() : true;
}

bool YIniFile::WriteLine(YReplaceFile& file, const YStr& line) {
    static const std::uint8_t kEnd[2] = {kReturn, kLineFeed};
    return (line.Length() == 0 || file.Write(line.Data(), line.Length())) && file.Write(kEnd, 2);
}

bool YIniFile::GetValue(const YStr& section, const YStr& key, YStr& value) const {
    const YStr wantSection = Folded(section);
    const YStr wantKey = Folded(key);
    if (!loaded_ || wantSection.Count() == 0 || wantKey.Count() == 0) return false;
    bool inside = false;
    for (const YStr& raw : Split(content_)) {
        const YStr line = Trimmed(raw);
        if (IsHeader(line)) {
            YStr header(line);
            header.MakeUpper();
            // A repeated header of the same section keeps the search going; the first different
            // header after it ends the search, so later blocks of that name are not seen.
            if (YStr::Equals(header, wantSection))
                inside = true;
            else if (inside)
                return false;
            continue;
        }
        YStr lineKey;
        if (!inside || !KeyOf(line, lineKey) || !YStr::Equals(lineKey, wantKey)) continue;
        // Only the first "=" separates, so "k=a=b" gives "a=b".
        YStr found(line.MidToEnd(line.FindChar(kEquals) + 1));
        TrimBlanks(found);
        found.CopyTo(value);
        return true;
    }
    return false;
}

bool YIniFile::GetValue(const char* section, const char* key, YStr& value) const {
    return GetValue(Wrapped(section), Wrapped(key), value);
}

bool YIniFile::SetValue(const YStr& section, const YStr& key, const YStr& value) {
    const YStr wantSection = Folded(section);
    const YStr wantKey = Folded(key);
    if (wantSection.Count() == 0 || wantKey.Count() == 0) return false;
    // Split would turn empty text into one empty line, which would then stay above the new
    // section.
    Lines lines = content_.Length() ? Split(content_) : Lines();
    bool inside = false;
    bool found = false;
    std::size_t insertAfter = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const YStr line = Trimmed(lines[i]);
        if (IsHeader(line)) {
            YStr header(line);
            header.MakeUpper();
            if (YStr::Equals(header, wantSection)) {
                inside = found = true;
                insertAfter = i;
            } else if (inside) {
                break;
            }
            continue;
        }
        YStr lineKey;
        if (!inside || !KeyOf(line, lineKey)) continue;
        if (YStr::Equals(lineKey, wantKey)) {
            lines[i] = KeyLine(key, value);
            Join(lines, content_);
            dirty_ = true;
            return true;
        }
        // Lines without "=" do not move this mark, so a new key goes before the blank lines that
        // close a section: with "[A]", "x=1", "", "[B]" the mark is 1 and the new line goes in at
        // index 2.
        insertAfter = i;
    }
    if (!found) {
        lines.push_back(YStr(YSubStr::Of(section)));
        lines.push_back(KeyLine(key, value));
        lines.emplace_back();
    } else if (insertAfter + 1 == lines.size()) {
        lines.push_back(KeyLine(key, value));
        lines.emplace_back();
    } else {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAfter + 1),
                     KeyLine(key, value));
    }
    Join(lines, content_);
    dirty_ = true;
    return true;
}

bool YIniFile::SetValue(const char* section, const char* key, const YStr& value) {
    return SetValue(Wrapped(section), Wrapped(key), value);
}

bool YProfile_GetString(const YStr& section, const YStr& key, YStr& value, const YStr& fallback) {
    YIniFile ini;
    ini.OpenAppIni();
    const bool found = ini.GetValue(section, key, value);
    if (!found) fallback.CopyTo(value);
    ini.SaveIfDirty();
    return found;
}

bool YProfile_SetString(const YStr& section, const YStr& key, const YStr& value) {
    YIniFile ini;
    ini.OpenAppIni();
    // A failed save leaves the object dirty, so its destructor tries once more; the caller gets
    // the result of the first try.
    return ini.SetValue(section, key, value) && ini.Save();
}
