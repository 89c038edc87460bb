/*
 * Keeps a command line as a list of words, taken from the process, a caller's array or one text,
 * and searches it for options and a file. Word 0 is the program, so count_ is one less than the
 * number of words given, and the searches start at 1.
 */
#include "foundation/ycmdline.h"

#include "foundation/ystrtokenizer.h"
#include "platform/winenv.h"

namespace {

constexpr YChar kDash{'-', kCharsetBasic};
constexpr YChar kColon{':', kCharsetBasic};

} // namespace

YCmdLine::YCmdLine() {
    const int n = static_cast<int>(GetProcessArgumentCount());
    std::vector<const char16_t*> words;
    for (int i = 0; i < n; ++i)
        words.push_back(GetProcessArgumentW(static_cast<DWORD>(i)));
    SetWords(n, words.data());
}

YCmdLine::YCmdLine(int n, const char16_t* const* words) {
    SetWords(n, words);
}

void YCmdLine::SetWords(int n, const char16_t* const* words) {
    words_.clear();
    for (int i = 0; i < n; ++i) {
        words_.emplace_back();
        words_.back().SetWideACP(words[i] ? words[i] : u"");
    }
    count_ = n > 0 ? n - 1 : 0;
}

void YCmdLine::Parse(const YStr& text) {
    words_.clear();
    count_ = 0;
    if (text.Count() == 0) return;
    YStr lines;
    YStr::SplitAtSpaces(text, lines);
    lines.TrimBoth();
    YStrTokenizer tokens;
    tokens.Make(lines, '\n', kCharsetBasic);
    tokens.Rewind();
    const int n = tokens.Count();
    for (int i = 0; i < n; ++i) {
        words_.emplace_back(tokens.Next());
        tokens.Skip();
    }
    count_ = n - 1;
}

YSubStr YCmdLine::Arg(int i) const {
    // The size test matters when there are no words: count_ is 0, so index 0 passes the first two
    // tests.
    if (i < 0 || i > count_ || i >= static_cast<int>(words_.size())) return YSubStr();
    return YSubStr::Of(words_[static_cast<std::size_t>(i)]);
}

bool YCmdLine::GetOption(YChar letter, YStr& value) const {
    value.Clear();
    for (int i = 1; i <= count_; ++i) {
        const YStr& word = words_[static_cast<std::size_t>(i)];
        if (word.Count() < 2 || !(word.CharAt(1) == kDash) || !(word.CharAt(2) == letter)) continue;
        // CharAt counts from 1. "-o:a.txt" is read from 4 and gives "a.txt", "-oa" from 3 and
        // gives "a"; a bare "-o" or "-o:" returns true with an empty value.
        const int from = word.Count() >= 3 && word.CharAt(3) == kColon ? 4 : 3;
        if (word.Count() >= from) value.AssignSub(word.MidToEnd(from));
        return true;
    }
    return false;
}

bool YCmdLine::GetFileArg(YStr& value) const {
    value.Clear();
    for (int i = 1; i <= count_; ++i) {
        const YStr& word = words_[static_cast<std::size_t>(i)];
        // A lone "-" is skipped too.
        if (word.Count() == 0 || word.CharAt(1) == kDash) continue;
        word.CopyTo(value);
        return true;
    }
    return false;
}
