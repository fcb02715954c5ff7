// The display adapter as kavgate sees it on a host: the controlling terminal
// counts as a VGA when it can show the demo, and as no adapter otherwise.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kav {

// The PC's adapter codes; only the EGA and VGA ones pass the display check.
inline constexpr int adapter_none = 0;
inline constexpr int adapter_ega = 3;
inline constexpr int adapter_ega_64k = 4;
inline constexpr int adapter_ega_mono = 5;
inline constexpr int adapter_vga = 9;

[[nodiscard]] bool adapter_passes(int code);

// What decides whether a terminal can show the demo.
struct DisplayFacts {
    std::string_view term;                  // TERM
    std::string_view colorterm;             // COLORTERM
    std::optional<int> terminfo_colours;    // the colours of TERM's terminfo entry, if it has one
    int cols = 0;                           // 0: the terminal does not tell its size
    int rows = 0;
};

// adapter_vga for a colour terminal (TERM set and not "dumb"; 8 colours or
// more by its terminfo entry, or COLORTERM set) of at least 80 x 25;
// adapter_none otherwise. A terminal that does not tell its size is taken to
// fit, as the demo itself takes it.
[[nodiscard]] int adapter_code_for(const DisplayFacts& facts);

// The terminfo directories in the order the terminfo library searches them,
// from the values of TERMINFO, HOME and TERMINFO_DIRS (empty when unset).
[[nodiscard]] std::vector<std::string> terminfo_search_dirs(std::string_view terminfo, std::string_view home,
                                                            std::string_view terminfo_dirs);
// The colours capability of the first compiled entry for term in dirs;
// nullopt when there is none or it has no colours. A name that could leave
// the directory (a slash, a leading dot) is not looked up.
[[nodiscard]] std::optional<int> terminfo_colours_in(const std::vector<std::string>& dirs, std::string_view term);

// The adapter code of the controlling terminal: the facts from the
// environment, the terminfo entry and the size of /dev/tty.
[[nodiscard]] int detect_adapter();

}  // namespace kav
