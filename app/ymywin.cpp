#include "app/ymywin.h"

YMyWin::YMyWin() {
    stitch.colorList = &colorList;
}

YMyWin::~YMyWin() = default;
