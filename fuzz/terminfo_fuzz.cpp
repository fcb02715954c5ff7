// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The terminfo reader against entries written here from the fuzzer's data,
// laid out as tic writes them, whose colours and 24-bit capability are known
// by how they were written: read whole, an entry gives exactly those; cut
// anywhere, it gives nothing made up and counts as an entry only while its
// standard sections are whole; with any byte changed, nothing crashes or reads
// out of bounds.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminfo.hpp"

namespace {

// Bounds the standard booleans and numbers. It has to stay above bce_index and colours_index, or
// those capabilities would never be written and their facts never tested.
constexpr int max_count = 40;
// Enough strings to reach repeat_char.
constexpr int max_strings = 130;
// Applies to booleans, numbers and strings separately, so an extended section has at most 24
// names.
constexpr int max_extended = 8;
constexpr std::size_t max_table = 200;
// Standard capabilities by their place in term.h's order.
constexpr int colours_index = 13;  // max_colors
constexpr int bce_index = 28;      // back_color_erase
constexpr int el_index = 6;        // clr_eol
constexpr int ech_index = 37;      // erase_chars
constexpr int rep_index = 121;     // repeat_char

// Aborting is what makes the fuzzer record the input as a failure; a plain return would let it
// pass.
[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "terminfo: %s\n", what);
    std::abort();
}

// RGB and Tc are the names that can mean 24-bit colour; RGBX, T and Tcx are near misses that catch
// a reader comparing only a prefix. The same name may be drawn more than once in an entry.
constexpr std::array<std::string_view, 10> extended_names = {"RGB", "Tc", "AX",   "XT", "U8",
                                                             "Ms",  "Se", "RGBX", "T",  "Tcx"};

// The facts are filled in while the bytes are written, so the expected result never depends on the
// reader under test.
struct Written {
    std::string bytes;
    kav::TerminfoFacts facts;
    std::size_t standard_end = 0;  // where the standard string table ends
};

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}
    // Writes the low n bytes, lowest first. The cast to unsigned long makes negative values come
    // out in two's complement: -2 in two bytes is FE FF, and octal 0432 (0x011A) is 1A 01.
    void le(long v, int n) {
        for (int k = 0; k < n; ++k) out_ += static_cast<char>((static_cast<unsigned long>(v) >> (8 * k)) & 0xFF);
    }
    // Evenness is measured from the start of the string, so the writer must be given the entry
    // itself and not a separate buffer.
    void pad() {
        if (out_.size() % 2 != 0) out_ += '\0';
    }

private:
    std::string& out_;
};

// A value as terminfo stores it: present (not negative), absent (-1) or
// cancelled (-2).
long value(FuzzedDataProvider& in, int width) {
    // Half of the draws are present values. The upper bounds are the largest positive ones for the
    // width, so a present value never reads back as negative and always fits an int.
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: return -1;
        case 1: return -2;
        default: return width == 2 ? in.ConsumeIntegralInRange(0, 32767) : in.ConsumeIntegralInRange(0, 0x7FFFFFFF);
    }
}

