// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The host for a real terminal: the controlling terminal (/dev/tty) shows the
// screen and gives the keys, so standard output carries only messages.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/capabilities.hpp"
#include "console/host.hpp"
#include "console/key_decoder.hpp"
#include "console/term_output.hpp"
#include "console/viewer_pacing.hpp"

namespace kav {

// Whether fd is the terminal of this process's session: the one /dev/tty
// stands for, which its own device numbers do not tell.
[[nodiscard]] bool is_controlling_terminal(int fd);

class TerminalHost final : public Host {
public:
    // Opens the controlling terminal; nullptr when there is none, or when a
    // TerminalHost is already open (the signal handlers serve just one).
    static std::unique_ptr<TerminalHost> open();
    // Restores the terminal (idempotent) and puts the signal handlers back.
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    void teletype(std::string_view bytes) override;
    void begin_screen() override;
    void present(const Screen& screen, PresentReason why) override;
    Millis now() override;
    void wait_until(Millis deadline) override;
    bool wait_key_until(Millis deadline) override;
    bool key_available() override;
    int read_key() override;
    void write_stdout(std::string_view text) override;
    [[noreturn]] void exit(int status) override;

private:
    TerminalHost(int tty_fd, EnvFacts env, TerminfoFacts terminfo, const TerminalCaps& caps, bool stdout_is_tty);

    void ensure_raw_input();
    // Applies what the signal handlers flagged; true when a repaint is due.
    bool take_signal_flags();
    void update_size();
    void repaint_last_frame();
    // Asks the terminal the probe's questions, waiting a bounded time.
    ProbeAnswers await_probe_answers();
    // Until the deadline, or until a key is queued when want_key; true when
    // a key is queued. Ends early, false, when want_key and the input ends,
    // and when the probe runs and has all its answers.
    bool wait(Millis deadline, bool want_key);
    // Reads whatever the terminal has sent without waiting.
    void read_pending_input();
    void read_input();
    void drain_wake_pipe();

    // The way out to the terminal never blocks: what it does not take at
    // once stays pending, and the waits send the rest as it reads on.
    void write_tty(std::string_view bytes);
    // Sends what the terminal takes now; true once nothing is pending.
    bool send_pending();
    // The pending bytes, then the newest frame and a bell, if due; paced,
    // the frame waits while pacing_ holds it back.
    void send_frames(bool paced = true);
    [[nodiscard]] bool output_due(bool paced = false);
    // Sends everything due, waiting for the terminal until the deadline.
    void settle(Millis deadline);
    // Tells pacing_ of the answers the key decoder took.
    void note_answers();

    int tty_fd_;
    bool stdout_is_tty_;
    bool input_open_ = true;
    bool output_open_ = true;
    bool screen_taken_ = false;
    // What the capabilities were decided from, for the probe's answers.
    EnvFacts env_;
    TerminfoFacts terminfo_;
    TerminalCaps caps_;
    GlyphTable teletype_glyphs_;
    KeyDecoder decoder_;
    // Runs while begin_screen waits for the probe's answers.
    std::optional<TerminalProbe> probe_;
    TermRenderer renderer_;
    ViewerPacing pacing_;
    // Set on the way out: a wait ends once no answer is owed, so that none
    // reaches the shell after us.
    bool draining_answers_ = false;

    // The frame last presented, to repaint after a resize or a resume.
    bool have_frame_ = false;
    CellGrid last_cells_{};
    int last_cursor_x_ = 1;
    int last_cursor_y_ = 1;
    std::uint8_t last_attr_ = default_attr;
    std::uint64_t last_revision_ = 0;
    // The frame above is newer than what was last rendered.
    bool frame_due_ = false;
    bool bell_due_ = false;
    // Bytes for the terminal, sent up to pending_sent_: never more than one
    // frame, as the next is rendered only once these have gone.
    std::string pending_;
    std::size_t pending_sent_ = 0;
    // Set when a message went to standard output over the frame: presenting
    // that same model again must not paint over the message.
    std::optional<std::uint64_t> message_revision_;
};

}  // namespace kav
