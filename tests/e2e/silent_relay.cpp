// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Runs a program on a pseudo-terminal of its own between it and this
// helper's terminal (a tmux pane), so that the program sees a terminal that
// never answers cursor position queries: its output goes to the terminal
// unchanged and the keys typed there go to it unchanged, but the cursor
// position reports the terminal sends (ESC [ digits ; digits R) are dropped.
// The new pty starts with the terminal's modes and size, follows its size
// (SIGWINCH), and the program leads a session of its own on it, as one a
// terminal emulator starts itself does. This helper's own terminal is in raw
// mode while the program runs and gets its modes back at the end.
//
// usage: kav_silent_relay PROGRAM [ARG...]
// Exit status: the program's (or the signal that ended it, raised again); 1
// if it could not be started, 2 for a usage error.
// TERM, INT, QUIT and HUP sent to this helper go on to the program. A
// terminal that goes away hangs the program up.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pty_session.hpp"

namespace {

constexpr char byte_esc = '\x1b';
// A row or column of more digits than this is no report.
constexpr std::size_t max_digits = 6;
// Bytes that may begin a report are held this long at most for the rest of
// it: a terminal sends a report in one write, a person typing Esc [ 1 ; 2 R
// is not that fast.
constexpr auto hold_time = std::chrono::milliseconds(100);
// Keys waiting for the program are kept up to this many; beyond it the
// terminal is not read until the program has taken some.
constexpr std::size_t max_queued = 4096;
constexpr std::size_t read_size = 4096;

using Clock = std::chrono::steady_clock;

// The terminal's bytes, with its cursor position reports taken out. A report
// can come split over reads: the bytes that may begin one are held until the
// report is complete (and dropped), or they cannot begin one, or flush(), and
// then they go on as keys.
class ReportFilter {
public:
    std::string feed(std::string_view bytes) {
        std::string keys;
        for (char c : bytes) step(c, keys);
        return keys;
    }

    std::string flush() {
        std::string kept;
        kept.swap(held_);
        state_ = State::ground;
        return kept;
    }

    [[nodiscard]] bool holding() const { return !held_.empty(); }
    // How many times bytes have begun to be held, to time the latest hold.
    [[nodiscard]] std::size_t holds_begun() const { return holds_begun_; }

private:
    enum class State { ground, esc, row, column };

    static bool is_digit(char c) { return c >= '0' && c <= '9'; }

    void step(char c, std::string& keys) {
        switch (state_) {
            case State::ground:
                if (c == byte_esc) {
                    held_ = c;
                    ++holds_begun_;
                    state_ = State::esc;
                } else {
                    keys += c;
                }
                return;
            case State::esc:
                if (c == '[') {
                    held_ += c;
                    digits_ = 0;
                    state_ = State::row;
                    return;
                }
                break;
            case State::row:
            case State::column:
                if (is_digit(c) && digits_ < max_digits) {
                    held_ += c;
                    ++digits_;
                    return;
                }
                if (digits_ > 0 && state_ == State::row && c == ';') {
                    held_ += c;
                    digits_ = 0;
                    state_ = State::column;
                    return;
                }
                if (digits_ > 0 && state_ == State::column && c == 'R') {
                    held_.clear();
                    state_ = State::ground;
                    return;
                }
                break;
        }
        // Not a report: what was held was keys, and c may begin a report.
        keys += flush();
        step(c, keys);
    }

