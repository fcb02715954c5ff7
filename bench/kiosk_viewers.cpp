// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Many viewers of one kiosk: starts N ssh clients (the command after "--"),
// one every STAGGER ms, reads what each is sent for SECONDS from the last
// one's start, and compares what each one's screen shows with the rolling
// pass's recording (kavreel cast):
//
//   bench_kiosk_viewers --recording FILE --sessions N --seconds S
//       [--stagger-ms M] [--slow-reader BYTES/MS]... [--server-pid PID]
//       [--keep DIR] [--wrong-byte K] -- COMMAND [ARG...]
//
// Screens, not bytes, are compared: both streams go through the same model
// of a terminal (bench/screen_model.hpp), so how kavtor chose to draw (the
// capabilities it decided on from TERM and from what this terminal side
// answered) does not matter, only what a viewer sees. The recording's
// screens are its events' ends; a session's screen is sampled after every
// read. A session is screen-equal when every screen it showed after the
// take-over is the recording's, in the recording's order (a screen on its
// way, with more bytes to come within a second, is not yet one), and every
// screen due by the end arrived. Before the take-over (the start-up probe)
// nothing is compared. The terminal side answers cursor position queries
// with its cursor, and device attributes, at any time, as a terminal does.
//
// The lateness of a screen is the time it was shown against the recording's
// time for it, both counted from the session's first screen; over no
// screen it is not measured. A slow reader (--slow-reader, one more session
// each) reads at most BYTES every MS ms: its screens must be the
// recording's too, but it need not keep up. With --server-pid, the CPU time
// and memory of the server's processes (the sshd and everything it
// started) in total, split into kavtor and the rest, and the clients' CPU
// time. With --keep, each session's bytes are left in DIR/session.N.
// --wrong-byte K changes one glyph of what session K receives, two seconds
// after its take-over, to show that a difference is found.
//
// Loopback only, as the command gives it; every loop ends by the deadline.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.hpp"
#include "screen_model.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// A screen still on its way, with more bytes to come within this time, is
// not yet one; nor is one still on its way at the end.
constexpr double in_flight_s = 1.0;
// No screen shows before its time: from the session's first byte (the
// start-up probe, sent before the pass starts), a screen more than this
// ahead of the recording's time for it is a half-drawn one that happens to
// look like a later screen.
constexpr double ahead_s = 0.25;
// When --wrong-byte changes a glyph, after the take-over.
constexpr double wrong_byte_after_s = 2.0;

// One of the recording's screens: what it shows and when.
struct Expected {
    double time = 0;
    std::uint64_t digest = 0;
    kav::bench::ScreenModel screen;
};

// One JSON string starting at s[i] == '"'; i ends past its closing quote.
std::optional<std::string> json_string(std::string_view s, std::size_t& i) {
    if (i >= s.size() || s[i] != '"') return std::nullopt;
    std::string out;
    for (++i; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            ++i;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= s.size()) return std::nullopt;
        switch (s[i]) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                auto hex4 = [&](std::size_t at) -> std::optional<unsigned> {
                    if (at + 4 > s.size()) return std::nullopt;
                    return static_cast<unsigned>(std::stoul(std::string(s.substr(at, 4)), nullptr, 16));
                };
                auto c1 = hex4(i + 1);
                if (!c1) return std::nullopt;
                i += 4;
                unsigned code = *c1;
                if (code >= 0xD800 && code < 0xDC00 && i + 2 < s.size() && s[i + 1] == '\\' && s[i + 2] == 'u') {
                    auto c2 = hex4(i + 3);
                    if (!c2) return std::nullopt;
                    code = 0x10000 + ((code - 0xD800) << 10) + (*c2 - 0xDC00);
                    i += 6;
                }
                kav::append_utf8(out, static_cast<char32_t>(code));
                break;
            }
            default: out += s[i];
        }
    }
    return std::nullopt;
}

