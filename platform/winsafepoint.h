// A hook that message retrieval runs on the calling thread (GetMessageW before
// every wait, PeekMessageW on entry): a point where the thread holds no lock of
// the layer, so another thread may hold it there.
#pragma once

namespace yplat {

using SafePointHook = void (*)();

// Installs the hook (null removes it); returns the one installed before.
SafePointHook SetSafePointHook(SafePointHook hook);

} // namespace yplat
