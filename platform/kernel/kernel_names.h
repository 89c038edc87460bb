// Names of kernel objects (mutexes, mappings) within the process, and their
// system-wide form.
#pragma once

#include "platform/kernel/kernel_handles.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace ykernel {

// The name as a file-name component: letters, digits, '.', '_' and '-' stay,
// every other byte of its UTF-8 form becomes %XX.
std::string EscapeName(LPCWSTR name);

// Live named objects of one kind in this process.
template <class T> class NameRegistry {
public:
    std::shared_ptr<T> Find(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = objects_.find(name);
        if (it == objects_.end()) return nullptr;
        std::shared_ptr<T> object = it->second.lock();
        if (!object) objects_.erase(it);
        return object;
    }
    void Add(const std::string& name, const std::shared_ptr<T>& object) {
        std::lock_guard<std::mutex> lock(mutex_);
        objects_[name] = object;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::weak_ptr<T>> objects_;
};

} // namespace ykernel
