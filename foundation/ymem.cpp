/*
 * Manages a byte buffer that grows on the heap or works within storage handed to it, followed by
 * free helpers for copying, filling and comparing bytes. Append and Insert ask Room for space,
 * Room asks Reserve to grow an owned block, and the count that comes back may be smaller than the
 * one asked for, so callers check the returned number. Source bytes that lie inside the buffer are
 * copied aside first, since growing or shifting would destroy them. Lengths and capacities leave
 * out the two spare bytes kept for a wide terminator.
 */
#include "foundation/ymem.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kBlockStep = 32;
// Allocated past the capacity, so that WideCStr can write a two-byte terminator even when the
// buffer is full.
constexpr int kSpareBytes = 2;

// A private copy of bytes that lie inside a buffer about to move or grow.
class ScratchCopy {
public:
    // Bytes() stays null when n is not positive or the allocation fails; callers take null as a
    // reason to stop before changing the buffer.
    ScratchCopy(const void* bytes, int n) {
        if (n > 0) copy_ = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(n)));
        if (copy_) std::memcpy(copy_, bytes, static_cast<std::size_t>(n));
    }
    ~ScratchCopy() { std::free(copy_); }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;
    const std::uint8_t* Bytes() const { return copy_; }

private:
    std::uint8_t* copy_ = nullptr;
};

} // namespace

YMem::~YMem() {
    Free();
}

int YMem::BlockSize(int n) {
    // The upper bound keeps both the rounding below and the spare bytes added in Reserve within
    // int.
    if (n < 0 || n > INT_MAX - kBlockStep - kSpareBytes) return -1;
    // Rounds to the next multiple of 32 strictly above n: 0 and 31 give 32, while 32 gives 64.
    return (n / kBlockStep + 1) * kBlockStep;
}

bool YMem::Holds(const void* p) const {
    if (!data_ || !p) return false;
    auto address = reinterpret_cast<std::uintptr_t>(p);
    auto begin = reinterpret_cast<std::uintptr_t>(data_);
    return address >= begin &&
           address < begin + static_cast<std::uintptr_t>(capacity_) + kSpareBytes;
}

void YMem::UseStorage(std::uint8_t* data, int capacity, int length, std::uint8_t flags) {
    // Has to come before flags_ is replaced, because Free decides by the old flags whether the old
    // block is released.
    Free();
    data_ = data;
    capacity_ = capacity;
    length_ = length;
    flags_ = flags;
}

void YMem::TakeStorage(YMem& other) {
    Free();
    data_ = other.data_;
    capacity_ = other.capacity_;
    length_ = other.length_;
    flags_ = other.flags_;
    other.data_ = nullptr;
    other.capacity_ = 0;
    other.length_ = 0;
    // The other buffer is left without a block but with the owning flag, so it can grow again on
    // its next write.
    other.flags_ = kOwnsHeap;
}

void YMem::Free() {
    // Storage that is not owned keeps its pointer, capacity and length here.
    if (!(flags_ & kOwnsHeap)) return;
    std::free(data_);
    data_ = nullptr;
    capacity_ = 0;
    length_ = 0;
}

// Returns the capacity in force afterwards, whether or not it grew; a caller learns of a refusal
// or a failed allocation only by comparing it with its need.
int YMem::Reserve(int n, bool keep) {
    if (!(flags_ & kOwnsHeap) || IsReadOnly()) return capacity_;
    const int size = BlockSize(n);
    if (size < 0 || (data_ && capacity_ >= size)) return capacity_;
    auto* block =
        static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(size) + kSpareBytes, 1));
    // The old block is still in place here, so a failed allocation loses no contents.
    if (!block) return capacity_;
    if (keep && data_ && length_ > 0) std::memcpy(block, data_, static_cast<std::size_t>(length_));
    if (!keep) length_ = 0;
    std::free(data_);
    data_ = block;
    capacity_ = size;
    return capacity_;
}

