// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include <algorithm>
#include <array>
#include <cctype>

#include "driver/storyboard.hpp"
#include "tools/json.hpp"
#include "tools/reel/reel.hpp"

namespace kav::reel {

namespace {

constexpr std::string_view style_slot = "@@PLAYER_STYLE@@";
constexpr std::string_view script_slot = "@@PLAYER_SCRIPT@@";
constexpr std::string_view recording_slot = "@@RECORDING@@";

// Only the text side is folded, so the needle must already be lower case: "</SCRIPT" in the text
// matches "</script", but an upper-case needle would match nothing.
bool contains_folded(std::string_view text, std::string_view lower_needle) {
    const auto it = std::search(text.begin(), text.end(), lower_needle.begin(), lower_needle.end(),
                                [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it != text.end();
}

// In a JSON text '<' stands only inside strings, where \u003c means the same:
// then no "</script" or "<!--" can end or bend the element that holds it.
std::string json_for_script_element(std::string_view json) {
    std::string out;
    out.reserve(json.size());
    for (char c : json) {
        if (c == '<')
            append_json_u_escape(out, '<');
        else
            out += c;
    }
    return out;
}

struct Replacement {
    char from;
    std::string_view to;
};

// Both quote characters are replaced, so the result fits an attribute value in either quoting
// style.
constexpr std::array<Replacement, 5> markup_replacements = {{
    {'&', "&amp;"},
    {'<', "&lt;"},
    {'>', "&gt;"},
    {'"', "&quot;"},
    {'\'', "&#39;"},
}};

// An empty result means the character stands as it is. The returned view points at a string
// literal, so it stays valid after the call.
template <std::size_t N>
std::optional<std::string_view> replacement_of(const std::array<Replacement, N>& table, char c) {
    for (const Replacement& r : table)
        if (r.from == c) return r.to;
    return std::nullopt;
}

}  // namespace

std::string markup_text(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        if (const auto r = replacement_of(markup_replacements, c))
            out += *r;
        else
            out += c;
    }
    return out;
}

namespace {

struct Slot {
    std::string_view name;
    std::string text;
    std::size_t at = std::string_view::npos;
};

// The template with each slot's name, found exactly once and none inside
// another, replaced by its text.
template <std::size_t N>
std::optional<std::string> fill_slots(std::string_view page, std::array<Slot, N> slots, std::string& why) {
    for (Slot& s : slots) {
        s.at = page.find(s.name);
        if (s.at == std::string_view::npos || page.find(s.name, s.at + 1) != std::string_view::npos) {
            why = "the page template must hold " + std::string(s.name) + " exactly once";
            return std::nullopt;
        }
    }
    std::sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) { return a.at < b.at; });
    for (std::size_t k = 1; k < slots.size(); ++k) {
        if (slots[k].at < slots[k - 1].at + slots[k - 1].name.size()) {
            why = "the page template's " + std::string(slots[k - 1].name) + " and " + std::string(slots[k].name) +
                  " overlap";
            return std::nullopt;
        }
    }
    std::string out;
    std::size_t from = 0;
    for (const Slot& s : slots) {
        out.append(page.substr(from, s.at - from));
        out += s.text;
        from = s.at + s.name.size();
    }
    out.append(page.substr(from));
    return out;
}

// A script put in as it is must not be able to close the element that holds it.
bool script_inlines(std::string_view script, std::string_view what, std::string& why) {
    if (!contains_folded(script, "</script") && !contains_folded(script, "<!--")) return true;
    why = "the " + std::string(what) + " contains \"</script\" or \"<!--\" and cannot be inlined";
    return false;
}

constexpr std::string_view demo_script_slot = "@@DEMO_SCRIPT@@";
constexpr std::string_view demo_data_slot = "@@DEMO_DATA@@";

// What the page needs to draw as `kavreel png` does and to name the holds:
// the glyph rows with their ninth column, the palette, the blink periods and
// every hold of a manual pass with its chapter, its title there and its label.
std::string demo_data_json(const std::vector<Hold>& holds) {
    std::string out =
        "{\"cell\":[" + std::to_string(vga_cell_width) + "," + std::to_string(vga_cell_height) + "],\"glyphs\":[";
    for (int code = 0; code < 256; ++code) {
        for (int row = 0; row < vga_cell_height; ++row) {
            if (code > 0 || row > 0) out += ',';
            out += std::to_string(vga_glyph_row(static_cast<std::uint8_t>(code), row));
        }
    }
    out += "],\"palette\":[";
    for (int c = 0; c < 16; ++c) {
        if (c > 0) out += ',';
        append_json_string(out, colour_hex(c));
    }
    // The periods to the microsecond, from a thousand of the adapter's changes.
    constexpr int changes = 1000;
    out += "],\"cursorLines\":[" + std::to_string(vga_cursor_first_line) + "," + std::to_string(vga_cursor_last_line) +
           "],\"cursorChange\":" + std::to_string(static_cast<double>(blink_change(changes, true)) / changes) +
           ",\"textChange\":" + std::to_string(static_cast<double>(blink_change(changes, false)) / changes) +
           ",\"holds\":[";
    for (const Hold& h : holds) {
        if (&h != &holds.front()) out += ',';
        const std::optional<StoryHold> story = story_hold(h.number - 1);
        out += "{\"seconds\":" + std::to_string(h.seconds) + ",\"chapter\":";
        append_json_string(
            out, story ? std::string(story->chapter.part) + " · " + std::string(story->chapter.title) : std::string());
        out += ",\"title\":";
        append_json_string(out, story
                                    ? std::string(story->run.title) + " (" + std::to_string(story->number_in_chapter) +
                                          "/" + std::to_string(hold_count_of(story->chapter.chapter)) + ")"
                                    : h.label);
        out += ",\"label\":";
        append_json_string(out, h.label);
        out += '}';
    }
    out += "]}";
    return out;
}

}  // namespace

std::optional<std::string> player_page(const PageParts& parts, std::string& why) {
    // The player's own files go in as they are.
    if (!script_inlines(parts.script, "player script", why)) return std::nullopt;
    if (contains_folded(parts.style, "</style")) {
        why = "the player style contains \"</style\" and cannot be inlined";
        return std::nullopt;
    }
    return fill_slots(parts.page_template,
                      std::array<Slot, 3>{{{style_slot, std::string(parts.style)},
                                           {script_slot, std::string(parts.script)},
                                           {recording_slot, json_for_script_element(parts.cast)}}},
                      why);
}

std::optional<std::string> live_page(std::string_view page_template, std::string_view script,
                                     const std::vector<Hold>& holds, std::string& why) {
    if (!script_inlines(script, "demo script", why)) return std::nullopt;
    return fill_slots(page_template,
                      std::array<Slot, 2>{{{demo_data_slot, json_for_script_element(demo_data_json(holds))},
                                           {demo_script_slot, std::string(script)}}},
                      why);
}

}  // namespace kav::reel
