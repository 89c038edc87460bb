/*
 * Exercises processes, pipes, mutexes, file mappings, version and memory queries through their
 * Win32 calls. Much of it needs a second process: Child starts the helper program kernel_child
 * with a command, and the result comes back as its exit code or as text in an inherited pipe. A
 * test that reads such a pipe to its end must first close its own write end. Named objects carry
 * the process id in their names and last only while a handle to them is open, so the order of the
 * CloseHandle calls is part of what is tested.
 */
#include "platform/winkernel.h"

#include "tests/platform/kernel_testdir.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using ytest::Narrow;
using ytest::Wide;

std::string KernelChild() {
    return ytest::Beside("kernel_child").string();
}

// Runs the test child with the given arguments (already quoted).
struct Child {
    // CreateProcessW may write to the command line, so it gets a local buffer and not a literal.
    // No application name is passed, so the program is taken from the first quoted part of the
    // line, and the quotes keep a path with spaces in one piece.
    explicit Child(const std::string& arguments, DWORD flags = 0, BOOL inherit = FALSE,
                   STARTUPINFOW* startup = nullptr, LPCWSTR folder = nullptr) {
        std::u16string line = u"\"" + Wide(KernelChild()) + u"\" " + Wide(arguments);
        started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, inherit, flags, nullptr,
                                 folder, startup, &info);
    }
    // The object owns both handles, so it must not be copied. Closing them neither waits for the
    // process nor ends it.
    ~Child() {
        if (!started) return;
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    // Waits without limit, so a suspended child must be resumed or terminated first. The wait also
    // ensures that the code read is the final one and not STILL_ACTIVE.
    DWORD Finish() {
        EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
        return code;
    }
    BOOL started = FALSE;
    PROCESS_INFORMATION info = {};
};

SECURITY_ATTRIBUTES Inheritable() {
    return SECURITY_ATTRIBUTES{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
}

// The loop ends when ReadFile fails, which happens once the pipe is empty and its last write end
// is closed. While a write end is open anywhere, this blocks.
std::string ReadAll(HANDLE pipe) {
    std::string text;
    char buffer[256];
    DWORD n = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n)
        text.append(buffer, n);
    return text;
}

// The process id keeps test runs at the same time apart. Within one run, each caller needs its own
// text.
std::string UniqueName(const char* what) {
    return std::string("ykernel-test-") + what + "-" + std::to_string(getpid());
}

