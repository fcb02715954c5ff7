// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Runs a program on a pseudo-terminal of 80 x 25 that this helper emulates,
// as a chosen terminal would: it answers cursor position queries (or not),
// draws every glyph outside ASCII one or two columns wide, and keeps the
// screen. It plays a list of steps against the program and reports, one line
// each, what the terminal was sent that matters for the compatibility checks.
//
// usage: kav_compat_pty [--wide] [--silent] [--no-sync] [--latin1] [--tcap] [--decrqss]
//                       [--osc4] [--session-leader] STEP... -- PROGRAM [ARG...]
//   --wide    every glyph outside ASCII takes two columns, as a CJK terminal
//             draws the ambiguous-width ones, but for the Latin-1 letters
//             that are not ambiguous (else one column)
//   --silent  cursor position queries and mode queries get no answer
//   --no-sync the terminal has no synchronized output: mode 2026 is not
//             reported (else DECRQM reports it reset, and updates in it are
//             shown at their end)
//   --latin1  bytes are not decoded as UTF-8: each one from 0xA0 up is a glyph
//             of its own, 0x80-0x9F are (ignored) controls
//   --tcap    XTGETTCAP is answered as xterm with direct colour does: RGB is
//             8/8/8, every other name unknown (else no answer)
//   --decrqss DECRQSS for SGR is answered as xterm does, a 24-bit background
//             in its colon form (else no answer)
//   --osc4    OSC 4 colour queries are answered (else ignored)
//   --session-leader  the program leads the terminal's session itself, as a
//             forced command over ssh does: no job-control shell is above it
//             (else it runs as a job of this helper, as under a shell)
// Steps, each bounded by a time-out:
//   text:T       wait until the screen shows T
//   keys:K       type K (\r, \e, \xNN and \\ are understood)
//   signal:NAME  send the signal (TERM, INT, HUP, QUIT, TSTP, CONT, KILL)
//   query        wait until the program has asked for the cursor position
//   stopped      wait until the program has stopped
//   cont         send SIGCONT
//   dump:FILE    write the screen to FILE, one row a line
//   sent:FILE    wait until the program has sent FILE's bytes, as one run,
//                within its first MiB (else what it sent is written to
//                FILE.sent)
//   state        report the G0 set and the cursor as they are now
// A synchronized update is presented at its end, as terminals that know it
// do: text: does not see a screen half drawn. A terminal that did not report
// the mode counts the screen taken (the cursor shown) as its first frame.
// Report lines: "query", "palette-set <entries>", "palette-reset" (the Linux
// console's), "osc-palette-set <entry=rrggbb>...", "osc-palette-reset",
// "unpaired-sync-end" (mode 2026 reset outside an update), "frame"
// (once for a run of frames), "step <step>", "stopped", "exit status=N" or
// "exit signal=NAME"; at the end "wraps N" (glyphs that wrapped at the right
// edge), "bytes-outside-ascii N", "probe-wait-ms N" (from the first query
// to the first frame after it), "colours ansi16|indexed256|truecolor" (the
// widest colour form in frames) and the state as the program left it: "g0
// ascii|line-drawing cursor shown|hidden". Exit status 0 when every step was played and the program ended.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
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
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pty_session.hpp"