// What the terminal host writes, as a viewer's end receives it: the
// server's pty turns every line feed into CR LF (ONLCR, on by default; the
// demo leaves output processing as it finds it).
std::string through_pty(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// asciicast v2: a header line, then [time, "o", "data"] lines (markers and
// other event kinds are left out). The screen after each event, a run of
// events that leave the same screen taken as its first.
std::optional<std::vector<Expected>> read_recording(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    std::vector<Expected> screens;
    kav::bench::ScreenModel model;
    while (std::getline(in, line)) {
        if (line.size() < 2 || line.front() != '[') continue;
        std::size_t i = 1;
        char* end = nullptr;
        const double t = std::strtod(line.c_str() + i, &end);
        i = static_cast<std::size_t>(end - line.c_str());
        while (i < line.size() && (line[i] == ',' || line[i] == ' ')) ++i;
        const auto kind = json_string(line, i);
        if (!kind) return std::nullopt;
        if (*kind != "o") continue;
        while (i < line.size() && (line[i] == ',' || line[i] == ' ')) ++i;
        const auto data = json_string(line, i);
        if (!data) return std::nullopt;
        model.feed(through_pty(*data));
        const std::uint64_t digest = model.digest();
        if (screens.empty() || screens.back().digest != digest) screens.push_back({t, digest, model});
    }
    if (screens.empty()) return std::nullopt;
    return screens;
}

struct SlowReader {
    std::size_t bytes = 0;  // at most this many a read
    std::chrono::milliseconds every{0};
};

struct Session {
    pid_t pid = -1;
    int out = -1;  // what the client is sent
    int in = -1;   // what the client types (kept open: the viewer stays)
    Clock::time_point started;
    std::optional<SlowReader> slow;
    Clock::time_point next_read;
    std::size_t received = 0;
    std::string bytes;  // kept for --keep only
    std::unique_ptr<kav::bench::ScreenModel> model;
    std::optional<Clock::time_point> first_read;
    std::optional<Clock::time_point> taken;  // when the recording's first screen showed
    std::size_t next = 0;                    // the first of the recording's screens not yet shown
    // When each screen after the first was shown against the recording's
    // time for it, both from the first screen.
    std::vector<double> offsets_ms;
    // Since when the screen shown is none of the recording's, and how.
    std::optional<Clock::time_point> unmatched_since;
    std::string unmatched;
    Clock::time_point last_read;
    Clock::time_point read_time;  // of the read being fed to the model
    // Whether the program marks its frames' ends (paced by the viewer, or
    // synchronized output); where it does not, the screen is judged after
    // every read.
    bool frames_marked = false;
    std::string difference;  // the first wrong screen, when there was one
    bool wrong_byte = false;
    bool ended = false;
};

double seconds_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void judge_read(Session& s, const std::vector<Expected>& screens, Clock::time_point when);

pid_t start_client(char** command, Session& s, const std::vector<Expected>& screens) {
    int out[2];
    int in[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        execvp(command[0], command);
        _exit(127);
    }
    close(out[1]);
    close(in[0]);
    s.out = out[0];
    s.in = in[1];
    fcntl(s.out, F_SETFL, O_NONBLOCK);
    // The terminal side: answers what the program asks, when it asks.
    const int answer_fd = s.in;
    // The screen is judged where a frame ends, where the program marks its
    // ends, not wherever a read happens to stop: a slow reader holds a frame
    // half read for seconds.
    s.model = std::make_unique<kav::bench::ScreenModel>(
        [answer_fd](std::string_view reply) {
            if (write(answer_fd, reply.data(), reply.size()) < 0) {
                // The viewer has gone; its session ends on its own.
            }
        },
        [&s, &screens] {
            if (s.taken && !s.frames_marked) {
                // Marks can start late (pacing that begins once the probe's
                // answers come): what the reads showed before was judged
                // mid-frame, and is judged again here, at a frame's end.
                s.frames_marked = true;
                s.unmatched_since.reset();
            }
            judge_read(s, screens, s.read_time);
        });
    return pid;
}

// The first ASCII letter a read shows (outside control sequences), changed
// to another one.
void change_a_glyph(char* buf, std::size_t n, bool& done) {
    for (std::size_t i = 0; i < n && !done; ++i) {
        if (buf[i] == '\x1b' && i + 1 < n && buf[i + 1] == '[') {
            for (i += 2; i < n && (buf[i] < 0x40 || buf[i] > 0x7E); ++i) {
            }
            continue;
        }
        const char c = buf[i];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            buf[i] = c == 'x' ? 'y' : 'x';
            done = true;
        }
    }
}

