// The built-in resource libraries behind LoadLibrary: their module handles and tables.
#pragma once

#include "platform/winres.h"

namespace yplat {

// True when the module is a built-in library's handle; its table (null while
// the library is not loaded) in table and count.
bool LibraryTableOf(HMODULE module, const EmbeddedResource*& table, std::size_t& count);

} // namespace yplat
