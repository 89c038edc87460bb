// The error log of a test process goes into its private state folder, not
// beside the test program where every process of that program would append.
#include "ytest_env.h"

#include "foundation/yerrorlog.h"
#include "foundation/yosfile.h"

#include <filesystem>

namespace {

const bool kLogPlaced = [] {
    const std::filesystem::path program(YOsPath_Executable());
    const std::u16string name = program.empty() ? u"test" : program.filename().u16string();
    YErrorLog_SetPath((ytest::PrivateRoot() / "state" / (name + u".log")).u16string());
    return true;
}();

} // namespace
