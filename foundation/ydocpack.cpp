/*
 * Builds and reads a pack file: two 24-byte headers, then entries that each hold a 26-byte header,
 * a name and data. Writing starts with YDocPack_Create and goes on with YDocPack_Append, which
 * must know both sizes before the data and so compresses into a temporary file first. Reading goes
 * through OpenSigned, the type header and then a walk from entry to entry, as the format has no
 * index. Each step relies on the file position the one before it left.
 */
#include "foundation/ydocpack.h"

#include "foundation/yfile.h"
#include "foundation/ypath.h"
#include "foundation/ytempfile.h"
#include "platform/wingzip.h"
#include "platform/winprocess.h"

#include <cstring>
#include <vector>

namespace {

// Reserves a new empty temporary file for the compressed data; name is empty on failure.
bool ReserveTemp(YStr& name) {
    YFileB file;
    YStr prefix;
    prefix.AssignText("pk");
    int result = 0;
    return YFile_CreateTemp(name, file, prefix, &result);
}

constexpr char kSignature[] = "VIRUV/YDOCF_PACK/L  ";
// The signature text fills these 20 bytes exactly, its two trailing blanks included, so
// YDocPack_MakeTypeId neither cuts nor pads it.
constexpr int kIdLength = 20;
// Bytes of the type header the check compares: the id and the 00 after it.
constexpr int kTypeCompared = 21;

// An entry header in memory. Encode and Decode fix the layout on disk, so the padding of this
// struct does not matter.
struct EntryHeader {
    std::uint16_t flags = 0;
    std::uint16_t value = 0;
    std::uint32_t stored = 0;
    std::uint32_t unpacked = 0;
    std::uint16_t nameLength = 0;
};

// Low byte first whatever the machine's byte order: 0x1234 is stored as 34 12.
void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Each byte is widened before its shift, because p[3] << 24 on a promoted int could reach the sign
// bit.
std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Bytes 12 to 23 are written as zero and ignored by Decode. An offset changed here has to change
// there too, and packs already written would then be misread.
void Encode(const EntryHeader& h, std::uint8_t* out) {
    std::memset(out, 0, kYDocPackEntryHeaderSize);
    Put16(out, h.flags);
    Put16(out + 2, h.value);
    Put32(out + 4, h.stored);
    Put32(out + 8, h.unpacked);
    Put16(out + 24, h.nameLength);
}

EntryHeader Decode(const std::uint8_t* in) {
    EntryHeader h;
    h.flags = Get16(in);
    h.value = Get16(in + 2);
    h.stored = Get32(in + 4);
    h.unpacked = Get32(in + 8);
    h.nameLength = Get16(in + 24);
    return h;
}

// Reads exactly n bytes; false on a short read.
bool ReadFull(YFileB& file, void* buffer, int n) {
    auto* p = static_cast<std::uint8_t*>(buffer);
    while (n > 0) {
        const int got = file.Read(p, n);
        if (got <= 0) return false;
        p += got;
        n -= got;
    }
    return true;
}

// A length of 0 succeeds without a call of Write, so an entry with an empty name passes.
bool WriteFull(YFileB& file, const void* bytes, int n) {
    return n == 0 || file.Write(bytes, n) == n;
}

// Copies exactly n bytes from one file to another in chunks.
bool CopyBytes(YFileB& from, YFileB& to, std::int64_t n) {
    std::vector<std::uint8_t> chunk(kYDocPackChunk + 34);
    while (n > 0) {
        // For n = 100000 the pieces are 40000, 40000 and 20000; asking only for what is left keeps
        // the next entry's bytes out of the copy.
        const int want = n < kYDocPackChunk ? static_cast<int>(n) : kYDocPackChunk;
        if (!ReadFull(from, chunk.data(), want) || !WriteFull(to, chunk.data(), want)) return false;
        n -= want;
    }
    return true;
}

// Copies the whole rest of a file.
bool CopyToEnd(YFileB& from, YFileB& to) {
    std::vector<std::uint8_t> chunk(kYDocPackChunk + 34);
    for (;;) {
        const int got = from.Read(chunk.data(), kYDocPackChunk);
        if (got <= 0) return true;
        if (!WriteFull(to, chunk.data(), got)) return false;
    }
}

// A gzip stream over a duplicate of the file's handle; the stream owns it.
GZFILE GzipOn(YFileB& file, const char* mode) {
    // YFileB closes its own handle and gzclose the duplicate, so no handle is closed twice. Both
    // share one file position, so the stream starts where the file stands.
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), file.Handle(), GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return nullptr;
    GZFILE gz = gzdopen(copy, mode);
    // When gzdopen fails, no stream has taken over the duplicate, so it is closed here.
    if (!gz) CloseHandle(copy);
    return gz;
}

