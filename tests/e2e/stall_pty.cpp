// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Runs a program on a pseudo-terminal of 80 x 25 whose reader can read
// normally, slowly or not at all, as a terminal behind a stalling link does,
// and reports when texts arrive, whether the program ends in time and what
// it left the terminal's modes as.
//
// usage: kav_stall_pty STEP... -- PROGRAM [ARG...]
// Steps, played in order while the reader reads (or not) as last set:
//   read:normal   read everything as it comes
//   read:slow     64 bytes every 50 ms
//   read:stop     read nothing
//   text:T        wait until the output's text (escape sequences left out)
//                 holds T; reports "seen T at MS"
//   after:MS      go on until MS after the last text seen
//   sleep:MS      go on for MS
//   resize        the width from 80 to 81 columns or back, which makes the
//                 program paint its screen again
//   buffered      reads, without waiting, everything there is to read now;
//                 reports "buffered N"
//   full          reports "full MS": how long, while reading was stopped
//                 since the last read:stop, the pty had no room left for the
//                 program's output (sampled every 100 ms)
//   signal:NAME   sends the signal (TERM, INT, HUP, QUIT)
//   ended:MS      waits at most MS for the program to end, reading as set;
//                 reports "ended after MS"
//   timeout:MS    the time-out of the text steps after it (else 20 s)
// Times are milliseconds since the program's first byte. At the end, once
// the program has ended and everything it wrote is read: "left N" (the bytes
// still unread when it ended), "exit status=N" or "exit signal=NAME", and
// "modes restored" or "modes changed" (the pty's
// terminal modes against those before the program started). Exit status 0
// when every step was played in its time-out and the program ended; 77 where
// the system cannot watch the program's end (no pidfd).
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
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
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pty_session.hpp"

namespace {

constexpr int cols = 80;
constexpr int rows = 25;
constexpr long long default_text_timeout_ms = 20000;
constexpr int skipped = 77;
constexpr std::size_t slow_bytes = 64;
constexpr long long slow_interval_ms = 50;
// One read's worth of bytes at most, and twice that of the output's text
// is kept: every text looked for is seen in the read that brings it.
constexpr std::size_t read_size = 4096;
constexpr long long full_sample_ms = 100;
constexpr std::size_t text_kept = 2 * read_size;

using Clock = std::chrono::steady_clock;

long long ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count();
}

enum class Reading { normal, slow, stopped };

// The text of the output, escape sequences left out: enough to tell which
// screen has arrived by a word on it.
class TextOfOutput {
public:
    void feed(std::string_view bytes) {
        for (char c : bytes) step(static_cast<unsigned char>(c));
        if (text_.size() > text_kept) text_.erase(0, text_.size() - text_kept);
    }
    // True once the text has held t since the last forget().
    [[nodiscard]] bool holds(std::string_view t) const { return text_.find(t) != std::string::npos; }
    void forget() { text_.clear(); }

private:
    enum class State { ground, esc, csi, osc, osc_esc };

    void step(unsigned char b) {
        switch (state_) {
            case State::ground:
                if (b == 0x1B)
                    state_ = State::esc;
                else if (b >= 0x20)
                    text_ += static_cast<char>(b);
                return;
            case State::esc: state_ = b == '[' ? State::csi : b == ']' ? State::osc : State::ground; return;
            case State::csi:
                if (b >= 0x40 && b <= 0x7E) state_ = State::ground;
                return;
            case State::osc:
                if (b == '\a') state_ = State::ground;
                if (b == 0x1B) state_ = State::osc_esc;
                return;
            case State::osc_esc: state_ = b == '\\' ? State::ground : State::osc; return;
        }
    }

    State state_ = State::ground;
    std::string text_;
};

int signal_named(std::string_view name) {
    struct Named {
        std::string_view name;
        int sig;
    };
    constexpr std::array<Named, 4> names = {{{"TERM", SIGTERM}, {"INT", SIGINT}, {"HUP", SIGHUP}, {"QUIT", SIGQUIT}}};
    for (const Named& n : names)
        if (n.name == name) return n.sig;
    return 0;
}

class Run {
public:
    Run(int master, int slave, pid_t pid, int pid_fd) : master_(master), slave_(slave), pid_(pid), pid_fd_(pid_fd) {}

