// Shared libraries opened at their first use rather than with the program, so
// that starting does not pay for loading them and the libraries they need
// (libcups alone brings about twenty). For the platform's own sources; each
// keeps what it bound.
#pragma once

namespace yplat {

// The library of that file name (its soname), null when it cannot be loaded.
// It stays loaded.
void* OpenOnDemand(const char* soname);
// The address of `name` in `library`, null when it is missing.
void* OnDemandSymbol(void* library, const char* name);

// Sets `function` to `name` of `library`; false when the library or the name is missing.
template <typename F> bool BindOnDemand(void* library, const char* name, F& function) {
    function = library ? reinterpret_cast<F>(OnDemandSymbol(library, name)) : nullptr;
    return function != nullptr;
}

} // namespace yplat
