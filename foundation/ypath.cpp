/*
 * Splits, joins and completes paths, and wraps a few kernel file calls for YStr callers. The
 * splitting works on character indices counted from 1: Split finds the last separator and dot,
 * YPath_Parts copies the chosen ranges, and the converters pass the finished text to Emit. The
 * YFmtArg builders only pack a converter with its parameters, so the work happens when that
 * converter is run. File services convert the path to UTF-16 for the call and reduce the outcome
 * to a bool.
 */
#include "foundation/ypath.h"

#include "foundation/yfileinfo.h"
#include "foundation/yosfile.h"
#include "foundation/ystrpos.h"

#include "platform/winenv.h"
#include "platform/winkernel.h"

#include <cstring>

namespace {

constexpr YChar kSeparatorChar{static_cast<std::uint32_t>(kPathSeparator), kCharsetBasic};

bool IsSeparator(YChar c) {
    return c == kSeparatorChar;
}

// The path a text parameter names (a wrapped C text when it is one).
const YStr& PathOf(const YFmtText& text, YStr& holder) {
    // The result may refer to holder, so holder must outlive every use of it. A null C text counts
    // as an empty path.
    if (text.str) return *text.str;
    holder.WrapAnsi(text.ctext ? text.ctext : "");
    return holder;
}

// Character indices of the last separator and of the last dot after it (0: none).
struct PathSplit {
    int slash = 0;
    int dot = 0;
    int count = 0;
};

PathSplit Split(const YStr& path) {
    PathSplit split;
    split.count = path.Count();
    YStrPos p;
    p.AttachConst(path);
    for (p.ToFirst(); !p.AtEnd(); p.Next()) {
        const YChar c = p.Get();
        if (IsSeparator(c)) {
            split.slash = p.Index();
            // A dot in a folder name is no extension, so each separator forgets the dots before
            // it: "/a.b/c" ends with slash 5 and dot 0.
            split.dot = 0;
        } else if (c == YChar{'.', kCharsetBasic}) {
            split.dot = p.Index();
        }
    }
    return split;
}

// Writes result into out, assigning or appending; returns the characters written.
int Emit(YStr& out, const YStr& result, bool append) {
    // The callers finish result before out is touched, so out may be the same string the argument
    // names.
    if (!append) out.Clear();
    out.AppendStr(result);
    return result.Count();
}

void AppendRange(YStr& target, const YStr& source, int first, int last) {
    if (last >= first) target.AppendSub(source.Mid(first, last - first + 1));
}

bool IsReserved(std::uint32_t code) {
    // strchr also finds the terminating NUL, hence the test for 0. The 0x80 limit matters because
    // strchr narrows its argument to a char: code 0x12F would otherwise pass for '/' (0x2F).
    return code < 0x80 && code != 0 && std::strchr("\"*,/:;<>?\\|", static_cast<int>(code));
}

// The working folder; empty when unknown.
std::u16string WorkingFolder() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::u16string folder(size, u'\0');
    // The first call returns the size with the terminating NUL, the second the length without it.
    // A count not below size means the folder grew longer in between, and the result is then
    // empty.
    const DWORD n = size ? GetCurrentDirectoryW(size, reinterpret_cast<LPWSTR>(folder.data())) : 0;
    folder.resize(n < size ? n : 0);
    return folder;
}

} // namespace

void YPath_Parts(YStr& target, const YStr& path, int parts) {
    if ((parts & kPathAll) == kPathAll || path.Count() == 0) {
        target.AppendStr(path);
        return;
    }
    const PathSplit split = Split(path);
    // For "/a.b/c.tar.gz" slash is 5, dot 11 and count 13: the folder is "/a.b/", the title
    // "c.tar" and the extension ".gz". In "/.profile" the title range is empty and the whole name
    // is the extension.
    const int nameEnd = split.dot ? split.dot - 1 : split.count;
    if (parts & kPathFolder) AppendRange(target, path, 1, split.slash);
    if (parts & kPathTitle) AppendRange(target, path, split.slash + 1, nameEnd);
    if ((parts & kPathExt) && split.dot) AppendRange(target, path, split.dot, split.count);
}

int YFmt_PathPart(YStr& out, const YFmtArg& arg, bool append) {
    YStr holder;
    const YStr& path = PathOf(arg.text, holder);
    YStr result;
    YPath_Parts(result, path, arg.word[0]);
    return Emit(out, result, append);
}

int YFmt_ModulePath(YStr& out, const YFmtArg& arg, bool append) {
    const std::u16string executable = YOsPath_Executable();
    if (executable.empty()) {
        if (!append) out.Clear();
        return 0;
    }
    YStr path;
    YOsPath_ToStr(executable, path);
    YStr result;
    YPath_Parts(result, path, arg.word[0]);
    if ((arg.word[0] & kPathAll) == (kPathDrive | kPathFolder)) YPath_AddBackslash(result);
    return Emit(out, result, append);
}