bool HasGzipMagic(const YStr& path) {
    YFileB file;
    std::uint8_t magic[2] = {};
    return file.OpenMode("r", path) && ReadFull(file, magic, 2) && magic[0] == 0x1F &&
           magic[1] == 0x8B;
}

// Opens the pack and checks its signature header; sets the code on failure.
bool OpenSigned(YFileB& file, const YStr& pack, int& code) {
    if (!file.OpenMode("r", pack)) {
        code = kYDocPackNotOpened;
        return false;
    }
    // On success the file is left at offset 24, the type header, which callers read before they
    // touch the entries.
    std::uint8_t header[kYDocPackHeaderSize];
    if (!ReadFull(file, header, kYDocPackHeaderSize) || YDocPack_IsMagic(header) != 0) {
        code = kYDocPackBadSignature;
        return false;
    }
    return true;
}

// The next entry's header and name; false when the list ends or is cut.
bool ReadEntryHead(YFileB& file, EntryHeader& h, std::vector<std::uint8_t>& name) {
    std::uint8_t raw[kYDocPackEntryHeaderSize];
    if (!ReadFull(file, raw, kYDocPackEntryHeaderSize)) return false;
    h = Decode(raw);
    // The 16-bit length bounds this allocation to 65535 bytes, even in a damaged pack.
    name.resize(h.nameLength);
    return ReadFull(file, name.data(), h.nameLength);
}

// Past the entry's data; false when it runs beyond the file.
bool SkipData(YFileB& file, const EntryHeader& h, std::int64_t size) {
    const std::int64_t at = file.Tell();
    // Seeking past the end of a file can succeed, so the size is compared first. The sum is 64-bit
    // and cannot overflow from a 32-bit stored size.
    return at >= 0 && at + h.stored <= size && file.Seek(h.stored, 1) >= 0;
}

// Reads entry headers and names until the wanted name; leaves the file at
// its data. False when the list ends first or is damaged.
bool FindEntry(YFileB& file, const YStr& name, EntryHeader& found, int& value) {
    const std::int64_t size = file.GetSize();
    std::vector<std::uint8_t> entryName;
    EntryHeader h;
    for (;;) {
        if (!ReadEntryHead(file, h, entryName)) return false;
        // Set for each entry passed, so after a miss the caller's value is that of the last entry
        // read, not of a match.
        value = h.value;
        if (YCompareBytes(entryName.data(), h.nameLength, name.Data(), name.Length()) == 0) {
            found = h;
            return true;
        }
        if (!SkipData(file, h, size)) return false;
    }
}

// The file an entry gives is its unpacked size: a compressed stream expands
// no further (the expansion stops there), a raw copy is its stored size.
bool WithinLimit(const EntryHeader& h, std::int64_t limit) {
    const bool gzip = (h.flags & kYDocPackGzip) != 0;
    // A negative limit means none; a limit of 0 lets only an empty file through.
    return limit < 0 || (gzip ? h.unpacked : h.stored) <= limit;
}

// Copies the entry's data into target and expands it when it is compressed.
bool ExtractData(YFileB& pack, const EntryHeader& h, const YStr& output, int& code) {
    // Compressed data goes through a temporary file, raw data straight into the output. The pack
    // must stand at the entry's data, as FindEntry leaves it.
    const bool gzip = (h.flags & kYDocPackGzip) != 0;
    YStr temp;
    if (gzip) ReserveTemp(temp);
    const YStr& target = gzip ? temp : output;
    YFileB out;
    if (!out.OpenMode("c", target)) {
        code = kYDocPackNotCreated;
        if (gzip && temp.Length() > 0 && !YFile_Delete(temp)) code = kYDocPackTempNotDeleted;
        return false;
    }
    bool ok = CopyBytes(pack, out, h.stored);
    // Closed before YDocPack_GunzipFile opens the same file by name. Close comes first in the
    // expression so that it also runs after a failed copy, and its own failure counts.
    ok = out.Close() && ok;
    if (gzip) {
        ok = ok && YDocPack_GunzipFile(output, temp, h.unpacked);
        if (!YFile_Delete(temp)) code = kYDocPackTempNotDeleted;
    }
    // Damage outranks a temporary file that could not be deleted. After a good extraction that
    // code stays set while the result is still true.
    if (!ok) code = kYDocPackDamaged;
    return ok;
}

} // namespace

