/*
 * Serves Win32 file searches from a list taken in full when the search starts. FindFirstFileW
 * splits the path at its last slash, then either lists the folder against a wildcard pattern or
 * queries the one named file. The sorted entries move into a FindObject behind a handle, and the
 * first is handed out at once. FindNextFileW steps through the rest, so files created or deleted
 * later do not change a running search.
 */
#include "platform/kernel/kernel_fileobj.h"
#include "platform/kernel/kernel_internal.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

using namespace ykernel;

namespace {

struct Found {
    std::u16string name;
    FileInfo info;
};

class FindObject : public Object {
public:
    explicit FindObject(std::vector<Found> entries) : entries_(std::move(entries)) {}
    Kind GetKind() const override { return Kind::Find; }
    bool Next(WIN32_FIND_DATAW* data);

private:
    std::vector<Found> entries_;
    // Index of the entry to hand out next; it reaches entries_.size() when the search is exhausted
    // and stays there.
    size_t next_ = 0;
};

void FillData(const Found& found, WIN32_FIND_DATAW* data) {
    *data = WIN32_FIND_DATAW{};
    data->dwFileAttributes = found.info.attributes;
    data->ftCreationTime = found.info.created;
    data->ftLastAccessTime = found.info.accessed;
    data->ftLastWriteTime = found.info.written;
    data->nFileSizeHigh = static_cast<DWORD>(found.info.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(found.info.size);
    CopyWide(found.name, data->cFileName, MAX_PATH);
}

bool FindObject::Next(WIN32_FIND_DATAW* data) {
    if (next_ >= entries_.size()) return false;
    FillData(entries_[next_++], data);
    return true;
}

// '*' any run, '?' one character; a final ".*" also matches names without a dot.
bool Matches(const char16_t* pattern, const char16_t* name) {
    if (*pattern == 0) return *name == 0;
    if (*pattern == u'*') {
        // "*.*" accepts every name, with or without a dot.
        if (pattern[1] == u'.' && pattern[2] == u'*' && pattern[3] == 0) return true;
        // Lets the star swallow nothing, then one character more each time, down to the empty
        // rest. For "*.txt" and "a.b.txt" the try at ".b.txt" fails and the one at ".txt"
        // succeeds.
        for (const char16_t* rest = name;; ++rest) {
            if (Matches(pattern + 1, rest)) return true;
            if (*rest == 0) return false;
        }
    }
    // The name is used up but ".*" remains, so "a.*" matches "a".
    if (*pattern == u'.' && pattern[1] == u'*' && pattern[2] == 0 && *name == 0) return true;
    if (*name == 0) return false;
    // Characters are compared exactly, so matching is case-sensitive although the sort order folds
    // case.
    if (*pattern != u'?' && *pattern != *name) return false;
    return Matches(pattern + 1, name + 1);
}

// Folds ASCII letters only; other characters keep their value.
char16_t Fold(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

bool NameOrder(const Found& a, const Found& b) {
    auto folded = [](char16_t x, char16_t y) { return Fold(x) < Fold(y); };
    if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                     folded))
        return true;
    if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                                     folded))
        return false;
    // Names that differ only in case tie above, so the raw values decide: "A" comes before "a".
    // Distinct names thus have one fixed order, whatever order readdir gave.
    return a.name < b.name;
}

bool HasWildcard(const std::u16string& text) {
    return text.find_first_of(u"*?") != std::u16string::npos;
}

// Entries of folder matching pattern; false (errno set) when the folder cannot be read.
bool ListFolder(const std::string& folder, const std::u16string& pattern, std::vector<Found>* out) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    while (struct dirent* entry = readdir(dir)) {
        std::u16string name = NameToUtf16(entry->d_name);
        // A name needs room for its terminating NUL in cFileName, so one of MAX_PATH units or more
        // is left out.
        if (name.size() >= MAX_PATH || !Matches(pattern.c_str(), name.c_str())) continue;
        Found found{name, {}};
        // The path is built from the native bytes of d_name, not from the converted name.
        std::string path = (folder.empty() ? std::string() : folder + "/") + entry->d_name;
        // An entry can vanish between readdir and the query; it is skipped and the listing goes
        // on.
        if (!QueryPath(path, &found.info)) continue;
        out->push_back(std::move(found));
    }
    closedir(dir);
    std::sort(out->begin(), out->end(), NameOrder);
    return true;
}

std::string FolderOf(const std::u16string& pattern, size_t slash) {
    if (slash == std::u16string::npos) return {};
    if (slash == 0) return std::string(1, '/');
    return PathToUtf8(pattern.substr(0, slash).c_str());
}

} // namespace

HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
    if (!lpFileName || !lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string pattern = lpFileName;
    size_t slash = pattern.find_last_of(u'/');
    std::u16string last = slash == std::u16string::npos ? pattern : pattern.substr(slash + 1);
    std::string folder = FolderOf(pattern, slash);
    std::vector<Found> entries;
    // A path that ends in a slash names no entry to search for.
    if (last.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (HasWildcard(last)) {
        if (!ListFolder(folder, last, &entries)) {
            // A folder that is missing or is no folder is a path error; a readable folder without
            // matches ends in ERROR_FILE_NOT_FOUND further down.
            SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                             : ErrorFromErrno(errno));
            return INVALID_HANDLE_VALUE;
        }
    } else {
        std::string path = PathToUtf8(lpFileName);
        Found found{last, {}};
        if (!QueryPath(path, &found.info)) {
            FailPath(errno, path);
            return INVALID_HANDLE_VALUE;
        }
        entries.push_back(std::move(found));
    }
    if (entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_shared<FindObject>(std::move(entries));
    // The list is not empty here, so this always fills the data, and FindNextFileW continues with
    // the second entry.
    find->Next(lpFindFileData);
    HANDLE handle = InsertHandle(std::move(find));
    // InsertHandle reports failure as null, but callers of this function test for
    // INVALID_HANDLE_VALUE.
    return handle ? handle : INVALID_HANDLE_VALUE;
}

BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
    auto find = LookupHandleOf<FindObject>(hFindFile, Kind::Find);
    if (!find) return FALSE;
    if (!lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!find->Next(lpFindFileData)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    // The kind is checked on removal, so a handle of another kind stays open and the call fails.
    return RemoveHandle(hFindFile, Kind::Find) ? TRUE : FALSE;
}