TEST(ProcessTest, ExitCodesAndMissingPrograms) {
    Child child("exit 7");
    ASSERT_TRUE(child.started);
    EXPECT_EQ(child.Finish(), 7u);
    // The folder itself is missing, so the error is about the path and not about the file.
    std::u16string line = u"/nonexistent/program arg";
    PROCESS_INFORMATION info;
    EXPECT_FALSE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                nullptr, &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(ProcessTest, ArgumentsFolderAndStandardHandles) {
    SECURITY_ATTRIBUTES sa = Inheritable();
    HANDLE read, write;
    ASSERT_TRUE(CreatePipe(&read, &write, &sa, 0));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write;
    {
        Child child(R"(args "a b" c\"d "e\\" "" plain)", 0, TRUE, &startup);
        ASSERT_TRUE(child.started);
        EXPECT_EQ(child.Finish(), 0u);
    }
    {
        // Both children write to the same pipe, one after the other, and nothing is read until
        // they finish. Their output must therefore fit into the pipe's buffer.
        Child child("cwd", 0, TRUE, &startup, u"/");
        ASSERT_TRUE(child.started);
        EXPECT_EQ(child.Finish(), 0u);
    }
    CloseHandle(write);
    // The empty line is the empty argument, and the final slash is the folder of the second child.
    EXPECT_EQ(ReadAll(read), "a b\nc\"d\ne\\\n\nplain\n/");
    CloseHandle(read);
}

TEST(ProcessTest, OnlyInheritableHandlesReachTheChild) {
    SECURITY_ATTRIBUTES sa = Inheritable();
    HANDLE read, write, privateRead, privateWrite;
    ASSERT_TRUE(CreatePipe(&read, &write, &sa, 0));
    ASSERT_TRUE(CreatePipe(&privateRead, &privateWrite, nullptr, 0));
    // The child is told the handle as a decimal number, so an inherited handle must have the same
    // value there as here.
    auto value = [](HANDLE h) { return std::to_string(reinterpret_cast<std::uintptr_t>(h)); };
    EXPECT_EQ(Child("probe " + value(read), 0, TRUE).Finish(), 0u);
    EXPECT_EQ(Child("probe " + value(privateRead), 0, TRUE).Finish(),
              static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // The same handle that passed above fails when the process is created without inheritance:
    // both the handle and the call must allow it.
    EXPECT_EQ(Child("probe " + value(read), 0, FALSE).Finish(),
              static_cast<DWORD>(ERROR_INVALID_HANDLE));
    for (HANDLE h : {read, write, privateRead, privateWrite})
        CloseHandle(h);
}

// A description meant for another process (a grandchild that got the
// variable by accident) is ignored.
TEST(ProcessTest, HandleDescriptionForAnotherProcessIsIgnored) {
    // A descriptor made by dup stays open across exec, so the child's refusal cannot be due to a
    // closed descriptor.
    int fd = dup(0);
    ASSERT_GE(fd, 0);
    std::string value = std::to_string(0x40010001);
    // The first line holds 1, which cannot be the process id of the forked child.
    std::string description = "1\n" + value + " 0 " + std::to_string(fd) + " pipe\n";
    const std::string program = KernelChild();
    pid_t child = fork();
    if (child == 0) {
        setenv("Y_KERNEL_HANDLES", description.c_str(), 1);
        execl(program.c_str(), program.c_str(), "probe", value.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and stream buffers copied
        // from the parent, and 127 differs from the code the test expects.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(fd);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), ERROR_INVALID_HANDLE);
}

// The parent side of the start-up hand-shake: a suspended child, a mapping
// named after its process id holding four handles, the third a pipe.
DWORD RunHandShake(const char* message) {
    SECURITY_ATTRIBUTES sa = Inheritable();
    HANDLE read, write;
    EXPECT_TRUE(CreatePipe(&read, &write, &sa, 0));
    // The mapping's name contains the child's process id, which is known only once the child
    // exists. Suspending it gives the parent time to create and fill the mapping before the child
    // looks for it.
    Child child("handshake", CREATE_SUSPENDED, TRUE);
    EXPECT_TRUE(child.started);
    std::string name = "YRTIBPROCID" + std::to_string(child.info.dwProcessId);
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16,
                                        Wide(name).c_str());
    EXPECT_NE(mapping, nullptr);
    auto* view = static_cast<std::uint32_t*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 16));
    EXPECT_NE(view, nullptr);
    view[2] = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(read));
    // The content outlives this view because the mapping handle stays open until the child has
    // finished.
    UnmapViewOfFile(view);
    // ResumeThread returns the previous suspend count, so 1 means that this call set the child
    // running.
    EXPECT_EQ(ResumeThread(child.info.hThread), 1u);
    DWORD n;
    EXPECT_TRUE(WriteFile(write, message, static_cast<DWORD>(std::strlen(message)), &n, nullptr));
    DWORD code = child.Finish();
    CloseHandle(mapping);
    CloseHandle(read);
    CloseHandle(write);
    return code;
}

TEST(ProcessTest, HandShakeMappingIsReadByTheChild) {
    EXPECT_EQ(RunHandShake("c"), 10u);
    EXPECT_EQ(RunHandShake("x-and-more-than-twenty-bytes"), 20u);
}