YDocPackTypeId YDocPack_MakeTypeId(const YStr& type) {
    YDocPackTypeId id;
    std::memset(id.bytes, ' ', kIdLength);
    // Text beyond 20 bytes is dropped, so two types that differ only after their 20th byte get the
    // same id.
    const int n = type.Length() < kIdLength ? type.Length() : kIdLength;
    if (n > 0) std::memcpy(id.bytes, type.Data(), static_cast<std::size_t>(n));
    const std::uint8_t trailer[4] = {0, 0, 1, 1};
    std::memcpy(id.bytes + kIdLength, trailer, 4);
    return id;
}

YDocPackTypeId YDocPack_MakeSignature() {
    YStr signature;
    signature.WrapAnsi(kSignature);
    return YDocPack_MakeTypeId(signature);
}

bool YDocPack_Create(const YStr& pack, const YStr& type, int& code) {
    code = kYDocPackOk;
    YFileB file;
    if (!file.OpenMode("c", pack)) return false;
    const YDocPackTypeId signature = YDocPack_MakeSignature();
    const YDocPackTypeId id = YDocPack_MakeTypeId(type);
    return WriteFull(file, signature.bytes, kYDocPackHeaderSize) &&
           WriteFull(file, id.bytes, kYDocPackHeaderSize) && file.Close();
}

bool YDocPack_Check(const YStr& pack, const YStr& type, int& code) {
    code = kYDocPackOk;
    YFileB file;
    if (!OpenSigned(file, pack, code)) return false;
    std::uint8_t header[kYDocPackHeaderSize];
    if (!ReadFull(file, header, kYDocPackHeaderSize)) return false;
    const YDocPackTypeId id = YDocPack_MakeTypeId(type);
    // Compares bytes 0 to 20, then 22 and 23 as 01 01; byte 21 is not looked at.
    return std::memcmp(header, id.bytes, kTypeCompared) == 0 && Get16(header + 22) == 0x0101;
}

bool YDocPack_Append(const YStr& pack, const YStr& name, const YStr& data, int flags, int value,
                     int& code) {
    code = kYDocPackOk;
    // The name length has to fit its 16-bit header field.
    if (!YFile_Exists(pack) || name.Length() > 0xFFFF) return false;
    EntryHeader h;
    h.flags = static_cast<std::uint16_t>(flags);
    h.value = static_cast<std::uint16_t>(value);
    h.nameLength = static_cast<std::uint16_t>(name.Length());
    const bool gzip = (flags & kYDocPackGzip) != 0;
    YStr temp;
    bool ok = true;
    // Compression runs before the pack is opened, so a failure here leaves the pack unchanged. It
    // also yields both sizes, which the header carries ahead of the data.
    if (gzip) ok = ReserveTemp(temp) && YDocPack_GzipFile(temp, data, h.unpacked, h.stored);
    {
        YFileB out;
        YFileB in;
        ok = ok && out.OpenMode("a", pack) && in.OpenMode("r", gzip ? temp : data);
        if (ok && !gzip) {
            const std::int64_t size = in.GetSize();
            ok = size >= 0 && size <= 0xFFFFFFFFll;
            // Raw data is stored as it is, so both sizes are the same. The check above keeps the
            // 32-bit fields from wrapping.
            h.stored = h.unpacked = static_cast<std::uint32_t>(size);
        }
        std::uint8_t raw[kYDocPackEntryHeaderSize];
        Encode(h, raw);
        ok = ok && WriteFull(out, raw, kYDocPackEntryHeaderSize) &&
             WriteFull(out, name.Data(), name.Length()) && CopyToEnd(in, out) && out.Close();
    }
    // The block above has ended, so the temporary file is no longer open when it is deleted.
    if (gzip && temp.Length() > 0) YFile_Delete(temp);
    return ok;
}

// Checks the signature, passes over the type header, finds the entry and tests the limit before
// ExtractData opens any output. The inner block closes the pack before the clean-up.
bool YDocPack_Extract(const YStr& pack, const YStr& name, const YStr& output, int& value, int& code,
                      std::int64_t limit) {
    code = kYDocPackOk;
    bool ok = false;
    {
        YFileB file;
        std::uint8_t typeHeader[kYDocPackHeaderSize];
        EntryHeader h;
        if (OpenSigned(file, pack, code) && ReadFull(file, typeHeader, kYDocPackHeaderSize) &&
            FindEntry(file, name, h, value)) {
            if (WithinLimit(h, limit))
                ok = ExtractData(file, h, output, code);
            else
                code = kYDocPackTooLarge;
        }
    }
    // Runs on every failure, a missing entry or an unopened pack included, so a file that already
    // stood at output is removed as well.
    if (!ok) YFile_Delete(output);
    return ok;
}

