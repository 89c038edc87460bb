// The description of one file, the search that finds it, and the stamp that
// tells one version of a file from another.
#pragma once

#include "foundation/ydatetime.h"
#include "foundation/ystr.h"

#include <cstdint>
#include <memory>

struct WIN32_FIND_DATAW;

class YFileInfo {
public:
    // Attribute flags.
    static constexpr std::uint32_t kReadOnly = 0x1;
    static constexpr std::uint32_t kHidden = 0x2;
    static constexpr std::uint32_t kSystem = 0x4;
    static constexpr std::uint32_t kArchive = 0x8;

    // Executable types.
    static constexpr int kExeNone = 0;
    static constexpr int kExeDos = 1;
    static constexpr int kExeWin16 = 2;
    static constexpr int kExeGui = 3;
    static constexpr int kExeConsole = 4;

    YFileInfo() = default;
    YFileInfo(const YFileInfo&) = delete;
    YFileInfo& operator=(const YFileInfo&) = delete;
    virtual ~YFileInfo() = default;

    virtual void Clear();
    virtual void Assign(const YFileInfo& other);

    YDateTime created;
    YDateTime accessed;
    YDateTime written;
    YStr name;
    YStr shortName;
    YStr extension;             // lower-cased, with its dot
    std::uint32_t size = 0;     // low 32 bits
    std::uint64_t fullSize = 0; // the whole size
    std::uint16_t exeType = kExeNone;
    YStrFixed<7> attributeLetters; // "R", "H", "S", "A" for the attributes set
    std::uint32_t attributes = 0;
    bool folder = false;
};

class YFileFind {
public:
    // Detail levels.
    static constexpr int kDetailName = 0;    // name and folder flag
    static constexpr int kDetailFull = 1;    // also short name, extension, size, times, attributes
    static constexpr int kDetailExeType = 2; // also the executable type

    YFileFind(const YStr& pattern, int detail = kDetailName);
    ~YFileFind();
    YFileFind(const YFileFind&) = delete;
    YFileFind& operator=(const YFileFind&) = delete;

    // Starts a search; true when something matches. Only the first match is read.
    bool First(const YStr& pattern);
    void Close();

    bool active = false;
    bool found = false;
    YFileInfo info;
    YStr folder; // the pattern's folder part, with its separator
    YStr path;   // folder + name of the match
    int codePageKind = 0;
    int detail = kDetailName;

private:
    void FillInfo();

    void* handle_ = nullptr;
    std::unique_ptr<WIN32_FIND_DATAW> data_;
};

// True when a search for the path finds an entry with the read-only attribute;
// false when nothing is found.
bool YFile_IsReadOnly(const YStr& path);

// What tells one version of a file from another: its size, its last write
// time and its identity (the volume and the file's number there). A file
// rewritten in place changes size or time; one replaced changes identity.
struct YFileStamp {
    std::uint64_t size = 0;
    std::uint64_t written = 0; // the last write as a file time
    std::uint32_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const YFileStamp&) const = default;
};

// The stamp of the file or folder at the path; false when it cannot be opened.
bool YFile_GetStamp(const YStr& path, YFileStamp& stamp);
