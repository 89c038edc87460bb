// The clipboard: one open-use-close cycle of the system clipboard, and text copy
// and paste in three formats at once: the private "VIRUV_CF_YSTR" form that keeps
// every charset run, CF_UNICODETEXT and CF_TEXT.
#pragma once

#include "platform/winclip.h"

#include <cstddef>
#include <cstdint>
#include <functional>

class YStr;
class YWin0;

// Which format a paste took.
constexpr int kPastedNothing = 0;
constexpr int kPastedPrivate = 1;
constexpr int kPastedUnicode = 2;
constexpr int kPastedAnsi = 4;

// One clipboard cycle on the caller's stack; the destructor closes it.
class YClipboard {
public:
    enum LockMode { kUnlocked = 0, kReadLocked = 1, kWriteLocked = 2 };

    YClipboard() = default;
    ~YClipboard() { Close(); }
    YClipboard(const YClipboard&) = delete;
    YClipboard& operator=(const YClipboard&) = delete;

    // Closes what this record still has open, then opens for the window.
    bool Open(YWin0* window);
    // Unlocks the block in use (a write block never handed over is freed) and closes.
    void Close();
    // A writable block of the format; null when closed or out of memory.
    void* AllocData(std::size_t bytes, UINT format);
    // Hands the write block to the clipboard; a refused block is freed.
    bool SetData();
    // The clipboard's block of the format, locked for reading; null when absent.
    const void* GetData(UINT format);
    // The byte size of the block GetData locked; 0 when none.
    std::size_t DataSize() const;
    void UnlockData();
    // The string's stored bytes in the private layout; false for an empty string.
    bool PutPrivateText(const YStr& s, UINT format);

    bool IsOpen() const { return owner_ != nullptr; }
    int GetLockMode() const { return lockMode_; }

private:
    void ReleaseBlock();
    void Clear();

    HGLOBAL block_ = nullptr;
    UINT format_ = 0;
    YWin0* owner_ = nullptr;
    int lockMode_ = kUnlocked;
};

bool YClipboard_HasFormat(UINT format);
// Told when a paste is given up because another program's clipboard did not
// answer in time: GetData found no answer, or a paste between the two calls
// below pasted nothing after a format test found none (null: nobody is told).
void YClipboard_SetGiveUpNotice(std::function<void()> notice);
void YClipboard_BeginPaste();
void YClipboard_EndPaste(bool pasted);

// Checks a private text block as a byte form: the header, the byte length against
// the block, every marker and character inside it, the closing charset and the
// character count. Gives the byte length and count of a sound block.
bool YClipboard_CheckTextBlock(const std::uint8_t* block, std::size_t size, int* byteCount,
                               int* charCount);
// Reads a private text block into the string; false when absent or not sound.
bool YClipboard_GetPrivateText(YWin0* window, YStr& s, UINT format);

// Copies a string with characters in the three formats; the private one only
// while its format is registered. True when CF_UNICODETEXT or CF_TEXT was placed.
bool YClipboard_CopyText(YWin0* window, const YStr& s);
// Pastes the private form, else CF_UNICODETEXT, else CF_TEXT read in the
// code-page kind; returns the kPasted value of the format taken.
int YClipboard_PasteText(YWin0* window, YStr& s, int codePageKind);
bool YClipboard_PasteTextACP(YWin0* window, YStr& s);

// The same with the private format given (0: none registered).
bool YClipboard_CopyTextWith(YWin0* window, const YStr& s, UINT privateFormat);
int YClipboard_PasteTextWith(YWin0* window, YStr& s, int codePageKind, UINT privateFormat);
