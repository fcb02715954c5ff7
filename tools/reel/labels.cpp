// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include <stdexcept>

#include "driver/storyboard.hpp"
#include "tools/reel/reel.hpp"

namespace kav::reel {

// Counts place from 0, while the error counts from 1: place 4 is reported as hold 5. The second of
// a chapter's five holds gets a label ending in "(2/5)".
std::string hold_label(int place) {
    const std::optional<StoryHold> h = story_hold(place);
    if (!h) throw std::out_of_range("no hold " + std::to_string(place + 1) + " in the storyboard");
    return std::string(h->chapter.part) + " · " + std::string(h->run.title) + " (" +
           std::to_string(h->number_in_chapter) + "/" + std::to_string(hold_count_of(h->chapter.chapter)) + ")";
}

}  // namespace kav::reel
