// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// A host for tests and tools: a virtual clock, scripted keys and a record of
// every presentation. Nothing in it waits for real time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/host.hpp"
#include "console/screen.hpp"

namespace kav {

struct Frame {
    PresentReason reason;
    Millis time = 0;
    int hold_index = 0;  // holds presented so far, this one included
    CellGrid cells{};
    int cursor_x = 1;
    int cursor_y = 1;
    std::uint8_t attr = default_attr;
};

// Thrown by HeadlessHost::exit so a test gets control back where the
// process would have ended.
struct HeadlessExit {
    int status;
};

// Thrown when a run goes past the limits set on the host (a rolling
// storyboard never ends by itself).
struct HeadlessLimit : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class HeadlessHost final : public Host {
public:
    // Answer every open-ended key wait with a space, as a viewer stepping
    // through manual mode would.
    bool space_when_idle = false;
    // Stop the run (HeadlessLimit) after this many holds or this much time.
    int max_holds = 100000;
    Millis max_time = Millis{1} << 40;
    // Keep only frames presented at holds and at exit.
    bool log_holds_only = false;
    // Keep no frames at all (on_frame still sees each one), so a run of any
    // length holds no more than a short one: for soak runs.
    bool keep_frames = true;
    // Every wait wakes this much after its deadline, as on a loaded machine.
    Millis oversleep = 0;
    // Called with each frame as it is presented, whether or not it is kept.
    std::function<void(const Frame&)> on_frame;

    // A key that arrives at a virtual time.
    void key_at(Millis time, int code);
    // A key that arrives when the k-th hold (1-based) begins.
    void key_at_hold(int hold, int code);
    // Keys that are there from the start.
    void type(std::string_view keys);

    [[nodiscard]] const std::vector<Frame>& frames() const { return frames_; }
    [[nodiscard]] std::vector<const Frame*> holds() const;
    [[nodiscard]] const std::string& teletype_output() const { return teletype_; }
    [[nodiscard]] const std::string& stdout_output() const { return stdout_; }
    [[nodiscard]] bool screen_taken() const { return screen_taken_; }
    [[nodiscard]] int hold_count() const { return hold_count_; }
    [[nodiscard]] int bell_count() const { return bells_; }
    [[nodiscard]] Millis time() const { return now_; }
    // Timed waits so far: each one is a wake-up on a real terminal.
    [[nodiscard]] int wait_count() const { return waits_; }
    // Milliseconds spent in holds and in pauses so far.
    [[nodiscard]] Millis sleep_total() const { return sleep_total_; }
    [[nodiscard]] std::int64_t hold_seconds_total() const { return hold_seconds_; }

    void teletype(std::string_view bytes) override;
    void begin_screen() override;
    void present(const Screen& screen, PresentReason why) override;
    Millis now() override { return now_; }
    void wait_until(Millis deadline) override;
    bool wait_key_until(Millis deadline) override;
    bool key_available() override;
    int read_key() override;
    void write_stdout(std::string_view text) override;
    [[noreturn]] void exit(int status) override;

private:
    struct Pending {
        Millis time;
        int code;
    };
    void advance_to(Millis t);
    void release_hold_keys();

    Millis now_ = 0;
    std::deque<Pending> keys_;                    // in arrival order
    std::vector<std::pair<int, int>> hold_keys_;  // (hold, code)
    std::vector<Frame> frames_;
    std::string teletype_;
    std::string stdout_;
    bool screen_taken_ = false;
    int hold_count_ = 0;
    int bells_ = 0;
    int waits_ = 0;
    Millis sleep_total_ = 0;
    std::int64_t hold_seconds_ = 0;
};

}  // namespace kav