int YMem::Room(int n) {
    if (IsReadOnly() || n <= 0) return 0;
    // Subtracting on the right avoids the overflow that length_ + n could cause. With capacity 32
    // and length 30, a request for 10 grows an owned block to 64 and is granted in full, while
    // fixed storage grants 2.
    if (data_ && n <= capacity_ - length_) return n;
    if (flags_ & kOwnsHeap) {
        if (n > INT_MAX - length_) return 0;
        Reserve(length_ + n, true);
    }
    if (!data_) return 0;
    const int free = capacity_ - length_;
    return n < free ? n : free;
}

int YMem::Append(int n, const void* bytes) {
    if (IsReadOnly()) return 0;
    if (n <= 0) {
        // An empty append still gives an owning buffer a block, so Data() is not null afterwards
        // unless the allocation fails.
        if (flags_ & kOwnsHeap) Reserve(length_, true);
        return 0;
    }
    if (bytes && Holds(bytes)) {
        // Room may free the block that bytes points into. The nested call passes memory outside
        // the buffer, so it does not come back here.
        ScratchCopy copy(bytes, n);
        return copy.Bytes() ? Append(n, copy.Bytes()) : 0;
    }
    const int m = Room(n);
    if (m <= 0) return 0;
    // Null bytes only extend the length, leaving whatever the storage already held in the new
    // range.
    if (bytes) std::memcpy(data_ + length_, bytes, static_cast<std::size_t>(m));
    length_ += m;
    return m;
}

int YMem::Assign(int n, const void* bytes, bool append) {
    if (IsReadOnly()) return 0;
    // The bytes are already in place, so only the length changes, and 0 is returned because
    // nothing was copied.
    if (!append && data_ && bytes == data_) {
        SetLength(n);
        return 0;
    }
    if (!append) {
        if (bytes && Holds(bytes)) {
            ScratchCopy copy(bytes, n);
            if (!copy.Bytes()) return 0;
            // Cleared only once the copy exists, so a failed copy leaves the old contents.
            length_ = 0;
            return Append(n, copy.Bytes());
        }
        length_ = 0;
    }
    return Append(n, bytes);
}

int YMem::Insert(int position, int n, const void* bytes) {
    if (IsReadOnly() || !data_ || n <= 0 || position <= 0) return 0;
    if (position > length_) return Append(n, bytes);
    if (bytes && Holds(bytes)) {
        ScratchCopy copy(bytes, n);
        return copy.Bytes() ? Insert(position, n, copy.Bytes()) : 0;
    }
    const int at = position - 1;
    const int granted = Room(n);
    if (granted == n) {
        std::memmove(data_ + at + n, data_ + at, static_cast<std::size_t>(length_ - at));
        if (bytes) std::memcpy(data_ + at, bytes, static_cast<std::size_t>(n));
        length_ += n;
        return n;
    }
    // Not enough room: keep the capacity and lose what passes it.
    const int toEnd = capacity_ - at;
    // With capacity 8, length 6 and 4 bytes inserted at position 3, the old bytes 3 and 4 move to
    // 7 and 8, the old 5 and 6 are lost, and the length becomes 8.
    int written = n;
    if (n >= toEnd) {
        written = toEnd;
    } else {
        std::memmove(data_ + at + n, data_ + at, static_cast<std::size_t>(toEnd - n));
    }
    if (bytes) std::memcpy(data_ + at, bytes, static_cast<std::size_t>(written));
    length_ = capacity_;
    return written;
}

int YMem::Delete(int position, int n) {
    if (IsReadOnly() || position < 1 || position > length_ || n <= 0) return 0;
    const int at = position - 1;
    // Compared this way round so that a huge n cannot overflow; length 10 with Delete(8, 5)
    // removes 3 bytes.
    if (n >= length_ - at) {
        const int removed = length_ - at;
        length_ = at;
        return removed;
    }
    std::memmove(data_ + at, data_ + at + n, static_cast<std::size_t>(length_ - at - n));
    length_ -= n;
    return n;
}

void YMem::SetLength(int n) {
    if (!IsReadOnly() && n >= 0 && n <= capacity_) length_ = n;
}

