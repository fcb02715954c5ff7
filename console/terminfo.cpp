// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "console/terminfo.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <unordered_set>

#include "console/environment.hpp"

namespace kav {

namespace {

// Compiled terminfo entries are a few kilobytes; this bounds a stray file.
constexpr std::size_t max_terminfo_size = 1 << 16;

// The header: magic, then five counts, two bytes each, little-endian.
constexpr int magic_16 = 0432;   // numbers two bytes wide
constexpr int magic_32 = 01036;  // numbers four bytes wide
constexpr std::size_t header_size = 12;
constexpr std::size_t extended_header_size = 10;
constexpr std::size_t colours_index = 13;
// Standard boolean and string capabilities by their index in the entry.
constexpr std::size_t bce_index = 28;   // back_color_erase
constexpr std::size_t el_index = 6;     // clr_eol
constexpr std::size_t ech_index = 37;   // erase_chars
constexpr std::size_t rep_index = 121;  // repeat_char

// The extended capabilities that promise SGR 38;2 and 48;2: ncurses' RGB
// (a boolean, a number or a string) and tmux's boolean Tc.
constexpr std::string_view cap_rgb = "RGB";
constexpr std::string_view cap_tc = "Tc";
// The extended string that begins and ends synchronized output.
constexpr std::string_view cap_sync = "Sync";

// The first bytes of a regular file. Anything else where an entry is looked
// for (a FIFO, a terminal, a directory) is passed over before it is opened,
// and again after, should it have been swapped meanwhile: opening or reading
// it could wait for ever.
std::optional<std::string> read_small_file(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> data;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        data.emplace(max_terminfo_size, '\0');
        std::size_t size = 0;
        while (size < data->size()) {
            const ssize_t n = ::read(fd, data->data() + size, data->size() - size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            size += static_cast<std::size_t>(n);
        }
        data->resize(size);
    }
    ::close(fd);
    return data;
}

// Bounds-checked little-endian reads from an entry; absent values are stored
// as -1 and cancelled ones as -2, so the reads sign-extend.
class Entry {
public:
    // Keeps only a view: the bytes must outlive the Entry and every view c_string returns.
    explicit Entry(std::string_view bytes) : bytes_(bytes) {}

    [[nodiscard]] std::optional<int> at(std::size_t offset, std::size_t width) const {
        // Testing offset first keeps the subtraction from wrapping below zero, and no sum of the
        // two is formed that could overflow.
        if (offset > bytes_.size() || width > bytes_.size() - offset) return std::nullopt;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < width; ++k)
            v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[offset + k])) << (8 * k);
        // The cast to the signed type of the same width extends the sign: the bytes FF FF give
        // 65535 in v and -1 as the result.
        if (width == 1) return static_cast<std::int8_t>(v);
        if (width == 2) return static_cast<std::int16_t>(v);
        return static_cast<std::int32_t>(v);
    }
    // A count from a header: present and not negative.
    [[nodiscard]] std::optional<std::size_t> count(std::size_t offset) const {
        // Two signed bytes hold at most 32767, so the offsets summed from counts cannot overflow
        // size_t.
        const auto v = at(offset, 2);
        if (!v || *v < 0) return std::nullopt;
        return static_cast<std::size_t>(*v);
    }
    // The NUL-terminated string at offset, if it ends inside [offset, limit).
    [[nodiscard]] std::optional<std::string_view> c_string(std::size_t offset, std::size_t limit) const {
        limit = std::min(limit, bytes_.size());
        if (offset >= limit) return std::nullopt;
        const std::size_t end = bytes_.find('\0', offset);
        if (end == std::string_view::npos || end >= limit) return std::nullopt;
        return bytes_.substr(offset, end - offset);
    }

private:
    std::string_view bytes_;
};

// Numbers and the extended section start at even offsets from the start of the file: 53 becomes
// 54, and 54 stays.
std::size_t even(std::size_t offset) { return offset + offset % 2; }

struct ExtendedFacts {
    bool direct_colour = false;
    bool sync = false;
};