namespace {

constexpr int cols = 80;
constexpr int rows = 25;
// Applies to each waiting step separately, and once more to the wait for the program's end after
// the last step.
constexpr int step_timeout_ms = 10000;
// The longest wait for output before the program's status is looked at again. A stop does not wake
// the poll on the terminal, so this bounds how late it is noticed.
constexpr int poll_ms = 20;

struct Behaviour {
    bool wide = false;
    bool silent = false;
    bool sync = true;
    bool latin1 = false;
    bool tcap = false;
    bool decrqss = false;
    bool osc4 = false;
};

// A control string's text is kept up to this length; the rest is dropped.
constexpr std::size_t max_string = 1024;
// The program's bytes are kept from the start up to this many, for sent:.
constexpr std::size_t max_sent = std::size_t{1} << 20;

using Clock = std::chrono::steady_clock;

long long ms_since(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Example: U+2500 takes the last branch and becomes E2 94 80, from its top 4 bits, the middle 6
// and the low 6.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The VT100 line-drawing set, for the bytes 0x60-0x7E that have a glyph.
char32_t line_drawing(unsigned char c) {
    // The two tables pair up by position, so they must keep the same length and order: 'q' is at
    // index 5 and gives U+2500. A byte that is not listed is returned unchanged, so blanks still
    // print as blanks while the set is on.
    constexpr std::string_view from = "jklmnqtuvwx";
    constexpr std::array<char32_t, 11> to = {U'\u2518', U'\u2510', U'\u250C', U'\u2514', U'\u253C', U'\u2500',
                                             U'\u251C', U'\u2524', U'\u2534', U'\u252C', U'\u2502'};
    const std::size_t k = from.find(static_cast<char>(c));
    return k == std::string_view::npos ? c : to[k];
}

// The glyphs of U+0080-U+00FF that are not of ambiguous East Asian width,
// which CJK terminals draw narrow too.
bool narrow_latin1(char32_t c) {
    constexpr std::string_view ambiguous =
        "\xA1\xA4\xA7\xA8\xAA\xAD\xAE\xB0\xB1\xB2\xB3\xB4\xB6\xB7\xB8\xB9\xBA\xBC\xBD\xBE\xBF\xC6\xD0"
        "\xD7\xD8\xDE\xDF\xE0\xE1\xE6\xE8\xE9\xEA\xEC\xED\xF0\xF2\xF3\xF7\xF8\xF9\xFA\xFC\xFE";
    return c >= 0xA0 && c <= 0xFF && ambiguous.find(static_cast<char>(c)) == std::string_view::npos;
}

class Terminal {
public:
    Terminal(Behaviour behaviour, int master) : behaviour_(behaviour), master_(master) {
        // Blanks, not the zeros of the initialiser: a zero cell means the right half of a wide
        // glyph, and row_text() skips it.
        for (auto& row : grid_) row.fill(U' ');
    }

    void feed(std::string_view bytes) {
        if (sent_.size() < max_sent) sent_ += bytes.substr(0, max_sent - sent_.size());
        for (char c : bytes) {
            if (static_cast<unsigned char>(c) >= 0x80) ++outside_ascii_;
            step(static_cast<unsigned char>(c));
        }
    }

    [[nodiscard]] bool queried() const { return first_query_.has_value(); }
    [[nodiscard]] bool has_sent(std::string_view bytes) const { return sent_.find(bytes) != std::string::npos; }
    [[nodiscard]] const std::string& sent() const { return sent_; }

    // As a terminal that presents a synchronized update at its end: while
    // one is open the screen is half drawn and shows nothing yet.
    [[nodiscard]] bool shows(std::string_view text) const {
        if (updating_) return false;
        for (int y = 0; y < rows; ++y)
            if (row_text(y).find(text) != std::string::npos) return true;
        return false;
    }

    // Includes the blanks at the end of the row. A wide glyph fills two cells but appears once, so
    // such a row has fewer than 80 characters.
    [[nodiscard]] std::string row_text(int y) const {
        std::string s;
        for (int x = 0; x < cols; ++x)
            if (grid_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != 0)
                append_utf8(s, grid_[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
        return s;
    }

    void event(const std::string& e) {
        flush_palette();
        if (e == "frame" && first_query_ && !probe_wait_ms_) probe_wait_ms_ = ms_since(*first_query_);
        if (e == "frame") framed_ = true;
        if (e == "frame" && last_event_ == e) return;
        std::printf("%s\n", e.c_str());
        std::fflush(stdout);
        last_event_ = e;
    }

    void finish() {
        flush_palette();
        std::printf("wraps %d\n", wraps_);
        std::printf("bytes-outside-ascii %ld\n", outside_ascii_);
        if (probe_wait_ms_) std::printf("probe-wait-ms %lld\n", *probe_wait_ms_);
        constexpr std::array<const char*, 3> colour_forms = {"ansi16", "indexed256", "truecolor"};
        std::printf("colours %s\n", colour_forms[static_cast<std::size_t>(colour_form_)]);
        std::printf("%s\n", state().c_str());
    }

    [[nodiscard]] std::string state() const {
        return std::string("charset ") + (line_drawing_in_use() ? "line-drawing" : "ascii") + " cursor " +
               (cursor_shown_ ? "shown" : "hidden");
    }

private:
    enum class State { ground, esc, csi, designate, designate_g1, osc_start, osc, osc_esc, palette, dcs, dcs_esc };

    [[nodiscard]] bool line_drawing_in_use() const { return shifted_ ? g1_line_drawing_ : g0_line_drawing_; }

    void step(unsigned char b) {
        switch (state_) {
            case State::ground: ground(b); return;
            case State::esc: in_esc(b); return;
            case State::csi: in_csi(b); return;
            case State::designate:
                g0_line_drawing_ = b == '0';
                state_ = State::ground;
                return;
            case State::designate_g1:
                g1_line_drawing_ = b == '0';
                state_ = State::ground;
                return;
            case State::osc_start:
                if (b == 'P') {
                    state_ = State::palette;
                    palette_entry_.clear();
                } else if (b == 'R') {
                    event("palette-reset");
                    state_ = State::ground;
                } else {
                    state_ = State::osc;
                    string_.assign(1, static_cast<char>(b));
                }
                return;
            case State::palette:
                // The Linux console's form: exactly seven hex digits, no terminator.
                palette_entry_ += static_cast<char>(b);
                if (palette_entry_.size() == 7) {
                    palette_ += (palette_.empty() ? "" : " ") + palette_entry_;
                    state_ = State::ground;
                }
                return;
            case State::osc:
            case State::dcs:
                if (b == '\a' && state_ == State::osc) {
                    state_ = State::ground;
                    osc(string_, "\a");
                } else if (b == 0x1B) {
                    state_ = state_ == State::osc ? State::osc_esc : State::dcs_esc;
                } else if (string_.size() < max_string) {
                    string_ += static_cast<char>(b);
                }
                return;
            case State::osc_esc:
            case State::dcs_esc:
                if (b != '\\') {
                    state_ = state_ == State::osc_esc ? State::osc : State::dcs;
                    return;
                }
                if (state_ == State::osc_esc)
                    osc(string_, "\x1b\\");
                else
                    dcs(string_);
                state_ = State::ground;
                return;
        }
    }

    void ground(unsigned char b) {
        if (behaviour_.latin1 && b >= 0x80) {
            if (b >= 0xA0) put(b);
            return;
        }
        if (utf8_left_ > 0 && (b & 0xC0) == 0x80) {
            utf8_ = (utf8_ << 6) | (b & 0x3F);
            if (--utf8_left_ == 0) put(utf8_);
            return;
        }
        utf8_left_ = 0;
        if (b >= 0xC0) {
            utf8_left_ = b >= 0xE0 ? (b >= 0xF0 ? 3 : 2) : 1;
            utf8_ = b & (b >= 0xE0 ? (b >= 0xF0 ? 0x07 : 0x0F) : 0x1F);
            return;
        }
        if (b >= 0x80) return;
        if (b == 0x1B) {
            state_ = State::esc;
            return;
        }
        if (b >= 0x20 && b < 0x7F) {
            put(line_drawing_in_use() ? line_drawing(b) : b, true);
            return;
        }
        switch (b) {
            case 0x0E:  // SO: G1
                shifted_ = true;
                break;
            case 0x0F:  // SI: G0
                shifted_ = false;
                break;
            case '\r':
                x_ = 0;
                pending_wrap_ = false;
                break;
            case '\n': line_feed(); break;
            case '\b':
                if (x_ > 0) --x_;
                pending_wrap_ = false;
                break;
            default: break;
        }
    }

    void in_esc(unsigned char b) {
        flush_palette_unless(b == ']');
        state_ = State::ground;
        if (b == '[') {
            state_ = State::csi;
            params_.clear();
        } else if (b == '(') {
            state_ = State::designate;
        } else if (b == ')') {
            state_ = State::designate_g1;
        } else if (b == ']') {
            state_ = State::osc_start;
        } else if (b == 'P') {
            state_ = State::dcs;
            string_.clear();
        }
    }

    void in_csi(unsigned char b) {
        if (b >= 0x20 && b <= 0x3F) {
            params_ += static_cast<char>(b);
            return;
        }
        state_ = State::ground;
        const bool is_private = !params_.empty() && params_[0] == '?';
        std::vector<int> p;
        int v = -1;
        for (char c : is_private ? params_.substr(1) : params_) {
            if (c == ';') {
                p.push_back(v);
                v = -1;
            } else if (c >= '0' && c <= '9') {
                v = (v < 0 ? 0 : v * 10) + (c - '0');
            }
        }
        p.push_back(v);
        auto arg = [&p](std::size_t k, int def) { return k < p.size() && p[k] > 0 ? p[k] : def; };
        if (is_private) {
            if (p[0] == 2026 && b == 'l' && !updating_) event("unpaired-sync-end");
            if (p[0] == 2026 && (b == 'h' || b == 'l')) updating_ = b == 'h';
            if (p[0] == 2026 && b == 'h') event("frame");
            // DECRQM: mode 2026, reset.
            if (p[0] == 2026 && b == 'p' && params_.back() == '$' && behaviour_.sync && !behaviour_.silent) {
                reply("\x1b[?2026;2$y");
                sync_reported_ = true;
            }
            if (p[0] == 25) cursor_shown_ = b == 'h';
            if (p[0] == 25 && b == 'h' && !sync_reported_ && !framed_) event("frame");
            return;
        }
        pending_wrap_ = pending_wrap_ && b == 'm';
        if (b == 'm') sgr(p);
        switch (b) {
            case 'H':
            case 'f':
                y_ = std::min(arg(0, 1), rows) - 1;
                x_ = std::min(arg(1, 1), cols) - 1;
                break;
            case 'A': y_ = std::max(y_ - arg(0, 1), 0); break;
            case 'B': y_ = std::min(y_ + arg(0, 1), rows - 1); break;
            case 'C': x_ = std::min(x_ + arg(0, 1), cols - 1); break;
            case 'D': x_ = std::max(x_ - arg(0, 1), 0); break;
            case 'G': x_ = std::min(arg(0, 1), cols) - 1; break;
            case 'd': y_ = std::min(arg(0, 1), rows) - 1; break;
            case 'J':
                if (p[0] == 2)
                    for (auto& row : grid_) row.fill(U' ');
                break;
            case 'X':
                for (int x = x_; x < std::min(x_ + arg(0, 1), cols); ++x)
                    grid_[static_cast<std::size_t>(y_)][static_cast<std::size_t>(x)] = U' ';
                break;
            case 'b':
                // REP: the glyph last written, again, as if written.
                for (int k = 0; last_ && k < arg(0, 1); ++k) put(last_->ch, last_->single);
                break;
            case 'K':
                for (int x = p[0] == 2 ? 0 : x_; x < cols; ++x)
                    grid_[static_cast<std::size_t>(y_)][static_cast<std::size_t>(x)] = U' ';
                break;
            case 'n':
                if (p[0] == 6) answer_query();
                break;
            default: break;
        }
    }

    // The attributes: the widest colour form that frames use, and the 24-bit
    // background, for DECRQSS.
    void sgr(const std::vector<int>& p) {
        for (std::size_t k = 0; k < p.size(); ++k) {
            const int v = p[k] < 0 ? 0 : p[k];
            if ((v == 38 || v == 48) && k + 1 < p.size() && (p[k + 1] == 2 || p[k + 1] == 5)) {
                const int form = p[k + 1] == 2 ? 2 : 1;
                if (framed_) colour_form_ = std::max(colour_form_, form);
                if (v == 48 && form == 2 && k + 4 < p.size())
                    background_ = "48:2::" + std::to_string(p[k + 2]) + ":" + std::to_string(p[k + 3]) + ":" +
                                  std::to_string(p[k + 4]);
                k += form == 2 ? 4 : 2;
            } else if (v == 0 || v == 49 || (v >= 40 && v <= 47)) {
                background_.clear();
            }
        }
    }

    void reply(const std::string& bytes) {
        [[maybe_unused]] const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    }

    // XTGETTCAP (+q) and DECRQSS ($q), as xterm answers them.
    void dcs(const std::string& text) {
        if (text.starts_with("+q") && behaviour_.tcap) {
            for (std::size_t at = 2; at <= text.size();) {
                const std::size_t end = std::min(text.find(';', at), text.size());
                const std::string name = text.substr(at, end - at);
                // RGB, hex-encoded; xterm stops at the first name it does not know.
                if (name != "524742") {
                    reply("\x1bP0+r" + name + "\x1b\\");
                    break;
                }
                reply("\x1bP1+r" + name + "=382f382f38\x1b\\");
                at = end + 1;
            }
        }
        if (text == "$qm" && behaviour_.decrqss)
            reply("\x1bP1$r0" + (background_.empty() ? std::string() : ";" + background_) + "m\x1b\\");
    }

    // OSC 4 (set and query palette entries) and OSC 104 (reset them all).
    void osc(const std::string& text, const char* terminator) {
        if (text == "104") {
            event("osc-palette-reset");
            return;
        }
        if (!text.starts_with("4;")) return;
        std::vector<std::string> fields;
        for (std::size_t at = 2; at <= text.size();) {
            const std::size_t end = std::min(text.find(';', at), text.size());
            fields.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        std::string set;
        for (std::size_t k = 0; k + 1 < fields.size(); k += 2) {
            const std::string& colour = fields[k + 1];
            if (colour == "?") {
                // Each entry its own colour, so that what is written back can be told apart.
                char told[32];
                std::snprintf(told, sizeof told, ";rgb:cd%02x/0000/0000", std::atoi(fields[k].c_str()) & 0xFF);
                if (behaviour_.osc4) reply("\x1b]4;" + fields[k] + told + terminator);
                continue;
            }
            // rgb:rr/gg/bb
            std::string rgb = colour.starts_with("rgb:") ? colour.substr(4) : "?";
            rgb.erase(std::remove(rgb.begin(), rgb.end(), '/'), rgb.end());
            set += " " + fields[k] + "=" + rgb;
        }
        if (!set.empty()) event("osc-palette-set" + set);
    }

    void answer_query() {
        event("query");
        if (!first_query_) first_query_ = Clock::now();
        if (behaviour_.silent) return;
        reply("\x1b[" + std::to_string(y_ + 1) + ";" + std::to_string(x_ + 1) + "R");
    }

    void put(char32_t ch, bool single = false) {
        const int width = behaviour_.wide && !single && ch >= 0x80 && !narrow_latin1(ch) ? 2 : 1;
        if (pending_wrap_ || x_ + width > cols) {
            // A glyph past the right edge: the row no longer fits in 80 columns.
            ++wraps_;
            x_ = 0;
            line_feed();
        }
        auto& row = grid_[static_cast<std::size_t>(y_)];
        row[static_cast<std::size_t>(x_)] = ch;
        if (width == 2) row[static_cast<std::size_t>(x_ + 1)] = 0;
        last_ = Written{ch, single};
        x_ += width;
        pending_wrap_ = x_ == cols;
        if (pending_wrap_) x_ = cols - 1;
    }

    void line_feed() {
        pending_wrap_ = false;
        if (y_ < rows - 1) {
            ++y_;
            return;
        }
        // On the bottom row the screen scrolls: the rows move up by one, the top row is lost and a
        // blank one comes in.
        for (int y = 0; y + 1 < rows; ++y) grid_[static_cast<std::size_t>(y)] = grid_[static_cast<std::size_t>(y + 1)];
        grid_[rows - 1].fill(U' ');
    }

    void flush_palette_unless(bool more) {
        if (!more) flush_palette();
    }
    // Prints by itself and not through event(), which calls this first. Setting last_event_ makes
    // a frame that follows count as a new run.
    void flush_palette() {
        if (palette_.empty()) return;
        const std::string e = "palette-set " + palette_;
        palette_.clear();
        std::printf("%s\n", e.c_str());
        last_event_ = e;
    }

    Behaviour behaviour_;
    int master_;
    std::array<std::array<char32_t, cols>, rows> grid_{};
    int x_ = 0;
    int y_ = 0;
    bool pending_wrap_ = false;
    bool g0_line_drawing_ = false;
    bool g1_line_drawing_ = false;
    bool shifted_ = false;
    struct Written {
        char32_t ch;
        bool single;
    };
    std::optional<Written> last_;
    bool cursor_shown_ = true;
    State state_ = State::ground;
    std::string params_;
    std::string palette_entry_;
    std::string palette_;
    std::string string_;      // the text of the control string being read
    std::string background_;  // the 24-bit background set, in xterm's report form
    std::string sent_;        // the bytes the program sent, from the start
    bool framed_ = false;
    bool updating_ = false;  // inside a synchronized update
    bool sync_reported_ = false;
    int colour_form_ = 0;  // index into the forms the report names
    char32_t utf8_ = 0;
    int utf8_left_ = 0;
    int wraps_ = 0;
    long outside_ascii_ = 0;
    std::string last_event_;
    std::optional<Clock::time_point> first_query_;
    std::optional<long long> probe_wait_ms_;
};

// Example: \x03 becomes the single byte 3. A backslash at the very end stands for itself, and an
// escape without a meaning of its own gives the character after the backslash, so two backslashes
// give one.
std::string unescape(std::string_view s) {
    std::string out;
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (s[k] != '\\' || k + 1 == s.size()) {
            out += s[k];
            continue;
        }
        const char c = s[++k];
        if (c == 'r')
            out += '\r';
        else if (c == 'e')
            out += '\x1b';
        else if (c == 'x' && k + 2 < s.size()) {
            out += static_cast<char>(std::strtol(std::string(s.substr(k + 1, 2)).c_str(), nullptr, 16));
            k += 2;
        } else
            out += c;
    }
    return out;
}

// Returns 0 for an unknown name. The caller has to check for it, because kill() with signal 0
// sends nothing and still succeeds.
int signal_named(std::string_view name) {
    struct Named {
        std::string_view name;
        int sig;
    };
    constexpr std::array<Named, 7> names = {{{"TERM", SIGTERM},
                                             {"INT", SIGINT},
                                             {"HUP", SIGHUP},
                                             {"QUIT", SIGQUIT},
                                             {"TSTP", SIGTSTP},
                                             {"CONT", SIGCONT},
                                             {"KILL", SIGKILL}}};
    for (const Named& n : names)
        if (n.name == name) return n.sig;
    return 0;
}

const char* name_of_signal(int sig) {
    switch (sig) {
        case SIGTERM: return "TERM";
        case SIGINT: return "INT";
        case SIGHUP: return "HUP";
        case SIGQUIT: return "QUIT";
        case SIGKILL: return "KILL";
        case SIGSEGV: return "SEGV";
        case SIGABRT: return "ABRT";
        case SIGPIPE: return "PIPE";
        default: return "OTHER";
    }
}

}  // namespace

int main(int argc, char** argv) {
    Behaviour behaviour;
    bool session_leader = false;
    std::vector<std::string> steps;
    int k = 1;
    for (; k < argc && std::string_view(argv[k]) != "--"; ++k) {
        const std::string_view a = argv[k];
        if (a == "--wide") {
            behaviour.wide = true;
        } else if (a == "--silent") {
            behaviour.silent = true;
        } else if (a == "--no-sync") {
            behaviour.sync = false;
        } else if (a == "--latin1") {
            behaviour.latin1 = true;
        } else if (a == "--tcap") {
            behaviour.tcap = true;
        } else if (a == "--decrqss") {
            behaviour.decrqss = true;
        } else if (a == "--osc4") {
            behaviour.osc4 = true;
        } else if (a == "--session-leader") {
            session_leader = true;
        } else {
            steps.emplace_back(a);
        }
    }
    if (k + 1 >= argc) {
        std::fputs(
            "usage: kav_compat_pty [--wide] [--silent] [--no-sync] [--latin1] [--tcap] [--decrqss] [--osc4] "
            "[--session-leader] STEP... -- PROGRAM [ARG...]\n",
            stderr);
        return 2;
    }
    char** program = argv + k + 1;

    const auto job = kav_test::start_on_pty(program, cols, rows, session_leader);
    if (!job) return 1;
    const int master = job->master;
    const pid_t pid = job->pid;

    Terminal term(behaviour, master);
    bool exited = false;
    bool stopped = false;
    bool ok = true;
    auto pump = [&](int timeout_ms) {
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, timeout_ms) > 0 && (p.revents & POLLIN) != 0) {
            std::array<char, 4096> buf{};
            const ssize_t n = ::read(master, buf.data(), buf.size());
            if (n > 0) term.feed(std::string_view(buf.data(), static_cast<std::size_t>(n)));
        }
        int status = 0;
        const pid_t w = exited ? 0 : waitpid(pid, &status, WNOHANG | WUNTRACED | WCONTINUED);
        if (w != pid) return;
        if (WIFSTOPPED(status)) {
            stopped = true;
            term.event("stopped");
        } else if (WIFCONTINUED(status)) {
            stopped = false;
        } else {
            // Whatever it wrote before it ended is read first.
            for (pollfd q{master, POLLIN, 0}; ::poll(&q, 1, 0) > 0 && (q.revents & POLLIN) != 0;) {
                std::array<char, 4096> buf{};
                const ssize_t n = ::read(master, buf.data(), buf.size());
                if (n <= 0) break;
                term.feed(std::string_view(buf.data(), static_cast<std::size_t>(n)));
            }
            exited = true;
            if (WIFEXITED(status))
                term.event("exit status=" + std::to_string(WEXITSTATUS(status)));
            else
                term.event(std::string("exit signal=") + name_of_signal(WTERMSIG(status)));
        }
    };
    auto wait_for = [&](auto done) {
        const auto start = Clock::now();
        while (!done()) {
            if (ms_since(start) > step_timeout_ms) return false;
            pump(poll_ms);
        }
        return true;
    };

    for (const std::string& s : steps) {
        if (!ok || exited) {
            ok = false;
            break;
        }
        term.event("step " + s);
        const std::string_view arg = std::string_view(s).substr(s.find(':') + 1);
        if (s.starts_with("text:")) {
            // Text the program shows as it ends counts: it may be read in one go with the end.
            ok = wait_for([&] { return term.shows(arg) || exited; }) && term.shows(arg);
        } else if (s.starts_with("keys:")) {
            const std::string keys = unescape(arg);
            ok = ::write(master, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
        } else if (s.starts_with("signal:")) {
            const int sig = signal_named(arg);
            ok = sig != 0 && kill(pid, sig) == 0;
        } else if (s == "query") {
            ok = wait_for([&] { return term.queried() || exited; }) && term.queried();
        } else if (s == "stopped") {
            ok = wait_for([&] { return stopped || exited; }) && !exited;
        } else if (s == "cont") {
            ok = kill(pid, SIGCONT) == 0;
        } else if (s == "state") {
            term.event(term.state());
        } else if (s.starts_with("sent:")) {
            std::ifstream in{std::string(arg), std::ios::binary};
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            ok = in.good() || in.eof();
            ok = ok && !bytes.empty() && wait_for([&] { return term.has_sent(bytes) || exited; }) &&
                 term.has_sent(bytes);
            // What was sent instead, beside it, for the failure's report.
            if (!ok) std::ofstream(std::string(arg) + ".sent", std::ios::binary) << term.sent();
        } else if (s.starts_with("dump:")) {
            std::ofstream out{std::string(arg)};
            for (int y = 0; y < rows; ++y) out << term.row_text(y) << '\n';
            ok = static_cast<bool>(out);
        } else {
            std::fprintf(stderr, "kav_compat_pty: unknown step %s\n", s.c_str());
            ok = false;
        }
        if (!ok) std::printf("FAIL: step %s\n", s.c_str());
    }
    if (!wait_for([&] { return exited; })) {
        std::printf("FAIL: the program did not end\n");
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        ok = false;
    }
    term.finish();
    return ok ? 0 : 1;
}
