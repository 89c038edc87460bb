#include "platform/gdiplus/gdiplus_object.h"
#include "platform/kernel/utf8.h"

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
    return it != r.objects.end() && it->second == kind;
}

bool Started() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return !r.tokens.empty();
}

std::string Utf8FromUtf16(const WCHAR* text, int length) {
    std::string out;
    if (!text) return out;
    for (int i = 0; length < 0 ? text[i] != 0 : i < length; ++i) {
        const std::uint32_t c = text[i];
        const bool high = c >= 0xD800 && c < 0xDC00;
        const bool nextLow =
            (length < 0 || i + 1 < length) && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
        if (high && nextLow) {
            AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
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
    r.tokens.erase(token);
}

} // namespace Gdiplus
