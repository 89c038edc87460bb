// OLE and shell start-up, once per process, released through the at-exit chain.
#pragma once

#include <cstdint>

// Starts OLE, takes the shell allocator and desktop folder and registers the
// private text clipboard format. True when OLE is up (started here or before);
// false when it cannot start, the folder and format being taken all the same.
bool YShell_Init();
// The number of the "VIRUV_CF_YSTR" clipboard format, 0 until registered.
std::uint16_t YShell_TextFormat();
// Whether OLE was started here and is still up.
bool YShell_IsInitialised();
