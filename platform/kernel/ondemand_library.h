// Shared libraries opened at their first use rather than with the program, so
// that starting does not pay for loading them and the libraries they need
// (libcups alone brings about twenty). For the platform's own sources; each
// keeps what it bound.
#pragma once

#include <memory>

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

// A table of a library's functions, bound once at its first use: `bind` sets
// every field from the library's handle and says whether all were found. Null
// when the library or one of its functions is missing. Each call site keeps a
// table of its own.
template <typename Table, typename Bind>
const Table* LoadOnDemandTable(const char* soname, Bind bind) {
    static const std::unique_ptr<const Table> library = [&] {
        auto table = std::make_unique<Table>();
        void* handle = OpenOnDemand(soname);
        if (!handle || !bind(handle, *table)) return std::unique_ptr<const Table>();
        return std::unique_ptr<const Table>(std::move(table));
    }();
    return library.get();
}

} // namespace yplat

// For a table listed as X(name) entries: a field of the function's type, and
// its binding inside the `bind` of LoadOnDemandTable (handle, table).
#define Y_ONDEMAND_FIELD(name) decltype(&::name) name = nullptr;
#define Y_ONDEMAND_BIND(name) bound = ::yplat::BindOnDemand(handle, #name, table.name) && bound;
