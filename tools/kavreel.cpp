// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Pictures and recordings of the storyboard, made by playing it headless:
// an asciicast of one rolling pass, the player page that plays it, a video
// of the same pass, contact sheets of every hold and stills of one hold.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/ending_signals.hpp"
#include "console/environment.hpp"
#include "console/shown_text.hpp"
#include "tools/help_version.hpp"
#include "tools/reel/output.hpp"
#include "tools/reel/reel.hpp"

namespace {

// Made from one literal, so a zero byte follows its text; main hands data() to fputs, which reads
// up to that byte.
constexpr std::string_view usage_text =
    "usage: kavreel cast [--colours truecolor|256|16] [-o FILE]\n"
    "       kavreel page --template FILE --script FILE --style FILE\n"
    "                    [--colours truecolor|256|16] [-o FILE]\n"
    "       kavreel live --template FILE --script FILE [-o FILE]\n"
    "       kavreel sheet [--format html|png] [-o FILE]\n"
    "       kavreel svg --hold N|NAME [-o FILE]\n"
    "       kavreel png --hold N|NAME [-o FILE]\n"
    "       kavreel video -o FILE.webm|FILE.mp4|FILE.gif [--seconds S]\n"
    "                     [--ffmpeg PROGRAM]\n"
    "cast   one rolling pass as an asciicast v2 recording, a marker at every hold\n"
    "page   the player page: the template with the player's script and style and\n"
    "       that recording\n"
    "live   the live page: the template with the demo's web build, drawn as the VGA\n"
    "       does\n"
    "sheet  every hold of a manual pass as one HTML page or one PNG picture\n"
    "svg    hold N of a manual pass, or the first hold named NAME, as an SVG picture\n"
    "png    the same hold as the VGA text mode shows it, a 720 x 400 PNG picture\n"
    "video  one rolling pass (or its first S seconds) as a video, encoded by ffmpeg\n";

// A wrong command line ends with 2 and a run that could not deliver its output with 1, so a script
// can tell them apart.
constexpr int status_usage = 2;
constexpr int status_failed = 1;

// Carries no message: whatever the mistake on the command line, main answers it with the whole
// usage text.
struct UsageError {};

// The options a command takes (--name value, each at most once) and those it needs.
struct Command {
    std::string_view name;
    // Names as they are typed, dashes included; parse_options refuses a name that is not here.
    std::vector<std::string_view> allowed;
    // Each of these must stand in allowed too, or no command line could satisfy both checks.
    std::vector<std::string_view> required;
};

// A new command needs a row here and a branch in make or main: make takes a name it does not test
// for as svg.
const std::vector<Command> commands = {
    {"cast", {"--colours", "-o"}, {}},
    {"page", {"--template", "--script", "--style", "--colours", "-o"}, {"--template", "--script", "--style"}},
    {"live", {"--template", "--script", "-o"}, {"--template", "--script"}},
    {"sheet", {"--format", "-o"}, {}},
    {"svg", {"--hold", "-o"}, {"--hold"}},
    {"png", {"--hold", "-o"}, {"--hold"}},
    {"video", {"-o", "--seconds", "--ffmpeg"}, {"-o"}},
};

using Options = std::map<std::string, std::string, std::less<>>;

// Reads what follows the command's name as pairs and throws UsageError on the first that does not
// fit. The value is not looked at here; the functions that use an option check it.
Options parse_options(const Command& command, int argc, char** argv) {
    Options opts;
    // argv[0] is the program and argv[1] the command, so the pairs start at 2: in "kavreel svg
    // --hold 3" the only pair is argv[2] and argv[3].
    for (int i = 2; i < argc; i += 2) {
        const std::string_view name = argv[i];
        // A last name without a value is caught first, so argv[i + 1] below is a real argument. A
        // repeated name is refused, since emplace would silently keep the first value.
        if (i + 1 >= argc || std::find(command.allowed.begin(), command.allowed.end(), name) == command.allowed.end() ||
            opts.contains(name))
            throw UsageError{};
        opts.emplace(std::string(name), argv[i + 1]);
    }
    // Past this check opts.at() on a required name cannot throw, which make and make_video rely
    // on.
    for (std::string_view name : command.required)
        if (!opts.contains(name)) throw UsageError{};
    return opts;
}

// Commands without --colours never get here with one, as parse_options has refused it.
kav::ColourMode colour_mode(const Options& opts) {
    const auto it = opts.find("--colours");
    if (it == opts.end() || it->second == "truecolor") return kav::ColourMode::truecolor;
    if (it->second == "256") return kav::ColourMode::indexed256;
    if (it->second == "16") return kav::ColourMode::ansi16;
    throw UsageError{};
}

// The latest start SOURCE_DATE_EPOCH may give: the end of the year 9999,
// the last time every date format can write.
constexpr std::int64_t latest_epoch = 253'402'300'799;

// The recording's start as its header gives it: SOURCE_DATE_EPOCH where a
// build asks for output it can reproduce, else the pass's own zero, so two
// builds of the same demo give the same bytes. A value that is not a time
// is refused, not taken for another one.
std::int64_t recording_time() {
    const std::string_view epoch = kav::env_or_empty("SOURCE_DATE_EPOCH");
    if (epoch.empty()) return 0;
    const std::string shown = "SOURCE_DATE_EPOCH=" + kav::shown_text(epoch);
    std::int64_t t = 0;
    const auto [end, error] = std::from_chars(epoch.data(), epoch.data() + epoch.size(), t);
    // from_chars reads all the digits even when the number does not fit, so where it stopped tells
    // junk from size: "12x" stops at the x and is not a number, while twenty nines are read to the
    // end and are out of range. "-5" parses and falls to the range check below.
    if (end != epoch.data() + epoch.size() || (error != std::errc{} && error != std::errc::result_out_of_range))
        throw std::runtime_error(shown + " is not a number of seconds");
    if (error == std::errc::result_out_of_range || t < 0 || t > latest_epoch)
        throw std::runtime_error(shown + " is out of range: it must be from 0 to " + std::to_string(latest_epoch));
    return t;
}

// The text is complete before any file is touched, so a failure while making it leaves an existing
// output as it was.
void write_output(const Options& opts, const std::string& text) {
    const auto it = opts.find("-o");
    if (it == opts.end()) {
        // A descriptor of 0 or more makes write_text write to it directly, and the path stays
        // empty. Standard output has no temporary file and no rename.
        kav::reel::write_text({STDOUT_FILENO, {}}, text, "standard output");
        return;
    }
    const std::string shown = kav::shown_text(it->second);
    // The place is either a temporary file that is renamed over the target afterwards or, for a
    // device or FIFO, its open descriptor; write_text handles both.
    kav::reel::replace_file(it->second,
                            [&](const kav::reel::OutputPlace& place) { kav::reel::write_text(place, text, shown); });
}

std::string cast(const Options& opts) {
    const kav::ColourMode mode = colour_mode(opts);
    return kav::reel::cast_text(kav::reel::record_rolling_pass(mode), mode, recording_time());
}

// Returns a reference into holds, so the vector must outlive it.
const kav::reel::Hold& find_hold(const std::vector<kav::reel::Hold>& holds, const std::string& which) {
    // Digits alone mean a number, compared as text: "3" finds hold 3, but "03" finds none. A name
    // made only of digits could not be reached.
    const bool number = !which.empty() && which.find_first_not_of("0123456789") == std::string::npos;
    for (const kav::reel::Hold& h : holds)
        if (number ? std::to_string(h.number) == which : h.name == which) return h;
    throw std::runtime_error("no hold " + kav::shown_text(which) + " in a pass of " + std::to_string(holds.size()) +
                             " holds");
}

std::string make(std::string_view command, const Options& opts) {
    using kav::reel::read_input;
    if (command == "cast") return cast(opts);
    // The three files are read before the pass is recorded, so a bad path fails before that work.
    // The font faces go ahead of the style's own rules.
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
    // The commands left all draw on the holds of one manual pass, which stay alive here until the
    // result is built.
    const auto holds = kav::reel::manual_pass_holds();
    if (command == "live") {
        const std::string page = read_input("--template", opts.at("--template"));
        const std::string script = read_input("--script", opts.at("--script"));
        std::string why;
        auto out = kav::reel::live_page(page, script, holds, why);
        if (!out) throw std::runtime_error(why);
        return std::move(*out);
    }
    if (command == "sheet") {
        const auto format = opts.find("--format");
        if (format == opts.end() || format->second == "html") return kav::reel::contact_sheet(holds);
        if (format->second == "png") return kav::reel::png_file(kav::reel::png_contact_sheet(holds));
        throw UsageError{};
    }
    // Only svg and png come this far, and both require --hold.
    const kav::reel::Hold& h = find_hold(holds, opts.at("--hold"));
    if (command == "png") return kav::reel::png_file(kav::reel::vga_picture(h.cells, h.cursor_x, h.cursor_y));
    return kav::reel::screen_svg(h.cells, h.cursor_x, h.cursor_y, true);
}

// The video goes straight from ffmpeg into the temporary file.
// --seconds: a positive number of seconds, to the millisecond at most.
std::optional<kav::Millis> video_length(const Options& opts) {
    const auto it = opts.find("--seconds");
    if (it == opts.end()) return std::nullopt;
    const std::string_view text = it->second;
    const std::size_t dot = text.find('.');
    // Without a dot, find gives npos and substr takes the whole text.
    const std::string_view whole = text.substr(0, dot);
    const std::string_view frac = dot == std::string_view::npos ? "" : text.substr(dot + 1);
    const auto digits = [](std::string_view s) { return s.find_first_not_of("0123456789") == std::string_view::npos; };
    // At most nine digits keep the product below in range. ".5", "2." and "1.2.3" are all refused,
    // the last because its second dot lands in frac.
    if (whole.empty() || whole.size() > 9 || !digits(whole) || frac.size() > 3 || !digits(frac) ||
        (dot != std::string_view::npos && frac.empty()))
        throw UsageError{};
    kav::Millis ms = std::stoll(std::string(whole)) * 1000;
    // Padded to three digits, the fraction is milliseconds: "1.5" gives "500" and so 1500, "1.05"
    // gives "050" and so 1050.
    if (!frac.empty()) ms += std::stoll((std::string(frac) + "00").substr(0, 3));
    // "0" and "0.000" pass the digit checks but would give a video of no length.
    if (ms <= 0) throw UsageError{};
    return ms;
}

// Unlike make, this returns no text: write_video fills the output itself. The name and --seconds
// are checked before the pass is played.
void make_video(const Options& opts) {
    const std::string& path = opts.at("-o");
    const auto format = kav::reel::video_format_of(path);
    if (!format) throw UsageError{};
    const auto ffmpeg = opts.find("--ffmpeg");
    const std::optional<kav::Millis> length = video_length(opts);
    std::vector<kav::reel::TimedScreen> screens;
    const auto events = kav::reel::record_rolling_pass(kav::ColourMode::truecolor, [&](const kav::Frame& f) {
        // A frame that changes neither cells nor cursor adds nothing: the screen before it simply
        // stays up until the next one kept.
        if (!screens.empty() && screens.back().cells == f.cells && screens.back().cursor_x == f.cursor_x &&
            screens.back().cursor_y == f.cursor_y)
            return;
        // The pass still plays to its end, but screens from the limit on are dropped: with
        // --seconds 2, a frame at 2000 ms is left out.
        if (length && f.time >= *length) return;
        screens.push_back({f.time, f.cells, f.cursor_x, f.cursor_y});
    });
    // A limit longer than the pass is cut to the time of its last event, so the video never
    // outlasts the recording.
    const kav::Millis end = length ? std::min(*length, events.back().time) : events.back().time;
    // Opened only now that all screens are collected, so no temporary file exists while the pass
    // plays.
    kav::reel::replace_file(path, [&](const kav::reel::OutputPlace& place) {
        kav::reel::write_video(screens, end, *format, ffmpeg == opts.end() ? "ffmpeg" : ffmpeg->second, place);
    });
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before the table lookup, which knows neither --help nor --version and would end with
    // the usage status.
    if (const auto status = kav::answer_help_or_version(argc, argv, "kavreel", usage_text)) return *status;
    try {
        if (argc < 2) throw UsageError{};
        const auto command =
            std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return c.name == argv[1]; });
        if (command == commands.end()) throw UsageError{};
        const Options opts = parse_options(*command, argc, argv);
        // A file size limit then fails the write, which leaves the old file,
        // instead of killing kavreel with its temporary file left behind.
        std::signal(SIGXFSZ, SIG_IGN);
        // video is the one command that make does not know; sent there, it would fall through to
        // the hold lookup.
        if (command->name == "video")
            make_video(opts);
        else
            write_output(opts, make(command->name, opts));
    } catch (const kav::reel::Interrupted& interrupted) {
        // What it made is gone; now it ends as the signal asked.
        kav::end_by_signal(interrupted.signal);
    } catch (const UsageError&) {
        std::fputs(usage_text.data(), stderr);
        return status_usage;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kavreel: %s\n", e.what());
        return status_failed;
    }
    return 0;
}
