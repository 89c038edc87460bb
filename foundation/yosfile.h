// Appends, folders and safe file replacement through the kernel calls.
// Paths are UTF-16 with '/' separators.
#pragma once

#include <cstdint>
#include <string>

class YStr;

// UTF-16 form of a string path.
std::u16string YOsPath_FromStr(const YStr& path);
// The string form of a UTF-16 path.
void YOsPath_ToStr(const std::u16string& path, YStr& out);
// Full path of the running program file; empty when unknown.
std::u16string YOsPath_Executable();
// Value of an environment variable; empty when unset.
std::u16string YOsEnv_Get(const char16_t* name);
// The home-relative fallback of an XDG folder: $variable when absolute, else $HOME + tail.
std::u16string YOsEnv_Folder(const char16_t* variable, const char16_t* homeTail);

// The file a path leads to, symbolic links followed (it need not exist); the
// path itself when its links loop.
std::u16string YOsPath_Final(const std::u16string& path);

bool YOsPath_IsFolder(const std::u16string& path);
// Creates every missing level of an absolute folder path.
bool YOsDir_CreatePath(const std::u16string& path);

// Appends n bytes, creating the file when missing; false when it cannot be opened.
bool YOsFile_Append(const std::u16string& path, const void* bytes, int n);

// Writes a new version of a file beside it, or takes one finished beside it,
// and puts it in place only when every byte reached the disk; until Commit
// the old file stays as it was. A target that is a symbolic link stays one:
// the file it leads to is written.
class YReplaceFile {
public:
    YReplaceFile() = default;
    ~YReplaceFile();
    YReplaceFile(const YReplaceFile&) = delete;
    YReplaceFile& operator=(const YReplaceFile&) = delete;

    bool Begin(const std::u16string& target);
    // Takes a finished, closed file in the target's folder as the new version;
    // Abort (or a failed Commit) deletes it. False when it does not exist.
    bool Adopt(const std::u16string& finished, const std::u16string& target);
    bool Write(const void* bytes, int n);
    // Flushes the new version to the disk, renames it over the target with the
    // old file's permissions and flushes the folder. False leaves the target
    // untouched unless Replaced() says the rename was done before a later step
    // failed.
    bool Commit();
    // Closes and deletes the new version.
    void Abort();

    // The system error of the step that failed, 0 when none did.
    std::uint32_t Error() const { return error_; }
    bool Replaced() const { return replaced_; }

private:
    void Close();
    bool FlushNewVersion();
    bool Install();

    std::u16string target_;
    std::u16string temp_;
    void* handle_ = nullptr;
    bool failed_ = false;
    bool replaced_ = false;
    std::uint32_t error_ = 0;
};