// What a frame did to the session's screen: a screen of the recording's (the
// next one or one after it: those between were passed over, and are as late
// as it is), the same as before, or none of them.
void judge_read(Session& s, const std::vector<Expected>& screens, Clock::time_point when) {
    if (s.unmatched_since && seconds_between(s.last_read, when) > in_flight_s && s.difference.empty())
        s.difference = s.unmatched;
    s.last_read = when;
    const std::uint64_t digest = s.model->digest();
    if (!s.taken) {
        // The probe draws on a cleared screen, which looks like the
        // recording's first; the take-over is the clear after its questions.
        if (digest != screens.front().digest || !s.model->cleared_after_query()) return;
        s.taken = when;
        s.next = 1;
        return;
    }
    if (digest == screens[s.next - 1].digest) {
        s.unmatched_since.reset();
        return;
    }
    const double since_first_read_s = seconds_between(*s.first_read, when);
    for (std::size_t j = s.next; j < screens.size(); ++j) {
        if (screens[j].time - screens.front().time > since_first_read_s + ahead_s) break;
        if (screens[j].digest != digest) continue;
        const double shown_s = seconds_between(*s.taken, when);
        for (std::size_t i = s.next; i <= j; ++i)
            s.offsets_ms.push_back((shown_s - (screens[i].time - screens.front().time)) * 1000);
        s.next = j + 1;
        s.unmatched_since.reset();
        return;
    }
    if (!s.unmatched_since) s.unmatched_since = when;
    const std::size_t towards = std::min(s.next, screens.size() - 1);
    char at[64];
    std::snprintf(at, sizeof at, "at %.2f s, a screen not in the recording; ", seconds_between(*s.taken, when));
    s.unmatched = at + kav::bench::ScreenModel::first_difference(*s.model, screens[towards].screen);
}

struct Usage {
    double cpu_s = 0;
    long rss_kib = 0;
    long pss_kib = 0;
    int processes = 0;
};

// From /proc/PID/stat: the parent, the name, the CPU seconds of the process
// itself (utime + stime) and of the children it has reaped (cutime +
// cstime; for kavtor those are the session's own start-up, before the exec).
bool proc_stat(pid_t pid, pid_t& parent, double& cpu_s, double& reaped_cpu_s, std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(in, text)) return false;
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) return false;
    name = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 2));
    std::vector<std::string> f;
    for (std::string w; rest >> w && f.size() < 20;) f.push_back(w);
    if (f.size() < 15) return false;
    parent = static_cast<pid_t>(std::stol(f[1]));
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    cpu_s = (std::stod(f[11]) + std::stod(f[12])) / ticks;
    // The scheduler's own count, in nanoseconds, where there is one: kavtor
    // uses less than a clock tick in a minute.
    std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
    if (double ns = 0; sched >> ns) cpu_s = ns / 1e9;
    reaped_cpu_s = (std::stod(f[13]) + std::stod(f[14])) / ticks;
    return true;
}

long status_kib(pid_t pid, const char* file, std::string_view key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(key)) return std::atol(line.c_str() + key.size());
    return 0;
}

