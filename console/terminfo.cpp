#include "console/terminfo.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "console/term_output.hpp"

namespace kav {

namespace {

// Compiled terminfo entries are a few kilobytes; this bounds a stray file.
constexpr std::size_t max_terminfo_size = 1 << 16;

std::string_view env_or_empty(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

std::optional<std::string> read_small_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data(max_terminfo_size, '\0');
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    data.resize(static_cast<std::size_t>(in.gcount()));
    return data;
}

}  // namespace

std::vector<std::string> terminfo_search_dirs(std::string_view terminfo, std::string_view home,
                                              std::string_view terminfo_dirs) {
    const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
    std::vector<std::string> dirs;
    if (!terminfo.empty()) dirs.emplace_back(terminfo);
    if (!home.empty()) dirs.push_back(std::string(home) + "/.terminfo");
    // An empty member of TERMINFO_DIRS stands for the system directories.
    for (std::size_t start = 0; !terminfo_dirs.empty() && start <= terminfo_dirs.size();) {
        const std::size_t end = std::min(terminfo_dirs.find(':', start), terminfo_dirs.size());
        const std::string_view dir = terminfo_dirs.substr(start, end - start);
        if (dir.empty())
            dirs.insert(dirs.end(), system.begin(), system.end());
        else
            dirs.emplace_back(dir);
        start = end + 1;
    }
    dirs.insert(dirs.end(), system.begin(), system.end());
    return dirs;
}

std::optional<int> terminfo_colours_in(const std::vector<std::string>& dirs, std::string_view term) {
    if (term.empty() || term.find('/') != std::string_view::npos || term.front() == '.') return std::nullopt;
    constexpr std::string_view hex = "0123456789abcdef";
    const auto first = static_cast<unsigned char>(term.front());
    // Entries sit under their first letter, or under its hex code on
    // case-insensitive file systems.
    const std::string subdirs[] = {std::string(1, term.front()), {hex[first >> 4], hex[first & 15]}};
    for (const std::string& dir : dirs)
        for (const std::string& sub : subdirs)
            if (const auto entry = read_small_file(dir + "/" + sub + "/" + std::string(term)))
                return terminfo_colours_from(*entry);
    return std::nullopt;
}

std::optional<int> terminfo_colours(std::string_view term) {
    return terminfo_colours_in(
        terminfo_search_dirs(env_or_empty("TERMINFO"), env_or_empty("HOME"), env_or_empty("TERMINFO_DIRS")), term);
}

}  // namespace kav