// Reads big-endian: bytes 12 34 hex give 0x1234 at width 2. A bad width or position gives 0, which
// looks the same as a stored zero.
std::uint32_t YMem::GetAt(int width, int position) const {
    if ((width != 1 && width != 2 && width != 4) || position < 1 || position > length_ - width + 1)
        return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | data_[position - 1 + i];
    return value;
}

void YMem::SetAt(int width, int position, std::uint32_t value) {
    if (IsReadOnly() || (width != 1 && width != 2 && width != 4) || position < 1 ||
        position > length_ - width + 1)
        return;
    // Fills from the last byte back, low bits first; bits of value beyond the width are dropped.
    for (int i = width - 1; i >= 0; --i) {
        data_[position - 1 + i] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

// The return value tells a stored zero from a bad position, and value is left alone when 0 is
// returned.
int YMem::GetBE32(int position, std::uint32_t& value) const {
    if (position < 1 || position > length_ - 3) return 0;
    value = GetAt(4, position);
    return 4;
}

int YMem::SetBE32(int position, std::uint32_t value) {
    if (IsReadOnly() || position < 1 || position > length_ - 3) return 0;
    SetAt(4, position, value);
    return 4;
}

const char16_t* YMem::WideCStr() {
    if (!data_) return u"";
    if (!IsReadOnly()) {
        // Not counted in length_, so the next Append overwrites the terminator. Read-only storage
        // is returned as it is and needs its own.
        data_[length_] = 0;
        data_[length_ + 1] = 0;
    }
    return reinterpret_cast<const char16_t*>(data_);
}

void YMemMove(void* target, const void* source, int n) {
    if (!target || !source || n <= 0 || target == source) return;
    std::memmove(target, source, static_cast<std::size_t>(n));
}

void YFillPattern(void* target, int n, const void* pattern, int k) {
    if (!target || !pattern || n <= 0 || k <= 0) return;
    auto* out = static_cast<std::uint8_t*>(target);
    const auto* in = static_cast<const std::uint8_t*>(pattern);
    for (int i = 0; i < n; ++i)
        out[i] = in[i % k];
}

// The capacity includes the terminator: "hello" into 4 bytes becomes "hel" and returns 3. Bad
// arguments leave the target unwritten.
int YStrCopyC(char* target, const char* source, int capacity) {
    if (!target || !source || capacity <= 0) return 0;
    int i = 0;
    for (; i < capacity - 1 && source[i]; ++i)
        target[i] = source[i];
    target[i] = 0;
    return i;
}

int YCopyText99(char* target, const char* source) {
    return YStrCopyC(target, source, 100);
}

int YCompareBytes(const void* a, int na, const void* b, int nb) {
    const bool aEmpty = !a || na <= 0;
    const bool bEmpty = !b || nb <= 0;
    if (aEmpty && bEmpty) return 0;
    if (aEmpty) return -1;
    if (bEmpty) return 1;
    // Bytes compare as signed, unlike memcmp, so 0x80 and above sort before ASCII. When one run is
    // a prefix of the other, the shorter sorts first.
    const auto* x = static_cast<const signed char*>(a);
    const auto* y = static_cast<const signed char*>(b);
    const int n = na < nb ? na : nb;
    for (int i = 0; i < n; ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

int YCompareCStr(const char* a, const char* b) {
    return YCompareBytes(a, a ? static_cast<int>(std::strlen(a)) : 0, b,
                         b ? static_cast<int>(std::strlen(b)) : 0);
}

// Works like a comparison: 0 means the signature matches, so the result must not be used as a
// truth value. The caller needs 20 readable bytes.
int YDocPack_IsMagic(const void* bytes) {
    static const char kSignature[] = "VIRUV/YDOCF_PACK/L  ";
    if (!bytes) return -1;
    const auto* x = static_cast<const signed char*>(bytes);
    for (int i = 0; i < 20; ++i) {
        const auto y = static_cast<signed char>(kSignature[i]);
        if (x[i] != y) return x[i] < y ? -1 : 1;
    }
    return 0;
}
