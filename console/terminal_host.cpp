// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "console/terminal_host.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "console/terminfo.hpp"

namespace kav {

namespace {

constexpr Millis forever = std::numeric_limits<Millis>::max();
constexpr std::size_t read_chunk = 256;

// How long the way out waits for a terminal that has stopped reading: for
// the last frame at an orderly exit, then for the restore bytes (also in a
// signal handler). Short enough that a frozen terminal cannot hold up a
// kill, long enough for any link that still moves.
constexpr Millis last_frame_wait = 500;
constexpr Millis restore_wait = 80;

// After a signal the shell prompt follows: put it under the 80 x 25 picture.
constexpr std::string_view park_bytes = "\x1b[25;1H\r\n";

// How long the terminal has to answer the start-up probe: enough for an
// ssh link across a continent, short enough not to be noticed at start.
constexpr Millis width_probe_timeout = 200;

// What the signal handlers need. One TerminalHost at a time owns it.
struct SignalShared {
    int tty_fd = -1;
    int wake_read = -1;
    int wake_write = -1;
    termios saved{};
    termios raw{};
    // Written on every way out once the screen was taken (restore_sequence);
    // set before the screen is taken, so the handlers can read it.
    std::array<char, max_restore_sequence> restore{};
    std::size_t restore_size = 0;
    std::atomic<bool> raw_wanted{false};     // the host reads keys: raw input whenever in the foreground
    std::atomic<bool> raw_active{false};     // raw input is what the terminal has now
    std::atomic<bool> screen_active{false};  // the terminal carries our colours and frames
    // A synchronized frame was begun and not yet ended: the way out ends it,
    // and only then, as a terminal may complain of an end without a begin.
    std::atomic<bool> frame_open{false};
    std::atomic<bool> repaint{false};
    std::atomic<bool> resized{false};
    std::atomic<Millis> stopped_ms{0};
    bool stop_discarded = false;  // no job-control shell above us: see on_stop_signal
    // Set while a stop's time is being taken: a stop inside it (a bg while
    // stopped brings the SIGCONT handler to stop_in_background) is not
    // counted a second time.
    std::atomic<bool> timing_a_stop{false};
};

SignalShared g_shared;

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<Millis>::is_always_lock_free,
              "signal handlers need lock-free atomics");

// Every signal whose default action ends the process, besides the crashes
// below: each restores the terminal first. The real-time signals too, from
// SIGRTMIN to SIGRTMAX, which are only known at run time.
// clang-format off
constexpr std::array ending_signals = {
    SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGPIPE, SIGUSR1, SIGUSR2,
    SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGTRAP, SIGSYS,
#ifdef __linux__
    // Linux's own; elsewhere SIGIO is ignored by default.
    SIGIO,   SIGPWR,    SIGSTKFLT,
#endif
};
// clang-format on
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

Millis monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<Millis>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// Async-signal-safe: retries on EINTR and, where the descriptor does not
// block (the terminal's), waits for room until the deadline at most; false
// when the bytes did not all go.
bool write_all(int fd, std::string_view bytes, Millis deadline = forever) {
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
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGHUP, &dfl, nullptr);
    sigset_t hup;
    sigemptyset(&hup);
    sigaddset(&hup, SIGHUP);
    sigprocmask(SIG_UNBLOCK, &hup, nullptr);
    std::raise(SIGHUP);
    _exit(128 + SIGHUP);
}

bool hung_up(short revents) { return (revents & POLLHUP) != 0; }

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

void install_signal_handlers() {
    stack_t alt{};
    alt.ss_sp = g_alt_stack.data();
    alt.ss_size = g_alt_stack.size();
    sigaltstack(&alt, nullptr);

    sigemptyset(&g_deferred);
    for (int sig : ending_signals) {
        install_fatal_handler(sig, 0);
        sigaddset(&g_deferred, sig);
    }
#ifdef SIGRTMIN
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
        install_fatal_handler(sig, 0);
        sigaddset(&g_deferred, sig);
    }
