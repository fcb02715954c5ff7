// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Pacing by the viewer: a terminal that answers the cursor position query
// answers it only once it has shown everything sent before it, so a frame
// that ends with the query is known to be on the viewer's screen when the
// answer comes. The next frame waits for that answer, and the frames due
// meanwhile come to the viewer as one difference to the newest. A link that
// buffers what the terminal has not read yet (ssh's channel, the sockets)
// then holds one frame at most, where without the answers it could hold
// minutes of them. The schedule stays the clock's: only what is sent waits.
//
// Pure: the host tells the time, sends the query this hands out and says
// when the key decoder took an answer.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "console/capabilities.hpp"
#include "console/host.hpp"

namespace kav {

// Whether the terminal answered one of the start-up probe's cursor position
// queries: only then are frames paced by its answers.
[[nodiscard]] bool answers_position_queries(const ProbeAnswers& answers);

class ViewerPacing {
public:
    // How long a frame waits for the answer to the one before at first. A
    // terminal that takes longer on a frame (a slow link) gets twice its
    // slowest round trip, up to longest_wait: long enough for the 3 to 4 KB
    // screens of the busiest minute at 160 bytes a second. Each frame that
    // goes without the answer doubles the wait for the next, as far: a viewer that has stopped reading gets
    // fewer and fewer frames, and the link falls quiet, which is what lets
    // sshd's alive check ask a silent client whether it is still there.
    static constexpr Millis shortest_wait = 1000;
    static constexpr Millis longest_wait = 60'000;
    // An answer not come by then is taken as lost (a terminal that dropped
    // it): the next frame asks again.
    static constexpr Millis lost_after = 2 * longest_wait;

    // Not pacing: every frame goes when it is due.
    ViewerPacing() = default;
    explicit ViewerPacing(bool terminal_answers) : active_(terminal_answers) {}

    [[nodiscard]] bool active() const { return active_; }
    // Whether a frame may go now.
    [[nodiscard]] bool ready(Millis now) const;
    // When a frame held now may go without the answer; nullopt when none
    // is held back.
    [[nodiscard]] std::optional<Millis> deadline() const;
    // Whether an answer is still to come.
    [[nodiscard]] bool awaiting() const { return awaiting_; }
    // How long the next frame waits for the answer.
    [[nodiscard]] Millis answer_wait() const;

    // A frame goes now: the query to end it with, or nothing when an answer
    // is still to come (or pacing is off). The key decoder must then be told
    // to expect the answer.
    [[nodiscard]] std::string_view frame_sent(Millis now);
    // The key decoder took an answer at now.
    void answered(Millis now);

    // The start-up probe gave up on n of its position queries, asked at
    // asked_at; the key decoder must go on expecting their answers. They
    // come before any frame's, and one that comes at all, from a terminal
    // that answered none in time, tells of a link slower than the probe
    // waited for: that terminal is paced from then on, its first wait twice
    // that round trip. (A terminal may never answer some of the questions,
    // so the answers after that one are taken as the frames'; one that was
    // the probe's frees a frame early, once.)
    void probe_unanswered(std::size_t n, Millis asked_at);
    // The key decoder took n answers at now.
    void answers_taken(std::size_t n, Millis now);
    // At lost_after from the probe its answers are no longer expected (a
    // terminal that never answers could send a key that looks like one):
    // true when that happened now, and the key decoder must expect only the
    // answer awaiting() tells of.
    [[nodiscard]] bool give_up_probe_answers(Millis now);
    // The query went unsent (a repaint dropped the rest of a frame).
    void forget();

private:
    bool active_ = false;
    bool awaiting_ = false;
    Millis asked_at_ = 0;  // when the query awaited went
    Millis last_frame_at_ = 0;
    Millis wait_ = shortest_wait;
    int unanswered_frames_ = 0;  // frames gone on the deadline since the query
    bool probe_owed_ = false;    // the key decoder expects the probe's answers
    Millis probe_asked_at_ = 0;
};

}  // namespace kav
