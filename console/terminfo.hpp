// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Finding a terminal's compiled terminfo entry and what it says about
// colours, read directly so that neither program depends on a curses library
// or on tput.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kav {

struct TerminfoFacts {
    // The colours capability; nullopt when absent.
    std::optional<int> colours;
    // The extended RGB capability (of any type) or tmux's Tc: the terminal
    // takes 24-bit colours in SGR 38;2 and 48;2.
    bool direct_colour = false;
    // Erasing (ECH, EL, ED) fills with the current background colour.
    bool bce = false;
    // The strings to erase n characters, to erase to the end of the line and
    // to repeat the character before n times are present.
    bool ech = false;
    bool el = false;
    bool rep = false;
    // The extended Sync string: the terminal has synchronized output.
    bool sync = false;
    friend bool operator==(const TerminfoFacts&, const TerminfoFacts&) = default;
};

// The facts of a compiled terminfo entry (the file's bytes), legacy or
// extended-number format; what a damaged entry still shows is kept.
[[nodiscard]] TerminfoFacts terminfo_facts_from(std::string_view entry);

// Whether these bytes can be read as a compiled entry: the magic, and every
// section the header counts before the extended ones, whole.
[[nodiscard]] bool is_terminfo_entry(std::string_view bytes);

// The terminfo directories in the order the terminfo library searches them,
// from the values of TERMINFO, HOME and TERMINFO_DIRS (empty when unset).
[[nodiscard]] std::vector<std::string> terminfo_search_dirs(std::string_view terminfo, std::string_view home,
                                                            std::string_view terminfo_dirs);
// The facts of the first compiled entry for term in dirs, passing over what
// is not a regular file or cannot be read as an entry; none when there is no
// entry. A name that could leave the directory (a slash, a leading dot) is
// not looked up.
[[nodiscard]] TerminfoFacts terminfo_facts_in(const std::vector<std::string>& dirs, std::string_view term);
// The same for term in the directories this process's environment names.
[[nodiscard]] TerminfoFacts terminfo_facts(std::string_view term);

// Whether term has a compiled entry there at all (one may have no colours).
[[nodiscard]] bool terminfo_entry_found_in(const std::vector<std::string>& dirs, std::string_view term);
[[nodiscard]] bool terminfo_entry_found(std::string_view term);

// Only the colours capability of those.
[[nodiscard]] std::optional<int> terminfo_colours_in(const std::vector<std::string>& dirs, std::string_view term);
[[nodiscard]] std::optional<int> terminfo_colours(std::string_view term);

}  // namespace kav