// The server and every process under it, kavtor's apart from the rest.
std::map<std::string, Usage> server_usage(pid_t server) {
    std::map<pid_t, pid_t> parent_of;
    struct Stat {
        double cpu_s = 0;
        double reaped_cpu_s = 0;
        std::string name;
    };
    std::map<pid_t, Stat> stat_of;
    if (DIR* d = opendir("/proc")) {
        while (dirent* e = readdir(d)) {
            const pid_t pid = static_cast<pid_t>(std::atol(e->d_name));
            pid_t parent = 0;
            Stat st;
            if (pid > 0 && proc_stat(pid, parent, st.cpu_s, st.reaped_cpu_s, st.name)) {
                parent_of[pid] = parent;
                stat_of[pid] = st;
            }
        }
        closedir(d);
    }
    std::map<std::string, Usage> usage;
    for (const auto& [pid, stat] : stat_of) {
        bool under = false;
        for (pid_t p = pid; p > 1 && !under; p = parent_of.count(p) != 0 ? parent_of[p] : 0) under = p == server;
        if (!under) continue;
        Usage& u = usage[stat.name == "kavtor" ? "kavtor" : "sshd and the rest"];
        u.cpu_s += stat.cpu_s;
        usage["sshd and the rest"].cpu_s += stat.reaped_cpu_s;
        u.rss_kib += status_kib(pid, "status", "VmRSS:");
        u.pss_kib += status_kib(pid, "smaps_rollup", "Pss:");
        ++u.processes;
    }
    return usage;
}

// The lateness of each screen after the first: against the session's most
// timely screen, the first included, so that a reader slow from the start
// (whose first screen is itself late) is not early afterwards.
std::vector<double> lateness_ms(const Session& s) {
    const double timeliest =
        std::min(0.0, s.offsets_ms.empty() ? 0.0 : *std::min_element(s.offsets_ms.begin(), s.offsets_ms.end()));
    std::vector<double> late;
    for (const double offset : s.offsets_ms) late.push_back(offset - timeliest);
    return late;
}

struct Verdict {
    bool equal = false;
    std::size_t screens = 0;  // shown after the first
    std::size_t screens_due = 0;
    std::string why;
};

Verdict judge(const Session& s, const std::vector<Expected>& screens, Clock::time_point end) {
    Verdict v;
    if (!s.taken) {
        v.why = "the recording's first screen never showed";
        return v;
    }
    const double elapsed = seconds_between(*s.taken, end);
    for (std::size_t i = 1; i < screens.size() && screens[i].time - screens.front().time <= elapsed - in_flight_s; ++i)
        ++v.screens_due;
    v.screens = s.next - 1;
    v.why = s.difference;
    if (v.why.empty() && s.unmatched_since && seconds_between(s.last_read, end) > in_flight_s) v.why = s.unmatched;
    if (v.why.empty() && !s.slow && v.screens < v.screens_due)
        v.why = "screen " + std::to_string(s.next) + " of the recording never showed";
    v.equal = v.why.empty();
    return v;
}

// p50, p95 and the largest of the lateness, nearest rank; "not measured"
// over no screen.
std::string lateness_text(std::vector<double> late) {
    if (late.empty()) return "not measured (no screen shown after the first)";
    std::sort(late.begin(), late.end());
    const auto rank = [&](double p) {
        const auto k = static_cast<std::size_t>(std::ceil(p * static_cast<double>(late.size())));
        return late[std::clamp<std::size_t>(k, 1, late.size()) - 1];
    };
    char buf[128];
    std::snprintf(buf, sizeof buf, "p50 %.1f ms, p95 %.1f ms, max %.1f ms (%zu screens)", rank(0.50), rank(0.95),
                  late.back(), late.size());
    return buf;
}

std::optional<SlowReader> parse_slow_reader(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const long bytes = std::atol(std::string(text.substr(0, slash)).c_str());
    const long ms = std::atol(std::string(text.substr(slash + 1)).c_str());
    if (bytes <= 0 || ms <= 0) return std::nullopt;
    return SlowReader{static_cast<std::size_t>(bytes), std::chrono::milliseconds(ms)};
}

