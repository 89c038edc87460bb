// The string type: a byte buffer holding text as charset-tagged runs.
//
// Byte form: the text starts in charset ' '; a run switch is the marker
// ESC, new charset, previous charset; characters have the fixed width of
// their run's charset (2- and 4-byte values big-endian); a string that does
// not end in charset ' ' closes with ESC, ' ', last charset; adjacent runs of
// one charset are merged. Charset 0xFF holds hidden codes that are not counted.
#pragma once

#include "foundation/ycharset.h"
#include "foundation/ymem.h"

#include <cstdint>
#include <vector>

// Code-page kinds of a YTextRef whose last charset is 0.
constexpr int kCodePageAnsi = 0;
constexpr int kCodePageAnsiKeepLF = 256;
constexpr int kCodePage932 = 512;
constexpr int kCodePage949 = 513;
constexpr int kCodePage936 = 514;
constexpr int kCodePage950 = 515;

// Description of a run of text handed to the string writers.
struct YTextRef {
    int first = kCharsetBasic; // charset at the first byte, or the code-page kind when last is 0
    int last = kCharsetBasic;  // charset after the last byte; 0: code-page text
    const std::uint8_t* bytes = nullptr;
    int byteCount = 0;
    int charCount = 0;

    // A literal in code page 932, converted when written.
    static YTextRef FromCodePageText(const char* text);
    // A hidden style-code run (charset 0xFF, no characters); empty for a text holding ESC.
    static YTextRef RichCode(const char* text);
};

class YStr;

// A view of a stretch of a string (or of raw bytes when bytePos is -1).
struct YSubStr {
    const YStr* source = nullptr;
    const std::uint8_t* raw = nullptr;
    int firstIndex = 1;
    int bytePos = 0;
    int charCount = 0;
    int byteCount = 0;
    YCharset firstCharset = kCharsetBasic;
    YCharset lastCharset = kCharsetBasic;

    static YSubStr Of(const YStr& s);
    void InitFrom(const YStr& s);
    void InitBytes(const std::uint8_t* bytes, int n);
    YTextRef ToRef() const;
    void Clear() { *this = YSubStr(); }
    void CopyFrom(const YSubStr& other) { *this = other; }
    void Assign(const YSubStr& other);
    bool IsRaw() const { return bytePos == -1; }
};

class YStr : public YMem {
public:
    YStr() = default;
    YStr(const YStr& other);
    explicit YStr(const YSubStr& view);
    YStr(YStr&& other) noexcept;
    YStr& operator=(const YStr& other);
    YStr& operator=(YStr&& other) noexcept;
    ~YStr() override = default;

    using YMem::Delete;
    static void Delete(YStr* s) { delete s; }

    void InitEmpty();
    // Read-only view over a NUL-terminated text in charset ' ' (not copied).
    void WrapAnsi(const char* text);
    // Read-only view over n raw bytes taken as charset ' ' (not copied).
    void WrapBytes(const std::uint8_t* bytes, int n);

    int Count() const { return count_; }
    void Clear();
    void SetCharCount(int n);

    YTextRef GetRef() const;

    // The central writer; returns the text bytes written.
    int SetRef(YTextRef ref, bool append);
    int PutRef(YTextRef ref, bool append = true) { return SetRef(ref, append); }
    int AssignRef(YTextRef ref) { return SetRef(ref, false); }
    int AppendRef(YTextRef ref) { return SetRef(ref, true); }
    int CopyTo(YStr& target) const { return target.SetRef(GetRef(), false); }
    int AppendStr(const YStr& other) { return SetRef(other.GetRef(), true); }
    int SetText(const char* text, bool append);
    int AssignText(const char* text) { return SetText(text, false); }
    int SetCStr(const char* text) { return SetText(text, false); }

    int SetSub(const YSubStr& view, bool append);
    int AssignSub(const YSubStr& view) { return SetSub(view, false); }
    int AppendSub(const YSubStr& view) { return SetSub(view, true); }

