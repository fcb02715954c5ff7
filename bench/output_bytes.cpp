// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// What the terminal host sends for whole rolling passes, per colour mode:
// every presented frame of a headless rolling run goes through a TermRenderer,
// as in the terminal host, with the capabilities of a terminfo entry, and the
// bytes are counted. Beside them, ncurses presenting the same frames on the
// same entry (where the benchmark was built with it), a renderer that repaints
// the whole screen for every frame that changed anything, and the lower bound:
// the changed cells' own UTF-8 bytes, with no cursor moves or colours at all.
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tools/passes.hpp"
#ifdef KAV_BENCH_NCURSES
#include "bench/curses_screens.hpp"
#endif
#include "console/capabilities.hpp"
#include "console/cp437.hpp"
#include "console/term_output.hpp"

namespace {

using kav::ColourMode;
using kav::Frame;
using kav::Millis;

// What the terminal answered at start-up, beyond its widths (all one column).
enum class Answered : std::uint8_t {
    rep,           // REP repeats after ASCII and after UTF-8, as xterm's does
    rep_ascii,     // only after ASCII, as tmux 3.3's does
    rep_and_sync,  // both, and it reported mode 2026
    no_rep,        // REP repeats nothing, as on the Linux console
    nothing,       // no answer at all: the entry's choices
};

struct Mode {
    const char* name;
    const char* term;  // the terminfo entry both renderers follow
    ColourMode colours;
    bool utf8;
    Answered answered;
#ifdef KAV_BENCH_NCURSES
    kav::bench::CursesColours curses_colours;
#endif
};

#ifdef KAV_BENCH_NCURSES
#define KAV_CURSES(c) , kav::bench::CursesColours::c
#else
#define KAV_CURSES(c)
#endif

// A UTF-8 terminal in each colour mode, one that is not UTF-8, where frames
// take the line-drawing set, and tmux, which repeats one-byte glyphs only;
// then the 16-colour xterm again, answering nothing and reporting mode 2026:
// what each answer to the start-up probe saves or costs.
const std::array<Mode, 8> modes = {{
    {"ansi16", "xterm-256color", ColourMode::ansi16, true, Answered::rep KAV_CURSES(ansi16)},
    {"linux16", "linux", ColourMode::linux16, true, Answered::no_rep KAV_CURSES(bold8)},
    {"indexed256", "xterm-256color", ColourMode::indexed256, true, Answered::rep KAV_CURSES(indexed256)},
    {"truecolor", "xterm-direct", ColourMode::truecolor, true, Answered::rep KAV_CURSES(direct)},
    {"ansi16 8bit", "xterm-256color", ColourMode::ansi16, false, Answered::rep KAV_CURSES(ansi16)},
    {"ansi16 tmux", "tmux-256color", ColourMode::ansi16, true, Answered::rep_ascii KAV_CURSES(ansi16)},
    {"ansi16 mute", "xterm-256color", ColourMode::ansi16, true, Answered::nothing KAV_CURSES(ansi16)},
    {"ansi16 sync", "xterm-256color", ColourMode::ansi16, true, Answered::rep_and_sync KAV_CURSES(ansi16)},
}};

constexpr const char* utf8_locale = "C.UTF-8";

// The record kavtor decides for the mode's entry and answers, in the mode's colours.
kav::TerminalCaps caps_of(const Mode& m) {
    const kav::EnvFacts env{m.term, "", m.utf8 ? utf8_locale : "C", "", ""};
    constexpr int repeated = 3;
    constexpr int not_repeated = 1;
    constexpr int mode_reset = 2;
    kav::ProbeAnswers answers;
    if (m.answered != Answered::nothing) {
        answers.widths = {1, 1, 1, 1};
        answers.rep_advance = m.answered == Answered::no_rep ? not_repeated : repeated;
        answers.rep_utf8_advance =
            m.answered == Answered::rep_ascii || m.answered == Answered::no_rep ? not_repeated : repeated;
    }
    if (m.answered == Answered::rep_and_sync) answers.sync_mode = mode_reset;
    kav::TerminalCaps caps = kav::decide_caps(env, kav::terminfo_facts(m.term), answers);
    caps.colours = m.colours;
    return caps;
}

// What a pass cost, whatever the colour mode.
struct PassShape {
    long presentations = 0;
    long changed_frames = 0;  // cells or cursor differ from the frame before
    long changed_cells = 0;
    long glyph_bytes = 0;  // the changed cells' own UTF-8
    Millis hold_ms = 0;
    Millis length = 0;
};

struct ModeBytes {
    long sent = 0;
    long full_repaint = 0;
    // Where the sent bytes go besides the glyphs.
    long colour = 0;  // SGR
    long moves = 0;   // cursor addressing, CR, LF, BS
    long erase = 0;   // ECH, EL and REP
    long other = 0;   // synchronized-output brackets, clears, palette, character set
    long curses = 0;  // what ncurses sent for the same frames
};

// Adds the escape sequences and control bytes of what was sent to their kinds.
void classify(std::string_view out, ModeBytes& b) {
    constexpr std::size_t palette_entry = 10;  // ESC ] P n rrggbb
    for (std::size_t i = 0; i < out.size();) {
        const char c = out[i];
        if (c == '\r' || c == '\n' || c == '\b') {
            ++b.moves;
            ++i;
            continue;
        }
        if (c == '\x0e' || c == '\x0f') {
            ++b.other;
            ++i;
            continue;
        }
        if (c != '\x1b' || i + 1 >= out.size()) {
            ++i;
            continue;
        }
        std::size_t n = 2;
        if (out[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < out.size() && (out[end] < 0x40 || out[end] > 0x7E)) ++end;
            n = std::min(end + 1, out.size()) - i;
            const char final = end < out.size() ? out[end] : '\0';
            if (final == 'm')
                b.colour += static_cast<long>(n);
            else if (final == 'X' || final == 'K' || final == 'b')
                b.erase += static_cast<long>(n);
            else if (out[i + 2] == '?' || final == 'J')
                b.other += static_cast<long>(n);
            else
                b.moves += static_cast<long>(n);
        } else {
            if (out[i + 1] == ']') n = out.substr(i + 2, 1) == "P" ? palette_entry : 3;
            if (out[i + 1] == '(' || out[i + 1] == ')') n = 3;
            n = std::min(n, out.size() - i);
            b.other += static_cast<long>(n);
        }
        i += n;
    }
}

class Counter {
public:
    explicit Counter(int passes) : shapes_(static_cast<std::size_t>(passes)) {
        for (std::size_t m = 0; m < modes.size(); ++m) {
            const kav::TerminalCaps caps = caps_of(modes[m]);
            diff_.emplace_back(caps);
            full_.emplace_back(caps);
            bytes_[m].resize(static_cast<std::size_t>(passes));
#ifdef KAV_BENCH_NCURSES
            curses_.push_back(std::make_unique<kav::bench::CursesScreen>(modes[m].term, modes[m].curses_colours,
                                                                         utf8_locale, modes[m].utf8));
#endif
        }
    }