TEST(ProcessTest, SuspendedChildCanBeTerminated) {
    Child child("exit 0", CREATE_SUSPENDED);
    ASSERT_TRUE(child.started);
    // A timeout of 0 only polls. The command would exit at once, so a process that is still active
    // shows that the suspension holds.
    EXPECT_EQ(WaitForSingleObject(child.info.hProcess, 0), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(child.info.hProcess, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_TRUE(TerminateProcess(child.info.hProcess, 42));
    // Code 42 instead of 0 shows that the child was ended before it could carry out its command.
    EXPECT_EQ(child.Finish(), 42u);
}

TEST(MutexTest, SecondCreatorInAnotherProcessSeesItExists) {
    std::string name = UniqueName("mutex");
    // This child creates the name first and takes it along when it exits, so the parent can then
    // create it as new.
    EXPECT_EQ(Child("mutex " + name).Finish(), 0u);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, Wide(name).c_str());
    ASSERT_NE(mutex, nullptr);
    // CreateMutexW gives a valid handle whether or not the name existed. Only the last error tells
    // the cases apart, so it must be read before another call changes it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(Child("mutex " + name).Finish(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    HANDLE again = CreateMutexW(nullptr, FALSE, Wide(name).c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(mutex);
    // The first handle is closed, but the second still keeps the name alive. Only after that one
    // is closed does a child find the name free.
    EXPECT_EQ(Child("mutex " + name).Finish(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(again);
    EXPECT_EQ(Child("mutex " + name).Finish(), 0u);
}

TEST(MutexTest, NameHeldByAnotherProcess) {
    std::string name = UniqueName("held");
    SECURITY_ATTRIBUTES sa = Inheritable();
    HANDLE inRead, inWrite, outRead, outWrite;
    ASSERT_TRUE(CreatePipe(&inRead, &inWrite, &sa, 0));
    ASSERT_TRUE(CreatePipe(&outRead, &outWrite, &sa, 0));
    SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0); // the child must see its input end
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead;
    startup.hStdOutput = outWrite;
    Child child("mutex-hold " + name, 0, TRUE, &startup);
    ASSERT_TRUE(child.started);
    char ready = 0;
    DWORD n = 0;
    // The read blocks until the child reports, so the name is already held when the parent tries
    // it. Without this step the two processes would race.
    ASSERT_TRUE(ReadFile(outRead, &ready, 1, &n, nullptr));
    EXPECT_EQ(ready, 'r');
    HANDLE mutex = CreateMutexW(nullptr, FALSE, Wide(name).c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // The parent's own handle would keep the name alive after the child's exit and spoil the last
    // check.
    CloseHandle(mutex);
    // This was the only write end, so the child's input ends here. The wait that follows relies on
    // the child exiting then.
    CloseHandle(inWrite);
    EXPECT_EQ(child.Finish(), 0u);
    mutex = CreateMutexW(nullptr, FALSE, Wide(name).c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    for (HANDLE h : {mutex, inRead, outRead, outWrite})
        CloseHandle(h);
}

TEST(PipeTest, PeekLooksWithoutTaking) {
    HANDLE read, write;
    ASSERT_TRUE(CreatePipe(&read, &write, nullptr, 0));
    // Starting at 99 shows that the 0 checked below was really written by the call.
    DWORD available = 99, got = 99;
    ASSERT_TRUE(PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr));
    EXPECT_EQ(available, 0u);
    DWORD n;
    ASSERT_TRUE(WriteFile(write, "hello", 5, &n, nullptr));
    char buffer[8] = {};
    // Only 3 of the 5 bytes are copied, while available still counts all 5. The full read
    // afterwards proves that nothing was taken.
    ASSERT_TRUE(PeekNamedPipe(read, buffer, 3, &got, &available, nullptr));
    EXPECT_EQ(std::string(buffer, got), "hel");
    EXPECT_EQ(available, 5u);
    ASSERT_TRUE(ReadFile(read, buffer, 8, &n, nullptr));
    EXPECT_EQ(std::string(buffer, n), "hello");
    CloseHandle(write);
    // An empty pipe with a writer gives success and 0 bytes, as above. Once the writer is gone,
    // the same call fails.
    EXPECT_FALSE(PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
    EXPECT_FALSE(ReadFile(read, buffer, 8, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
    CloseHandle(read);
}

// On Linux, writing to a pipe without a reader raises SIGPIPE, which by default ends the process.
// The call has to report an error instead.
TEST(PipeTest, WritingWithoutReaderFailsQuietly) {
    HANDLE read, write;
    ASSERT_TRUE(CreatePipe(&read, &write, nullptr, 0));
    CloseHandle(read);
    DWORD n;
    EXPECT_FALSE(WriteFile(write, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_DATA));
    CloseHandle(write);
}

TEST(MappingTest, NamedMappingsShareMemoryAndSizes) {
    std::u16string name = Wide(UniqueName("map"));
    HANDLE first =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100, name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // Creating an existing name still returns a usable handle, so the last error is the only sign
    // that the mapping is shared.
    HANDLE second =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100, name.c_str());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    HANDLE opened = OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str());
    ASSERT_NE(opened, nullptr);
    // A length of 0 maps the whole object. The other view is read-only, so text written through a
    // must show up in b.
    auto* a = static_cast<char*>(MapViewOfFile(first, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    auto* b = static_cast<const char*>(MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 16));
    ASSERT_TRUE(a && b);
    std::strcpy(a, "shared");
    EXPECT_STREQ(b, "shared");
    // The limit is the 100 bytes asked for at creation, not the end of the memory page.
    EXPECT_EQ(MapViewOfFile(first, FILE_MAP_READ, 0, 0, 101), nullptr); // beyond the size
    EXPECT_TRUE(UnmapViewOfFile(a));
    EXPECT_TRUE(UnmapViewOfFile(b));
    EXPECT_FALSE(UnmapViewOfFile(b));
    for (HANDLE h : {first, second, opened})
        CloseHandle(h);
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str()),
              nullptr); // gone with its creator
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(VersionTest, AnswersAsNtSixOne) {
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = sizeof info;
    // The extended record begins with the same fields as the basic one, which allows the cast. The
    // size field tells the call which of the two it has been given.
    ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&info)));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(info.dwMajorVersion, 6u);
    EXPECT_EQ(info.dwMinorVersion, 1u);
    EXPECT_EQ(info.wServicePackMajor, 1);
    OSVERSIONINFOW small = {};
    // This size matches neither record, so the call must refuse it.
    small.dwOSVersionInfoSize = 20;
    EXPECT_FALSE(GetVersionExW(&small));
}

TEST(CommandLineTest, OwnCommandLineNamesTheProgram) {
    std::u16string line = GetCommandLineW();
    std::string narrow = Narrow(line);
    // Holds only while the path or name of the test program contains this text, so renaming the
    // program breaks the test.
    EXPECT_NE(narrow.find("test_platform"), std::string::npos);
    EXPECT_NE(std::string(GetCommandLineA()).find("test_platform"), std::string::npos);
}

} // namespace

