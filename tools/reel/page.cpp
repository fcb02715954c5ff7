// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include <algorithm>
#include <array>
#include <cctype>

#include "tools/json.hpp"
#include "tools/reel/reel.hpp"

namespace kav::reel {

namespace {

constexpr std::string_view style_slot = "@@PLAYER_STYLE@@";
constexpr std::string_view script_slot = "@@PLAYER_SCRIPT@@";
constexpr std::string_view recording_slot = "@@RECORDING@@";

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

constexpr std::array<Replacement, 5> markup_replacements = {{
    {'&', "&amp;"},
    {'<', "&lt;"},
    {'>', "&gt;"},
    {'"', "&quot;"},
    {'\'', "&#39;"},
}};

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

std::optional<std::string> player_page(const PageParts& parts, std::string& why) {
    // The player's own files go in as they are, so they must not be able to
    // close the element that holds them.
    if (contains_folded(parts.script, "</script") || contains_folded(parts.script, "<!--")) {
        why = "the player script contains \"</script\" or \"<!--\" and cannot be inlined";
        return std::nullopt;
    }
    if (contains_folded(parts.style, "</style")) {
        why = "the player style contains \"</style\" and cannot be inlined";
        return std::nullopt;
    }
    struct Slot {
        std::string_view name;
        std::string text;
        std::size_t at = std::string_view::npos;
    };
    std::array<Slot, 3> slots = {{{style_slot, std::string(parts.style)},
                                  {script_slot, std::string(parts.script)},
                                  {recording_slot, json_for_script_element(parts.cast)}}};
    const std::string_view page = parts.page_template;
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

}  // namespace kav::reel
