// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The storyboard as a playlist: its chapters in the order a pass plays them,
// each with its part of the pass, its title and its holds. The driver plays
// the chapters in this order; the pacing numbers each hold by its place
// here; the tools name holds from here. Nothing names a hold by where in
// the code it was made.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "console/host.hpp"

namespace kav {

enum class Chapter {
    slides,
    desktop_tour,
    login_and_admin,
    sharing,
    print_queues,
    messages,
    statistics,
    audit,
    scheduled_tasks,
    remote_run,
    closing,
};

// Holds in a row that show the same thing: the name a tool finds the first
// of them by (`kavreel png --hold show_program_selector`) and what a viewer
// is told they show.
struct HoldRun {
    std::string_view name;
    std::string_view title;
    int holds = 1;
};

struct ChapterRow {
    Chapter chapter;
    std::string_view part;  // as the labels give it: "slides", "a"-"g", "print queues", ...
    std::string_view title;
    std::span<const HoldRun> runs;
};

// The whole pass, in order: the slides first, the closing screen last.
[[nodiscard]] std::span<const ChapterRow> storyboard();
[[nodiscard]] const ChapterRow& chapter_row(Chapter chapter);
// Holds in a pass, and the place (from 0) of a chapter's first hold.
[[nodiscard]] int storyboard_hold_count();
[[nodiscard]] int first_hold_of(Chapter chapter);
[[nodiscard]] int hold_count_of(Chapter chapter);

// One hold of the table by its place in the pass.
struct StoryHold {
    const ChapterRow& chapter;
    const HoldRun& run;
    int number_in_chapter;  // from 1
};
[[nodiscard]] std::optional<StoryHold> story_hold(int place);

// The hold's name from the table, for a presentation at a hold; empty for
// any other presentation and for a hold outside the table.
[[nodiscard]] std::string_view hold_name(const PresentReason& reason);

}  // namespace kav
