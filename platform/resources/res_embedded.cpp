/*
 * Finds embedded resources by kind and by number or name in a process-wide list of tables. The
 * program's own table goes in first and registered ones follow; searches run from the newest back,
 * so a later table can override an earlier one. A name is turned into a Key, Matches compares it
 * with the entries, and Fits chooses between images of different widths. A module with a table of
 * its own is searched there alone. The mutex guards the list, not the tables.
 */
#include "platform/resources/res_library.h"

#include <mutex>
#include <string>
#include <utility>

namespace yplat {

// Generated from resources/ at build time.
const EmbeddedResource* ProgramResources(std::size_t& count);

namespace {

struct Registry {
    std::mutex mutex;
    // Only pointers are kept, so a registered table must stay in memory until it is unregistered.
    std::vector<std::pair<const EmbeddedResource*, std::size_t>> tables;
};

Registry& TheRegistry() {
    // Never deleted, so lookups and unregistering still work while other static objects are
    // destroyed at exit.
    static Registry* registry = [] {
        auto* r = new Registry;
        std::size_t count = 0;
        const EmbeddedResource* table = ProgramResources(count);
        if (table && count) r->tables.emplace_back(table, count);
        return r;
    }();
    return *registry;
}

// Matches compares this text byte for byte, so table names must be stored in upper case to be
// found. Characters outside ASCII become '?'.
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
    // At most five digits pass, so the value cannot overflow. "#65535" is a number; "#65536" gives
    // -1 and is looked up as text.
    if (name.size() < 2 || name.size() > 6 || name[0] != u'#') return -1;
    int value = 0;
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] < u'0' || name[i] > u'9') return -1;
        value = value * 10 + (name[i] - u'0');
    }
    return value <= 0xFFFF ? value : -1;
}

// An id of 0 or more decides alone; the text counts only when id is -1.
struct Key {
    int id = -1;
    std::string upper;
};

Key KeyOf(LPCWSTR name) {
    Key key;
    // Tested first, because a numeric id must not be read as a pointer to text.
    if (IS_INTRESOURCE(name)) {
        key.id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
    } else {
        const std::u16string text(name);
        key.id = NumberOf(text);
        key.upper = Upper(text);
    }
    return key;
}

bool Matches(const EmbeddedResource& resource, ResourceKind kind, const Key& key) {
    if (resource.kind != kind) return false;
    return key.id >= 0 ? resource.id == key.id : (resource.name && key.upper == resource.name);
}

// Whether candidate serves the width better than best: the exact width, else
// the smallest wider one, else the widest; width 0 the widest.
bool Fits(const EmbeddedResource& candidate, const EmbeddedResource& best, int width) {
    const int c = candidate.width;
    const int b = best.width;
    // An exact match is never replaced. With stored widths 16, 24, 48 and 64, a wish for 32 gives
    // 48, one for 100 gives 64, and one for 0 also gives 64.
    if (width <= 0 || b == width) return width <= 0 && c > b;
    if (c == width) return true;
    if (c > width) return b < width || c < b;
    return b < width && c > b;
}

// The best match of one table for the width; best is kept when none fits better.
const EmbeddedResource* BestOf(const EmbeddedResource* table, std::size_t count, ResourceKind kind,
                               const Key& key, int width, const EmbeddedResource* best) {
    // Fits is false for equal widths, so the earlier of two equal entries stays.
    for (std::size_t i = 0; i < count; ++i)
        if (Matches(table[i], kind, key) && (!best || Fits(table[i], *best, width)))
            best = &table[i];
    return best;
}

} // namespace

void RegisterEmbeddedResources(const EmbeddedResource* table, std::size_t count) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Registering a table again changes nothing, not even its place in the search order.
    for (const auto& entry : registry.tables)
        if (entry.first == table) return;
    registry.tables.emplace_back(table, count);
}

void UnregisterEmbeddedResources(const EmbeddedResource* table) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::size_t count = 0;
    // The program's own table cannot be removed; the count is needed only to make the call.
    if (!table || table == ProgramResources(count)) return;
    auto& tables = registry.tables;
    for (auto it = tables.begin(); it != tables.end(); ++it)
        if (it->first == table) {
            tables.erase(it);
            // Leaves at once, since the erase has made the iterator invalid.
            return;
        }
}

// Takes the first match in the newest table that has one, without regard to width.
const EmbeddedResource* FindEmbeddedResource(ResourceKind kind, LPCWSTR name) {
    if (!name) return nullptr;
    const Key key = KeyOf(name);
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    for (auto it = registry.tables.rbegin(); it != registry.tables.rend(); ++it)
        for (std::size_t i = 0; i < it->second; ++i)
            if (Matches(it->first[i], kind, key)) return &it->first[i];
    return nullptr;
}

const EmbeddedResource* FindModuleResource(HMODULE module, ResourceKind kind, LPCWSTR name,
                                           int width) {
    if (!name) return nullptr;
    const Key key = KeyOf(name);
    const EmbeddedResource* library = nullptr;
    std::size_t libraryCount = 0;
    // For such a module this answer is final: a name missing there gives null and is not sought in
    // the registry.
    if (LibraryTableOf(module, library, libraryCount))
        return BestOf(library, libraryCount, kind, key, width, nullptr);
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const EmbeddedResource* best = nullptr;
    // Stops at the newest table with any match, even if an older one holds a better width.
    for (auto it = registry.tables.rbegin(); it != registry.tables.rend() && !best; ++it)
        best = BestOf(it->first, it->second, kind, key, width, nullptr);
    return best;
}

} // namespace yplat
