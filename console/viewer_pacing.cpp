// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "console/viewer_pacing.hpp"

#include <algorithm>

namespace kav {

namespace {

constexpr std::string_view cursor_position_query = "\x1b[6n";

}  // namespace

bool answers_position_queries(const ProbeAnswers& answers) {
    return answers.utf8_advance.has_value() ||
           std::any_of(answers.widths.begin(), answers.widths.end(), [](const auto& w) { return w.has_value(); });
}

bool ViewerPacing::ready(Millis now) const { return !awaiting_ || now >= last_frame_at_ + wait_; }

std::optional<Millis> ViewerPacing::deadline() const {
    if (!awaiting_) return std::nullopt;
    return last_frame_at_ + wait_;
}

std::string_view ViewerPacing::frame_sent(Millis now) {
    if (!active_) return {};
    // A frame that went on the deadline holds the next one back as the
    // first did: a slow viewer gets one frame a wait while its answer is
    // on the way, not every frame.
    last_frame_at_ = now;
    if (awaiting_ && now < asked_at_ + lost_after) return {};
    awaiting_ = true;
    asked_at_ = now;
    return cursor_position_query;
}

void ViewerPacing::answered(Millis now) {
    if (!awaiting_) return;
    awaiting_ = false;
    wait_ = std::clamp(2 * (now - asked_at_), wait_, longest_wait);
}

void ViewerPacing::forget() { awaiting_ = false; }

}  // namespace kav
