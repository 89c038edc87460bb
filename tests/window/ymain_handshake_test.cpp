// The start-up hand-shake: a parent prepares the mapping named after the
// child's process id with four handles, the third a pipe, and answers there.
#include "entry_fixture.h"

#include "platform/wincodepage.h"
#include "platform/winprocess.h"
#include "platform/wintime.h"
#include "window/ymainpause.h"
#include "ytest_paths.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace entrytest {
namespace {

// Widens char by char without decoding, so it is right only for ASCII; the child's path goes
// through it too.
std::u16string Wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// The record carries handles as 32-bit values, which is enough because Windows handles have only
// 32 significant bits.
std::uint32_t Value(HANDLE h) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(h));
}

// GetHandleInformation fails for a closed handle. The answer means something only while the number
// hasn't been given to a new handle.
bool IsHandle(HANDLE h) {
    DWORD flags = 0;
    return GetHandleInformation(h, &flags) != FALSE;
}

// The parent's side: the mapping and the pipe whose read end the child polls.
struct HandShakeParent {
    // The destructor leaves this end alone: in the tests that run the entry in this process the
    // receiver closes it, and RunChild closes the parent's own copy.
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    HANDLE mapping = nullptr;

    HandShakeParent() {
        // TRUE makes both ends inheritable, so a child created with handle inheritance can use the
        // read end under the same value.
        SECURITY_ATTRIBUTES sa{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        EXPECT_TRUE(CreatePipe(&read, &write, &sa, 0));
    }
    ~HandShakeParent() {
        if (mapping) CloseHandle(mapping);
        CloseHandle(write);
    }
    // Has to run before the receiver looks for the name. The mapping stays open as a member
    // because a named mapping vanishes with its last handle; the view is needed only for the copy.
    void Prepare(DWORD processId, const YHandShake& handles) {
        const std::u16string name = Wide("YRTIBPROCID" + std::to_string(processId));
        mapping =
            CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, name.c_str());
        ASSERT_NE(mapping, nullptr);
        void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 16);
        ASSERT_NE(view, nullptr);
        std::memcpy(view, handles.handle, sizeof handles.handle);
        UnmapViewOfFile(view);
    }
    void Answer(const std::string& text) {
        DWORD n = 0;
        EXPECT_TRUE(WriteFile(write, text.data(), static_cast<DWORD>(text.size()), &n, nullptr));
    }
};

// Start-up that pumps messages until the receiver has paused it once more.
void WaitForPause(int before) {
    // Gives up after 2000 rounds of 10 ms, about 20 seconds, without reporting anything; the
    // caller notices by the unchanged count.
    for (int tries = 0; tries < 2000 && YMainThread_PauseCount() == before; ++tries) {
        YWinApp_PumpPending();
        Sleep(10);
    }
}

using HandShake = EntryTest;

TEST_F(HandShake, WithoutAMappingNoReceiverRuns) {
    // Starts as true so that the test also fails if the hook never runs.
    bool handShakeDuringStartUp = true;
    script.onInit = [&] { handShakeDuringStartUp = YMain_HandShake() != nullptr; };
    EXPECT_EQ(RunEntry(), 7);
    EXPECT_FALSE(handShakeDuringStartUp);
}