// Whether the extended section that starts at `at` has RGB or Tc, and Sync.
ExtendedFacts extended_facts(const Entry& e, std::size_t at, std::size_t width) {
    const auto bools = e.count(at);
    const auto numbers = e.count(at + 2);
    const auto strings = e.count(at + 4);
    const auto table_size = e.count(at + 8);
    if (!bools || !numbers || !strings || !table_size) return {};
    const std::size_t bools_at = at + extended_header_size;
    const std::size_t numbers_at = even(bools_at + *bools);
    const std::size_t string_offsets_at = numbers_at + *numbers * width;
    const std::size_t name_offsets_at = string_offsets_at + *strings * 2;
    const std::size_t table_at = name_offsets_at + (*bools + *numbers + *strings) * 2;
    const std::size_t table_end = table_at + *table_size;

    // The names follow the values of the strings that are present.
    std::size_t names_at = table_at;
    for (std::size_t k = 0; k < *strings; ++k) {
        const auto offset = e.at(string_offsets_at + 2 * k, 2);
        if (!offset) return {};
        if (*offset < 0) continue;
        const auto value = e.c_string(table_at + static_cast<std::size_t>(*offset), table_end);
        if (!value) return {};
        names_at += value->size() + 1;
    }
    auto name = [&](std::size_t k) -> std::string_view {
        const auto offset = e.at(name_offsets_at + 2 * k, 2);
        if (!offset || *offset < 0) return {};
        return e.c_string(names_at + static_cast<std::size_t>(*offset), table_end).value_or("");
    };

    ExtendedFacts facts;
    for (std::size_t k = 0; k < *bools; ++k)
        if ((name(k) == cap_rgb || name(k) == cap_tc) && e.at(bools_at + k, 1) == 1) facts.direct_colour = true;
    for (std::size_t k = 0; k < *numbers; ++k)
        if (name(*bools + k) == cap_rgb && e.at(numbers_at + k * width, width).value_or(-1) >= 0)
            facts.direct_colour = true;
    for (std::size_t k = 0; k < *strings; ++k) {
        if (e.at(string_offsets_at + 2 * k, 2).value_or(-1) < 0) continue;
        const std::string_view n = name(*bools + *numbers + k);
        if (n == cap_rgb) facts.direct_colour = true;
        if (n == cap_sync) facts.sync = true;
    }
    return facts;
}

}  // namespace

bool is_terminfo_entry(std::string_view bytes) {
    const Entry e(bytes);
    const auto magic = e.at(0, 2);
    if (magic != magic_16 && magic != magic_32) return false;
    const std::size_t width = magic == magic_16 ? 2 : 4;
    const auto names_size = e.count(2);
    const auto bools = e.count(4);
    const auto numbers = e.count(6);
    const auto strings = e.count(8);
    const auto table_size = e.count(10);
    // Every entry has at least one name.
    if (!names_size || *names_size == 0 || !bools || !numbers || !strings || !table_size) return false;
    const std::size_t numbers_at = even(header_size + *names_size + *bools);
    return numbers_at + *numbers * width + *strings * 2 + *table_size <= bytes.size();
}

TerminfoFacts terminfo_facts_from(std::string_view bytes) {
    TerminfoFacts facts;
    const Entry e(bytes);
    const auto magic = e.at(0, 2);
    std::size_t width = 0;
    if (magic == magic_16)
        width = 2;
    else if (magic == magic_32)
        width = 4;
    else
        return facts;
    const auto names_size = e.count(2);
    const auto bools = e.count(4);
    const auto numbers = e.count(6);
    const auto strings = e.count(8);
    const auto table_size = e.count(10);
    if (!names_size || !bools || !numbers || !strings || !table_size) return facts;

    const std::size_t numbers_at = even(header_size + *names_size + *bools);
    if (*numbers > colours_index) {
        const auto colours = e.at(numbers_at + colours_index * width, width);
        if (colours && *colours >= 0) facts.colours = *colours;
    }
    const std::size_t bools_at = header_size + *names_size;
    if (*bools > bce_index) facts.bce = e.at(bools_at + bce_index, 1) == 1;
    // A string is present where its offset is not negative (absent or cancelled).
    const std::size_t string_offsets_at = numbers_at + *numbers * width;
    auto has_string = [&](std::size_t index) {
        return index < *strings && e.at(string_offsets_at + index * 2, 2).value_or(-1) >= 0;
    };
    facts.el = has_string(el_index);
    facts.ech = has_string(ech_index);
    facts.rep = has_string(rep_index);
    const std::size_t extended_at = even(numbers_at + *numbers * width + *strings * 2 + *table_size);
    const ExtendedFacts extended = extended_facts(e, extended_at, width);
    facts.direct_colour = extended.direct_colour;
    facts.sync = extended.sync;
    return facts;
}

