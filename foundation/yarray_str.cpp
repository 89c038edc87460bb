/*
 * Reads the element as a YStr, so the array must hold strings.
 */
#include "foundation/yarray.h"
#include "foundation/ystr.h"

YStr YArrayPos::GetStr() const {
    if (!element) return YStr();
    return YStr(*static_cast<const YStr*>(element));
}
