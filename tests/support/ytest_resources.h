// A resource table put ahead of the program's for as long as the object lives,
// so that a test's icons and cursors do not hide the program's in later tests.
#pragma once

#include "platform/winres.h"

#include <cstddef>

namespace ytest {

class ScopedResources {
public:
    ScopedResources(const yplat::EmbeddedResource* table, std::size_t count) : table_(table) {
        yplat::RegisterEmbeddedResources(table, count);
    }
    ~ScopedResources() { yplat::UnregisterEmbeddedResources(table_); }
    ScopedResources(const ScopedResources&) = delete;
    ScopedResources& operator=(const ScopedResources&) = delete;

private:
    const yplat::EmbeddedResource* table_;
};

} // namespace ytest
