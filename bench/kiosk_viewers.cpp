// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Many viewers of one kiosk: starts N ssh clients (the command after "--"),
// one every STAGGER ms, reads what each is sent for SECONDS from its start,
// and compares it with the rolling pass's recording (kavreel cast):
//
//   bench_kiosk_viewers --recording FILE --sessions N --seconds S
//       [--stagger-ms M] [--server-pid PID] [--keep DIR] -- COMMAND [ARG...]
//
// Per session: whether its bytes equal the recording's (each line feed as
// the pty sends it, CR LF) from the screen's take-over on (the start-up probe before it is answered as a terminal
// would, one column a glyph, and not compared), how many screens of the
// recording arrived whole, and the worst lateness of a screen: the time its
// last byte arrived against the recording's time for it, both counted from
// the first screen. With --server-pid, the CPU time and memory of the
// server's processes (the sshd and everything it started) in total, split
// into kavtor and the rest, and the clients' CPU time. With --keep, each
// session's bytes are left in DIR/session.N, to look at a difference.
//
// Loopback only, as the command gives it; every loop ends by the deadline.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view position_query = "\x1b[6n";
// Where the cursor is after the probe's "\r" and one single-width glyph.
constexpr std::string_view position_answer = "\x1b[1;2R";
// A screen still on its way at the end does not count against a session.
constexpr double in_flight_s = 1.0;

struct Event {
    double time = 0;
    std::size_t end = 0;  // offset in the recording's bytes just past this event
};

struct Recording {
    std::string bytes;
    std::vector<Event> events;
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
// other event kinds are left out).
std::optional<Recording> read_recording(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    Recording r;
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
        r.bytes += through_pty(*data);
        r.events.push_back({t, r.bytes.size()});
    }
    if (r.events.empty()) return std::nullopt;
    return r;
}

struct Session {
    pid_t pid = -1;
    int out = -1;  // what the client is sent
    int in = -1;   // what the client types (kept open: the viewer stays)
    Clock::time_point started;
    std::string bytes;
    std::vector<std::pair<std::size_t, Clock::time_point>> arrivals;  // end offset, when
    std::size_t answered = 0;                                         // position queries answered so far
    std::optional<std::size_t> taken;                                 // where the recording's first screen starts
    bool ended = false;
};

double seconds_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

pid_t start_client(char** command, Session& s) {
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
    return pid;
}

