// The settings file: ini lines kept in memory as one text (lines joined by
// LF) and written back whole, through a temporary file, when changed.
#pragma once

#include "foundation/ystr.h"

#include <cstdint>

class YReplaceFile;

constexpr int kIniMaxLines = 1001;

class YIniFile {
public:
    YIniFile() = default;
    // Sets the path and loads the file.
    explicit YIniFile(const YStr& path);
    // Saves when dirty.
    virtual ~YIniFile();
    YIniFile(const YIniFile&) = delete;
    YIniFile& operator=(const YIniFile&) = delete;

    // Sets the path and loads; true when the file was read.
    bool Open(const YStr& path);
    // Opens the application's settings file (YFmt_AppPath kind 1).
    bool OpenAppIni();
    // Reads at most 1001 lines; a missing file leaves the content empty.
    void Load();
    // Writes every line (at most 1001) with CR LF into a new file that then
    // replaces the old one; on failure the old file stays, dirty stays set and
    // Error() gives the system's code of the step that failed.
    bool Save();
    bool SaveIfDirty();

    // The trimmed value of the key in the section (brackets included);
    // false (value untouched) when not loaded or not found.
    bool GetValue(const YStr& section, const YStr& key, YStr& value) const;
    bool GetValue(const char* section, const char* key, YStr& value) const;
    // Replaces the key's line by key=value or inserts it (and the section).
    bool SetValue(const YStr& section, const YStr& key, const YStr& value);
    bool SetValue(const char* section, const char* key, const YStr& value);

    bool IsLoaded() const { return loaded_; }
    bool IsDirty() const { return dirty_; }
    std::uint32_t Error() const { return error_; }
    const YStr& Content() const { return content_; }
    const YStr& Path() const { return path_; }

protected:
    // Writes one line and its CR LF.
    virtual bool WriteLine(YReplaceFile& file, const YStr& line);

private:
    YStr content_;
    YStr path_;
    bool loaded_ = false;
    bool dirty_ = false;
    std::uint32_t error_ = 0;
};

// One value of the settings file; the default when the key is missing.
// Returns whether the key was found.
bool YProfile_GetString(const YStr& section, const YStr& key, YStr& value, const YStr& fallback);
// Sets one value and saves the file; false when the value was refused or the
// file could not be saved.
bool YProfile_SetString(const YStr& section, const YStr& key, const YStr& value);
