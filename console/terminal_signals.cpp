// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "console/terminal_signals.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>

#include "console/ending_signals.hpp"

namespace kav::term_signals {

SignalShared g_shared;

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<Millis>::is_always_lock_free,
              "signal handlers need lock-free atomics");

namespace {

// Every ending signal (console/ending_signals.hpp) restores the terminal
// first, and so does each of the crashes below.
constexpr std::array<int, 5> crash_signals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Besides the ending signals, held off while bytes go to the terminal, so no
// handler's bytes land inside a write.
constexpr std::array<int, 3> job_control_signals = {SIGTSTP, SIGWINCH, SIGCONT};
sigset_t g_deferred;

// Each signal's action from before open(), put back when the host closes and
// by a fatal signal before it takes its course. Indexed by signal number.
constexpr int max_signal = NSIG;
std::array<struct sigaction, max_signal> g_previous_actions{};
std::array<bool, max_signal> g_replaced{};

bool is_fault(int sig) { return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL; }

// Room to run the crash handler on after a stack overflow.
constexpr std::size_t alt_stack_size = 1 << 16;
alignas(16) std::array<char, alt_stack_size> g_alt_stack;

}  // namespace

Millis monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<Millis>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// Async-signal-safe: retries on EINTR and, where the descriptor does not
// block (the terminal's), waits for room until the deadline at most; false
// when the bytes did not all go.
bool write_all(int fd, std::string_view bytes, Millis deadline) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            int timeout = -1;
            if (deadline != forever) {
                const Millis left = deadline - monotonic_ms();
                if (left <= 0) return false;
                timeout = static_cast<int>(std::min<Millis>(left, INT_MAX));
            }
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, timeout);
        } else {
            return false;
        }
    }
    return true;
}

bool in_foreground() { return g_shared.tty_fd >= 0 && tcgetpgrp(g_shared.tty_fd) == getpgrp(); }

// Async-signal-safe. Idempotent: each half runs only if it is needed.
void restore_terminal(bool park) {
    if (g_shared.tty_fd < 0) return;
    if (g_shared.screen_active.exchange(false)) {
        const Millis deadline = monotonic_ms() + restore_wait;
        const std::string_view restore(g_shared.restore.data(), g_shared.restore_size);
        const bool ended = !g_shared.frame_open.exchange(false) || write_all(g_shared.tty_fd, sync_end, deadline);
        if (ended && write_all(g_shared.tty_fd, restore, deadline) && park)
            write_all(g_shared.tty_fd, park_bytes, deadline);
    }
    // At once rather than after the output drains, which a terminal that has
    // stopped reading would never let happen: the raw modes change nothing in
    // how output is shown.
    if (g_shared.raw_active.exchange(false)) tcsetattr(g_shared.tty_fd, TCSANOW, &g_shared.saved);
}

// The terminal has gone (a write failed with EIO, EPIPE or ENXIO, or it
// reported a hang-up): end as its hang-up would have ended us, even when the
// hang-up signal itself is ignored (nohup), so that the demo does not play
// on unseen. Only this process gets the signal.
[[noreturn]] void end_as_hangup() {
    restore_terminal(false);
    end_by_signal(SIGHUP);
}

bool hung_up(short revents) { return (revents & POLLHUP) != 0; }

