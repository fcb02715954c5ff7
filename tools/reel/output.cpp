// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "tools/reel/output.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "console/ending_signals.hpp"
#include "console/shown_text.hpp"

extern char** environ;

namespace kav::reel {

namespace {

std::string errno_text(int error = errno) { return std::strerror(error); }

struct FdCloser {
    int fd;
    ~FdCloser() { close(fd); }
};

// The ending signals that would end kavreel: those it was not started
// with ignored (nohup's SIGHUP stays ignored; a signal ignored while held
// would otherwise be kept for us). Taken once, at the first use, since
// kavreel sets no signal's action after it starts.
sigset_t ending_set_now() {
    sigset_t set;
    sigemptyset(&set);
    for_each_ending_signal([&](int sig) {
        struct sigaction act {};
        if (sigaction(sig, nullptr, &act) == 0 && (act.sa_flags & SA_SIGINFO) == 0 && act.sa_handler == SIG_DFL)
            sigaddset(&set, sig);
    });
    return set;
}

const sigset_t& ending_set() {
    static const sigset_t set = ending_set_now();
    return set;
}

void write_all(int fd, std::string_view bytes, std::string_view what) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw std::runtime_error("cannot write " + std::string(what) + ": " + errno_text(n < 0 ? errno : EIO));
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// A device or FIFO, written as it is. Opened without waiting: a FIFO that
// nobody reads would otherwise hold kavreel until it is killed.
void write_in_place(const std::string& target, const struct stat& st,
                    const std::function<void(const OutputPlace&)>& write) {
    const std::string shown = shown_text(target);
    const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENXIO && S_ISFIFO(st.st_mode))
        throw std::runtime_error("cannot write " + shown + ": it is a FIFO that no program is reading");
    if (fd < 0) throw std::runtime_error("cannot write " + shown + ": " + errno_text());
    FdCloser closer{fd};
    // Once open, the writes wait for the reader as usual.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        throw std::runtime_error("cannot write " + shown + ": " + errno_text());
    write({fd, target});
}

}  // namespace

std::string read_input(std::string_view option, const std::string& path) {
    const std::string what = std::string(option) + " " + shown_text(path);
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + what + ": " + errno_text());
    FdCloser closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0) throw std::runtime_error("cannot read " + what + ": " + errno_text());
    if (S_ISDIR(st.st_mode)) throw std::runtime_error(what + " is a directory, not a file");
    if (!S_ISREG(st.st_mode)) throw std::runtime_error(what + " is not a regular file");
    const std::string too_large = what + " is larger than " + std::to_string(max_input_bytes / (1024 * 1024)) + " MiB";
    if (static_cast<std::uintmax_t>(st.st_size) > max_input_bytes) throw std::runtime_error(too_large);
    // To the end, whatever the size said: a /proc file says 0 and has more.
    std::string text;
    constexpr std::size_t chunk = 64 * 1024;
    for (;;) {
        const std::size_t got = text.size();
        text.resize(got + chunk);
        const ssize_t n = read(fd, text.data() + got, chunk);
        text.resize(got + static_cast<std::size_t>(n > 0 ? n : 0));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error("cannot read " + what + ": " + errno_text());
        if (n == 0) break;
        if (text.size() > max_input_bytes) throw std::runtime_error(too_large);
    }
    // The page declares UTF-8; a byte that is not would show as garbage.
    if (const std::size_t good = valid_utf8_prefix(text); good != text.size()) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02x", static_cast<unsigned>(static_cast<unsigned char>(text[good])));
        throw std::runtime_error(what + " is not UTF-8 text: the byte at offset " + std::to_string(good) + " (" + byte +
                                 ") does not read as UTF-8");
    }
    return text;
}

