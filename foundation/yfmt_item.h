// Pieces the converters share.
#pragma once

#include "foundation/yfmt.h"

#include <cstdint>
#include <string>
#include <string_view>

// The value of a printf-like item.
struct YFmtItemValue {
    int type = kFmtSigned;
    std::int64_t integer = 0;     // types 0, 1 (the 32 bits) and 2
    const YStr* string = nullptr; // type 10
    std::string_view realText;    // type 11
};

// A text parameter as a string: the caller's string, or a read-only view of
// its C text; none gives an empty string. Keep it while the view is used.
class YFmtTextRef {
public:
    explicit YFmtTextRef(YFmtText text);
    YFmtTextRef(const YFmtTextRef&) = delete;
    YFmtTextRef& operator=(const YFmtTextRef&) = delete;

    const YStr& Get() const { return *str_; }

private:
    YStr own_;
    const YStr* str_ = &own_;
};

// Appends the printf-like item of pattern for the value to out.
void YFmt_AppendItem(YStr& out, YFmtText pattern, const YFmtItemValue& value);
// Appends bytes of charset ' ' to out.
void YFmt_AppendBytes(YStr& out, std::string_view bytes);
// Writes text into out (assigning or appending); returns the characters written.
int YFmt_Emit(YStr& out, const YStr& text, bool append);
// The real text of a value at a precision kind.
std::string YFmt_RealText(double value, int kind);