namespace {

// Async-signal-safe. Wanting the terminal while in the background (started
// with &, or sent there with bg), the process stops as a terminal program
// does (SIGTTOU, "Stopped (tty output)"): a shell's fg sends SIGCONT only to
// a stopped job, and nothing else would tell a running one that the
// terminal is its own again. The time stopped does not count, as for Ctrl+Z.
// Where SIGTTOU is ignored or blocked it runs on without raw input.
void stop_in_background() {
    struct sigaction current {};
    sigset_t blocked;
    if (sigaction(SIGTTOU, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
    if (sigprocmask(SIG_BLOCK, nullptr, &blocked) != 0 || sigismember(&blocked, SIGTTOU) == 1) return;
    const bool outermost = !g_shared.timing_a_stop.exchange(true);
    const Millis stopped_at = monotonic_ms();
    kill(0, SIGTTOU);  // the whole job stops, as the terminal driver would stop it
    if (!outermost) return;
    g_shared.stopped_ms += monotonic_ms() - stopped_at;
    g_shared.timing_a_stop = false;
}

}  // namespace

// Async-signal-safe. A background process leaves the modes alone: it stops
// until it is in the foreground, and the SIGCONT that brings it back
// enters raw input and asks for a repaint.
void enter_raw_input() {
    if (!g_shared.raw_wanted.load()) return;
    if (!in_foreground()) stop_in_background();
    if (!in_foreground()) return;
    tcsetattr(g_shared.tty_fd, TCSANOW, &g_shared.raw);
    g_shared.raw_active = true;
}

namespace {

void wake_waiter() {
    const char byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t n = ::write(g_shared.wake_write, &byte, 1);
}

extern "C" void on_fatal_signal(int sig, siginfo_t* info, void*) {
    restore_terminal(true);
    // The signal takes its course under the action it had before us (the
    // default, for a program started normally), so the exit status tells
    // what happened. A fault comes back by itself when the instruction runs
    // again; anything sent is sent again (SA_NODEFER lets it through now).
    sigaction(sig, &g_previous_actions[static_cast<std::size_t>(sig)], nullptr);
    if (!is_fault(sig) || info == nullptr || info->si_code <= 0) std::raise(sig);
}

extern "C" void on_stop_signal(int) {
    // Nothing would take the terminal while we are stopped, and the stop
    // would not happen: keep the screen and the raw input as they are.
    if (g_shared.stop_discarded) return;
    const int saved_errno = errno;
    const bool had_screen = g_shared.screen_active.load();
    restore_terminal(true);

    const bool outermost = !g_shared.timing_a_stop.exchange(true);
    const Millis stopped_at = monotonic_ms();
    std::signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    std::raise(SIGTSTP);  // stops here until SIGCONT
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    if (outermost) {
        g_shared.stopped_ms += monotonic_ms() - stopped_at;
        g_shared.timing_a_stop = false;
    }

    struct sigaction again {};
    again.sa_handler = on_stop_signal;
    sigemptyset(&again.sa_mask);
    again.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &again, nullptr);

    enter_raw_input();
    if (had_screen) g_shared.screen_active = true;
    g_shared.repaint = true;
    wake_waiter();
    errno = saved_errno;
}

// Also reached after a stop that was not ours to handle (SIGSTOP) and after a
// job is brought from the background: the modes may have been changed meanwhile.
extern "C" void on_continue_signal(int) {
    const int saved_errno = errno;
    enter_raw_input();
    g_shared.repaint = true;
    wake_waiter();
    errno = saved_errno;
}

extern "C" void on_resize_signal(int) {
    const int saved_errno = errno;
    g_shared.resized = true;
    wake_waiter();
    errno = saved_errno;
}

void install(int sig, struct sigaction act) {
    sigemptyset(&act.sa_mask);
    struct sigaction old {};
    sigaction(sig, &act, &old);
    // A signal the caller chose to ignore (nohup, a shell without job
    // control) stays ignored; SIGCONT and SIGWINCH only ask for a repaint.
    if (old.sa_handler == SIG_IGN && sig != SIGCONT && sig != SIGWINCH) sigaction(sig, &old, nullptr);
    g_previous_actions[static_cast<std::size_t>(sig)] = old;
    g_replaced[static_cast<std::size_t>(sig)] = true;
}

void install_handler(int sig, void (*handler)(int), int flags) {
    struct sigaction act {};
    act.sa_handler = handler;
    act.sa_flags = flags;
    install(sig, act);
}

void install_fatal_handler(int sig, int flags) {
    struct sigaction act {};
    act.sa_sigaction = on_fatal_signal;
    act.sa_flags = SA_SIGINFO | SA_NODEFER | flags;
    install(sig, act);
}

}  // namespace

void install_signal_handlers() {
    stack_t alt{};
    alt.ss_sp = g_alt_stack.data();
    alt.ss_size = g_alt_stack.size();
    sigaltstack(&alt, nullptr);

    sigemptyset(&g_deferred);
    for_each_ending_signal([](int sig) {
        install_fatal_handler(sig, 0);
        sigaddset(&g_deferred, sig);
    });
    for (int sig : job_control_signals) sigaddset(&g_deferred, sig);
    for (int sig : crash_signals) install_fatal_handler(sig, SA_ONSTACK);
    install_handler(SIGTSTP, on_stop_signal, SA_RESTART);
    install_handler(SIGCONT, on_continue_signal, SA_RESTART);
    install_handler(SIGWINCH, on_resize_signal, SA_RESTART);
}

void remove_signal_handlers() {
    for (std::size_t sig = 0; sig < g_replaced.size(); ++sig)
        if (g_replaced[sig]) sigaction(static_cast<int>(sig), &g_previous_actions[sig], nullptr);
    g_replaced.fill(false);
}

SignalsDeferred::SignalsDeferred() { sigprocmask(SIG_BLOCK, &g_deferred, &old_); }
SignalsDeferred::~SignalsDeferred() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

// Non-canonical input without echo, CR not turned into LF, no flow control
// keys; the signal keys (Ctrl+C, Ctrl+Z) keep working. Output is left alone.
termios raw_from(const termios& t) {
    termios r = t;
    r.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP | INPCK | PARMRK);
    r.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    r.c_cc[VMIN] = 1;
    r.c_cc[VTIME] = 0;
    return r;
}

// A reader of standard output that has gone (`kavtor -m | true`) loses the
// text, and the demo ends with the status it was ending with rather than by
// SIGPIPE: the signal is held off for the write, and taken back if the write
// raised it.
void write_stdout_unless_closed(std::string_view text) {
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigset_t old;
    sigprocmask(SIG_BLOCK, &pipe_signal, &old);
    sigset_t pending;
    sigpending(&pending);
    const bool sent_before = sigismember(&pending, SIGPIPE) == 1;
    if (!write_all(STDOUT_FILENO, text) && errno == EPIPE && !sent_before) {
        const timespec no_wait{};
        sigtimedwait(&pipe_signal, nullptr, &no_wait);
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

// What the signal handlers write on the way out, for these capabilities.
void set_restore_sequence(const TerminalCaps& caps) {
    const SignalsDeferred deferred;
    const std::string restore = restore_sequence(caps);
    std::copy(restore.begin(), restore.end(), g_shared.restore.begin());
    g_shared.restore_size = restore.size();
}

}  // namespace kav::term_signals
