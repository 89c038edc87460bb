// libFuzzer target: text/uri-list bodies of file drops.
#include "platform/backend/x11/x11_urilist.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view list(reinterpret_cast<const char*>(data), size);
    // Whatever the bytes, each path returned must be non-empty, start with a slash and hold no
    // NUL; a list that yields no paths passes.
    for (const std::u16string& path : yplat::x11::PathsOfUriList(list, "stitchhost"))
        if (path.empty() || path.front() != u'/' || path.find(u'\0') != std::u16string::npos)
            __builtin_trap();
    return 0;
}
