// Pictures and recordings of the storyboard, made by playing it headless:
// an asciicast of one rolling pass, the player page that plays it, a contact
// sheet of every hold and an SVG still of one hold.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/reel/reel.hpp"

namespace {

constexpr std::string_view usage_text =
    "usage: kavreel cast [--colours truecolor|256|16] [-o FILE]\n"
    "       kavreel page --template FILE --script FILE --style FILE [--colours truecolor|256|16] [-o FILE]\n"
    "       kavreel sheet [-o FILE]\n"
    "       kavreel svg --hold N|ROUTINE [-o FILE]\n"
    "cast   one rolling pass as an asciicast v2 recording, a marker at every hold\n"
    "page   the player page: the template with the player's script and style and that recording\n"
    "sheet  every hold of a manual pass as one HTML page\n"
    "svg    hold N of a manual pass, or the first hold of ROUTINE, as an SVG picture\n";

constexpr int status_usage = 2;
constexpr int status_failed = 1;

// Carries no message, since main answers it with the whole usage text. It is not a std::exception,
// so the handler for failed runs does not catch it.
struct UsageError {};

// The options a command takes (--name value, each at most once) and those it needs.
struct Command {
    std::string_view name;
    std::vector<std::string_view> allowed;
    // Each name here must be in allowed too, or parse_options would refuse the option the command
    // needs.
    std::vector<std::string_view> required;
};

const std::vector<Command> commands = {
    {"cast", {"--colours", "-o"}, {}},
    {"page", {"--template", "--script", "--style", "--colours", "-o"}, {"--template", "--script", "--style"}},
    {"sheet", {"-o"}, {}},
    {"svg", {"--hold", "-o"}, {"--hold"}},
};

using Options = std::map<std::string, std::string, std::less<>>;

// Reads name and value pairs from argv[2] on. A name without a value, an unknown name, a repeated
// one or a missing required one ends in UsageError.
Options parse_options(const Command& command, int argc, char** argv) {
    Options opts;
    for (int i = 2; i < argc; i += 2) {
        const std::string_view name = argv[i];
        // The bound is tested first: for "cast -o", i is 2 and argc is 3, so there is no argv[3]
        // to take as the value.
        if (i + 1 >= argc || std::find(command.allowed.begin(), command.allowed.end(), name) == command.allowed.end() ||
            opts.contains(name))
            throw UsageError{};
        opts.emplace(std::string(name), argv[i + 1]);
    }
    for (std::string_view name : command.required)
        if (!opts.contains(name)) throw UsageError{};
    return opts;
}

// Without the option the mode is truecolor. Values are checked here and not in parse_options, so
// for page a file that cannot be read is reported before a bad colour name.
kav::ColourMode colour_mode(const Options& opts) {
    const auto it = opts.find("--colours");
    if (it == opts.end() || it->second == "truecolor") return kav::ColourMode::truecolor;
    if (it->second == "256") return kav::ColourMode::indexed256;
    if (it->second == "16") return kav::ColourMode::ansi16;
    throw UsageError{};
}

// The recording's start as its header gives it: SOURCE_DATE_EPOCH where a
// build asks for output it can reproduce, else now.
std::int64_t recording_time() {
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        char* end = nullptr;
        const long long t = std::strtoll(epoch, &end, 10);
        // The whole value must be a number of zero or more: "12x" stops at the x and falls back to
        // the current time, as does an empty value.
        if (end != epoch && *end == '\0' && t >= 0) return t;
    }
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The test is on in, not text: inserting an empty file sets the fail bit of text only, so such
    // a file is returned as an empty string, while one that did not open throws.
    if (!in) throw std::runtime_error("cannot read " + path);
    return text.str();
}

void write_output(const Options& opts, const std::string& text) {
    const auto it = opts.find("-o");
    if (it == opts.end()) {
        // The flush comes before the test so that an error in writing buffered text is noticed.
        std::cout << text << std::flush;
        if (!std::cout) throw std::runtime_error("cannot write standard output");
        return;
    }
    std::ofstream out(it->second, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing writes out what is still buffered and records a failure in the stream, so the test
    // must follow it.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + it->second);
}

std::string cast(const Options& opts) {
    const kav::ColourMode mode = colour_mode(opts);
    // The same mode goes to the recording and to the text made from it, so the two agree on
    // colours.
    return kav::reel::cast_text(kav::reel::record_rolling_pass(mode), mode, recording_time());
}

// A name made only of digits is compared with the hold numbers as text, so "3" finds hold 3 but
// "03" finds none. Anything else is a routine name, and its first hold in order is taken. The
// result refers into holds, which must outlive it.
const kav::reel::Hold& find_hold(const std::vector<kav::reel::Hold>& holds, const std::string& which) {
    const bool number = !which.empty() && which.find_first_not_of("0123456789") == std::string::npos;
    for (const kav::reel::Hold& h : holds)
        if (number ? std::to_string(h.number) == which : h.routine == which) return h;
    throw std::runtime_error("no hold " + which + " in a pass of " + std::to_string(holds.size()) + " holds");
}

std::string make(std::string_view command, const Options& opts) {
    if (command == "cast") return cast(opts);
    if (command == "page") {
        const std::string page = read_file(opts.at("--template"));
        const std::string script = read_file(opts.at("--script"));
        const std::string style = read_file(opts.at("--style"));
        // Recorded after the three files are read, so a missing one fails before a pass is played.
        const std::string recording = cast(opts);
        std::string why;
        // An empty result means failure, with the reason left in why.
        auto out = kav::reel::player_page({page, script, style, recording}, why);
        if (!out) throw std::runtime_error(why);
        return std::move(*out);
    }
    // Whatever is neither cast nor page plays a manual pass, and whatever is not sheet is then
    // treated as svg. A new entry in commands needs its own branch here, or it ends up asking for
    // --hold.
    const auto holds = kav::reel::play_manual_pass();
    if (command == "sheet") return kav::reel::contact_sheet(holds);
    const kav::reel::Hold& h = find_hold(holds, opts.at("--hold"));
    return kav::reel::screen_svg(h.cells, h.cursor_x, h.cursor_y, true);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc < 2) throw UsageError{};
        const auto command =
            std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return c.name == argv[1]; });
        if (command == commands.end()) throw UsageError{};
        const Options opts = parse_options(*command, argc, argv);
        // Written only once complete, so a failed run leaves no half file.
        write_output(opts, make(command->name, opts));
    } catch (const UsageError&) {
        // The view covers a whole string literal, so data() ends in the null that fputs needs.
        std::fputs(usage_text.data(), stderr);
        return status_usage;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kavreel: %s\n", e.what());
        return status_failed;
    }
    return 0;
}
