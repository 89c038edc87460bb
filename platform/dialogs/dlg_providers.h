// The file-dialog request as the providers see it, and the providers' pure parts.
#pragma once

#include "platform/wintypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace yplat {

struct FileFilter {
    std::string description;           // UTF-8
    std::vector<std::string> patterns; // "*.qxe", split at ';'
};

struct FileDialogRequest {
    bool save = false;
    bool multiple = false;
    std::string title; // UTF-8; empty gives the provider's own
    std::vector<FileFilter> filters;
    int filterIndex = 1;      // 1-based into filters
    std::string folder;       // absolute or empty
    std::string fileName;     // proposed name without folder
    std::string parentWindow; // the owner as the desktop names it ("x11:..."), or empty
};

struct FileDialogAnswer {
    enum class Outcome { Chosen, Cancelled, Failed, Unavailable };
    Outcome outcome = Outcome::Failed;
    std::vector<std::string> paths; // UTF-8, absolute
    int filterIndex = 0;            // 0 when the provider does not tell
};

// Runs the request with the scripted queue or the desktop's providers.
FileDialogAnswer RunFileDialog(const FileDialogRequest& request);
FileDialogAnswer RunScriptedFileDialog(const FileDialogRequest& request);
FileDialogAnswer RunPortalFileDialog(const FileDialogRequest& request);
FileDialogAnswer RunToolFileDialog(const FileDialogRequest& request);
bool ScriptedFileDialogsSelected();
void PumpWhileModal();

// Zero-separated description and pattern pairs, ended by an empty string.
std::vector<FileFilter> ParseFilterList(LPCWSTR filter);
// "file:///a%20b" gives "/a b"; false for another scheme or a bad escape.
bool DecodeFileUri(std::string_view uri, std::string& path);
// The portal's request object path for a connection's unique name and a token.
std::string PortalRequestPath(std::string_view uniqueName, std::string_view token);
// The pattern matching a name without regard to ASCII letter case, for providers
// whose globs match case: "*.jpg" gives "*.[jJ][pP][gG]"; bracket expressions and
// escaped characters are kept as they are.
std::string CaseFoldedGlob(std::string_view pattern);
// The portal's filter list: each filter's description with its folded globs.
std::vector<FileFilter> PortalFilters(const FileDialogRequest& request);
// Argument vectors, program name first; the initial filter is offered first.
std::vector<std::string> ZenityArguments(const FileDialogRequest& request);
std::vector<std::string> KdialogArguments(const FileDialogRequest& request);
// The tools' output: one path per line.
std::vector<std::string> SplitToolOutput(std::string_view output);
// 1-based index of the first filter (the initial one tried first) whose pattern
// matches the file's name, letter case ignored; 0 when none.
int FilterIndexForPath(const FileDialogRequest& request, std::string_view path);

} // namespace yplat
