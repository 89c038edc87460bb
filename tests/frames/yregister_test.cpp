#include "frames/yregister.h"

#include "foundation/yosfile.h"
#include "foundation/ystr.h"
#include "platform/winenv.h"
#include "ytest_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

YStr Text(const char* text) {
    YStr s;
    s.SetText(text, false);
    return s;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Points the user's data and settings folders at the test's own, and back.
class Register : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = ytest::PrivateRoot() / (std::string("register-") + info->name());
        fs::create_directories(root_);
        for (Saved& s : saved_) {
            s.value = YOsEnv_Get(s.name);
            s.present = GetEnvironmentVariableW(Wide(s.name), nullptr, 0) != 0;
        }
        SetEnvironmentVariableW(u"XDG_DATA_HOME", Wide((root_ / "data").u16string().c_str()));
        SetEnvironmentVariableW(u"XDG_CONFIG_HOME", Wide((root_ / "config").u16string().c_str()));
    }
    void TearDown() override {
        for (const Saved& s : saved_)
            SetEnvironmentVariableW(Wide(s.name), s.present ? Wide(s.value.c_str()) : nullptr);
        fs::remove_all(root_);
    }
    static LPCWSTR Wide(const char16_t* text) { return reinterpret_cast<LPCWSTR>(text); }
    std::string Data(const char* name) const { return Read(root_ / "data" / name); }

    struct Saved {
        const char16_t* name;
        std::u16string value;
        bool present = false;
    };
    Saved saved_[2] = {{u"XDG_DATA_HOME", {}}, {u"XDG_CONFIG_HOME", {}}};
    fs::path root_;
};

TEST_F(Register, AnEmptyProgramPathRegistersTheRunningProgram) {
    YStr description;
    description.SetWide(u"Chart \u30d5\u30a1\u30a4\u30eb", 0);
    ASSERT_TRUE(YShell_RegisterFileType(Text("qxe"), description, YStr()));
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    EXPECT_NE(Data("applications/qxeFile.desktop").find("\nExec=" + self + " %f\n"),
              std::string::npos);
    const std::string package = Data("mime/packages/qxeFile.xml");
    EXPECT_NE(package.find("<comment>Chart \u30d5\u30a1\u30a4\u30eb</comment>"), std::string::npos);
    EXPECT_NE(package.find("value=\"VIRUV/YDOCF_PACK/L  \\x00\\x00\\x01\\x01\""),
              std::string::npos);
}

TEST_F(Register, AGivenProgramPathIsRegisteredAsItStands) {
    ASSERT_TRUE(YShell_RegisterFileType(Text("qxe"), Text("Chart"), Text("/opt/my chart/run")));
    EXPECT_NE(Data("applications/qxeFile.desktop").find("\nExec=\"/opt/my chart/run\" %f\n"),
              std::string::npos);
}

TEST_F(Register, ABadExtensionRegistersNothing) {
    EXPECT_FALSE(YShell_RegisterFileType(Text("../qxe"), Text("Chart"), YStr()));
    EXPECT_FALSE(fs::exists(root_ / "data"));
}

} // namespace