#endif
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

// Blocks the deferred signals for one scope.
class SignalsDeferred {
public:
    SignalsDeferred() { sigprocmask(SIG_BLOCK, &g_deferred, &old_); }
    ~SignalsDeferred() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
    SignalsDeferred(const SignalsDeferred&) = delete;
    SignalsDeferred& operator=(const SignalsDeferred&) = delete;

private:
    sigset_t old_{};
};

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

// Whether these bytes, sent so far, begin a synchronized frame they do not end.
bool leaves_frame_open(std::string_view sent) {
    const std::size_t begin = sent.rfind(sync_begin);
    if (begin == std::string_view::npos) return false;
    return sent.find(sync_end, begin) == std::string_view::npos;
}

bool is_blank(const CellGrid& cells) {
    return std::all_of(cells.begin(), cells.end(), [](const Cell& c) { return c.ch == ' ' || c.ch == 0; });
}

// Erases the terminal in its own colours and puts the cursor at (x, y).
std::string erase_in_default_colours(int x, int y) {
    return "\x1b[0m\x1b[2J\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "H";
}

// What the signal handlers write on the way out, for these capabilities.
void set_restore_sequence(const TerminalCaps& caps) {
    const SignalsDeferred deferred;
    const std::string restore = restore_sequence(caps);
    std::copy(restore.begin(), restore.end(), g_shared.restore.begin());
    g_shared.restore_size = restore.size();
}

void append_teletype(std::string& out, const GlyphTable& glyphs, std::uint8_t byte) {
    switch (byte) {
        case '\n': out += "\r\n"; return;
        case '\r': out += '\r'; return;
        case '\b': out += '\b'; return;
        case '\a': out += '\a'; return;
        default: out += glyphs[byte].text();
    }
}

}  // namespace

bool is_controlling_terminal(int fd) {
    const pid_t session = getsid(0);
    return session >= 0 && isatty(fd) == 1 && tcgetsid(fd) == session;
}