// A false result with code 0 means the walk ended without a match; YDocPack_IsWhole tells whether
// the pack may have been cut.
bool YDocPack_HasEntry(const YStr& pack, const YStr& name, int& code) {
    code = kYDocPackOk;
    YFileB file;
    std::uint8_t typeHeader[kYDocPackHeaderSize];
    EntryHeader h;
    int value = 0;
    return OpenSigned(file, pack, code) && ReadFull(file, typeHeader, kYDocPackHeaderSize) &&
           FindEntry(file, name, h, value);
}

bool YDocPack_IsWhole(const YStr& pack) {
    YFileB file;
    int code = 0;
    std::uint8_t typeHeader[kYDocPackHeaderSize];
    if (!OpenSigned(file, pack, code) || !ReadFull(file, typeHeader, kYDocPackHeaderSize))
        return false;
    const std::int64_t size = file.GetSize();
    std::vector<std::uint8_t> name;
    EntryHeader h;
    for (;;) {
        const std::int64_t at = file.Tell();
        if (at < 0 || size < 0) return false;
        // Only an entry boundary exactly at the end counts. A pack with just its headers is whole
        // at 48 bytes; one raw entry with a 3-byte name and 10 bytes of data ends at 48 + 26 + 3 +
        // 10 = 87.
        if (at == size) return true;
        if (!ReadEntryHead(file, h, name) || !SkipData(file, h, size)) return false;
    }
}

bool YDocPack_GzipFile(const YStr& destination, const YStr& source, std::uint32_t& unpackedSize,
                       std::uint32_t& storedSize) {
    unpackedSize = storedSize = 0;
    YFileB in;
    if (!in.OpenMode("r", source)) return false;
    const std::int64_t size = in.GetSize();
    if (size < 0 || size > 0xFFFFFFFFll) return false;
    unpackedSize = static_cast<std::uint32_t>(size);
    YFileB out;
    if (!out.OpenMode("c", destination)) return false;
    GZFILE gz = GzipOn(out, "wb6");
    if (!gz) return false;
    std::vector<std::uint8_t> chunk(kYDocPackGzipChunk);
    bool ok = true;
    for (int got; ok && (got = in.Read(chunk.data(), kYDocPackGzipChunk)) > 0;)
        ok = gzwrite(gz, chunk.data(), static_cast<unsigned>(got)) == got;
    // gzclose writes the last compressed bytes and the gzip trailer, so the stored size can be
    // measured only afterwards, by opening the file again.
    ok = gzclose(gz) == 0 && ok;
    ok = out.Close() && ok;
    YFileB written;
    const std::int64_t stored = written.OpenMode("r", destination) ? written.GetSize() : -1;
    if (stored < 0 || stored > 0xFFFFFFFFll) return false;
    storedSize = static_cast<std::uint32_t>(stored);
    return ok;
}

bool YDocPack_GunzipFile(const YStr& destination, const YStr& source, std::int64_t limit) {
    // zlib's gzread passes input without the gzip magic through unchanged; this test makes such
    // data fail instead.
    if (!HasGzipMagic(source)) return false;
    YFileB in;
    if (!in.OpenMode("r", source)) return false;
    GZFILE gz = GzipOn(in, "rb");
    if (!gz) return false;
    YFileB out;
    bool ok = out.OpenMode("c", destination);
    std::vector<std::uint8_t> chunk(kYDocPackChunk + 34);
    std::int64_t total = 0;
    while (ok) {
        const int got = gzread(gz, chunk.data(), kYDocPackChunk);
        if (got == 0) break;
        total += got;
        // The total is checked before the write, so the output never grows past the limit. With a
        // limit of 50000 the first 40000 bytes are written, and a second full chunk brings the
        // total to 80000 and stops the loop.
        ok = got > 0 && (limit < 0 || total <= limit) && WriteFull(out, chunk.data(), got);
    }
    // Closed even when the loop failed or never ran; zlib also reports here a stream that broke
    // off in the middle.
    ok = gzclose(gz) == 0 && ok;
    return out.Close() && ok;
}
