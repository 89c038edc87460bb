/*
 * Wraps dlopen and dlsym; RTLD_NOW makes unresolved symbols fail the opening rather than a later
 * call.
 */
#include "platform/kernel/ondemand_library.h"

#include <dlfcn.h>

namespace yplat {

void* OpenOnDemand(const char* soname) {
    return dlopen(soname, RTLD_NOW | RTLD_LOCAL);
}

void* OnDemandSymbol(void* library, const char* name) {
    return library ? dlsym(library, name) : nullptr;
}

} // namespace yplat