TEST_F(HandShake, AnswerCPausesStartUpOnceReadsTwentyBytesAndClosesTheHandles) {
    HandShakeParent parent;
    HANDLE other = nullptr;
    HANDLE copy = nullptr;
    ASSERT_TRUE(CreatePipe(&other, &copy, nullptr, 0));
    HANDLE kept = nullptr;
    // The receiver closes parent.read, so a duplicate keeps the pipe readable for counting what
    // was left in it.
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), parent.read, GetCurrentProcess(), &kept, 0,
                                FALSE, DUPLICATE_SAME_ACCESS));
    // The first and last slots hold the two ends of an unrelated pipe, to show that handles other
    // than the polled one are closed as well.
    parent.Prepare(GetCurrentProcessId(),
                   YHandShake{{Value(other), 0, Value(parent.read), Value(copy)}});
    const std::string answer = "c and more than twenty bytes";
    parent.Answer(answer);
    const int before = YMainThread_PauseCount();
    int pausesDuringStartUp = -1;
    script.onInit = [&] {
        WaitForPause(before);
        pausesDuringStartUp = YMainThread_PauseCount();
    };
    EXPECT_EQ(RunEntry(), 7);
    EXPECT_EQ(pausesDuringStartUp - before, 1);
    EXPECT_EQ(YMain_HandShake(), nullptr);
    for (HANDLE h : {other, parent.read, copy})
        EXPECT_FALSE(IsHandle(h));
    DWORD left = 0;
    ASSERT_TRUE(PeekNamedPipe(kept, nullptr, 0, nullptr, &left, nullptr));
    // The answer has 28 characters, so 8 remain after a read of 20.
    EXPECT_EQ(left, answer.size() - 20);
    CloseHandle(kept);
}

TEST_F(HandShake, NoAnswerLetsTheReceiverEndWhenStartUpCompletes) {
    HandShakeParent parent;
    // The write end stays open until the test ends, so the receiver can't finish because of a
    // broken pipe; it has to notice that start-up completed.
    parent.Prepare(GetCurrentProcessId(), YHandShake{{0, 0, Value(parent.read), 0}});
    bool receiverHadRecord = false;
    script.onInit = [&] { receiverHadRecord = YMain_HandShake() != nullptr; };
    const int before = YMainThread_PauseCount();
    EXPECT_EQ(RunEntry(), 7);
    EXPECT_TRUE(receiverHadRecord);
    EXPECT_EQ(YMainThread_PauseCount(), before);
    EXPECT_FALSE(IsHandle(parent.read));
}

// The child program (helpers/entry_child.cpp) started suspended, as a parent
// that prepares the hand-shake starts it; its exit code.
DWORD RunChild(const char* mode, const char* answer) {
    HandShakeParent parent;
    // Must be a writable string, since CreateProcessW may change the command line in place. The
    // quotes keep a path with spaces in one piece.
    std::u16string line =
        Wide(std::string("\"") + ytest::Beside("entry_child").string() + "\" " + mode);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    EXPECT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                               nullptr, nullptr, &startup, &child));
    // The mapping's name needs the process id, which is known only once the child exists. The
    // child is suspended so that it can't look for the mapping before it is there.
    parent.Prepare(child.dwProcessId, YHandShake{{0, 0, Value(parent.read), 0}});
    // ResumeThread returns the previous suspend count, so 1 means that the child really starts
    // running now.
    EXPECT_EQ(ResumeThread(child.hThread), 1u);
    // An empty answer writes nothing at all to the pipe.
    if (*answer) parent.Answer(answer);
    EXPECT_EQ(WaitForSingleObject(child.hProcess, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(child.hProcess, &code));
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    CloseHandle(parent.read);
    return code;
}

TEST_F(HandShake, ParentProcessDecidesWhetherStartUpGoesOn) {
    // The first byte alone decides: "c" goes on after one pause (40 + 1), while "x" and " c" end
    // the child with 0, however much follows. In "plain" mode the child ends with 40, so it was
    // never paused.
    const struct {
        const char* mode;
        const char* answer;
        DWORD exitCode; // 40 plus the pauses of a child that ran to its end
    } cases[] = {
        {"wait", "c", 41}, {"wait", "c-followed-by-more-than-twenty-bytes", 41},
        {"wait", "x", 0},  {"wait", "x-followed-by-more-than-twenty-bytes", 0},
        {"wait", " c", 0}, {"plain", "", 40},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunChild(c.mode, c.answer), c.exitCode) << c.mode << " '" << c.answer << "'";
}

} // namespace
} // namespace entrytest
