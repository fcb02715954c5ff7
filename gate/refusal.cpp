// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "gate/refusal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <utility>

#include "console/capabilities.hpp"
#include "console/environment.hpp"
#include "console/screen.hpp"
#include "console/shown_text.hpp"
#include "console/terminfo.hpp"

namespace kav {

namespace {

// Entries most systems have, that show the demo in most terminals.
constexpr std::array<std::string_view, 4> common_colour_terms = {"xterm-256color", "xterm", "screen-256color", "linux"};

std::string size_text(int cols, int rows) { return std::to_string(cols) + " × " + std::to_string(rows); }

// The most characters of TERM a reason shows: with it every line fits the
// 80 columns.
constexpr std::size_t shown_term_limit = 32;

// What helps when TERM does not name a colour terminal this system knows:
// here the command with a TERM that has an entry; over ssh that TERM, set
// where the viewer runs ssh (the server takes the client's TERM).
std::string term_help(std::string_view suggestion, std::string_view otherwise, const RefusalAudience& audience) {
    if (suggestion.empty()) return "  " + std::string(otherwise);
    const std::string term = shown_text(suggestion, shown_term_limit);
    if (audience.over_ssh) return "  set TERM=" + term + " where you run ssh, then connect again";
    return "  try TERM=" + term + " " + audience.command;
}

}  // namespace

std::string suggested_term(std::string_view term,
                           const std::function<std::optional<int>(std::string_view)>& colours_of) {
    std::vector<std::string> candidates;
    const std::string family(term.substr(0, term.find('-')));
    if (!family.empty() && family != term) {
        candidates.push_back(family + "-256color");
        candidates.push_back(family);
    }
    candidates.insert(candidates.end(), common_colour_terms.begin(), common_colour_terms.end());
    for (const std::string& name : candidates) {
        if (name == term) continue;
        if (enough_colours(colours_of(name))) return name;
    }
    return {};
}

std::vector<std::string> refusal_reasons(const DisplayFacts& facts, bool has_entry, std::string_view suggestion,
                                         const RefusalAudience& audience) {
    std::vector<std::string> reasons;
    // TERM comes from whoever started us (over ssh, from the client).
    const std::string term = shown_text(facts.env.term, shown_term_limit);
    const bool colour = decide_caps(facts.env, facts.terminfo).colour_terminal;
    const std::string again = " and run " + audience.command + " again";
    const auto add = [&](std::string found, std::string_view needed, std::string help) {
        reasons.push_back(std::move(found));
        reasons.push_back("  the demo needs " + std::string(needed));
        reasons.push_back(std::move(help));
    };
    if (term.empty() || term == "dumb") {
        const std::string name_it = audience.over_ssh ? "set TERM to your terminal's name where you run ssh"
                                                      : "set TERM to the terminal's name" + again;
        add(term.empty() ? "TERM is not set" : "TERM is dumb", "the name of a colour terminal there",
            term_help(suggestion, name_it, audience));
    } else if (!colour && !has_entry) {
        add("no terminfo entry for TERM=" + term + " here", "one with colours",
            term_help(suggestion, "install one (on Debian: ncurses-term)" + again, audience));
    } else if (!colour) {
        const std::optional<int> colours = facts.terminfo.colours;
        const std::string found = colours ? std::to_string(*colours) + " colours" : std::string("no colours");
        const std::string elsewhere =
            audience.over_ssh ? "connect from a colour terminal" : "run " + audience.command + " in a colour terminal";
        add("the terminfo entry for TERM=" + term + " has " + found, std::to_string(colours_needed) + " colours",
            term_help(suggestion, elsewhere, audience));
    }
    if (!window_fits(facts.size))
        add("this window is " + size_text(facts.size.cols, facts.size.rows), size_text(screen_width, screen_height),
            "  enlarge it" + again);
    return reasons;
}

std::vector<std::string> refusal_reasons_here(const DisplayFacts& facts, std::string_view started_as) {
    const auto colours_of = [](std::string_view name) { return terminfo_colours(name); };
    RefusalAudience audience;
    const std::string_view command = env_or_empty(command_variable);
    // As it was started: outside text, shown escaped.
    audience.command = shown_text(!command.empty() ? command : started_as);
    if (audience.command.empty()) audience.command = "kavdemo";
    audience.over_ssh = !env_or_empty("SSH_CONNECTION").empty();
    return refusal_reasons(facts, terminfo_entry_found(facts.env.term), suggested_term(facts.env.term, colours_of),
                           audience);
}

bool hand_over_reasons(std::string_view fd_text, const std::vector<std::string>& reasons) {
    int fd = -1;
    const auto [end, error] = std::from_chars(fd_text.data(), fd_text.data() + fd_text.size(), fd);
    if (fd_text.empty() || error != std::errc{} || end != fd_text.data() + fd_text.size() || fd < 0) return false;
    if (::fcntl(fd, F_GETFD) < 0) return false;
    std::string text;
    for (const std::string& reason : reasons) text += reason + "\n";
    std::string_view rest = text;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace kav
