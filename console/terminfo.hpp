// Finding a terminal's compiled terminfo entry and its colour count, read
// directly so that neither program depends on a curses library or on tput.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kav {

// The terminfo directories in the order the terminfo library searches them,
// from the values of TERMINFO, HOME and TERMINFO_DIRS (empty when unset).
[[nodiscard]] std::vector<std::string> terminfo_search_dirs(std::string_view terminfo, std::string_view home,
                                                            std::string_view terminfo_dirs);
// The colours capability of the first compiled entry for term in dirs;
// nullopt when there is none or it has no colours. A name that could leave
// the directory (a slash, a leading dot) is not looked up.
[[nodiscard]] std::optional<int> terminfo_colours_in(const std::vector<std::string>& dirs, std::string_view term);
// The same for term in the directories this process's environment names.
[[nodiscard]] std::optional<int> terminfo_colours(std::string_view term);

}  // namespace kav
