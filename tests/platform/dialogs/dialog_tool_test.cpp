#include "platform/commdlg.h"
#include "platform/dialogs/dlg_providers.h"
#include "ytest_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

int g_pumps = 0;
void CountPump() {
    ++g_pumps;
}

// A stand-in for zenity on PATH that records its arguments, one per line.
class FakeZenityTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = ytest::PrivateRoot().string() + "/fake-tools-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        mkdir(folder_.c_str(), 0755);
        const std::string tool = folder_ + "/zenity";
        std::ofstream(tool)
            << "#!/bin/sh\n"
               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n"
               "case \"$*\" in *--title=Cancel*) exit 1;; *--title=Broken*) exit 5;; esac\n"
               "printf '/tmp/chosen file.PNG\\n'\n";
        chmod(tool.c_str(), 0755);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        setenv("PATH", (folder_ + ":" + savedPath_).c_str(), 1);
        g_pumps = 0;
        savedHook_ = yplat::SetModalPumpHook(CountPump);
    }
    void TearDown() override {
        setenv("PATH", savedPath_.c_str(), 1);
        yplat::SetModalPumpHook(savedHook_);
    }
    std::string RecordedArguments() const {
        std::ifstream in(folder_ + "/zenity.args");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static yplat::FileDialogRequest Request(const char* title) {
        yplat::FileDialogRequest request;
        request.title = title;
        request.filters = {{"Charts", {"*.qxe"}}, {"Pictures", {"*.png"}}};
        request.folder = "/tmp";
        request.fileName = "$(touch pwned); rose";
        return request;
    }

    std::string folder_;
    std::string savedPath_;
    yplat::ModalPumpHook savedHook_ = nullptr;
};

TEST_F(FakeZenityTest, ChoiceIsReadFromTheToolWhileThePumpRuns) {
    const yplat::FileDialogAnswer answer = yplat::RunToolFileDialog(Request("Open"));
    ASSERT_EQ(answer.outcome, yplat::FileDialogAnswer::Outcome::Chosen);
    EXPECT_EQ(answer.paths, (std::vector<std::string>{"/tmp/chosen file.PNG"}));
    EXPECT_EQ(answer.filterIndex, 2);
    EXPECT_GE(g_pumps, 1);
    EXPECT_EQ(RecordedArguments(),
              "--file-selection\n--title=Open\n--filename=/tmp/$(touch pwned); rose\n"
              "--file-filter=Charts | *.qxe\n--file-filter=Pictures | *.png\n");
}

TEST_F(FakeZenityTest, TheToolIsAttachedToTheOwner) {
    yplat::FileDialogRequest request = Request("Open");
    request.parentWindow = "x11:2a0000b";
    ASSERT_EQ(yplat::RunToolFileDialog(request).outcome, yplat::FileDialogAnswer::Outcome::Chosen);
    EXPECT_EQ(RecordedArguments().rfind("--file-selection\n--attach=44040203\n--title=Open\n", 0),
              0u);
}

TEST_F(FakeZenityTest, WithoutAnyToolTheDialogIsUnavailable) {
    setenv("PATH", (folder_ + "/nothing-here").c_str(), 1);
    EXPECT_EQ(yplat::RunToolFileDialog(Request("Open")).outcome,
              yplat::FileDialogAnswer::Outcome::Unavailable);
}

TEST_F(FakeZenityTest, ExitCodeOneCancelsOthersFail) {
    EXPECT_EQ(yplat::RunToolFileDialog(Request("Cancel")).outcome,
              yplat::FileDialogAnswer::Outcome::Cancelled);
    EXPECT_EQ(yplat::RunToolFileDialog(Request("Broken")).outcome,
              yplat::FileDialogAnswer::Outcome::Failed);
}

} // namespace
