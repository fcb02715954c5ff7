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

#include "console/sequences.hpp"
#include "console/terminal_signals.hpp"
#include "console/terminfo.hpp"

namespace kav {

using namespace term_signals;

namespace {

constexpr std::size_t read_chunk = 256;

// How long the way out waits for a terminal that has stopped reading for
// the last frame at an orderly exit (restore_wait, for the restore bytes).
constexpr Millis last_frame_wait = 500;

// How long the terminal has to answer the start-up probe: enough for an
// ssh link across a continent, short enough not to be noticed at start.
constexpr Millis width_probe_timeout = 200;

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
    std::string out(sgr_reset);
    out += erase_display;
    out += csi;
    out += std::to_string(y) + ";" + std::to_string(x);
    out += final_cursor_position;
    return out;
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
    if (const std::size_t n = decoder_.take_position_reports(); n > 0) pacing_.answers_taken(n, now());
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
        const Millis asked_at = now();
        const ProbeAnswers answers = await_probe_answers();
        caps_ = decide_caps(env_, terminfo_, answers);
        pacing_ = ViewerPacing(answers_position_queries(answers));
        // Answers still to come are answers, not keys, and a terminal that
        // sends them is paced once they come.
        pacing_.probe_unanswered(answers.positions_unanswered, asked_at);
        decoder_.owe_position_reports(answers.positions_unanswered);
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
            if (pacing_.give_up_probe_answers(now())) decoder_.owe_position_reports(pacing_.awaiting() ? 1 : 0);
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
