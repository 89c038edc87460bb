// Growable byte buffer and the byte-level helpers used by the string type.
#pragma once

#include <cstdint>

class YStr;

// A byte buffer that owns a heap block, wraps read-only storage, or uses a
// caller-supplied fixed buffer. Positions are 1-based byte positions.
class YMem {
public:
    static constexpr std::uint8_t kReadOnly = 0x01; // no operation changes bytes or length
    static constexpr std::uint8_t kOwnsHeap = 0x02; // owns a heap block; grows and is freed
    static constexpr std::uint8_t kFixed = 0x04;    // caller storage, never grown or freed

    YMem() = default;
    virtual ~YMem();
    YMem(const YMem&) = delete;
    YMem& operator=(const YMem&) = delete;

    std::uint8_t* Data() { return data_; }
    const std::uint8_t* Data() const { return data_; }
    int Capacity() const { return capacity_; }
    int Length() const { return length_; }
    std::uint8_t Flags() const { return flags_; }
    bool IsReadOnly() const { return (flags_ & kReadOnly) != 0; }

    // Capacity of a heap block for a need of n bytes, or -1 when n is out of range.
    static int BlockSize(int n);

    void Free();
    int Reserve(int n, bool keep);
    int Room(int n);
    int Append(int n, const void* bytes);
    int Assign(int n, const void* bytes, bool append);
    int Insert(int position, int n, const void* bytes);
    int Delete(int position, int n);
    void SetLength(int n);
    std::uint32_t GetAt(int width, int position) const;
    void SetAt(int width, int position, std::uint32_t value);
    int GetBE32(int position, std::uint32_t& value) const;
    int SetBE32(int position, std::uint32_t value);
    const char16_t* WideCStr();
    // UTF-16 copy of a string (length in bytes); returns the units.
    int SetWide(const YStr& s);
    // Plain bytes of a string; returns the bytes.
    int SetExportBytes(const YStr& s);

    // True when p points into this buffer's storage (spare bytes included).
    bool Holds(const void* p) const;

protected:
    // Takes over storage that is not owned; capacity excludes the two spare bytes.
    void UseStorage(std::uint8_t* data, int capacity, int length, std::uint8_t flags);
    // Takes over another buffer's storage, leaving it empty and owning nothing.
    void TakeStorage(YMem& other);

private:
    std::uint8_t* data_ = nullptr;
    int capacity_ = 0;
    int length_ = 0;
    std::uint8_t flags_ = kOwnsHeap;
};

void YMemMove(void* target, const void* source, int n);
void YFillPattern(void* target, int n, const void* pattern, int k);
int YStrCopyC(char* target, const char* source, int capacity);
int YCopyText99(char* target, const char* source);
int YCompareBytes(const void* a, int na, const void* b, int nb);
int YCompareCStr(const char* a, const char* b);
int YDocPack_IsMagic(const void* bytes);