std::vector<std::string> terminfo_search_dirs(std::string_view terminfo, std::string_view home,
                                              std::string_view terminfo_dirs) {
    const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
    std::vector<std::string> dirs;
    // A directory named again adds nothing: its first place is searched
    // already. So a TERMINFO_DIRS of thousands of members costs no more
    // look-ups than it has different directories.
    std::unordered_set<std::string_view> seen;
    auto add = [&](std::string_view dir) {
        if (seen.insert(dir).second) dirs.emplace_back(dir);
    };
    std::string home_dir;
    if (!terminfo.empty()) add(terminfo);
    if (!home.empty()) add(home_dir = std::string(home) + "/.terminfo");
    // An empty member of TERMINFO_DIRS stands for the system directories.
    for (std::size_t start = 0; !terminfo_dirs.empty() && start <= terminfo_dirs.size();) {
        const std::size_t end = std::min(terminfo_dirs.find(':', start), terminfo_dirs.size());
        const std::string_view dir = terminfo_dirs.substr(start, end - start);
        if (dir.empty())
            for (const std::string& d : system) add(d);
        else
            add(dir);
        start = end + 1;
    }
    for (const std::string& d : system) add(d);
    return dirs;
}

namespace {

// The bytes of the first compiled entry for term in dirs.
std::optional<std::string> first_entry_in(const std::vector<std::string>& dirs, std::string_view term) {
    if (term.empty() || term.find('/') != std::string_view::npos || term.front() == '.') return std::nullopt;
    constexpr std::string_view hex = "0123456789abcdef";
    const auto first = static_cast<unsigned char>(term.front());
    // Entries sit under their first letter, or under its hex code on
    // case-insensitive file systems.
    const std::array<std::string, 2> subdirs = {std::string(1, term.front()), {hex[first >> 4], hex[first & 15]}};
    for (const std::string& dir : dirs)
        for (const std::string& sub : subdirs)
            // What cannot be read as an entry (empty, cut short, a
            // directory, a link loop) does not hide one further on.
            if (auto entry = read_small_file(dir + "/" + sub + "/" + std::string(term));
                entry && is_terminfo_entry(*entry))
                return entry;
    return std::nullopt;
}

std::vector<std::string> environment_search_dirs() {
    return terminfo_search_dirs(env_or_empty("TERMINFO"), env_or_empty("HOME"), env_or_empty("TERMINFO_DIRS"));
}

}  // namespace

TerminfoFacts terminfo_facts_in(const std::vector<std::string>& dirs, std::string_view term) {
    const auto entry = first_entry_in(dirs, term);
    return entry ? terminfo_facts_from(*entry) : TerminfoFacts{};
}

bool terminfo_entry_found_in(const std::vector<std::string>& dirs, std::string_view term) {
    return first_entry_in(dirs, term).has_value();
}

TerminfoFacts terminfo_facts(std::string_view term) { return terminfo_facts_in(environment_search_dirs(), term); }

bool terminfo_entry_found(std::string_view term) { return terminfo_entry_found_in(environment_search_dirs(), term); }

std::optional<int> terminfo_colours_in(const std::vector<std::string>& dirs, std::string_view term) {
    return terminfo_facts_in(dirs, term).colours;
}

std::optional<int> terminfo_colours(std::string_view term) { return terminfo_facts(term).colours; }

}  // namespace kav