std::unique_ptr<TerminalHost> TerminalHost::open() {
    if (g_shared.tty_fd >= 0) return nullptr;
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    termios saved{};
    std::array<int, 2> wake{};
    // Non-blocking, so that a terminal that stops reading never stops the
    // demo; the flag is this descriptor's own, not the shell's.
    if (!isatty(fd) || tcgetattr(fd, &saved) != 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0 ||
        pipe2(wake.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
        ::close(fd);
        return nullptr;
    }
    g_shared.tty_fd = fd;
    g_shared.wake_read = wake[0];
    g_shared.wake_write = wake[1];
    g_shared.saved = saved;
    g_shared.raw = raw_from(saved);
    g_shared.stopped_ms = 0;
    // Our process group is the session leader's when no job-control shell
    // started us (a forced command over ssh, a program a terminal emulator
    // runs itself): no process of the session is there to be told of a stop,
    // so the group is orphaned and the kernel discards the stop signals.
    g_shared.stop_discarded = getpgrp() == getsid(0);
    install_signal_handlers();

    EnvFacts env = env_facts_from_environment();
    TerminfoFacts terminfo = terminfo_facts(env.term);
    const TerminalCaps caps = decide_caps(env, terminfo);
    set_restore_sequence(caps);
    return std::unique_ptr<TerminalHost>(
        new TerminalHost(fd, std::move(env), terminfo, caps, is_controlling_terminal(STDOUT_FILENO)));
}

TerminalHost::TerminalHost(int tty_fd, EnvFacts env, TerminfoFacts terminfo, const TerminalCaps& caps,
                           bool stdout_is_tty)
    : tty_fd_(tty_fd),
      stdout_is_tty_(stdout_is_tty),
      env_(std::move(env)),
      terminfo_(terminfo),
      caps_(caps),
      teletype_glyphs_(glyph_table(caps.glyphs, false)),
      renderer_(caps) {}

TerminalHost::~TerminalHost() {
    restore_terminal(false);
    remove_signal_handlers();
    g_shared.raw_wanted = false;
    ::close(g_shared.wake_read);
    ::close(g_shared.wake_write);
    ::close(tty_fd_);
    g_shared.tty_fd = g_shared.wake_read = g_shared.wake_write = -1;
}

void TerminalHost::write_tty(std::string_view bytes) {
    if (!output_open_) return;
    pending_ += bytes;
    send_pending();
}

bool TerminalHost::send_pending() {
    while (output_open_ && pending_sent_ < pending_.size()) {
        const SignalsDeferred deferred;
        const ssize_t n = ::write(tty_fd_, pending_.data() + pending_sent_, pending_.size() - pending_sent_);
        if (n > 0) {
            pending_sent_ += static_cast<std::size_t>(n);
            g_shared.frame_open = leaves_frame_open(std::string_view(pending_).substr(0, pending_sent_));
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return false;
        } else if (n < 0 && (errno == EIO || errno == EPIPE || errno == ENXIO)) {
            // Still deferred: a SIGPIPE this raised must not end us first.
            end_as_hangup();
        } else if (n < 0 && errno != EINTR) {
            output_open_ = false;
        }
    }
    pending_.clear();
    pending_sent_ = 0;
    return true;
}

bool TerminalHost::output_due(bool paced) {
    const bool held = paced && frame_due_ && !pacing_.ready(now());
    return output_open_ && (pending_sent_ < pending_.size() || ((frame_due_ || bell_due_) && !held));
}

void TerminalHost::note_answers() {
    if (decoder_.take_position_reports() > 0) pacing_.answered(now());
}

void TerminalHost::send_frames(bool paced) {
    // A frame is rendered only once the terminal has taken the one before
    // (and, paced, shown it): after a stall it gets one difference to the
    // newest frame, not every frame it missed.
    if (!send_pending()) return;
    if (paced && frame_due_ && !pacing_.ready(now())) return;
    if (frame_due_) {
        pending_ = renderer_.render(last_cells_, last_cursor_x_, last_cursor_y_);
        // A frame that changed nothing sends nothing, and asks nothing.
        if (!pending_.empty() && !draining_answers_) {
            const std::string_view query = pacing_.frame_sent(now());
            if (!query.empty()) decoder_.expect_position_report();
            pending_ += query;
        }
    }
    if (bell_due_) pending_ += '\a';
    frame_due_ = bell_due_ = false;
    send_pending();
}

void TerminalHost::settle(Millis deadline) {
    for (;;) {
        // What is settled goes now, answered or not.
        send_frames(false);
        const Millis t = now();
        if (!output_due() || t >= deadline) return;
        const int timeout = deadline == forever ? -1 : static_cast<int>(std::min<Millis>(deadline - t, INT_MAX));
        std::array<pollfd, 2> fds = {{{g_shared.wake_read, POLLIN, 0}, {tty_fd_, POLLOUT, 0}}};
        // Ending signals act meanwhile; the others' flags stay for the next wait.
        if (::poll(fds.data(), fds.size(), timeout) > 0 && fds[0].revents != 0) drain_wake_pipe();
    }
}

void TerminalHost::drain_wake_pipe() {
    std::array<char, read_chunk> drain{};
    while (::read(g_shared.wake_read, drain.data(), drain.size()) > 0) {
    }
}

void TerminalHost::ensure_raw_input() {
    if (g_shared.raw_wanted.exchange(true)) return;
    enter_raw_input();
}

void TerminalHost::teletype(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) append_teletype(out, teletype_glyphs_, static_cast<std::uint8_t>(c));
    // A stream, unlike frames: every byte goes, in order.
    write_tty(out);
    settle(forever);
}

