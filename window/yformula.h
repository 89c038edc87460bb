// Glyph strings of the formula renderer: UTF-16 buffers and empty views.
#pragma once

#include "foundation/ymem.h"
#include "foundation/ystr.h"

// The buffer becomes the NUL-terminated UTF-16 text, unless it is read-only.
void YStr_AssignWide(YMem& buffer, const char16_t* text);
// The buffer becomes the one UTF-16 unit, unless it is read-only.
void YWideBuf_SetChar(YMem& buffer, char16_t unit);
// {no string, index 1, byte position 0, no characters, no bytes, charsets ' ' ' '}.
void YSubStr_InitEmpty(YSubStr& view);
