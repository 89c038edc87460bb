// Shared pieces of the data-file reader tests: a private folder and temporary
// folder per test, small packs built with the pack writer, pictures written
// as PNG, and the message box a call shows.
#pragma once

#include "foundation/ycharset.h"
#include "foundation/ydocpack.h"
#include "foundation/yservices.h"
#include "foundation/ystr.h"
#include "frames/ymsgbox.h"
#include "imaging/yimagefile.h"
#include "platform/headless.h"
#include "tests/controls/controlsfixture.h"
#include "window/ydib.h"
#include "ytest_tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace datafiletest {

namespace fs = std::filesystem;

inline YStr Str(const std::string& s) {
    YStr out;
    out.AssignText(s.c_str());
    return out;
}

inline std::string Std(const YStr& s) {
    return s.CStr() ? s.CStr() : "";
}

inline YStr Japanese(const char16_t* text) {
    YStr out;
    out.SetWide(text, kCharsetSJIS);
    return out;
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The number of files in a folder.
inline int FileCount(const fs::path& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++n;
    return n;
}

// A picture of 24 bits a pixel, colours row by row from the top.
inline void MakePicture(YDIB& picture, int width, int height, const std::vector<COLORREF>& rows) {
    ASSERT_TRUE(picture.Allocate(24, width, height));
    for (int i = 0; i < width * height; ++i)
        picture.SetPixel(i % width, i / width, rows[static_cast<std::size_t>(i)]);
}

// An entry of a pack built by a test: name, bytes, flags.
struct PackEntry {
    std::string name;
    std::string bytes;
    int flags = 0;
};

// A pack of the data file's type in the folder, holding the entries.
inline YStr WritePack(const fs::path& dir, const std::string& name,
                      const std::vector<PackEntry>& entries) {
    const YStr pack = Str((dir / name).string());
    int code = 0;
    EXPECT_TRUE(YDocPack_Create(pack, Str("YRT5004_DATA"), code));
    for (const PackEntry& e : entries) {
        WriteBytes(dir / "entry.bin", e.bytes);
        EXPECT_TRUE(
            YDocPack_Append(pack, Str(e.name), Str((dir / "entry.bin").string()), e.flags, 0, code))
            << e.name;
    }
    return pack;
}

// The PNG bytes of a picture, written through a file of the folder.
inline std::string PngBytes(const fs::path& dir, YDIB& picture) {
    int status = 0;
    const fs::path file = dir / "picture.png";
    EXPECT_TRUE(YImageFile_SaveDIB(kImageTypePng, &picture, Str(file.string()), &status));
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The message box text and header that a call showed, read by a timer that
// then presses Enter; empty when none was shown.
struct ShownBox {
    bool shown = false;
    YStr text, header;
    std::uint32_t kind = 0;
    YWin0* owner = nullptr;
    std::vector<YStr> lines; // the lines the box shows
};

inline ShownBox& CurrentBox() {
    static ShownBox box;
    return box;
}

inline void CALLBACK ReadBox(HWND hwnd, UINT, UINT_PTR id, DWORD) {
    KillTimer(hwnd, id);
    if (auto* box = dynamic_cast<YMsgBox*>(YWin0::FromHandle(GetForegroundWindow()))) {
        ShownBox& seen = CurrentBox();
        seen.shown = true;
        box->Text().CopyTo(seen.text);
        box->DlgLayout().headerText.CopyTo(seen.header);
        seen.kind = box->DlgLayout().kind;
        seen.owner = box->Parent();
        seen.lines = box->Lines();
    }
    yplat::headless::PressKey(VK_RETURN);
}

inline ShownBox RunShowingBox(const std::function<void()>& call) {
    CurrentBox() = {};
    const UINT_PTR timer = SetTimer(nullptr, 1, 50, ReadBox);
    call();
    KillTimer(nullptr, timer);
    return CurrentBox();
}

// A headless dialog, a private folder, its own temporary folder (TMPDIR) and
// the interface language restored afterwards.
class DataFileTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        language_ = YGetUILanguage();
        YSetUILanguage(kUILanguageEnglish);
        dir_ = ytest::MakeTempDir("datafile");
        ASSERT_FALSE(dir_.empty());
        temp_ = dir_ / "tmp";
        fs::create_directories(temp_);
        const char* old = std::getenv("TMPDIR");
        oldTemp_ = old ? old : "";
        UseTempFolder(temp_);
    }
    void TearDown() override {
        setenv("TMPDIR", oldTemp_.c_str(), 1);
        YSetUILanguage(language_);
        ControlsTest::TearDown();
        ytest::RemoveTempDir(dir_);
    }
    static void UseTempFolder(const fs::path& folder) { setenv("TMPDIR", folder.c_str(), 1); }
    YStr Path(const std::string& name) const { return Str((dir_ / name).string()); }

    YStr MakePack(const std::string& name, const std::vector<PackEntry>& entries) {
        return WritePack(dir_, name, entries);
    }
    std::string Png(YDIB& picture) { return PngBytes(dir_, picture); }

    fs::path dir_;
    fs::path temp_;
    std::string oldTemp_;
    int language_ = 0;
};

} // namespace datafiletest