void TerminalHost::update_size() {
    winsize ws{};
    // A terminal that cannot tell its size is taken to fit.
    if (ioctl(tty_fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
        renderer_.set_size(screen_width, screen_height);
    else
        renderer_.set_size(ws.ws_col, ws.ws_row);
}

void TerminalHost::begin_screen() {
    ensure_raw_input();
    screen_taken_ = true;
    g_shared.screen_active = true;
    // In the background the answers would go to another process, and reading
    // them would stop this one.
    const bool ask = caps_.probe_widths || caps_.probe_utf8 || caps_.probe_direct_colour || caps_.probe_palette ||
                     caps_.probe_rep || caps_.probe_sync;
    if (ask && g_shared.raw_active.load() && in_foreground()) {
        probe_.emplace(caps_);
        write_tty(renderer_.clear() + probe_->query());
        const ProbeAnswers answers = await_probe_answers();
        caps_ = decide_caps(env_, terminfo_, answers);
        pacing_ = ViewerPacing(answers_position_queries(answers));
        // The answers may have changed what the way out must put back.
        set_restore_sequence(caps_);
        teletype_glyphs_ = glyph_table(caps_.glyphs, false);
        renderer_ = TermRenderer(caps_);
    }
    update_size();
    write_tty(renderer_.take_screen());
}

ProbeAnswers TerminalHost::await_probe_answers() {
    wait(now() + width_probe_timeout, false);
    // Late answers reach the key decoder as extended keys (F3 with a
    // modifier) or Alt and plain keys that no hold acts on.
    decoder_.feed(probe_->finish(), now());
    const ProbeAnswers answers = probe_->answers();
    probe_.reset();
    return answers;
}

bool TerminalHost::take_signal_flags() {
    bool repaint = false;
    if (g_shared.resized.exchange(false)) {
        update_size();
        repaint = true;
    }
    if (g_shared.repaint.exchange(false)) repaint = true;
    if (repaint && screen_taken_) {
        renderer_.invalidate();
        message_revision_.reset();
        // The rest of a frame the terminal no longer shows: the repaint
        // clears the screen and sends every cell, at once, without waiting
        // for an answer the terminal may have lost while it was away.
        pacing_.forget();
        pending_.clear();
        pending_sent_ = 0;
    }
    return repaint;
}

void TerminalHost::repaint_last_frame() {
    if (!screen_taken_ || !have_frame_) return;
    frame_due_ = true;
    send_frames();
}

void TerminalHost::present(const Screen& screen, PresentReason why) {
    if (!screen_taken_) return;
    take_signal_flags();
    have_frame_ = true;
    last_cells_ = screen.cells();
    last_cursor_x_ = screen.cursor_x();
    last_cursor_y_ = screen.cursor_y();
    last_attr_ = screen.attr();
    last_revision_ = screen.revision();
    if (message_revision_ && *message_revision_ == screen.revision()) {
        // The model is what it was under the message: leave the message be.
    } else if (why.kind == PresentKind::exit && is_blank(last_cells_)) {
        // What the shell prints next comes in the terminal's own colours,
        // light theme or dark, rather than on a block of the last ones.
        message_revision_.reset();
        frame_due_ = false;
        pending_ += erase_in_default_colours(last_cursor_x_, last_cursor_y_);
    } else {
        message_revision_.reset();
        frame_due_ = true;
    }
    if (why.kind == PresentKind::bell) bell_due_ = true;
    send_frames();
}

Millis TerminalHost::now() { return monotonic_ms() - g_shared.stopped_ms.load(); }

void TerminalHost::read_input() {
    std::array<char, read_chunk> buf{};
    const ssize_t n = ::read(tty_fd_, buf.data(), buf.size());
    if (n > 0) {
        const std::string_view bytes(buf.data(), static_cast<std::size_t>(n));
        if (probe_) {
            decoder_.feed(probe_->feed(bytes), now());
            write_tty(probe_->take_follow_up());
        } else {
            decoder_.feed(bytes, now());
            note_answers();
        }
        return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    pollfd p{tty_fd_, 0, 0};
    if (::poll(&p, 1, 0) > 0 && hung_up(p.revents)) end_as_hangup();
    // End of input for another reason: never poll it again.
    input_open_ = false;
    decoder_.expire(forever);
}

void TerminalHost::read_pending_input() {
    if (!input_open_ || !g_shared.raw_wanted.load()) return;
    // Bounded: a terminal cannot keep us here by typing faster than we read.
    for (std::size_t k = 0; k < KeyDecoder::max_queued && input_open_; ++k) {
        pollfd p{tty_fd_, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || p.revents == 0) break;
        if (hung_up(p.revents)) end_as_hangup();
        read_input();
    }
    decoder_.expire(now());
}

bool TerminalHost::wait(Millis deadline, bool want_key) {
    for (;;) {
        if (take_signal_flags()) repaint_last_frame();
        send_frames();
        const Millis t = now();
        decoder_.expire(t);
        if (want_key && decoder_.has_key()) return true;
        if (want_key && !input_open_) return false;
        if (t >= deadline || (probe_ && (probe_->complete() || !input_open_))) return false;
        if (draining_answers_ && (!pacing_.awaiting() || !input_open_)) return false;

        Millis until = deadline;
        if (const auto due = decoder_.expiry()) until = std::min(until, *due);
        // A frame held for the viewer's answer goes at the latest then.
        if (const auto due = pacing_.deadline(); due && frame_due_ && *due > t) until = std::min(until, *due);
        const int timeout = until == forever ? -1 : static_cast<int>(std::min<Millis>(until - t, INT_MAX));
        const bool poll_input = input_open_ && g_shared.raw_wanted.load();
        const auto events = static_cast<short>((poll_input ? POLLIN : 0) | (output_due(true) ? POLLOUT : 0));
        // Watched while the input is open even when no key is wanted: a
        // terminal that goes away reports its hang-up.
        const int watched = events != 0 || input_open_ ? tty_fd_ : -1;
        std::array<pollfd, 2> fds = {{{g_shared.wake_read, POLLIN, 0}, {watched, events, 0}}};
        if (::poll(fds.data(), fds.size(), timeout) < 0) continue;  // EINTR: a signal, see the flags
        if (fds[0].revents != 0) drain_wake_pipe();
        if (hung_up(fds[1].revents)) end_as_hangup();
        // Any other condition is the read's to tell, and ends the input if it must.
        if ((fds[1].revents & ~POLLOUT) != 0) read_input();
    }
}

void TerminalHost::wait_until(Millis deadline) { wait(deadline, false); }

bool TerminalHost::wait_key_until(Millis deadline) {
    ensure_raw_input();
    if (wait(deadline, true)) return true;
    // The keys have ended: the rest of the time is still to be waited.
    wait(deadline, false);
    return false;
}

bool TerminalHost::key_available() {
    ensure_raw_input();
    if (take_signal_flags()) repaint_last_frame();
    read_pending_input();
    return decoder_.has_key();
}

int TerminalHost::read_key() {
    ensure_raw_input();
    read_pending_input();
    if (wait(forever, true)) return decoder_.pop_key();
    return key_closed;
}

void TerminalHost::write_stdout(std::string_view text) {
    const bool over_frame = stdout_is_tty_ && screen_taken_ && have_frame_ && renderer_.fits();
    // On the same terminal, what was sent before comes first, whole.
    if (stdout_is_tty_) settle(forever);
    if (over_frame) {
        // The message shows where the model's cursor stands, in its colours,
        // as if the screen itself had printed it.
        write_tty(renderer_.prepare_text(last_cursor_x_, last_cursor_y_, last_attr_));
        settle(forever);
        tcdrain(tty_fd_);
    }
    write_stdout_unless_closed(text);
    if (over_frame) {
        const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        renderer_.forget_rows(last_cursor_y_, last_cursor_y_ + lines);
        message_revision_ = last_revision_;
    }
}

void TerminalHost::exit(int status) {
    const Millis deadline = now() + last_frame_wait;
    settle(deadline);
    // The answer to the last frame's query would reach the shell after us.
    draining_answers_ = true;
    wait(deadline, false);
    restore_terminal(false);
    std::exit(status);
}

}  // namespace kav
