// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "console/viewer_pacing.hpp"

#include <algorithm>

#include "console/sequences.hpp"

namespace kav {

bool answers_position_queries(const ProbeAnswers& answers) {
    return answers.utf8_advance.has_value() || answers.rep_advance.has_value() ||
           answers.rep_utf8_advance.has_value() ||
           std::any_of(answers.widths.begin(), answers.widths.end(), [](const auto& w) { return w.has_value(); });
}

Millis ViewerPacing::answer_wait() const {
    Millis wait = wait_;
    for (int k = 0; k < unanswered_frames_ && wait < longest_wait; ++k) wait *= 2;
    return std::min(wait, longest_wait);
}

bool ViewerPacing::ready(Millis now) const { return !awaiting_ || now >= last_frame_at_ + answer_wait(); }

std::optional<Millis> ViewerPacing::deadline() const {
    if (!awaiting_) return std::nullopt;
    return last_frame_at_ + answer_wait();
}

std::string_view ViewerPacing::frame_sent(Millis now) {
    if (!active_) return {};
    // A frame that went on the deadline holds the next one back as the
    // first did: a slow viewer gets one frame a wait while its answer is
    // on the way, not every frame.
    last_frame_at_ = now;
    if (awaiting_ && now < asked_at_ + lost_after) {
        ++unanswered_frames_;
        return {};
    }
    awaiting_ = true;
    asked_at_ = now;
    unanswered_frames_ = 0;
    return cursor_position_query;
}

void ViewerPacing::answered(Millis now) {
    if (!awaiting_) return;
    awaiting_ = false;
    unanswered_frames_ = 0;
    wait_ = std::clamp(2 * (now - asked_at_), wait_, longest_wait);
}

void ViewerPacing::probe_unanswered(std::size_t n, Millis asked_at) {
    probe_owed_ = n > 0;
    probe_asked_at_ = asked_at;
}

void ViewerPacing::answers_taken(std::size_t n, Millis now) {
    if (n == 0) return;
    if (!active_ && probe_owed_) {
        // The probe's: no frame asked while pacing was off.
        active_ = true;
        wait_ = std::clamp(2 * (now - probe_asked_at_), shortest_wait, longest_wait);
        return;
    }
    answered(now);
}

bool ViewerPacing::give_up_probe_answers(Millis now) {
    if (!probe_owed_ || now < probe_asked_at_ + lost_after) return false;
    probe_owed_ = false;
    return true;
}

void ViewerPacing::forget() {
    awaiting_ = false;
    unanswered_frames_ = 0;
}

}  // namespace kav
