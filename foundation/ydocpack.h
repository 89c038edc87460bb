// The pack container: one file holding a typed 48-byte header and a sequence
// of named entries, each the whole content of a file, raw or gzip-compressed.
#pragma once

#include "foundation/ymem.h"
#include "foundation/ystr.h"

#include <cstdint>

constexpr int kYDocPackHeaderSize = 24; // signature header and type header each
constexpr int kYDocPackEntryHeaderSize = 26;
constexpr int kYDocPackChunk = 40000;      // copy chunk
constexpr int kYDocPackGzipChunk = 40032;  // compressor read chunk
constexpr std::uint16_t kYDocPackGzip = 2; // entry flag: the data is a gzip stream

// Result codes.
constexpr int kYDocPackOk = 0;
constexpr int kYDocPackNotOpened = 1;
constexpr int kYDocPackBadSignature = 2;
constexpr int kYDocPackNotCreated = 50;
constexpr int kYDocPackTooLarge = 60; // the entry expands beyond the caller's limit
// The entry was found but its data could not be copied or expanded: cut short,
// not a gzip stream, expanding past its recorded size, or the output not written.
constexpr int kYDocPackDamaged = 70;
constexpr int kYDocPackTempNotDeleted = 110;

struct YDocPackTypeId {
    std::uint8_t bytes[kYDocPackHeaderSize];
};

// The first 20 bytes of the type text padded with blanks, then 00 00 01 01.
YDocPackTypeId YDocPack_MakeTypeId(const YStr& type);
// The signature header: "VIRUV/YDOCF_PACK/L  " then 00 00 01 01.
YDocPackTypeId YDocPack_MakeSignature();

// Creates (replaces) the pack holding only its two headers.
bool YDocPack_Create(const YStr& pack, const YStr& type, int& code);
// True when the pack holds the signature and the given type id.
bool YDocPack_Check(const YStr& pack, const YStr& type, int& code);
// Appends a file as an entry at the end of an existing pack; flags bit 1
// stores it gzip-compressed. False when anything failed (the pack is then
// incomplete).
bool YDocPack_Append(const YStr& pack, const YStr& name, const YStr& data, int flags, int value,
                     int& code);
// Extracts the first entry of the name (bytes compared exactly) into the
// output, expanding a compressed one. With a limit of 0 or more, an entry
// whose file is larger fails with kYDocPackTooLarge before anything is
// written. A failed extraction deletes the output; its code is 0 only when
// the pack holds no entry of the name.
bool YDocPack_Extract(const YStr& pack, const YStr& name, const YStr& output, int& value, int& code,
                      std::int64_t limit = -1);

// True when the pack holds an entry of the name (bytes compared exactly);
// false, with the code, when the pack cannot be opened or is not signed.
bool YDocPack_HasEntry(const YStr& pack, const YStr& name, int& code);
// True when the pack's entries, each header, name and data, run exactly to
// the end of the file: an entry missing from a pack that is not whole may
// have been cut off.
bool YDocPack_IsWhole(const YStr& pack);

// Compresses source into destination (gzip, level 6).
bool YDocPack_GzipFile(const YStr& destination, const YStr& source, std::uint32_t& unpackedSize,
                       std::uint32_t& storedSize);
// Expands a gzip file. With a limit of 0 or more, a stream expanding beyond
// it fails.
bool YDocPack_GunzipFile(const YStr& destination, const YStr& source, std::int64_t limit = -1);
