// Pictures: what a graphics draws between YPicture_Begin and YPicture_End, kept to be put down
// again elsewhere. On a vector target (a printer page) a picture's drawing goes into the
// document once, and each place it is put down refers to it.
#pragma once

#include "platform/wingdiplus.h"

struct YPicture;

// Starts recording on a graphics of a vector target: what it draws from now on goes into a new
// picture instead of the target, clipped to the device pixels `bounds` (world units) reaches
// into. The graphics' clip and its DC's are set aside until YPicture_End, so the picture holds
// only its own clipping.
// NotImplemented on a graphics of pixels; WrongState while one records already.
GpStatus YPicture_Begin(GpGraphics* graphics, const GpRect* bounds);
// Ends the recording and gives the picture, which the caller deletes; the clips are back.
GpStatus YPicture_End(GpGraphics* graphics, YPicture** picture);
// Puts the picture down moved by (dx, dy) world units from where it was recorded, under the
// graphics' transform and through its clip. WrongState while the graphics records.
GpStatus YPicture_Draw(GpGraphics* graphics, const YPicture* picture, Gdiplus::REAL dx,
                       Gdiplus::REAL dy);
// A picture outlives the graphics and documents it was drawn on.
GpStatus YPicture_Delete(YPicture* picture);
