// The placement of a top-level window kept between runs in the "[WindowPos]"
// section of the settings file, under keys made of the window's name and the
// suffixes "_x", "_y" (left and top of the normal rectangle, relative to the
// work area as the placement record gives them), "_w", "_h" and "_s" (1 when
// maximised). Loading keeps the window inside the current work area.
#pragma once

#include "foundation/ystr.h"
#include "platform/wintypes.h"

class YWin0;

// The normal (restored) rectangle of the window's placement, exclusive; false
// with an all-zero rectangle when the window has none.
bool YWindowPos_GetPlacement(YWin0* window, RECT* rect);
// Write "_x" and "_y", or "_w", "_h" and "_s"; false when nothing could be saved.
bool YWindowPos_SavePosition(YWin0* window, const YStr& name);
bool YWindowPos_SaveSize(YWin0* window, const YStr& name);
// Moves the window to the saved position (the work area's top-left corner
// without keys), clamped so that it lies inside the work area; where it is
// larger than the work area its left and top edges stay inside.
bool YWindowPos_LoadPosition(const YStr& name, YWin0* window);
// Resizes the window to the saved size, never below its current size nor
// beyond the work area, moves it back inside the work area when the new size
// pushes it out, and makes it show maximised when "_s" is 1.
bool YWindowPos_LoadSize(YWin0* window, const YStr& name);