    void frame(const Frame& f, int pass) {
        const auto p = static_cast<std::size_t>(pass - 1);
        PassShape& shape = shapes_[p];
        if (first_) {
            // What the terminal host sends when it takes the screen.
            for (std::size_t m = 0; m < modes.size(); ++m) {
                const std::string opening = diff_[m].take_screen();
                bytes_[m][p].sent += static_cast<long>(opening.size());
                classify(opening, bytes_[m][p]);
                bytes_[m][p].full_repaint += static_cast<long>(full_[m].take_screen().size());
            }
        }
        ++shape.presentations;
        if (f.reason.kind == kav::PresentKind::hold) shape.hold_ms += static_cast<Millis>(f.reason.value) * 1000;

        long cells = 0;
        for (std::size_t i = 0; i < f.cells.size(); ++i) {
            if (!first_ && f.cells[i] == last_.cells[i]) continue;
            ++cells;
            glyph_.clear();
            kav::append_cp437_utf8(glyph_, f.cells[i].ch);
            shape.glyph_bytes += static_cast<long>(glyph_.size());
        }
        const bool changed = first_ || cells > 0 || f.cursor_x != last_.cursor_x || f.cursor_y != last_.cursor_y;
        shape.changed_cells += cells;
        if (changed) ++shape.changed_frames;

        const long bell = f.reason.kind == kav::PresentKind::bell ? 1 : 0;
        for (std::size_t m = 0; m < modes.size(); ++m) {
            ModeBytes& b = bytes_[m][p];
            const std::string out = diff_[m].render(f.cells, f.cursor_x, f.cursor_y);
            b.sent += static_cast<long>(out.size()) + bell;
            classify(out, b);
            if (changed) {
                full_[m].invalidate();
                b.full_repaint += static_cast<long>(full_[m].render(f.cells, f.cursor_x, f.cursor_y).size());
            }
            b.full_repaint += bell;
#ifdef KAV_BENCH_NCURSES
            b.curses += curses_[m]->present(f.cells, f.cursor_x, f.cursor_y) + bell;
#endif
        }
        last_ = f;
        first_ = false;
    }

    void pass_end(int pass, Millis length) { shapes_[static_cast<std::size_t>(pass - 1)].length = length; }

