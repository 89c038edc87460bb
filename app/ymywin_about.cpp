#include "app/ymywin.h"

YStr YMyWin::BuildAboutText() {
    YStr text;
    text.AssignText("Tandrel for Cross Stitch\nTANDREL5004\nVersion 5.0.4 (" __DATE__ ")\n"
                    "Copyright (c) the Tandrel developers. All rights reserved.\n-\n");
    return text;
}