Written write_entry(FuzzedDataProvider& in) {
    Written w;
    std::string& e = w.bytes;
    Writer out(e);
    const bool wide = in.ConsumeBool();
    const int width = wide ? 4 : 2;
    std::string names = in.ConsumeRandomLengthString(40);
    // A NUL ends the names section, so one inside the names would end it early and no longer agree
    // with the size in the header.
    names.erase(std::remove(names.begin(), names.end(), '\0'), names.end());
    if (names.empty()) names = "t";
    const int bools = in.ConsumeIntegralInRange(0, max_count);
    const int numbers = in.ConsumeIntegralInRange(0, max_count);
    const int strings = in.ConsumeIntegralInRange(0, max_strings);
    std::string table = in.ConsumeRandomLengthString(max_table);

    // The header is six 16-bit fields: the magic number, which also tells whether numbers take two
    // or four bytes, then the size of the names with their NUL, the three counts and the size of
    // the string table.
    for (long v : {wide ? 01036L : 0432L, static_cast<long>(names.size() + 1), long{bools}, long{numbers},
                   long{strings}, static_cast<long>(table.size())})
        out.le(v, 2);
    e += names;
    e += '\0';
    for (int k = 0; k < bools; ++k) {
        const int v = in.ConsumeIntegralInRange(0, 1);
        e += static_cast<char>(v);
        if (k == bce_index) w.facts.bce = v == 1;
    }
    // Numbers start at an even offset. With a 12-byte header, the names "t" and their NUL, and 3
    // booleans, the size is 17 and one zero byte is added.
    out.pad();
    for (int k = 0; k < numbers; ++k) {
        const long v = value(in, width);
        out.le(v, width);
        // An absent or cancelled number leaves colours unset, as does an entry with too few
        // numbers to reach this index.
        if (k == colours_index && v >= 0) w.facts.colours = static_cast<int>(v);
    }
    for (int k = 0; k < strings; ++k) {
        // The upper bound is inclusive, so an offset may point just past the table. It still
        // counts as present, because the facts here depend only on the offset not being negative.
        const long offset = in.ConsumeIntegralInRange<long>(-2, static_cast<long>(table.size()));
        out.le(offset, 2);
        if (offset < 0) continue;
        if (k == el_index) w.facts.el = true;
        if (k == ech_index) w.facts.ech = true;
        if (k == rep_index) w.facts.rep = true;
    }
    e += table;
    // Taken before any padding for the extended section, so an entry cut exactly here still has
    // all its standard sections.
    w.standard_end = e.size();
    if (!in.ConsumeBool()) return w;

    // The extended section: counts, booleans, numbers, string offsets, name
    // offsets, then the strings' values and the names.
    out.pad();
    auto name = [&in] { return extended_names[in.ConsumeIntegralInRange<std::size_t>(0, extended_names.size() - 1)]; };
    std::vector<std::string_view> all_names;
    std::string ext_bools;
    const int n_bools = in.ConsumeIntegralInRange(0, max_extended);
    for (int k = 0; k < n_bools; ++k) {
        const std::string_view n = name();
        // Present, absent, or cancelled (-2 in a byte).
        const int v = std::array{0, 1, 0xFE}[in.ConsumeIntegralInRange<std::size_t>(0, 2)];
        ext_bools += static_cast<char>(v);
        all_names.push_back(n);
        // Tc counts only as a boolean, while RGB counts as a boolean, a number or a string. The
        // flag is only ever set, so with duplicate names one present capability is enough.
        if ((n == "RGB" || n == "Tc") && v == 1) w.facts.direct_colour = true;
    }
    std::vector<long> ext_numbers;
    const int n_numbers = in.ConsumeIntegralInRange(0, max_extended);
    for (int k = 0; k < n_numbers; ++k) {
        const std::string_view n = name();
        const long v = value(in, width);
        ext_numbers.push_back(v);
        all_names.push_back(n);
        if (n == "RGB" && v >= 0) w.facts.direct_colour = true;
    }
    std::string values;
    std::vector<long> value_offsets;
    const int n_strings = in.ConsumeIntegralInRange(0, max_extended);
    for (int k = 0; k < n_strings; ++k) {
        const std::string_view n = name();
        // Only the sign of this draw matters: a present string gets its real offset from the size
        // of values below. An absent or cancelled one stores no text but keeps its name, so names
        // and capabilities stay in step.
        const long v = value(in, 2);
        all_names.push_back(n);
        if (v < 0) {
            value_offsets.push_back(v);
            continue;
        }
        value_offsets.push_back(static_cast<long>(values.size()));
        std::string text = in.ConsumeRandomLengthString(16);
        text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
        values += text;
        values += '\0';
        if (n == "RGB") w.facts.direct_colour = true;
    }
    std::string name_table;
    std::vector<long> name_offsets;
    // Names follow the order booleans, numbers, strings, as all_names was filled. Their offsets
    // count from the start of the name table and not from the values before it, so the first is 0
    // even when values are present.
    for (std::string_view n : all_names) {
        name_offsets.push_back(static_cast<long>(name_table.size()));
        name_table += n;
        name_table += '\0';
    }
    // The fourth field counts all offsets, for values and names together: 1 boolean, 1 number and
    // 2 strings give 2 + 4 = 6. The fifth is the size of both tables.
    for (long v : {long{n_bools}, long{n_numbers}, long{n_strings},
                   static_cast<long>(value_offsets.size() + name_offsets.size()),
                   static_cast<long>(values.size() + name_table.size())})
        out.le(v, 2);
    e += ext_bools;
    // The booleans may have left an odd size again, so the numbers need their own padding.
    out.pad();
    for (long v : ext_numbers) out.le(v, width);
    for (long v : value_offsets) out.le(v, 2);
    for (long v : name_offsets) out.le(v, 2);
    e += values;
    e += name_table;
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const Written w = write_entry(in);
    const std::string_view entry = w.bytes;
    if (!(kav::terminfo_facts_from(entry) == w.facts)) fault("a whole entry read wrongly");
    if (!kav::is_terminfo_entry(entry)) fault("a whole entry refused");

    // The cut may be anything from nothing to the whole entry. Facts may go missing from a cut
    // entry, so the checks below reject only a different colour count or a 24-bit capability that
    // was never written.
    const std::size_t cut = in.ConsumeIntegralInRange<std::size_t>(0, entry.size());
    const kav::TerminfoFacts part = kav::terminfo_facts_from(entry.substr(0, cut));
    if (part.colours && part.colours != w.facts.colours) fault("colours made up from a cut entry");
    if (part.direct_colour && !w.facts.direct_colour) fault("24-bit colour made up from a cut entry");
    // Checked in both directions: an entry cut inside its extended section must still be accepted,
    // and one that lacks even the last byte of the string table must be refused.
    if (kav::is_terminfo_entry(entry.substr(0, cut)) != (cut >= w.standard_end)) fault("a cut entry judged wrongly");

    std::string changed(entry);
    if (!changed.empty()) {
        const std::size_t at = in.ConsumeIntegralInRange<std::size_t>(0, changed.size() - 1);
        changed[at] = static_cast<char>(in.ConsumeIntegral<std::uint8_t>());
    }
    // One changed byte can alter a count, an offset or the magic number, so no particular result
    // is expected. The calls are made only to show up crashes and bad reads.
    [[maybe_unused]] const kav::TerminfoFacts any = kav::terminfo_facts_from(changed);
    [[maybe_unused]] const bool whole = kav::is_terminfo_entry(changed);
    return 0;
}
