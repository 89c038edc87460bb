// libFuzzer target: dragged data read by YDrop_ReadFileList. The first byte
// chooses CF_TEXT (odd) or CF_HDROP (even); the rest is the global block. The
// read must succeed and give no more characters than the block has bytes.
#include "foundation/ystr.h"
#include "frames/ydrop.h"
#include "platform/winclip.h"
#include "platform/winglobal.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > 65536) return 0;
    const CLIPFORMAT format = (data[0] & 1) ? CF_TEXT : CF_HDROP;
    HGLOBAL block = yplat::GlobalFromBytes(data + 1, size - 1);
    if (!block) return 0;
    IDataObject* object = yplat::CreateDataObject({{format, block}});
    YStr out;
    if (!YDrop_ReadFileList(out, object, format)) __builtin_trap();
    if (out.Count() > static_cast<int>(size)) __builtin_trap();
    object->Release();
    return 0;
}
