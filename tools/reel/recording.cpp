// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include <array>
#include <stdexcept>
#include <utility>

#include "console/headless_host.hpp"
#include "console/palette.hpp"
#include "driver/storyboard.hpp"
#include "tools/json.hpp"
#include "tools/passes.hpp"
#include "tools/reel/reel.hpp"

namespace kav::reel {

namespace {

void append_seconds(std::string& out, Millis ms) {
    out += std::to_string(ms / 1000);
    out += '.';
    // Adding 1000 and dropping the first digit keeps the leading zeros: 61005 ms gives "61.", then
    // 1005 cut to "005", so 61.005. It relies on ms not being negative.
    const std::string frac = std::to_string(1000 + ms % 1000);
    out += frac.substr(1);
}

// The palette in ANSI order, so a player shows the 16-colour mode's codes
// (and the cube's first entries) in the PC's own colours.
std::string ansi_order_palette() {
    std::string out;
    for (int pc : pc_colour_of_ansi) {
        if (!out.empty()) out += ':';
        out += colour_hex(pc);
    }
    return out;
}

// The terminal the bytes are meant for, as the terminal host would judge it.
std::string env_json(ColourMode mode) {
    // Truecolor leaves the switch for the final return, which also serves a value outside the
    // enum.
    switch (mode) {
        case ColourMode::ansi16: return R"({"TERM": "xterm"})";
        case ColourMode::linux16: return R"({"TERM": "linux"})";
        case ColourMode::indexed256: return R"({"TERM": "xterm-256color"})";
        case ColourMode::truecolor: break;
    }
    return R"({"TERM": "xterm-256color", "COLORTERM": "truecolor"})";
}

// The title names the parts of the pass in order, as the markers' labels do.
std::string title_of(const std::vector<CastEvent>& events) {
    std::string title(recording_title);
    std::string parts;
    // A view into the events' own strings, valid because the events stay unchanged while the loop
    // runs.
    std::string_view last;
    for (const CastEvent& e : events) {
        if (e.code != 'm') continue;
        const std::string_view label = e.data;
        const std::size_t dot = label.find(" · ");
        // A part is named once for a run of holds: "b · Servers available (14/27)" adds "b", and
        // the following "b" labels add nothing. Only the part just before is compared, so one that
        // came back after another would be named again. A label without the separator is passed
        // over.
        if (dot == std::string_view::npos || label.substr(0, dot) == last) continue;
        last = label.substr(0, dot);
        parts += parts.empty() ? "" : ", ";
        parts += last;
    }
    return parts.empty() ? title : title + ": " + parts;
}

}  // namespace

std::vector<Hold> manual_pass_holds() {
    std::vector<Hold> holds;
    HeadlessHost host;
    const int status = play_manual_pass(host, [&](const Frame& f) {
        if (f.reason.kind != PresentKind::hold) return;
        // The values follow the order of Hold's fields, so the two must change together.
        holds.push_back({f.hold_index, f.time, f.reason.value, std::string(hold_name(f.reason)),
                         hold_label(f.reason.hold), f.cells, f.cursor_x, f.cursor_y});
    });
    // Thrown even when holds were collected, so a caller never gets part of a pass.
    if (status != 0) throw std::runtime_error("the manual pass did not end normally");
    return holds;
}

// Members are initialised in the order the class declares them, which must stay caps_, renderer_,
// pending_: each is built from the one before.
CastRecorder::CastRecorder(ColourMode mode)
    // A recording's players take synchronized output, and its frames go in it.
    : caps_{.colours = mode, .sync = true}, renderer_(caps_), pending_(renderer_.take_screen()) {}

void CastRecorder::add(const Frame& frame) {
    // The exchange empties pending_, so the bytes that take the screen lead the first frame's
    // output and no later one's.
    std::string bytes = std::exchange(pending_, {}) + renderer_.render(frame.cells, frame.cursor_x, frame.cursor_y);
    if (frame.reason.kind == PresentKind::bell) bytes += '\a';
    if (!bytes.empty()) events_.push_back({frame.time, 'o', std::move(bytes)});
    // The marker follows the output of the same time, so the hold's screen is already drawn when a
    // player reaches it.
    if (frame.reason.kind == PresentKind::hold) events_.push_back({frame.time, 'm', hold_label(frame.reason.hold)});
}

void CastRecorder::end(Millis time) { events_.push_back({time, 'o', restore_sequence(caps_)}); }

std::vector<CastEvent> record_rolling_pass(ColourMode mode, const std::function<void(const Frame&)>& frame) {
    HeadlessHost host;
    CastRecorder recorder(mode);
    PassObserver observer;
    observer.frame = [&](const Frame& f, int, Millis) {
        recorder.add(f);
        if (frame) frame(f);
    };
    observer.pass_end = [&](int, Millis length) { recorder.end(length); };
    play_rolling_passes(host, 1, observer);
    // Copied out, since the recorder ends with this function.
    return recorder.events();
}

std::string cast_text(const std::vector<CastEvent>& events, ColourMode mode, std::int64_t unix_time) {
    // The mode must be the one the events were recorded in, as the header's env is derived from it
    // alone. The background is shifted down four bits to become a colour number: an attribute of
    // 0x17 would give 1.
    std::string out = R"({"version": 2, "width": )" + std::to_string(screen_width) + R"(, "height": )" +
                      std::to_string(screen_height) + R"(, "timestamp": )" + std::to_string(unix_time) +
                      R"(, "title": )" + json_string(title_of(events)) + R"(, "env": )" + env_json(mode) +
                      R"(, "theme": {"fg": ")" + colour_hex(default_attr & attr_fg_mask) + R"(", "bg": ")" +
                      colour_hex((default_attr & attr_bg_mask) >> 4) + R"(", "palette": ")" + ansi_order_palette() +
                      "\"}}\n";
    for (const CastEvent& e : events) {
        out += '[';
        append_seconds(out, e.time);
        out += ", \"";
        // Put in unescaped, which suits the plain letters 'o' and 'm'; the data can hold control
        // bytes and needs json_string.
        out += e.code;
        out += "\", ";
        out += json_string(e.data);
        out += "]\n";
    }
    return out;
}

}  // namespace kav::reel