namespace {

TEST(ProcessMemory, ResidentBytesFollowTouchedPagesAndThePeakStays) {
    PROCESS_MEMORY_COUNTERS before{};
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof(before)));
    EXPECT_EQ(before.cb, sizeof(before));
    EXPECT_GT(before.WorkingSetSize, 0u);
    EXPECT_GE(before.PeakWorkingSetSize, before.WorkingSetSize);
    constexpr std::size_t kBytes = 64u << 20;
    PROCESS_MEMORY_COUNTERS touched{};
    {
        // Filling the block with ones writes to each of its pages, which makes them resident.
        // Memory that is only reserved would not count. The inner scope frees the block before the
        // last measurement.
        std::vector<char> block(kBytes, 1);
        ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &touched, sizeof(touched)));
        EXPECT_EQ(block[kBytes / 2], 1);
    }
    // Nine tenths of 64 MiB is about 60.4 million bytes, which leaves room for other pages that
    // become non-resident in the meantime.
    EXPECT_GE(touched.WorkingSetSize, before.WorkingSetSize + kBytes * 9 / 10);
    EXPECT_GT(touched.PageFaultCount, before.PageFaultCount);
    PROCESS_MEMORY_COUNTERS after{};
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof(after)));
    // The kernel updates its counters in batches: a page or two may lag.
    EXPECT_GE(after.PeakWorkingSetSize, before.WorkingSetSize + kBytes * 9 / 10);
}

TEST(ProcessMemory, OnlyTheCurrentProcessAndAWholeRecord) {
    PROCESS_MEMORY_COUNTERS counters{};
    // Clearing the last error ensures that the code checked below comes from the failing call.
    SetLastError(0);
    EXPECT_FALSE(GetProcessMemoryInfo(reinterpret_cast<HANDLE>(1234), &counters, sizeof(counters)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // One byte short of the record is already too small, even though the handle is right.
    EXPECT_FALSE(GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters) - 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

} // namespace