    [[nodiscard]] long long now_ms() const { return first_byte_ ? ms_between(*first_byte_, Clock::now()) : 0; }
    void set_reading(Reading r) {
        reading_ = r;
        if (r == Reading::stopped) {
            full_ms_ = 0;
            last_full_sample_.reset();
        }
    }
    [[nodiscard]] long long full_ms() const { return full_ms_; }
    [[nodiscard]] bool ended() const { return status_.has_value(); }
    [[nodiscard]] int status() const { return *status_; }
    [[nodiscard]] long long last_seen_ms() const { return last_seen_ms_; }

    // Plays on, reading as set, until done() or the deadline; false at the deadline.
    template <typename Done>
    bool until(Clock::time_point deadline, Done done) {
        for (;;) {
            if (done()) return true;
            const Clock::time_point t = Clock::now();
            if (t >= deadline) return false;
            Clock::time_point wake = deadline;
            const bool may_read = reading_ == Reading::normal || (reading_ == Reading::slow && t >= next_slow_read_);
            if (reading_ == Reading::slow && !may_read) wake = std::min(wake, next_slow_read_);
            if (reading_ == Reading::stopped) {
                sample_fullness(t);
                wake = std::min(wake, t + std::chrono::milliseconds(full_sample_ms));
            }
            std::array<pollfd, 2> fds = {
                {{may_read && !eof_ ? master_ : -1, POLLIN, 0}, {ended() ? -1 : pid_fd_, POLLIN, 0}}};
            const auto timeout = std::max<long long>(0, ms_between(t, wake) + 1);
            if (::poll(fds.data(), fds.size(), static_cast<int>(timeout)) < 0 && errno != EINTR) return false;
            if (fds[1].revents != 0) reap();
            if (fds[0].revents != 0) read_some(reading_ == Reading::slow ? slow_bytes : read_size);
        }
    }

    // Reads whatever there is now; the number of bytes.
    std::size_t read_available() {
        std::size_t total = 0;
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            if (eof_ || ::poll(&p, 1, 0) <= 0) return total;
            const std::size_t n = read_some(read_size);
            if (n == 0) return total;
            total += n;
        }
    }

    bool seen(std::string_view t) {
        if (!text_.holds(t)) return false;
        last_seen_ms_ = now_ms();
        // The next text is looked for in what comes after this one.
        text_.forget();
        return true;
    }

    // Everything left once the program has ended (what it wrote reaches
    // the master side a moment later); the number of bytes.
    std::size_t read_to_end() {
        constexpr int quiet_ms = 200;
        std::size_t total = 0;
        while (!eof_) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, quiet_ms) <= 0) break;
            total += read_some(read_size);
        }
        return total;
    }

    void reap() {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    }

private:
    // Whether the program could write to its end of the pty now; the time
    // since the last sample counts as full when neither could.
    void sample_fullness(Clock::time_point t) {
        pollfd p{slave_, POLLOUT, 0};
        const bool full = ::poll(&p, 1, 0) == 0;
        if (full && last_full_sample_) full_ms_ += ms_between(*last_full_sample_, t);
        last_full_sample_ = full ? std::optional<Clock::time_point>(t) : std::nullopt;
    }

    std::size_t read_some(std::size_t most) {
        std::array<char, read_size> buf{};
        const ssize_t n = ::read(master_, buf.data(), std::min(most, buf.size()));
        if (n <= 0) {
            // EIO once the program and everything it left has gone.
            if (n == 0 || errno != EINTR) eof_ = true;
            return 0;
        }
        if (!first_byte_) first_byte_ = Clock::now();
        next_slow_read_ = Clock::now() + std::chrono::milliseconds(slow_interval_ms);
        text_.feed(std::string_view(buf.data(), static_cast<std::size_t>(n)));
        return static_cast<std::size_t>(n);
    }

    int master_;
    int slave_;
    pid_t pid_;
    int pid_fd_;
    Reading reading_ = Reading::normal;
    Clock::time_point next_slow_read_{};
    std::optional<Clock::time_point> first_byte_;
    std::optional<int> status_;
    bool eof_ = false;
    long long last_seen_ms_ = 0;
    long long full_ms_ = 0;
    std::optional<Clock::time_point> last_full_sample_;
    TextOfOutput text_;
};

