// Texts of the user interface in its language.
#pragma once

#include "foundation/ystr.h"

// The English text, or the Japanese one when the interface is Japanese.
YStr YLangText(const char* english, const char16_t* japanese);
