// The main window's thread palette: the palette grid of the current thread
// palette (control 201).
#pragma once

#include "imaging/ypalwin.h"

class YStitchPal : public YPalWin {};
