// File-type registration: documents of an extension open in the program and
// show its document icon.
#pragma once

#include <cstdint>

class YStr;

// Registers "." + extension (given without its dot) with the desktop under the
// description; an empty program path registers the running program. Pack
// documents are also recognised by their signature. True when the type, its
// opening program, the icons and the default application were all recorded;
// the desktop is then told that associations changed. Otherwise failure (when
// given) names the first folder or step that failed, and cause holds the
// system's code of the write that failed (0 for another step).
bool YShell_RegisterFileType(const YStr& extension, const YStr& description,
                             const YStr& programPath, YStr* failure = nullptr,
                             std::uint32_t* cause = nullptr);

// Writes the type (as registration does, with the same signature) and the
// program's menu entry under name below the shared data folder of an install
// (such as <prefix>/share); programPath is the installed program. Sets no
// default and notifies nobody. On failure, failure names the first folder or
// step that failed.
bool YShell_InstallFileType(const YStr& extension, const YStr& description,
                            const YStr& programPath, const YStr& dataFolder, const YStr& name,
                            YStr* failure = nullptr);
