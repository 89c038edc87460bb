// Child process of the kernel tests; the first argument picks what it does,
// the exit code reports the outcome.
#include "platform/wincodepage.h"
#include "platform/winkernel.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::u16string Wide(const char* text) {
    WCHAR buffer[512] = {};
    MultiByteToWideChar(CP_UTF8, 0, text, -1, buffer, 512);
    return buffer;
}

void Print(const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
}

// Exit 0 when the name was new, 183 when another process holds it.
int Mutex(const char* name) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, Wide(name).c_str());
    if (!mutex) return 1;
    return GetLastError() == ERROR_ALREADY_EXISTS ? 183 : 0;
}

// Holds the mutex until standard input ends.
int HoldMutex(const char* name) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, Wide(name).c_str());
    if (!mutex) return 1;
    Print("r");
    char c;
    DWORD n;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &n, nullptr) && n == 1) {
    }
    return 0;
}

// The start-up hand-shake: a mapping named after the process id holds four
// inherited handles; the third is a pipe that carries the parent's message.
int HandShake() {
    std::string name = "YRTIBPROCID" + std::to_string(GetCurrentProcessId());
    HANDLE mapping = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, Wide(name.c_str()).c_str());
    if (!mapping) return 2;
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 16);
    if (!view) return 3;
    std::uint32_t handles[4];
    std::memcpy(handles, view, sizeof handles);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    HANDLE pipe = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(handles[2]));
    DWORD available = 0;
    for (int tries = 0; tries < 500 && available == 0; ++tries) {
        if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return 4;
        if (available == 0) Sleep(10);
    }
    char message[20];
    DWORD n = 0;
    if (!ReadFile(pipe, message, sizeof message, &n, nullptr) || n == 0) return 5;
    return message[0] == 'c' ? 10 : 20;
}

// Exit 6 when the value is not a handle of this process.
int Probe(const char* value) {
    auto handle =
        reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::strtoull(value, nullptr, 0)));
    DWORD flags;
    return GetHandleInformation(handle, &flags) ? 0 : static_cast<int>(GetLastError());
}

int Arguments(int argc, char** argv) {
    for (int i = 2; i < argc; ++i)
        Print(std::string(argv[i]) + "\n");
    return 0;
}

int Folder() {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) return 1;
    Print(buffer);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 99;
    std::string mode = argv[1];
    if (mode == "mutex" && argc > 2) return Mutex(argv[2]);
    if (mode == "mutex-hold" && argc > 2) return HoldMutex(argv[2]);
    if (mode == "handshake") return HandShake();
    if (mode == "probe" && argc > 2) return Probe(argv[2]);
    if (mode == "args") return Arguments(argc, argv);
    if (mode == "cwd") return Folder();
    if (mode == "exit" && argc > 2) return std::atoi(argv[2]);
    return 98;
}
