/*
 * Joins chart view and colour list; destruction unhooks the clipboard notice.
 */
#include "app/ymywin.h"

#include "window/yclipboard.h"

YMyWin::YMyWin() {
    stitch.colorList = &colorList;
}

YMyWin::~YMyWin() {
    YClipboard_SetGiveUpNotice(nullptr);
}
