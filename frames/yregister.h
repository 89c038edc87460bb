// File-type registration: documents of an extension open in the program and
// show its document icon.
#pragma once

class YStr;

// Registers "." + extension (given without its dot) with the desktop under the
// description; an empty program path registers the running program. Pack
// documents are also recognised by their signature. True when the type and
// its opening program were recorded; the desktop is then told that
// associations changed.
bool YShell_RegisterFileType(const YStr& extension, const YStr& description,
                             const YStr& programPath);