    int AppendChar(std::uint32_t code, int charset, bool append);
    int PutChar(std::uint32_t code, int charset, bool append = true) {
        return AppendChar(code, charset, append);
    }
    int AddChar(std::uint32_t code, int charset) { return AppendChar(code, charset, true); }

    // Code-page text of the given kind, appended as runs; returns the bytes consumed.
    int AppendCodePage(const std::uint8_t* bytes, int n, int kind);
    int AppendSJIS(const std::uint8_t* bytes, int n);
    int AppendDBCS(const std::uint8_t* bytes, int n, int kind);
    int AppendMB(const std::uint8_t* bytes, int n, bool keepLineFeed);
    // n bytes as one run of the charset (0xFC bytes are written + 0x20).
    int AppendBytesAs(const std::uint8_t* bytes, int n, int charset);

    // UTF-16 text assigned; returns the character count.
    int SetWide(const char16_t* text, int preferred);
    int SetWideACP(const char16_t* text);
    int SetWideBuf(YMem& buffer, int preferred);
    // Reads bytes in the external run form of the editor's text file.
    static int Recode(const YStr& source, YStr& target);

    int PushMarker(int newCharset, int previousCharset);
    void SetMarkerAt(int position, int newCharset, int previousCharset);
    int Normalize();
    int TextBytes() const;
    const char* CStr() const;

    // Comparison (folding ASCII and Latin-1 letters when fold is set).
    static int Compare(const YStr& a, const YStr& b, bool fold = false);
    static bool Equals(const YStr& a, const YStr& b) { return Compare(a, b, false) == 0; }
    static int CompareAnsi(const char* text, const YStr& s);
    bool EqualsAnsi(const char* text) const;

    // Characters and views.
    YChar CharAt(int index) const;
    YSubStr Mid(int index, int n) const;
    YSubStr MidToEnd(int index) const;
    YSubStr Left(int n) const;
    YSubStr LastChar() const;
    int FindChar(YChar c) const;
    int FindCharFrom(int start, YChar c) const;
    int CountChar(YChar c) const;

    // Editing by characters.
    void Trim(YChar c, int sides);
    void TrimBoth() { Trim(YChar{0x20, kCharsetBasic}, 3); }
    int ReplaceChar(YChar from, YChar to);
    void MakeUpper();
    void MakeLower();
    static void SplitWords(const YStr& source, YStr& output, const YStr& separators);
    static void SplitAtSpaces(const YStr& source, YStr& output);

    int SetDump(const YStr& source);

protected:
    // Uses a caller buffer of capacity + 2 bytes as fixed storage.
    void InitFixed(std::uint8_t* buffer, int capacity);

private:
    // Takes a closing marker off the end; returns the charset in force there.
    int OpenEnd();
    // Appends bytes as one run of a charset, with the markers around it.
    int WriteRun(int first, int last, const std::uint8_t* bytes, int n, int chars);
    template <class Unit> int AssignWide(Unit unitAt, int n, int preferred);

    int count_ = 0;
};

using YStrData = YStr;

// A string with a fixed buffer of N bytes placed right after the object.
template <int N> class YStrFixed : public YStr {
public:
    YStrFixed() { InitFixed(buffer_, N); }
    YStrFixed(const YStrFixed&) = delete;
    YStrFixed& operator=(const YStrFixed&) = delete;

private:
    std::uint8_t buffer_[N + 2] = {};
};

using YStrFixed20 = YStrFixed<20>;
using YStrFixed10 = YStrFixed<10>;

int YSubStr_Compare(const YSubStr& a, const YSubStr& b);
// Compares the view with the text (the text taken as charset ' ').
int YSubStr_CompareCStr(const char* text, const YSubStr& view);

int YStr_Dump(const YStr& s, char* buffer, int capacity);

// The lines of a text, split at every line break (YChar_IsLineBreak), hidden
// runs kept with their line: one more line than breaks, so an empty text is
// one empty line. The runs point into the text.
std::vector<YTextRef> YStr_LineRefs(const YStr& s);
// The same lines as strings of their own.
std::vector<YStr> YStr_Lines(const YStr& s);