// Answers the probe's position queries that have arrived, as long as the
// screen has not been taken: after that the demo asks nothing.
void answer_queries(Session& s, std::size_t taken_at) {
    std::size_t count = 0;
    const std::string_view seen = std::string_view(s.bytes).substr(0, std::min(taken_at, s.bytes.size()));
    for (std::size_t at = seen.find(position_query); at != std::string_view::npos;
         at = seen.find(position_query, at + 1))
        ++count;
    for (; s.answered < count; ++s.answered)
        if (write(s.in, position_answer.data(), position_answer.size()) < 0) break;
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

struct Verdict {
    std::size_t prefix = 0;  // probe bytes before the take-over
    bool equal = false;
    std::size_t first_difference = 0;
    std::size_t screens = 0;
    std::size_t screens_due = 0;
    double worst_late_ms = 0;
};

Verdict judge(const Session& s, const Recording& r, Clock::time_point end) {
    Verdict v;
    const Event& first = r.events.front();
    const std::string_view head = std::string_view(r.bytes).substr(0, first.end);
    const std::size_t at = s.bytes.find(head);
    if (at == std::string::npos) return v;
    v.prefix = at;
    const std::string_view got = std::string_view(s.bytes).substr(at);
    const std::size_t n = std::min(got.size(), r.bytes.size());
    v.first_difference =
        static_cast<std::size_t>(std::mismatch(got.begin(), got.begin() + n, r.bytes.begin()).first - got.begin());
    // When the byte at offset k of the recording arrived.
    auto arrival = [&](std::size_t k) -> std::optional<Clock::time_point> {
        for (const auto& [offset, when] : s.arrivals)
            if (offset >= at + k) return when;
        return std::nullopt;
    };
    const auto start = arrival(first.end);
    if (!start) return v;
    const double elapsed = seconds_between(*start, end);
    for (const Event& e : r.events) {
        if (e.time - first.time > elapsed - in_flight_s) break;
        ++v.screens_due;
    }
    for (const Event& e : r.events) {
        if (e.end > v.first_difference) break;
        const auto when = arrival(e.end);
        if (!when) break;
        ++v.screens;
        const double late = (seconds_between(*start, *when) - (e.time - first.time)) * 1000;
        v.worst_late_ms = std::max(v.worst_late_ms, late);
    }
    v.equal = v.first_difference == n && got.size() <= r.bytes.size() && v.screens >= v.screens_due;
    return v;
}

int usage_error() {
    std::fputs(
        "usage: bench_kiosk_viewers --recording FILE --sessions N --seconds S [--stagger-ms M] "
        "[--server-pid PID] [--keep DIR] -- COMMAND [ARG...]\n",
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
    int k = 1;
    for (; k < argc && std::strcmp(argv[k], "--") != 0; k += 2) {
        if (k + 1 >= argc) return usage_error();
        const std::string_view a = argv[k];
        if (a == "--recording")
            recording_path = argv[k + 1];
        else if (a == "--sessions")
            sessions = std::atoi(argv[k + 1]);
        else if (a == "--seconds")
            seconds = std::atof(argv[k + 1]);
        else if (a == "--stagger-ms")
            stagger_ms = std::atoi(argv[k + 1]);
        else if (a == "--server-pid")
            server = static_cast<pid_t>(std::atol(argv[k + 1]));
        else if (a == "--keep")
            keep = argv[k + 1];
        else
            return usage_error();
    }
    if (recording_path == nullptr || sessions <= 0 || seconds <= 0 || k + 1 >= argc) return usage_error();
    char** command = argv + k + 1;
    const auto recording = read_recording(recording_path);
    if (!recording) {
        std::fprintf(stderr, "bench_kiosk_viewers: cannot read the recording %s\n", recording_path);
        return 1;
    }
    std::signal(SIGPIPE, SIG_IGN);

    const std::map<std::string, Usage> before = server != 0 ? server_usage(server) : std::map<std::string, Usage>{};
    // A session takes no more than the recording plus room for a probe.
    const std::size_t max_bytes = recording->bytes.size() + 65536;
    const std::string_view first_screen = std::string_view(recording->bytes).substr(0, recording->events.front().end);
    std::vector<Session> all(static_cast<std::size_t>(sessions));
    const Clock::time_point launch = Clock::now();
    const auto stagger = std::chrono::milliseconds(stagger_ms);
    std::size_t started = 0;
    for (;;) {
        const Clock::time_point now = Clock::now();
        while (started < all.size() && now >= launch + stagger * static_cast<long>(started)) {
            Session& s = all[started];
            s.started = now;
            s.pid = start_client(command, s);
            if (s.pid < 0) {
                std::perror("bench_kiosk_viewers: starting a client");
                return 1;
            }
            ++started;
        }
        const Clock::time_point deadline = started == all.size()
                                               ? all.back().started + std::chrono::duration_cast<Clock::duration>(
                                                                          std::chrono::duration<double>(seconds))
                                               : Clock::time_point::max();
        if (now >= deadline) break;

        std::vector<pollfd> fds;
        std::vector<std::size_t> which;
        for (std::size_t i = 0; i < started; ++i) {
            if (all[i].ended) continue;
            fds.push_back({all[i].out, POLLIN, 0});
            which.push_back(i);
        }
        Clock::time_point wake = started < all.size() ? launch + stagger * static_cast<long>(started) : deadline;
        const auto wait_ms = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count() + 1;
        if (poll(fds.data(), fds.size(), static_cast<int>(std::clamp<long long>(wait_ms, 0, 1000))) < 0) continue;
        const Clock::time_point when = Clock::now();
        for (std::size_t j = 0; j < fds.size(); ++j) {
            if (fds[j].revents == 0) continue;
            Session& s = all[which[j]];
            char buf[65536];
            const ssize_t n = read(s.out, buf, sizeof buf);
            if (n <= 0) {
                s.ended = n == 0 || errno != EAGAIN;
                continue;
            }
            if (s.bytes.size() + static_cast<std::size_t>(n) > max_bytes) {
                s.ended = true;  // more than the recording holds: judged different
                continue;
            }
            s.bytes.append(buf, static_cast<std::size_t>(n));
            s.arrivals.emplace_back(s.bytes.size(), when);
            if (!s.taken) {
                const std::size_t at = s.bytes.find(first_screen);
                if (at != std::string::npos) s.taken = at;
                answer_queries(s, s.taken.value_or(s.bytes.size()));
            }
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
    double worst = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Verdict v = judge(all[i], *recording, end);
        equal += v.equal ? 1 : 0;
        worst = std::max(worst, v.worst_late_ms);
        std::printf(
            "session %3zu: %s, %zu bytes (%zu before the take-over), %zu of %zu screens due, worst lateness %.1f ms",
            i + 1, v.equal ? "byte-equal" : "DIFFERENT", all[i].bytes.size(), v.prefix, v.screens, v.screens_due,
            v.worst_late_ms);
        if (!v.equal) std::printf(" (first difference at byte %zu of the recording)", v.first_difference);
        std::printf("\n");
        if (keep != nullptr) std::ofstream(std::string(keep) + "/session." + std::to_string(i + 1)) << all[i].bytes;
    }
    std::printf("sessions byte-equal: %d of %d\n", equal, sessions);
    std::printf("worst lateness of a screen: %.1f ms\n", worst);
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
    return equal == sessions ? 0 : 1;
}
