// Showing surface pixels: each native keeps a backing image (MIT-SHM when the
// server shares memory with us, client memory otherwise) that Present copies the
// changed rectangle into and that answers Expose events.
#include "platform/backend/x11/backend_x11.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

namespace yplat {

namespace {

bool gAttachFailed = false;

int NoteAttachError(Display*, XErrorEvent*) {
    gAttachFailed = true;
    return 0;
}

bool Overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// One line appended with one write, so that the lines of several processes
// sharing the file stay whole.
void AppendLine(const char* path, const std::string& line) {
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    while (write(fd, line.data(), line.size()) < 0 && errno == EINTR) {
    }
    close(fd);
}

} // namespace

// The first present of a top-level window opens the input method, after the
// line and the stop of LogFirstPresent.
void X11Backend::NoteFirstPresent(Native& n) {
    if (n.presented || !n.visible || n.kind != NativeKind::TopLevel) return;
    n.presented = true;
    LogFirstPresent(n);
    EnsureInputMethod();
}

// With Y_PRESENT_LOG naming a file, the first present of each top-level
// window, once the server has its pixels, appends "<CLOCK_MONOTONIC in ns>
// <process id> 0x<X window> <title>". With Y_PRESENT_STOP naming the window's
// title, the process then stops itself (SIGSTOP), so that its parent can take
// its figures at that moment.
void X11Backend::LogFirstPresent(const Native& n) {
    const char* path = std::getenv("Y_PRESENT_LOG");
    const char* stop = std::getenv("Y_PRESENT_STOP");
    const bool log = path && *path, stopHere = stop && n.title == stop;
    if (!log && !stopHere) return;
    XSync(display_, False);
    if (log) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        char head[96];
        std::snprintf(head, sizeof head, "%lld %ld 0x%lx ",
                      static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                      static_cast<long>(getpid()), static_cast<unsigned long>(n.window));
        std::string line = head + n.title;
        std::replace(line.begin(), line.end(), '\n', ' ');
        AppendLine(path, line + "\n");
    }
    if (stopHere) raise(SIGSTOP);
}

void X11Backend::FreeImage(Native& n) {
    if (!n.image) return;
    if (n.shmAttached) {
        XShmDetach(display_, &n.shm);
        XSync(display_, False);
        n.image->data = nullptr;
        XDestroyImage(n.image);
        shmdt(n.shm.shmaddr);
        n.shmAttached = false;
    } else {
        XDestroyImage(n.image);
    }
    n.image = nullptr;
    n.pending.clear();
}

bool X11Backend::AttachShm(Native& n, int width, int height) {
    n.image = XShmCreateImage(display_, visual_, depth_, ZPixmap, nullptr, &n.shm, width, height);
    if (!n.image) return false;
    const size_t bytes = static_cast<size_t>(n.image->bytes_per_line) * height;
    n.shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (n.shm.shmid >= 0) {
        n.shm.shmaddr = static_cast<char*>(shmat(n.shm.shmid, nullptr, 0));
        if (n.shm.shmaddr != reinterpret_cast<char*>(-1)) {
            n.image->data = n.shm.shmaddr;
            n.shm.readOnly = False;
            gAttachFailed = false;
            XSync(display_, False);
            auto previous = XSetErrorHandler(NoteAttachError);
            XShmAttach(display_, &n.shm);
            XSync(display_, False);
            XSetErrorHandler(previous);
            shmctl(n.shm.shmid, IPC_RMID, nullptr);
            if (!gAttachFailed) {
                n.shmAttached = true;
                return true;
            }
            shmdt(n.shm.shmaddr);
        } else {
            shmctl(n.shm.shmid, IPC_RMID, nullptr);
        }
    }
    n.image->data = nullptr;
    XDestroyImage(n.image);
    n.image = nullptr;
    useShm_ = false;
    return false;
}

bool X11Backend::EnsureImage(Native& n, int width, int height) {
    if (n.image && n.image->width == width && n.image->height == height) return true;
    FreeImage(n);
    if (width <= 0 || height <= 0) return false;
    if (useShm_ && AttachShm(n, width, height)) return true;
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    char* data = static_cast<char*>(std::malloc(bytes));
    if (!data) return false;
    n.image =
        XCreateImage(display_, visual_, depth_, ZPixmap, 0, data, width, height, 32, width * 4);
    if (!n.image) std::free(data);
    return n.image != nullptr;
}

void X11Backend::PutRect(Native& n, const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (!n.image || w <= 0 || h <= 0) return;
    if (n.shmAttached) {
        XShmPutImage(display_, n.window, gc_, n.image, r.left, r.top, r.left, r.top, w, h, False);
        n.pending.push_back(r);
    } else {
        XPutImage(display_, n.window, gc_, n.image, r.left, r.top, r.left, r.top, w, h);
    }
}

void X11Backend::WaitForPuts(Native& n) {
    if (n.pending.empty()) return;
    XSync(display_, False);
    for (auto& [id, other] : natives_)
        other.pending.clear();
}

void X11Backend::Present(int id, const Surface& surface, const RECT& rect) {
    Native* n = Find(id);
    if (!n) return;
    RECT r{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0),
           std::min<LONG>(rect.right, surface.Width()),
           std::min<LONG>(rect.bottom, surface.Height())};
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (n->image && (n->image->width != surface.Width() || n->image->height != surface.Height()))
        WaitForPuts(*n);
    if (!EnsureImage(*n, surface.Width(), surface.Height())) return;
    if (std::any_of(n->pending.begin(), n->pending.end(),
                    [&](const RECT& p) { return Overlaps(p, r); }))
        WaitForPuts(*n);
    const size_t bytes = static_cast<size_t>(r.right - r.left) * 4;
    for (LONG y = r.top; y < r.bottom; ++y)
        std::memcpy(n->image->data + static_cast<size_t>(y) * n->image->bytes_per_line + r.left * 4,
                    surface.Row(y) + r.left, bytes);
    PutRect(*n, r);
    XFlush(display_);
    NoteFirstPresent(*n);
}

} // namespace yplat
