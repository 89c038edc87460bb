// No test of this program runs the desktop's file dialog, even with a display
// and a dialog tool at hand: an unanswered dialog cancels.
#include "platform/headless_services.h"

#include <gtest/gtest.h>

namespace {

class ScriptedFileDialogs : public ::testing::Environment {
public:
    void SetUp() override { yplat::headless::UseScriptedFileDialogs(); }
};

[[maybe_unused]] const ::testing::Environment* const kScriptedFileDialogs =
    ::testing::AddGlobalTestEnvironment(new ScriptedFileDialogs);

} // namespace
