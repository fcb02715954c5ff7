// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Pictures and recordings of the storyboard, made by playing it headless:
// an asciicast of one rolling pass, the player page that plays it, a video
// of the same pass, contact sheets of every hold and stills of one hold.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/reel/reel.hpp"

namespace {

constexpr std::string_view usage_text =
    "usage: kavreel cast [--colours truecolor|256|16] [-o FILE]\n"
    "       kavreel page --template FILE --script FILE --style FILE [--colours truecolor|256|16] [-o FILE]\n"
    "       kavreel sheet [--format html|png] [-o FILE]\n"
    "       kavreel svg --hold N|NAME [-o FILE]\n"
    "       kavreel png --hold N|NAME [-o FILE]\n"
    "       kavreel video -o FILE.webm|FILE.mp4|FILE.gif [--ffmpeg PROGRAM]\n"
    "cast   one rolling pass as an asciicast v2 recording, a marker at every hold\n"
    "page   the player page: the template with the player's script and style and that recording\n"
    "sheet  every hold of a manual pass as one HTML page or one PNG picture\n"
    "svg    hold N of a manual pass, or the first hold named NAME, as an SVG picture\n"
    "png    the same hold as the VGA text mode shows it, a 720 x 400 PNG picture\n"
    "video  one rolling pass as a video, encoded by ffmpeg\n";

constexpr int status_usage = 2;
constexpr int status_failed = 1;

struct UsageError {};

// The options a command takes (--name value, each at most once) and those it needs.
struct Command {
    std::string_view name;
    std::vector<std::string_view> allowed;
    std::vector<std::string_view> required;
};

const std::vector<Command> commands = {
    {"cast", {"--colours", "-o"}, {}},
    {"page", {"--template", "--script", "--style", "--colours", "-o"}, {"--template", "--script", "--style"}},
    {"sheet", {"--format", "-o"}, {}},
    {"svg", {"--hold", "-o"}, {"--hold"}},
    {"png", {"--hold", "-o"}, {"--hold"}},
    {"video", {"-o", "--ffmpeg"}, {"-o"}},
};

// The most kavreel reads of a template, script or style: far more than any
// player needs, far less than memory.
constexpr off_t max_input_bytes = 16 * 1024 * 1024;

using Options = std::map<std::string, std::string, std::less<>>;

Options parse_options(const Command& command, int argc, char** argv) {
    Options opts;
    for (int i = 2; i < argc; i += 2) {
        const std::string_view name = argv[i];
        if (i + 1 >= argc || std::find(command.allowed.begin(), command.allowed.end(), name) == command.allowed.end() ||
            opts.contains(name))
            throw UsageError{};
        opts.emplace(std::string(name), argv[i + 1]);
    }
    for (std::string_view name : command.required)
        if (!opts.contains(name)) throw UsageError{};
    return opts;
}

kav::ColourMode colour_mode(const Options& opts) {
    const auto it = opts.find("--colours");
    if (it == opts.end() || it->second == "truecolor") return kav::ColourMode::truecolor;
    if (it->second == "256") return kav::ColourMode::indexed256;
    if (it->second == "16") return kav::ColourMode::ansi16;
    throw UsageError{};
}

// The recording's start as its header gives it: SOURCE_DATE_EPOCH where a
// build asks for output it can reproduce, else the pass's own zero, so two
// builds of the same demo give the same bytes.
std::int64_t recording_time() {
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        char* end = nullptr;
        const long long t = std::strtoll(epoch, &end, 10);
        if (end != epoch && *end == '\0' && t >= 0) return t;
    }
    return 0;
}

std::string errno_text() { return std::strerror(errno); }

// An input file named by `option`: a regular file of at most max_input_bytes.
// Opened without waiting, so a FIFO neither blocks nor is read.
std::string read_input(std::string_view option, const std::string& path) {
    const std::string what = std::string(option) + " " + path;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + what + ": " + errno_text());
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0) throw std::runtime_error("cannot read " + what + ": " + errno_text());
    if (S_ISDIR(st.st_mode)) throw std::runtime_error(what + " is a directory, not a file");
    if (!S_ISREG(st.st_mode)) throw std::runtime_error(what + " is not a regular file");
    if (st.st_size > max_input_bytes)
        throw std::runtime_error(what + " is larger than " + std::to_string(max_input_bytes / (1024 * 1024)) + " MiB");
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error("cannot read " + what + ": " + errno_text());
        if (n == 0) break;  // shortened while we read: take what is there
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return text;
}

