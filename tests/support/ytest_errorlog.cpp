// The error log of a test process goes into its private state folder, not
// beside the test program where every process of that program would append.
#include "ytest_env.h"

#include "foundation/yerrorlog.h"

#include <filesystem>

namespace {

const bool kLogPlaced = [] {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string name = error ? "test" : program.filename().string();
    YErrorLog_SetPath((ytest::PrivateRoot() / "state" / (name + ".log")).u16string());
    return true;
}();

} // namespace
