// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "console/headless_host.hpp"

#include <algorithm>

namespace kav {

// Plays the host on a virtual clock: waits move now_ forward at once, and presentations become
// frames. Scripted keys sit in keys_ sorted by time, while those tied to a hold stay in hold_keys_
// until present() reaches that hold. Runs end by exception, HeadlessExit from exit() or
// HeadlessLimit past a limit.
void HeadlessHost::key_at(Millis time, int code) {
    // upper_bound lands after equal times, so keys typed for the same moment keep their order.
    const auto pos =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](Millis t, const Pending& p) { return t < p.time; });
    keys_.insert(pos, Pending{time, code});
}

void HeadlessHost::key_at_hold(int hold, int code) { hold_keys_.emplace_back(hold, code); }

void HeadlessHost::type(std::string_view keys) {
    for (char c : keys) key_at(0, static_cast<unsigned char>(c));
}

std::vector<const Frame*> HeadlessHost::holds() const {
    std::vector<const Frame*> out;
    for (const Frame& f : frames_)
        if (f.reason.kind == PresentKind::hold) out.push_back(&f);
    return out;
}

void HeadlessHost::teletype(std::string_view bytes) { teletype_ += bytes; }

void HeadlessHost::begin_screen() { screen_taken_ = true; }

void HeadlessHost::release_hold_keys() {
    for (auto it = hold_keys_.begin(); it != hold_keys_.end();) {
        if (it->first == hold_count_) {
            key_at(now_, it->second);
            it = hold_keys_.erase(it);
        } else {
            ++it;
        }
    }
}

void HeadlessHost::present(const Screen& screen, PresentReason why) {
    if (why.kind == PresentKind::hold) {
        // Counted before the test: with max_holds 3, the fourth hold throws and leaves no frame.
        if (++hold_count_ > max_holds) throw HeadlessLimit("hold limit reached");
        hold_seconds_ += why.value;
        release_hold_keys();
    }
    if (why.kind == PresentKind::bell) ++bells_;
    const bool keep =
        keep_frames && (!log_holds_only || why.kind == PresentKind::hold || why.kind == PresentKind::exit);
    if (!keep && !on_frame) return;
    Frame f{why, now_, hold_count_, screen.cells(), screen.cursor_x(), screen.cursor_y(), screen.attr()};
    if (on_frame) on_frame(f);
    // Moved only after on_frame has seen the frame.
    if (keep) frames_.push_back(std::move(f));
}

void HeadlessHost::advance_to(Millis t) {
    // A deadline already passed costs nothing, and the clock never runs backwards.
    if (t <= now_) return;
    if (t > max_time) throw HeadlessLimit("time limit reached");
    sleep_total_ += t - now_;
    now_ = t;
}

void HeadlessHost::wait_until(Millis deadline) {
    ++waits_;
    advance_to(deadline + oversleep);
}

bool HeadlessHost::wait_key_until(Millis deadline) {
    ++waits_;
    // A key due exactly at the deadline still counts. With a key at 300 and a deadline of 500, the
    // clock stops at 300 without oversleep, and the key stays queued for read_key().
    if (!keys_.empty() && keys_.front().time <= deadline) {
        advance_to(keys_.front().time);
        return true;
    }
    advance_to(deadline + oversleep);
    return false;
}

bool HeadlessHost::key_available() { return !keys_.empty() && keys_.front().time <= now_; }

int HeadlessHost::read_key() {
    if (keys_.empty()) return space_when_idle ? ' ' : key_closed;
    // Time spent waiting for a key is a viewer's, not a pause's.
    now_ = std::max(now_, keys_.front().time);
    const int code = keys_.front().code;
    keys_.pop_front();
    return code;
}

void HeadlessHost::write_stdout(std::string_view text) { stdout_ += text; }

void HeadlessHost::exit(int status) { throw HeadlessExit{status}; }

}  // namespace kav