    State state_ = State::ground;
    std::string held_;
    std::size_t digits_ = 0;
    std::size_t holds_begun_ = 0;
};

int signal_pipe_write = -1;

void on_signal(int sig) {
    const int saved = errno;
    const auto b = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(signal_pipe_write, &b, 1);
    errno = saved;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void copy_size(int from, int to) {
    winsize ws{};
    if (ioctl(from, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) ioctl(to, TIOCSWINSZ, &ws);
}

// Relays between the terminal (descriptors 0 and 1) and the program's pty
// until the program has closed it, or the terminal has gone away (then the
// pty is closed: the program is hung up).
void relay(int master, pid_t pid, int signals) {
    ReportFilter filter;
    std::string to_program;
    Clock::time_point held_since{};
    bool terminal_gone = false;
    for (;;) {
        const bool read_terminal = !terminal_gone && to_program.size() < max_queued;
        const short towards_program = to_program.empty() ? 0 : POLLOUT;
        std::array<pollfd, 3> fds = {{{read_terminal ? STDIN_FILENO : -1, POLLIN, 0},
                                      {master, static_cast<short>(POLLIN | towards_program), 0},
                                      {signals, POLLIN, 0}}};
        int timeout = -1;
        if (filter.holding()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(held_since + hold_time - Clock::now());
            timeout = static_cast<int>(std::max<long long>(0, left.count()));
        }
        const int ready = ::poll(fds.data(), fds.size(), timeout);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (filter.holding() && Clock::now() >= held_since + hold_time) to_program += filter.flush();

        if (fds[2].revents != 0) {
            std::array<unsigned char, 64> got{};
            const ssize_t n = ::read(signals, got.data(), got.size());
            for (ssize_t k = 0; k < n; ++k) {
                if (got[static_cast<std::size_t>(k)] == SIGWINCH)
                    copy_size(STDIN_FILENO, master);
                else
                    kill(pid, got[static_cast<std::size_t>(k)]);
            }
        }

        if (fds[0].revents != 0) {
            std::array<char, read_size> buf{};
            const ssize_t n = ::read(STDIN_FILENO, buf.data(), buf.size());
            if (n > 0) {
                const std::size_t holds = filter.holds_begun();
                to_program += filter.feed(std::string_view(buf.data(), static_cast<std::size_t>(n)));
                if (filter.holds_begun() != holds) held_since = Clock::now();
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                terminal_gone = true;
            }
        }

        if ((fds[1].revents & POLLOUT) != 0 && !to_program.empty()) {
            const ssize_t n = ::write(master, to_program.data(), to_program.size());
            if (n > 0) {
                to_program.erase(0, static_cast<std::size_t>(n));
            } else if (errno != EINTR && errno != EAGAIN) {
                // The program's side is closed: its end is seen below.
                to_program.clear();
            }
        }

        if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            std::array<char, read_size> buf{};
            const ssize_t n = ::read(master, buf.data(), buf.size());
            if (n > 0) {
                if (!write_all(STDOUT_FILENO, std::string_view(buf.data(), static_cast<std::size_t>(n))))
                    terminal_gone = true;
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                // EIO: the program and everything it started have closed the pty.
                return;
            }
        }

        if (terminal_gone) return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: kav_silent_relay PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    termios modes{};
    winsize ws{};
    if (tcgetattr(STDIN_FILENO, &modes) != 0 || ioctl(STDIN_FILENO, TIOCGWINSZ, &ws) != 0) {
        std::fputs("kav_silent_relay: the standard input is no terminal\n", stderr);
        return 2;
    }

    std::array<int, 2> signal_pipe{};
    if (pipe2(signal_pipe.data(), O_NONBLOCK | O_CLOEXEC) != 0) return 1;
    signal_pipe_write = signal_pipe[1];
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGWINCH, SIGTERM, SIGINT, SIGQUIT, SIGHUP}) sigaction(sig, &sa, nullptr);

    // Raw before the program starts, so that no key typed meanwhile is
    // taken by this terminal's line discipline.
    termios raw = modes;
    cfmakeraw(&raw);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return 1;
    const auto job = kav_test::start_on_pty(argv + 1, ws.ws_col, ws.ws_row, true, &modes);
    if (!job) {
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
        std::fputs("kav_silent_relay: no pty for the program\n", stderr);
        return 1;
    }
    // Only the program holds the pty's other side: its end is seen on this one.
    ::close(job->slave);
    fcntl(job->master, F_SETFL, fcntl(job->master, F_GETFL) | O_NONBLOCK);

    relay(job->master, job->pid, signal_pipe[0]);
    ::close(job->master);
    int status = 0;
    while (waitpid(job->pid, &status, 0) < 0 && errno == EINTR) {
    }
    tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);

    if (WIFEXITED(status)) return WEXITSTATUS(status);
    const int sig = WTERMSIG(status);
    std::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    return 128 + sig;
}
