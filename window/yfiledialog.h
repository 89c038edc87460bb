// A request for the system's open or save dialog: folder, proposed name, a filter
// of "|"-ended description and pattern parts, and a 1-based filter index; the
// chosen path and index come back in the same fields.
#pragma once

#include "foundation/ystr.h"

class YWin0;

class YFileDialog {
public:
    // Empty strings, index 1, single selection and the default filter of the
    // user-interface language.
    explicit YFileDialog(YWin0* owner);

    // A positive index is kept, anything else gives 1.
    void SetFilter(const YStr& filter, int index);
    void SetFilter(const char* filter, int index);
    bool Open(const YStr& folder, const YStr& name);
    bool Save(const YStr& folder, const YStr& name);
    // True when the user chose a name; cancel and errors leave the request as it was.
    bool Run(bool save);

    YStr initialFolder;
    YStr fileName;
    YStr filter;
    YStr title;
    int filterIndex = 1;
    bool multiple = false;
    YWin0* owner = nullptr;
};

// Turns every "|" into a zero unit in place.
void YFileDialog_SplitFilter(char16_t* text);
