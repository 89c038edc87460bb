/*
 * Shows a file dialog by running zenity or, if that is not found, kdialog as a child process.
 * RunToolFileDialog looks for the tools on PATH, gets the matching argument list and hands it to
 * RunTool, which reads the child's output through a pipe while the modal pump keeps running. The
 * exit code then decides the outcome, and the output gives the paths, from which the filter index
 * is inferred.
 */
#include "platform/dialogs/dlg_providers.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace yplat {
namespace {

bool FoundOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string list(path);
    size_t start = 0;
    // The test is <= so that an empty last entry is still visited: "/bin:" yields "/bin", then ""
    // at start 5, which stands for the current folder.
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        const std::string folder = list.substr(start, end - start);
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        struct stat info {};
        // Directories can pass the X_OK test too, hence the check for a regular file.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

struct ToolResult {
    bool started = false;
    int exitCode = -1;
    std::string output;
};

// Runs the program with the arguments as given (no shell), collecting its
// standard output while the modal pump runs.
ToolResult RunTool(const std::vector<std::string>& args) {
    ToolResult result;
    int fds[2];
    // Close-on-exec keeps the pipe out of other children, which could otherwise hold the write end
    // open; the copy made on the child's stdout does not carry the flag.
    if (pipe2(fds, O_CLOEXEC) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The pointers borrow the strings in args, which must stay unchanged until the spawn returns.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its write end, or the read below would never see end of file.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return result;
    }
    result.started = true;
    for (;;) {
        pollfd item{fds[0], POLLIN, 0};
        // The 50 ms timeout lets the pump run even while the tool prints nothing.
        const int ready = poll(&item, 1, 50);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) {
            char buffer[4096];
            const ssize_t count = read(fds[0], buffer, sizeof(buffer));
            if (count < 0 && errno == EINTR) continue;
            // When the child closes its output, poll reports the hang-up and read returns 0, which
            // ends the loop.
            if (count <= 0) break;
            result.output.append(buffer, static_cast<size_t>(count));
        }
        PumpWhileModal();
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A tool ended by a signal gives -1, which the caller reports as Failed.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace

FileDialogAnswer RunToolFileDialog(const FileDialogRequest& request) {
    FileDialogAnswer answer;
    std::vector<std::string> args;
    if (FoundOnPath("zenity"))
        args = ZenityArguments(request);
    else if (FoundOnPath("kdialog"))
        args = KdialogArguments(request);
    if (args.empty()) {
        answer.outcome = FileDialogAnswer::Outcome::Unavailable;
        return answer;
    }
    const ToolResult run = RunTool(args);
    // The early returns without an outcome rely on the answer starting as Failed.
    if (!run.started) return answer;
    if (run.exitCode == 1) {
        answer.outcome = FileDialogAnswer::Outcome::Cancelled;
        return answer;
    }
    if (run.exitCode != 0) return answer;
    answer.paths = SplitToolOutput(run.output);
    if (!request.multiple && answer.paths.size() > 1) answer.paths.resize(1);
    // A successful exit without any path also stays Failed.
    if (answer.paths.empty()) return answer;
    answer.outcome = FileDialogAnswer::Outcome::Chosen;
    answer.filterIndex = FilterIndexForPath(request, answer.paths.front());
    return answer;
}

} // namespace yplat
