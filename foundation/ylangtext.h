// Texts of the user interface in its language, and the causes of failed file
// writes in the user's words, for every layer that shows them.
#pragma once

#include "foundation/ystr.h"

#include <cstdint>

// The English text, or the Japanese one when the interface is Japanese.
YStr YLangText(const char* english, const char16_t* japanese);

// The system's error code of a failed write in the user's words ("The disk is
// full."); false and empty for a code without them.
bool YFileErrorText(std::uint32_t error, YStr& text);
// Appends a line break and those words to the text; false (the text as it
// was) for a code without them.
bool YFileErrorAppend(std::uint32_t error, YStr& text);