void replace_file(const std::string& target, const std::function<void(const OutputPlace&)>& write) {
    struct stat st {};
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        write_in_place(target, st, write);
        return;
    }
    const bool replaces = exists && S_ISREG(st.st_mode);
    std::string path = target;
    if (char* real = realpath(target.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    const std::string shown = shown_text(path);
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = dir + "." + base + ".XXXXXX";

    const EndingSignalsHeld held;
    const int fd = mkstemp(temp.data());  // for its owner alone while it fills
    if (fd < 0) throw std::runtime_error("cannot write " + shown + ": " + errno_text());
    try {
        {
            FdCloser closer{fd};
            // The new file stands where the old one stood, for the same
            // people: as root, a protected file stays protected.
            if (replaces && (st.st_uid != geteuid() || st.st_gid != getegid()) && fchown(fd, st.st_uid, st.st_gid) != 0)
                throw std::runtime_error("cannot write " + shown + " with its owner and group kept: " + errno_text());
        }
        write({-1, temp});
        mode_t mode = 0;
        if (replaces) {
            // Set-user-ID and set-group-ID do not pass to new content.
            mode = st.st_mode & 0777;
        } else {
            const mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        if (chmod(temp.c_str(), mode) != 0) throw std::runtime_error("cannot write " + shown + ": " + errno_text());
        throw_if_interrupted();
        if (rename(temp.c_str(), path.c_str()) != 0)
            throw std::runtime_error("cannot write " + shown + ": " + errno_text());
    } catch (...) {
        unlink(temp.c_str());
        throw;
    }
}

void write_text(const OutputPlace& place, std::string_view text, std::string_view what) {
    if (place.fd >= 0) {
        write_all(place.fd, text, what);
        return;
    }
    const int fd = open(place.path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot write " + std::string(what) + ": " + errno_text());
    {
        FdCloser closer{fd};
        write_all(fd, text, what);
        // Renamed over the old file only once it is on the disk.
        if (fsync(fd) != 0) throw std::runtime_error("cannot write " + std::string(what) + ": " + errno_text());
    }
}

EndingSignalsHeld::EndingSignalsHeld() { sigprocmask(SIG_BLOCK, &ending_set(), &old_); }

EndingSignalsHeld::~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

void throw_if_interrupted() {
    const timespec now{};
    const int sig = sigtimedwait(&ending_set(), nullptr, &now);
    if (sig > 0) throw Interrupted{sig};
}

namespace {

// SIGCHLD held off (to be waited for) and at its default action (an
// ignored one would reap the child before we could), as it was afterwards.
class ChildSignalHeld {
public:
    ChildSignalHeld() {
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigaction(SIGCHLD, &dfl, &old_action_);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGCHLD);
        sigprocmask(SIG_BLOCK, &set, &old_mask_);
    }
    ~ChildSignalHeld() {
        sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
        sigaction(SIGCHLD, &old_action_, nullptr);
    }
    ChildSignalHeld(const ChildSignalHeld&) = delete;
    ChildSignalHeld& operator=(const ChildSignalHeld&) = delete;

private:
    struct sigaction old_action_ {};
    sigset_t old_mask_{};
};

// How long a program asked to end has before it is killed.
constexpr time_t grace_seconds = 3;

// Waits for pid to end, at most until `deadline` (CLOCK_MONOTONIC) when
// one is given; true once it has, with its status.
bool reap(pid_t pid, int& status, const timespec* deadline) {
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return true;
        if (done < 0 && errno != EINTR) return true;  // not ours to wait for any more
        if (deadline == nullptr) {
            sigwaitinfo(&child, nullptr);
            continue;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec > deadline->tv_sec || (now.tv_sec == deadline->tv_sec && now.tv_nsec >= deadline->tv_nsec))
            return false;
        timespec left{deadline->tv_sec - now.tv_sec, deadline->tv_nsec - now.tv_nsec};
        if (left.tv_nsec < 0) {
            left.tv_nsec += 1'000'000'000;
            --left.tv_sec;
        }
        sigtimedwait(&child, nullptr, &left);
    }
}

}  // namespace

void run_program(const std::vector<std::string>& argv, int stdout_fd) {
    const std::string name = shown_text(argv.at(0));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const EndingSignalsHeld held;
    const ChildSignalHeld child_held;
    // The program gets the signals as kavreel found them.
    const sigset_t& ending = ending_set();
    sigset_t child_mask;
    sigprocmask(SIG_BLOCK, nullptr, &child_mask);
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig == SIGCHLD || sigismember(&ending, sig) == 1) sigdelset(&child_mask, sig);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setsigmask(&attr, &child_mask);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (stdout_fd >= 0) posix_spawn_file_actions_adddup2(&files, stdout_fd, STDOUT_FILENO);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, args[0], &files, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (err != 0) throw std::runtime_error("cannot run " + name + ": " + errno_text(err));

    sigset_t wake = ending;
    sigaddset(&wake, SIGCHLD);
    int status = 0;
    for (;;) {
        const int sig = sigwaitinfo(&wake, nullptr);
        if (sig < 0) continue;  // EINTR: a stop and a continue
        if (sig == SIGCHLD) {
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) break;
            if (done < 0 && errno == ECHILD) throw std::runtime_error("lost " + name);
            continue;
        }
        // An ending signal: the program goes first, so nothing writes into
        // what we are about to remove.
        kill(pid, SIGTERM);
        timespec deadline{};
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += grace_seconds;
        if (!reap(pid, status, &deadline)) {
            kill(pid, SIGKILL);
            reap(pid, status, nullptr);
        }
        throw Interrupted{sig};
    }
    // A Ctrl+C reaches the whole job: the program ends by it, and so do we.
    throw_if_interrupted();
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        throw std::runtime_error(name + " failed (status " + std::to_string(WEXITSTATUS(status)) + ")");
    if (WIFSIGNALED(status))
        throw std::runtime_error(name + " was ended by signal " + std::to_string(WTERMSIG(status)));
}

}  // namespace kav::reel