int YFmt_TempPath(YStr& out, const YFmtArg&, bool append) {
    char16_t buffer[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathW(MAX_PATH, buffer);
    // When the buffer is too small GetTempPathW returns the size it needs, so a large n means the
    // buffer holds no path.
    if (n == 0 || n >= MAX_PATH) {
        if (!append) out.Clear();
        return 0;
    }
    YStr result;
    result.SetWideACP(buffer);
    YPath_AddBackslash(result);
    return Emit(out, result, append);
}

YFmtArg YFmtArg_ModulePath(int parts) {
    YFmtArg arg;
    arg.converter = YFmt_ModulePath;
    arg.word[0] = parts;
    return arg;
}

YFmtArg YFmtArg_TempPath() {
    YFmtArg arg;
    arg.converter = YFmt_TempPath;
    return arg;
}

YFmtArg YFmtArg_PathPart(const YStr& path, int parts) {
    YFmtArg arg;
    arg.converter = YFmt_PathPart;
    arg.text = YFmtText(path);
    arg.word[0] = parts;
    return arg;
}

void YPath_SanitizeName(YStr& destination, const YStr& name) {
    YStr result;
    YStrPos p;
    p.AttachConst(name);
    for (p.ToFirst(); !p.AtEnd(); p.Next()) {
        const YChar c = p.Get();
        // Characters of the control charset pass unchanged, even when their code equals a reserved
        // one. A replaced character keeps its charset.
        const bool reserved = c.charset != kCharsetControl && IsReserved(c.code);
        result.AppendChar(reserved ? '_' : c.code, c.charset, true);
    }
    result.CopyTo(destination);
}

void YPath_AddBackslash(YStr& path) {
    const int n = path.Count();
    if (n == 0 || IsSeparator(path.CharAt(n))) return;
    path.AppendChar(kSeparatorChar.code, kSeparatorChar.charset, true);
}

void YPath_ToBackslashes(YStr&) {}

void YPath_Join(YStr& target, const YStr& part, bool join) {
    // The copy is made before target changes, so part and target may be the same string.
    YStr piece(part);
    YPath_ToBackslashes(piece);
    piece.TrimBoth();
    // An empty target is replaced even when joining, so "/etc" keeps its leading separator.
    // Otherwise "/usr" joined with " /lib " gives "/usr/lib".
    if (join && target.Count() > 0) {
        piece.Trim(kSeparatorChar, kTrimLeft);
        YPath_AddBackslash(target);
        target.AppendStr(piece);
        return;
    }
    piece.CopyTo(target);
}

bool YDir_Create(const YStr& path) {
    YMem wide;
    wide.SetWide(path);
    // Creates the last level only, and fails when the folder already exists.
    return CreateDirectoryW(wide.WideCStr(), nullptr) != FALSE;
}

bool YDir_CreatePath(const YStr& path) {
    const int n = path.Count();
    if (n == 0) return false;
    YStrPos p;
    p.AttachConst(path);
    // The loop has no condition of its own because the end of the path needs a pass too: "/a/b"
    // tries "/a" at the second separator and "/a/b" at the end.
    for (p.ToFirst();; p.Next()) {
        const bool end = p.AtEnd();
        if (!end && !IsSeparator(p.Get())) continue;
        // The prefix before this separator (the whole path at the end); the root is skipped.
        const int length = end ? n : p.Index() - 1;
        // Length 0 is the root. With a trailing separator the whole path was already handled at
        // that separator, so the end pass does nothing.
        if (length > 0 && !(end && IsSeparator(path.CharAt(n)))) {
            YStr prefix(path.Left(length));
            // The second existence test accepts a folder that someone else created between the
            // first test and the failed creation.
            if (!YFile_Exists(prefix) && !YDir_Create(prefix) && !YFile_Exists(prefix))
                return false;
        }
        if (end) break;
    }
    return true;
}

bool YFile_Copy(const YStr& source, const YStr& destination) {
    YMem from, to;
    from.SetWide(source);
    to.SetWide(destination);
    // TRUE asks CopyFileW to fail rather than overwrite.
    return CopyFileW(from.WideCStr(), to.WideCStr(), TRUE) != FALSE;
}

bool YFile_Delete(const YStr& path) {
    YMem wide;
    wide.SetWide(path);
    return DeleteFileW(wide.WideCStr()) != FALSE;
}

bool YFile_Exists(const YStr& path) {
    const YFileFind find(path, 0);
    return find.found;
}

bool YPath_TooLong(const YStr& path) {
    const std::u16string native = YOsPath_FromStr(path);
    // The error code is read only right after a failed query; other failures, such as a missing
    // file, give false.
    return !native.empty() && GetFileAttributesW(native.c_str()) == INVALID_FILE_ATTRIBUTES &&
           GetLastError() == ERROR_FILENAME_EXCED_RANGE;
}

bool YPath_IsAbsolute(const YStr& path) {
    const std::u16string native = YOsPath_FromStr(path);
    return !native.empty() && native[0] == u'/';
}

void YPath_Absolute(YStr& out, const YStr& path) {
    std::u16string native = YOsPath_FromStr(path);
    const std::u16string folder = YPath_IsAbsolute(path) ? std::u16string() : WorkingFolder();
    if (!native.empty() && !folder.empty()) {
        // Repeated prefixes and extra slashes go too: "././/a" in folder "/srv" becomes "/srv/a".
        // A lone "." yields the folder itself, while an empty path stays empty.
        while (native.starts_with(u"./"))
            native.erase(0, native.find_first_not_of(u'/', 2));
        if (native == u".") native.clear();
        native = folder + (folder.back() == u'/' || native.empty() ? u"" : u"/") + native;
    }
    YOsPath_ToStr(native, out);
}

void YFile_FinalPath(const YStr& path, YStr& out) {
    YOsPath_ToStr(YOsPath_Final(YOsPath_FromStr(path)), out);
}
