// Paths: the formatted-output converters for the program path, the temporary
// folder and path parts, and the small file-system services.
//
// Paths are native: '/' separates folders, there are no drives.
#pragma once

#include "foundation/yfmt.h"
#include "foundation/ystr.h"

// Part flags of YFmt_PathPart and YFmt_ModulePath.
constexpr int kPathDrive = 1;  // always empty here
constexpr int kPathFolder = 2; // up to and including the last '/'
constexpr int kPathTitle = 4;  // the name without its extension
constexpr int kPathExt = 8;    // from the last '.' of the name on
constexpr int kPathAll = 15;
constexpr int kPathName = kPathTitle | kPathExt;

constexpr char kPathSeparator = '/';

// Converters: the text parameter is the path, word[0] the part flags.
int YFmt_ModulePath(YStr& out, const YFmtArg& arg, bool append);
int YFmt_TempPath(YStr& out, const YFmtArg& arg, bool append);
int YFmt_PathPart(YStr& out, const YFmtArg& arg, bool append);
YFmtArg YFmtArg_ModulePath(int parts);
YFmtArg YFmtArg_TempPath();
YFmtArg YFmtArg_PathPart(const YStr& path, int parts);

// Appends the asked parts of path to target.
void YPath_Parts(YStr& target, const YStr& path, int parts);

// The name with every character that paths or shells treat specially replaced by '_'.
void YPath_SanitizeName(YStr& destination, const YStr& name);
// Appends the separator unless the path is empty or already ends with it.
void YPath_AddBackslash(YStr& path);
// Turns foreign separators into the native one (nothing to do on this platform).
void YPath_ToBackslashes(YStr& path);
// The part, trimmed of blanks, appended to target (join) or replacing it.
void YPath_Join(YStr& target, const YStr& part, bool join);

bool YDir_Create(const YStr& path);
// Creates every missing folder of the path, outermost first.
bool YDir_CreatePath(const YStr& path);

// Copies a file; false when the destination exists.
bool YFile_Copy(const YStr& source, const YStr& destination);
bool YFile_Delete(const YStr& path);
// True when a file or folder matches the path (wildcards match as patterns).
bool YFile_Exists(const YStr& path);
// True when the system takes no file of this name: the whole path, or one of
// its names, is longer than it allows.
bool YPath_TooLong(const YStr& path);
// Whether the path starts at the root.
bool YPath_IsAbsolute(const YStr& path);
// The path from the root: a relative one is put after the working folder, its
// leading "./" dropped; links and ".." are kept. Unchanged when the working
// folder is unknown.
void YPath_Absolute(YStr& out, const YStr& path);
// The file the path leads to, symbolic links followed: the name a writer
// creates or replaces and puts its temporary files and backups beside.
void YFile_FinalPath(const YStr& path, YStr& out);