bool starts(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

long long number_after(std::string_view step, std::string_view prefix) {
    return std::strtoll(std::string(step.substr(prefix.size())).c_str(), nullptr, 10);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> steps;
    int k = 1;
    for (; k < argc && std::string_view(argv[k]) != "--"; ++k) steps.emplace_back(argv[k]);
    if (k + 1 >= argc) {
        std::fputs("usage: kav_stall_pty STEP... -- PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    char** program = argv + k + 1;

    const auto job = kav_test::start_on_pty(program, cols, rows);
    if (!job) return 1;
    const int master = job->master;
    const int slave = job->slave;
    const pid_t pid = job->pid;
    const termios& before = job->modes_before;
    winsize ws{};
    ws.ws_col = cols;
    ws.ws_row = rows;
    const int pid_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pid_fd < 0) {
        // A kernel before 5.3: the checks that use this helper are skipped.
        const bool unsupported = errno == ENOSYS;
        std::perror("pidfd_open");
        kill(pid, SIGKILL);
        return unsupported ? skipped : 1;
    }

    Run run(master, slave, pid, pid_fd);
    bool ok = true;
    long long text_timeout_ms = default_text_timeout_ms;
    const auto in = [](long long ms) { return Clock::now() + std::chrono::milliseconds(ms); };
    for (std::string_view step : steps) {
        bool played = true;
        if (step == "read:normal") {
            run.set_reading(Reading::normal);
        } else if (step == "read:slow") {
            run.set_reading(Reading::slow);
        } else if (step == "read:stop") {
            run.set_reading(Reading::stopped);
        } else if (starts(step, "text:")) {
            const std::string_view t = step.substr(5);
            played = run.until(in(text_timeout_ms), [&] { return run.seen(t); });
            if (played) std::printf("seen %.*s at %lld\n", static_cast<int>(t.size()), t.data(), run.last_seen_ms());
        } else if (starts(step, "after:")) {
            const long long at = run.last_seen_ms() + number_after(step, "after:");
            run.until(in(std::max(0LL, at - run.now_ms())), [] { return false; });
        } else if (starts(step, "sleep:")) {
            run.until(in(number_after(step, "sleep:")), [] { return false; });
        } else if (starts(step, "timeout:")) {
            text_timeout_ms = number_after(step, "timeout:");
        } else if (step == "resize") {
            ws.ws_col = ws.ws_col == cols ? cols + 1 : cols;
            ioctl(master, TIOCSWINSZ, &ws);
        } else if (step == "full") {
            std::printf("full %lld\n", run.full_ms());
        } else if (step == "buffered") {
            std::printf("buffered %zu\n", run.read_available());
        } else if (starts(step, "signal:")) {
            const int sig = signal_named(step.substr(7));
            played = sig != 0 && kill(pid, sig) == 0;
        } else if (starts(step, "ended:")) {
            const long long from = run.now_ms();
            played = run.until(in(number_after(step, "ended:")), [&] { return run.ended(); });
            if (played) std::printf("ended after %lld\n", run.now_ms() - from);
        } else {
            std::fprintf(stderr, "unknown step %.*s\n", static_cast<int>(step.size()), step.data());
            played = false;
        }
        std::fflush(stdout);
        if (!played) {
            std::printf("timed out at step %.*s\n", static_cast<int>(step.size()), step.data());
            ok = false;
            break;
        }
    }

    if (!run.ended()) {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        std::printf("killed\n");
        return 1;
    }
    std::printf("left %zu\n", run.read_to_end());
    const int status = run.status();
    if (WIFEXITED(status))
        std::printf("exit status=%d\n", WEXITSTATUS(status));
    else
        std::printf("exit signal=%s\n", sigabbrev_np(WTERMSIG(status)));
    termios after{};
    const bool same = tcgetattr(slave, &after) == 0 && after.c_iflag == before.c_iflag &&
                      after.c_oflag == before.c_oflag && after.c_cflag == before.c_cflag &&
                      after.c_lflag == before.c_lflag && std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc) == 0;
    std::printf("modes %s\n", same ? "restored" : "changed");
    return ok ? 0 : 1;
}