    [[nodiscard]] const PassShape& shape(int pass) const { return shapes_[static_cast<std::size_t>(pass - 1)]; }
    [[nodiscard]] bool curses_ok(std::size_t mode) const {
#ifdef KAV_BENCH_NCURSES
        return curses_[mode]->ok();
#else
        (void)mode;
        return false;
#endif
    }
    [[nodiscard]] const ModeBytes& bytes(std::size_t mode, int pass) const {
        return bytes_[mode][static_cast<std::size_t>(pass - 1)];
    }

private:
    std::vector<PassShape> shapes_;
    std::vector<kav::TermRenderer> diff_;
    std::vector<kav::TermRenderer> full_;
    std::array<std::vector<ModeBytes>, modes.size()> bytes_;
#ifdef KAV_BENCH_NCURSES
    std::vector<std::unique_ptr<kav::bench::CursesScreen>> curses_;
#endif
    Frame last_{};
    bool first_ = true;
    std::string glyph_;
};

void print_table(const Counter& c, int pass) {
    const PassShape& s = c.shape(pass);
    std::printf(
        "Rolling pass %d: nominal length %.3f s (holds %.0f s, pauses %.3f s), "
        "%ld presentations (%ld changed a cell or the cursor), %ld changed cells, "
        "lower bound %ld bytes (the changed cells' UTF-8).\n\n",
        pass, static_cast<double>(s.length) / 1000, static_cast<double>(s.hold_ms) / 1000,
        static_cast<double>(s.length - s.hold_ms) / 1000, s.presentations, s.changed_frames, s.changed_cells,
        s.glyph_bytes);
    std::printf("%-11s %-14s %8s %7s %7s %7s %7s %7s %7s %12s %8s %7s %8s %8s %6s\n", "mode", "entry", "bytes",
                "glyphs", "colour", "moves", "erase", "other", "B/cell", "x lower bnd", "full", "vs full", "pass 1",
                "ncurses", "ratio");
    for (std::size_t m = 0; m < modes.size(); ++m) {
        const ModeBytes& b = c.bytes(m, pass);
        std::printf(
            "%-11s %-14s %8ld %7ld %7ld %7ld %7ld %7ld %7.2f %12.2f %8ld %6.1f%% %8ld", modes[m].name, modes[m].term,
            b.sent, b.sent - b.colour - b.moves - b.erase - b.other, b.colour, b.moves, b.erase, b.other,
            s.changed_cells > 0 ? static_cast<double>(b.sent) / static_cast<double>(s.changed_cells) : 0.0,
            s.glyph_bytes > 0 ? static_cast<double>(b.sent) / static_cast<double>(s.glyph_bytes) : 0.0, b.full_repaint,
            b.full_repaint > 0 ? 100.0 * static_cast<double>(b.sent) / static_cast<double>(b.full_repaint) : 0.0,
            c.bytes(m, 1).sent);
        if (c.curses_ok(m) && b.curses > 0)
            std::printf(" %8ld %6.3f\n", b.curses, static_cast<double>(b.sent) / static_cast<double>(b.curses));
        else
            std::printf(" %8s %6s\n", "n/a", "n/a");
    }
#ifndef KAV_BENCH_NCURSES
    std::printf("\nBuilt without ncurses (libncurses-dev): no comparison.\n");
#endif
}

[[noreturn]] void usage() {
    std::fputs(
        "usage: bench_output [--pass N] [--nominal-ms]\n"
        "Counts the bytes kavtor sends for rolling pass N (default 2, a pass as it repeats;\n"
        "pass 1 opens the demo) in each colour mode. --nominal-ms prints only pass N's\n"
        "nominal length in milliseconds: the sum of its holds and pauses.\n",
        stderr);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    int pass = 2;
    bool nominal_only = false;
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg = argv[k];
        if (arg == "--nominal-ms") {
            nominal_only = true;
        } else if (arg == "--pass" && k + 1 < argc) {
            const std::string_view n = argv[++k];
            const auto [ptr, ec] = std::from_chars(n.data(), n.data() + n.size(), pass);
            if (ec != std::errc{} || ptr != n.data() + n.size() || pass < 1) usage();
        } else {
            usage();
        }
    }

    Counter counter(pass);
    kav::HeadlessHost host;
    kav::PassObserver observer;
    observer.frame = [&](const Frame& f, int p, Millis) { counter.frame(f, p); };
    observer.pass_end = [&](int p, Millis length) { counter.pass_end(p, length); };
    kav::play_rolling_passes(host, pass, observer);

    if (nominal_only)
        std::printf("%lld\n", static_cast<long long>(counter.shape(pass).length));
    else
        print_table(counter, pass);
}
