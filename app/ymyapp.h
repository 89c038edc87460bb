// The chart application's application object: its start-up opens the splash
// and creates the main window, which lives until the main loop ends.
#pragma once

#include "window/ywinapp.h"

class YCmdLine;

class YMyApp : public YWinApp {
public:
    void InitInstance() override;
};

// Makes the application object for the program entry.
YWinApp* YMyApp_Make();

// The language of the first "-L" option: "eng" English, "jpn" Japanese,
// anything else (or no option) 0, left to the code page.
int YMyApp_LanguageOption(const YCmdLine& line);

// Opens the splash with the program's texts and paints it at once.
void YMyApp_OpenSplash();
