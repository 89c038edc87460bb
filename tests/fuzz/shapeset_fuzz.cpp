// libFuzzer target: shape-set streams as the line clipboard and chart documents carry
// them. What is read is written, read again and written again; both writes must agree.
#include "imaging/yshape.h"
#include "tests/imaging/yshape_stream_fixture.h"

#include <cstddef>
#include <cstdint>

namespace {

shapetest::Bytes ReadAndWrite(const shapetest::Bytes& input) {
    shapetest::MemStream in(input);
    YShapeSet set;
    const int read = set.Read(in, 0, 0, YShape::kVersion);
    if (read < 0 || read > static_cast<int>(input.size())) __builtin_trap();
    shapetest::MemStream out;
    const int written = set.Write(out, 0, 0, false);
    if (written != static_cast<int>(out.bytes().size())) __builtin_trap();
    return out.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    const shapetest::Bytes first = ReadAndWrite(shapetest::Bytes(data, data + size));
    if (ReadAndWrite(first) != first) __builtin_trap();
    return 0;
}
