// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "gate/refusal.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>

#include "console/capabilities.hpp"
#include "console/screen.hpp"
#include "console/shown_text.hpp"
#include "console/terminfo.hpp"

namespace kav {

namespace {

// Entries most systems have, that show the demo in most terminals.
constexpr std::array<std::string_view, 4> common_colour_terms = {"xterm-256color", "xterm", "screen-256color", "linux"};

std::string size_text(int cols, int rows) { return std::to_string(cols) + " × " + std::to_string(rows); }

// What helps when TERM does not name a colour terminal this system knows.
std::string run_with(std::string_view suggestion, std::string_view otherwise) {
    if (suggestion.empty()) return std::string(otherwise);
    // The suggestion can be built from TERM itself, so it goes through shown_text like TERM does.
    return "try TERM=" + shown_text(suggestion) + " kavdemo";
}

}  // namespace

std::string suggested_term(std::string_view term,
                           const std::function<std::optional<int>(std::string_view)>& colours_of) {
    std::vector<std::string> candidates;
    // Without a '-' find gives npos and the family is the whole name, which the next test drops; a
    // TERM starting with '-' gives an empty family. For "foot-extra" the family is "foot", so
    // "foot-256color" and "foot" are tried before the common names.
    const std::string family(term.substr(0, term.find('-')));
    if (!family.empty() && family != term) {
        candidates.push_back(family + "-256color");
        candidates.push_back(family);
    }
    candidates.insert(candidates.end(), common_colour_terms.begin(), common_colour_terms.end());
    for (const std::string& name : candidates) {
        // The terminal's own name is no help as a suggestion, even when it is among the common
        // ones.
        if (name == term) continue;
        if (enough_colours(colours_of(name))) return name;
    }
    return {};
}

std::vector<std::string> refusal_reasons(const DisplayFacts& facts, bool has_entry, std::string_view suggestion) {
    std::vector<std::string> reasons;
    // TERM comes from whoever started us (over ssh, from the client).
    const std::string term = shown_text(facts.env.term);
    const bool colour = decide_caps(facts.env, facts.terminfo).colour_terminal;
    // The TERM cases exclude each other and go from the most basic cause on: no usable name, no
    // entry for the name, an entry without enough colours. So TERM adds at most one reason.
    if (term.empty() || term == "dumb") {
        reasons.push_back((term.empty() ? std::string("TERM is not set") : std::string("TERM is dumb")) +
                          "; the demo needs the name of a colour terminal there — " +
                          run_with(suggestion, "set TERM to the terminal's name and run kavdemo again"));
    } else if (!colour && !has_entry) {
        reasons.push_back("no terminfo entry for TERM=" + term + " here; the demo needs one with colours — " +
                          run_with(suggestion, "install one (on Debian: ncurses-term) and run kavdemo again"));
    } else if (!colour) {
        // An entry that states no colour count reads "has no colours"; one that states 2 reads
        // "has 2 colours".
        const std::optional<int> colours = facts.terminfo.colours;
        const std::string found = colours ? std::to_string(*colours) + " colours" : std::string("no colours");
        reasons.push_back("the terminfo entry for TERM=" + term + " has " + found + "; the demo needs " +
                          std::to_string(colours_needed) + " — " +
                          run_with(suggestion, "run kavdemo in a colour terminal"));
    }
    // Tested apart from TERM, so a terminal can get both reasons. An unknown size passes
    // window_fits and never shows up here as 0 × 0.
    if (!window_fits(facts.size))
        reasons.push_back("this window is " + size_text(facts.size.cols, facts.size.rows) + "; the demo needs " +
                          size_text(screen_width, screen_height) + " — enlarge it and run kavdemo again");
    return reasons;
}

std::vector<std::string> refusal_reasons_here(const DisplayFacts& facts) {
    const auto colours_of = [](std::string_view name) { return terminfo_colours(name); };
    // Entry and suggestion are looked up for the TERM in facts, not for a fresh reading of the
    // environment, so the reasons match the verdict.
    return refusal_reasons(facts, terminfo_entry_found(facts.env.term), suggested_term(facts.env.term, colours_of));
}

bool hand_over_reasons(std::string_view fd_text, const std::vector<std::string>& reasons) {
    int fd = -1;
    const auto [end, error] = std::from_chars(fd_text.data(), fd_text.data() + fd_text.size(), fd);
    // The whole text must be one number that fits an int: "3x" leaves end before the x,
    // "99999999999" is out of range, and from_chars accepts "-1", which the last test rejects.
    if (fd_text.empty() || error != std::errc{} || end != fd_text.data() + fd_text.size() || fd < 0) return false;
    // F_GETFD changes nothing and fails for a number that is not an open descriptor, so this is
    // found out before anything is written.
    if (::fcntl(fd, F_GETFD) < 0) return false;
    std::string text;
    for (const std::string& reason : reasons) text += reason + "\n";
    std::string_view rest = text;
    // write may take only part of the text, as on a pipe, so the loop goes on with what is left.
    // With no reasons the text is empty, nothing is written and the result is true.
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too; otherwise a descriptor that takes nothing would keep the
        // loop running forever.
        if (n <= 0) return false;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace kav