// Makes `target` by having `write` fill a temporary file beside it and
// renaming that over it: a failed or interrupted run leaves the old file as
// it was. A symbolic link's file is replaced, not the link; a target that is
// not a regular file (/dev/stdout, a FIFO) is written as it is, since
// renaming would replace the device or pipe itself.
void replace_file(const std::string& target, const std::function<void(const std::string& temp)>& write) {
    struct stat st {};
    if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        write(target);
        return;
    }
    std::string path = target;
    if (char* real = realpath(target.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = dir + "." + base + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) throw std::runtime_error("cannot write " + path + ": " + errno_text());
    // mkstemp makes the file for its owner alone; the result gets the usual mode.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    try {
        write(temp);
        if (rename(temp.c_str(), path.c_str()) != 0)
            throw std::runtime_error("cannot write " + path + ": " + errno_text());
    } catch (...) {
        unlink(temp.c_str());
        throw;
    }
}

void write_text(const std::string& temp, const std::string& text, const std::string& path) {
    const int fd = open(temp.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot write " + path + ": " + errno_text());
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string why = errno_text();
            close(fd);
            throw std::runtime_error("cannot write " + path + ": " + why);
        }
        done += static_cast<std::size_t>(n);
    }
    // A pipe or terminal cannot be synced; a file that cannot is not written.
    struct stat st {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if ((regular && fsync(fd) != 0) || close(fd) != 0)
        throw std::runtime_error("cannot write " + path + ": " + errno_text());
}

void write_output(const Options& opts, const std::string& text) {
    const auto it = opts.find("-o");
    if (it == opts.end()) {
        std::cout << text << std::flush;
        if (!std::cout) throw std::runtime_error("cannot write standard output");
        return;
    }
    replace_file(it->second, [&](const std::string& temp) { write_text(temp, text, it->second); });
}

std::string cast(const Options& opts) {
    const kav::ColourMode mode = colour_mode(opts);
    return kav::reel::cast_text(kav::reel::record_rolling_pass(mode), mode, recording_time());
}

const kav::reel::Hold& find_hold(const std::vector<kav::reel::Hold>& holds, const std::string& which) {
    const bool number = !which.empty() && which.find_first_not_of("0123456789") == std::string::npos;
    for (const kav::reel::Hold& h : holds)
        if (number ? std::to_string(h.number) == which : h.name == which) return h;
    throw std::runtime_error("no hold " + which + " in a pass of " + std::to_string(holds.size()) + " holds");
}

std::string make(std::string_view command, const Options& opts) {
    if (command == "cast") return cast(opts);
    if (command == "page") {
        const std::string page = read_input("--template", opts.at("--template"));
        const std::string script = read_input("--script", opts.at("--script"));
        const std::string style = kav::reel::font_face_css() + "\n" + read_input("--style", opts.at("--style"));
        const std::string recording = cast(opts);
        std::string why;
        auto out = kav::reel::player_page({page, script, style, recording}, why);
        if (!out) throw std::runtime_error(why);
        return std::move(*out);
    }
    const auto holds = kav::reel::manual_pass_holds();
    if (command == "sheet") {
        const auto format = opts.find("--format");
        if (format == opts.end() || format->second == "html") return kav::reel::contact_sheet(holds);
        if (format->second == "png") return kav::reel::png_file(kav::reel::png_contact_sheet(holds));
        throw UsageError{};
    }
    const kav::reel::Hold& h = find_hold(holds, opts.at("--hold"));
    if (command == "png") return kav::reel::png_file(kav::reel::vga_picture(h.cells, h.cursor_x, h.cursor_y));
    return kav::reel::screen_svg(h.cells, h.cursor_x, h.cursor_y, true);
}

// The video goes straight from ffmpeg into the temporary file.
void make_video(const Options& opts) {
    const std::string& path = opts.at("-o");
    const auto format = kav::reel::video_format_of(path);
    if (!format) throw UsageError{};
    const auto ffmpeg = opts.find("--ffmpeg");
    std::vector<kav::reel::TimedScreen> screens;
    const auto events = kav::reel::record_rolling_pass(kav::ColourMode::truecolor, [&](const kav::Frame& f) {
        if (!screens.empty() && screens.back().cells == f.cells && screens.back().cursor_x == f.cursor_x &&
            screens.back().cursor_y == f.cursor_y)
            return;
        screens.push_back({f.time, f.cells, f.cursor_x, f.cursor_y});
    });
    replace_file(path, [&](const std::string& temp) {
        kav::reel::write_video(screens, events.back().time, *format, ffmpeg == opts.end() ? "ffmpeg" : ffmpeg->second,
                               temp);
    });
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 2) throw UsageError{};
        const auto command =
            std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return c.name == argv[1]; });
        if (command == commands.end()) throw UsageError{};
        const Options opts = parse_options(*command, argc, argv);
        // A file size limit then fails the write, which leaves the old file,
        // instead of killing kavreel with its temporary file left behind.
        std::signal(SIGXFSZ, SIG_IGN);
        if (command->name == "video")
            make_video(opts);
        else
            write_output(opts, make(command->name, opts));
    } catch (const UsageError&) {
        std::fputs(usage_text.data(), stderr);
        return status_usage;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kavreel: %s\n", e.what());
        return status_failed;
    }
    return 0;
}
