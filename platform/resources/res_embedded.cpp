#include "platform/winres.h"

#include <mutex>
#include <string>
#include <utility>

namespace yplat {

// Generated from resources/ at build time.
const EmbeddedResource* ProgramResources(std::size_t& count);

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<const EmbeddedResource*, std::size_t>> tables;
};

Registry& TheRegistry() {
    static Registry* registry = [] {
        auto* r = new Registry;
        std::size_t count = 0;
        const EmbeddedResource* table = ProgramResources(count);
        if (table && count) r->tables.emplace_back(table, count);
        return r;
    }();
    return *registry;
}

std::string Upper(const std::u16string& name) {
    std::string result;
    for (char16_t c : name) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
        result += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return result;
}

// The number of "#123", else -1.
int NumberOf(const std::u16string& name) {
    if (name.size() < 2 || name.size() > 6 || name[0] != u'#') return -1;
    int value = 0;
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] < u'0' || name[i] > u'9') return -1;
        value = value * 10 + (name[i] - u'0');
    }
    return value <= 0xFFFF ? value : -1;
}

} // namespace

void RegisterEmbeddedResources(const EmbeddedResource* table, std::size_t count) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (const auto& entry : registry.tables)
        if (entry.first == table) return;
    registry.tables.emplace_back(table, count);
}

const EmbeddedResource* FindEmbeddedResource(ResourceKind kind, LPCWSTR name) {
    if (!name) return nullptr;
    int id = -1;
    std::string upper;
    if (IS_INTRESOURCE(name)) {
        id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
    } else {
        const std::u16string text(name);
        id = NumberOf(text);
        upper = Upper(text);
    }
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (const auto& [table, count] : registry.tables)
        for (std::size_t i = 0; i < count; ++i) {
            const EmbeddedResource& resource = table[i];
            if (resource.kind != kind) continue;
            if (id >= 0 ? resource.id == id : (resource.name && upper == resource.name))
                return &resource;
        }
    return nullptr;
}

} // namespace yplat
