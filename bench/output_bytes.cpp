// What the terminal host sends for whole rolling passes, per colour mode:
// every presented frame of a headless rolling run goes through a TermRenderer,
// as in the terminal host, and the bytes are counted. Beside them, a renderer
// that repaints the whole screen for every frame that changed anything, and
// the lower bound: the changed cells' own UTF-8 bytes, with no cursor moves
// or colours at all.
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/rolling_passes.hpp"
#include "console/cp437.hpp"
#include "console/term_output.hpp"

namespace {

using kav::ColourMode;
using kav::Frame;
using kav::Millis;

struct NamedCaps {
    const char* name;
    kav::TerminalCaps caps;
};

// A UTF-8 terminal in each colour mode; the Linux console also has its
// palette set to the VGA colours whenever the screen is cleared.
const std::array<NamedCaps, 4> modes = {{
    {"ansi16", {.colours = ColourMode::ansi16}},
    {"linux16", {.colours = ColourMode::linux16, .linux_palette = true}},
    {"indexed256", {.colours = ColourMode::indexed256}},
    {"truecolor", {.colours = ColourMode::truecolor}},
}};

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
    long other = 0;   // synchronized-output brackets, clears, palette, character set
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
            else if (out[i + 2] == '?' || final == 'J')
                b.other += static_cast<long>(n);
            else
                b.moves += static_cast<long>(n);
        } else {
            if (out[i + 1] == ']') n = out.substr(i + 2, 1) == "P" ? palette_entry : 3;
            if (out[i + 1] == '(') n = 3;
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
            diff_.emplace_back(modes[m].caps);
            full_.emplace_back(modes[m].caps);
            bytes_[m].resize(static_cast<std::size_t>(passes));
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
        }
        last_ = f;
        first_ = false;
    }

    void pass_end(int pass, Millis length) { shapes_[static_cast<std::size_t>(pass - 1)].length = length; }

    [[nodiscard]] const PassShape& shape(int pass) const { return shapes_[static_cast<std::size_t>(pass - 1)]; }
    [[nodiscard]] const ModeBytes& bytes(std::size_t mode, int pass) const {
        return bytes_[mode][static_cast<std::size_t>(pass - 1)];
    }

private:
    std::vector<PassShape> shapes_;
    std::vector<kav::TermRenderer> diff_;
    std::vector<kav::TermRenderer> full_;
    std::array<std::vector<ModeBytes>, modes.size()> bytes_;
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
    std::printf("%-11s %8s %7s %7s %7s %7s %7s %12s %8s %7s %8s\n", "mode", "bytes", "glyphs", "colour", "moves",
                "other", "B/cell", "x lower bnd", "full", "vs full", "pass 1");
    for (std::size_t m = 0; m < modes.size(); ++m) {
        const ModeBytes& b = c.bytes(m, pass);
        std::printf(
            "%-11s %8ld %7ld %7ld %7ld %7ld %7.2f %12.2f %8ld %6.1f%% %8ld\n", modes[m].name, b.sent,
            b.sent - b.colour - b.moves - b.other, b.colour, b.moves, b.other,
            s.changed_cells > 0 ? static_cast<double>(b.sent) / static_cast<double>(s.changed_cells) : 0.0,
            s.glyph_bytes > 0 ? static_cast<double>(b.sent) / static_cast<double>(s.glyph_bytes) : 0.0, b.full_repaint,
            b.full_repaint > 0 ? 100.0 * static_cast<double>(b.sent) / static_cast<double>(b.full_repaint) : 0.0,
            c.bytes(m, 1).sent);
    }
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
    kav::bench::PassObserver observer;
    observer.frame = [&](const Frame& f, int p, Millis) { counter.frame(f, p); };
    observer.pass_end = [&](int p, Millis length) { counter.pass_end(p, length); };
    kav::bench::play_rolling_passes(host, pass, observer);

    if (nominal_only)
        std::printf("%lld\n", static_cast<long long>(counter.shape(pass).length));
    else
        print_table(counter, pass);
}