int usage_error() {
    std::fputs(
        "usage: bench_kiosk_viewers --recording FILE --sessions N --seconds S [--stagger-ms M]\n"
        "           [--slow-reader BYTES/MS]... [--server-pid PID] [--keep DIR] [--wrong-byte K]\n"
        "           -- COMMAND [ARG...]\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const char* recording_path = nullptr;
    int sessions = 0;
    double seconds = 0;
    int stagger_ms = 50;
    pid_t server = 0;
    const char* keep = nullptr;
    std::size_t wrong_byte = 0;
    std::vector<SlowReader> slow_readers;
    int k = 1;
    for (; k < argc && std::strcmp(argv[k], "--") != 0; k += 2) {
        if (k + 1 >= argc) return usage_error();
        const std::string_view a = argv[k];
        if (a == "--recording") {
            recording_path = argv[k + 1];
        } else if (a == "--sessions") {
            sessions = std::atoi(argv[k + 1]);
        } else if (a == "--seconds") {
            seconds = std::atof(argv[k + 1]);
        } else if (a == "--stagger-ms") {
            stagger_ms = std::atoi(argv[k + 1]);
        } else if (a == "--server-pid") {
            server = static_cast<pid_t>(std::atol(argv[k + 1]));
        } else if (a == "--keep") {
            keep = argv[k + 1];
        } else if (a == "--wrong-byte") {
            wrong_byte = static_cast<std::size_t>(std::atol(argv[k + 1]));
        } else if (a == "--slow-reader") {
            const auto slow = parse_slow_reader(argv[k + 1]);
            if (!slow) return usage_error();
            slow_readers.push_back(*slow);
        } else {
            return usage_error();
        }
    }
    if (recording_path == nullptr || sessions <= 0 || seconds <= 0 || k + 1 >= argc) return usage_error();
    char** command = argv + k + 1;
    const auto screens = read_recording(recording_path);
    if (!screens) {
        std::fprintf(stderr, "bench_kiosk_viewers: cannot read the recording %s\n", recording_path);
        return 1;
    }
    std::signal(SIGPIPE, SIG_IGN);

    const std::map<std::string, Usage> before = server != 0 ? server_usage(server) : std::map<std::string, Usage>{};
    std::vector<Session> all(static_cast<std::size_t>(sessions) + slow_readers.size());
    for (std::size_t i = 0; i < slow_readers.size(); ++i)
        all[static_cast<std::size_t>(sessions) + i].slow = slow_readers[i];
    if (wrong_byte > 0 && wrong_byte <= all.size()) all[wrong_byte - 1].wrong_byte = true;
    const Clock::time_point launch = Clock::now();
    const auto stagger = std::chrono::milliseconds(stagger_ms);
    const auto run_for = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::size_t started = 0;
    for (;;) {
        const Clock::time_point now = Clock::now();
        while (started < all.size() && now >= launch + stagger * static_cast<long>(started)) {
            Session& s = all[started];
            s.started = now;
            s.next_read = now;
            s.pid = start_client(command, s, *screens);
            if (s.pid < 0) {
                std::perror("bench_kiosk_viewers: starting a client");
                return 1;
            }
            ++started;
        }
        const Clock::time_point deadline =
            started == all.size() ? all.back().started + run_for : Clock::time_point::max();
        if (now >= deadline) break;

        std::vector<pollfd> fds;
        std::vector<std::size_t> which;
        Clock::time_point wake = started < all.size() ? launch + stagger * static_cast<long>(started) : deadline;
        for (std::size_t i = 0; i < started; ++i) {
            Session& s = all[i];
            if (s.ended) continue;
            if (s.slow && s.next_read > now) {  // a slow reader reads again when its time comes
                wake = std::min(wake, s.next_read);
                continue;
            }
            fds.push_back({s.out, POLLIN, 0});
            which.push_back(i);
        }
        const auto wait_ms = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count() + 1;
        if (poll(fds.data(), fds.size(), static_cast<int>(std::clamp<long long>(wait_ms, 0, 1000))) < 0) continue;
        const Clock::time_point when = Clock::now();
        for (std::size_t j = 0; j < fds.size(); ++j) {
            if (fds[j].revents == 0) continue;
            Session& s = all[which[j]];
            char buf[65536];
            const std::size_t want = s.slow ? std::min(sizeof buf, s.slow->bytes) : sizeof buf;
            const ssize_t n = read(s.out, buf, want);
            if (n <= 0) {
                s.ended = n == 0 || errno != EAGAIN;
                continue;
            }
            if (s.slow) s.next_read = when + s.slow->every;
            const auto got = static_cast<std::size_t>(n);
            if (s.wrong_byte && s.taken && seconds_between(*s.taken, when) >= wrong_byte_after_s) {
                bool changed = false;
                change_a_glyph(buf, got, changed);
                s.wrong_byte = !changed;
            }
            s.received += got;
            if (!s.first_read) s.first_read = when;
            if (keep != nullptr && s.bytes.size() < (std::size_t{64} << 20)) s.bytes.append(buf, got);
            s.read_time = when;
            s.model->feed(std::string_view(buf, got));
            if (!s.frames_marked) judge_read(s, *screens, when);
        }
    }
    const Clock::time_point end = Clock::now();
    const std::map<std::string, Usage> after = server != 0 ? server_usage(server) : std::map<std::string, Usage>{};

    for (Session& s : all) kill(s.pid, SIGTERM);
    for (Session& s : all) {
        while (waitpid(s.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        close(s.out);
        close(s.in);
    }
    rusage clients{};
    getrusage(RUSAGE_CHILDREN, &clients);

    int equal = 0;
    bool slow_ok = true;
    std::vector<double> late;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Session& s = all[i];
        const Verdict v = judge(s, *screens, end);
        std::string who = "session " + std::to_string(i + 1);
        if (s.slow) {
            who = "slow reader (" + std::to_string(s.slow->bytes) + " B every " +
                  std::to_string(s.slow->every.count()) + " ms)";
            slow_ok = slow_ok && v.equal;
        } else {
            equal += v.equal ? 1 : 0;
            const std::vector<double> own = lateness_ms(s);
            late.insert(late.end(), own.begin(), own.end());
        }
        std::printf("%s: %s, %zu bytes, %zu of %zu screens due, lateness %s", who.c_str(),
                    v.equal ? "screen-equal" : "DIFFERENT", s.received, v.screens, v.screens_due,
                    lateness_text(lateness_ms(s)).c_str());
        if (!v.equal) std::printf(" (%s)", v.why.c_str());
        std::printf("\n");
        if (keep != nullptr) std::ofstream(std::string(keep) + "/session." + std::to_string(i + 1)) << s.bytes;
    }
    std::printf("sessions screen-equal: %d of %d\n", equal, sessions);
    std::printf("lateness of a screen: %s\n", lateness_text(late).c_str());
    const double run_s = seconds_between(launch, end);
    for (const auto& [name, u] : after) {
        const double cpu = u.cpu_s - (before.count(name) != 0 ? before.at(name).cpu_s : 0);
        std::printf(
            "%s: %d processes, CPU %.2f s over %.0f s (%.2f %% of one core), resident %ld KiB, proportional %ld KiB\n",
            name.c_str(), u.processes, cpu, run_s, 100 * cpu / run_s, u.rss_kib, u.pss_kib);
    }
    const double client_cpu = static_cast<double>(clients.ru_utime.tv_sec + clients.ru_stime.tv_sec) +
                              static_cast<double>(clients.ru_utime.tv_usec + clients.ru_stime.tv_usec) / 1e6;
    std::printf("ssh clients: CPU %.2f s\n", client_cpu);
    return equal == sessions && slow_ok && !late.empty() ? 0 : 1;
}
