// The process's command line: options "-X" or "-X:value" and plain arguments.
#pragma once

#include "foundation/ystr.h"

#include <vector>

class YCmdLine {
public:
    // Takes the process's argument words (argv, the program first).
    YCmdLine();
    // Takes the given words (the program first).
    YCmdLine(int n, const char16_t* const* words);

    // Splits a text at blanks, quotes keeping quoted parts together.
    void Parse(const YStr& text);

    // Arguments, the program's path not counted.
    int Count() const { return count_; }
    // Word i (0 the program's path); an empty view outside 0..Count().
    YSubStr Arg(int i) const;
    // The first argument "-" letter...; the value is the rest from the third
    // character, or the fourth after ":". Letters are case-sensitive.
    bool GetOption(YChar letter, YStr& value) const;
    bool GetOption(char letter, YStr& value) const {
        return GetOption(YChar{static_cast<unsigned char>(letter), kCharsetBasic}, value);
    }
    // The first non-empty argument that does not begin with "-".
    bool GetFileArg(YStr& value) const;

private:
    void SetWords(int n, const char16_t* const* words);

    std::vector<YStr> words_;
    int count_ = 0;
};
