/*
 * Holds the process-wide record of live objects and startup tokens, with one mutex guarding both.
 * Create functions ask Started and then Register; later calls use IsLive to test a pointer by
 * address alone, without reading through it.
 */
#include "platform/gdiplus/gdiplus_object.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace yplat::gdip {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<const void*, Kind> objects;
    std::unordered_set<ULONG_PTR> tokens;
    ULONG_PTR nextToken = 1;
};

Registry& TheRegistry() {
    // Never freed, so calls made during static destruction still find it.
    static Registry* registry = new Registry;
    return *registry;
}

} // namespace

void Register(const void* object, Kind kind) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.objects[object] = kind;
}

void Unregister(const void* object) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.objects.erase(object);
}

bool IsLive(const void* object, Kind kind) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.objects.find(object);
    // The kind must match too, so a live pen passed as a path is refused.
    return it != r.objects.end() && it->second == kind;
}

bool Started() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return !r.tokens.empty();
}

} // namespace yplat::gdip

namespace Gdiplus {

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                      GdiplusStartupOutput* output) {
    if (!token || !input) return InvalidParameter;
    if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
    if (input->SuppressBackgroundThread && !output) return InvalidParameter;
    if (output) {
        output->NotificationHook = nullptr;
        output->NotificationUnhook = nullptr;
    }
    auto& r = yplat::gdip::TheRegistry();
    std::lock_guard lock(r.mutex);
    *token = r.nextToken++;
    r.tokens.insert(*token);
    return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
    auto& r = yplat::gdip::TheRegistry();
    std::lock_guard lock(r.mutex);
    // An unknown token is ignored. After two startups gave 1 and 2, shutting down 1 leaves the
    // library started until 2 goes as well.
    r.tokens.erase(token);
}

} // namespace Gdiplus
