// The folders of the program, worked out once per process.
#pragma once

#include "foundation/yfmt.h"
#include "foundation/ystr.h"

struct YAppPaths {
    // [0] settings folder, [1] settings path, [2] log path, [3] documents folder;
    // folders end in '/'.
    YStr path[4];
};

constexpr int kAppPathSettings = 1;
constexpr int kAppPathLog = 2;
constexpr int kAppPathFolder = 4;
constexpr int kAppPathDocuments = 5;

// Settings folder: $XDG_CONFIG_HOME (default ~/.config) + '/' + sub-folder
// ("quenlab" when empty), created when missing, else the program's folder.
// Settings and log files are named after the program's title, lower-cased.
// Only the first call has an effect.
void YAppPaths_Init(const YStr& subFolder);
bool YAppPaths_IsInit();
// Frees the folders record; a later YAppPaths_Init works them out again.
void YAppPaths_Release();

// Converter: the path of kind word[0] (1 settings, 2 log, 4 folder, 5 documents).
int YFmt_AppPath(YStr& out, const YFmtArg& arg, bool append);
YFmtArg YFmtArg_AppPath(int kind);
