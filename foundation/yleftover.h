// Names that carry the process that made them, "<id>.<host>" in hexadecimal,
// and the removal of such files once their process has ended on this host.
#pragma once

#include <string>
#include <string_view>

class YStr;

// This process's tag: its id and a stamp of the host's name.
std::u16string YProcessTag();
// Whether the text is the tag of a process of this host that no longer runs;
// false for anything else (this host's running processes, other hosts').
bool YProcessTag_Ended(std::u16string_view tag);

// The path of a new version of the target in its folder, to be renamed over
// it: "<target's name>.~<tag><ending>", the name cut short where the folder
// takes no name or path that long. Where even the tag has no room, a short
// name "~<n>" that no file had, made here (empty) so that it stays ours.
std::u16string YFile_NewBeside(const std::u16string& target, std::u16string_view ending);
// "<target><ending>" in the target's folder, the name cut short where the
// folder takes no name or path that long; empty where the ending has no room
// or the cut name would be the target's own.
std::u16string YFile_NameBeside(const std::u16string& target, std::u16string_view ending);
// Deletes the files YFile_NewBeside names beside the target whose tag is that
// of an ended process; the number deleted.
int YFile_RemoveEndedBeside(const YStr& target, std::u16string_view ending);
// Deletes the temporary files of the temporary folder (YFile_CreateTemp's
// "~<prefix>-<tag>-<stamp>.tmp", and that name with ".png" after it) whose
// process has ended; the number deleted.
int YTempFile_RemoveEnded();
