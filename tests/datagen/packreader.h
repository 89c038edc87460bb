// A reader of the pack layout written for the tests, apart from the
// product's: 24-byte signature header, 24-byte type header, then entries of
// a 26-byte header (flags, value, stored size, unpacked size, 12 zero bytes,
// name length), the name and the stored bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packtest {

struct Entry {
    std::string name;
    std::uint16_t flags = 0;
    std::uint16_t value = 0;
    std::uint32_t stored = 0;
    std::uint32_t unpacked = 0;
    std::string reserved; // the 12 bytes between the sizes and the name length
    std::string data;
};

struct Pack {
    std::string signature;
    std::string type;
    std::vector<Entry> entries;
    std::string error; // empty when the whole file was read
};

inline std::uint32_t Le(const std::string& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

inline Pack Read(const std::string& file) {
    Pack pack;
    if (file.size() < 48) {
        pack.error = "short headers";
        return pack;
    }
    pack.signature = file.substr(0, 24);
    pack.type = file.substr(24, 24);
    std::size_t at = 48;
    while (at < file.size()) {
        if (file.size() - at < 26) {
            pack.error = "short entry header at " + std::to_string(at);
            return pack;
        }
        Entry e;
        e.flags = static_cast<std::uint16_t>(Le(file, at, 2));
        e.value = static_cast<std::uint16_t>(Le(file, at + 2, 2));
        e.stored = Le(file, at + 4, 4);
        e.unpacked = Le(file, at + 8, 4);
        e.reserved = file.substr(at + 12, 12);
        const std::size_t nameLength = Le(file, at + 24, 2);
        at += 26;
        if (file.size() - at < nameLength + e.stored) {
            pack.error = "entry beyond the end at " + std::to_string(at);
            return pack;
        }
        e.name = file.substr(at, nameLength);
        e.data = file.substr(at + nameLength, e.stored);
        at += nameLength + e.stored;
        pack.entries.push_back(std::move(e));
    }
    return pack;
}

} // namespace packtest
