// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The start-up probe's answer parser on keys and answers interleaved in any
// order and read in any pieces: the keys it hands back are exactly the keys
// typed, with every answer cut out; what it makes of the answers is what they
// said; the width and REP probe follows a UTF-8 answer once and only then; nothing
// crashes or reads out of bounds.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/capabilities.hpp"

namespace {

using kav::ProbeAnswers;

constexpr std::size_t max_stream = 4096;
constexpr std::size_t max_piece = 40;
constexpr int max_position = 9999;  // four digits, as a screen has
constexpr std::size_t max_filler = 200;

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "probe: %s\n", what);
    std::abort();
}

// Keys as terminals send them; none is Esc alone, so none runs into an answer.
constexpr std::array<std::string_view, 16> keys = {
    "a",   "q",        " ",      "\r",        "\t",       "\x7f",   "\x03",  "R",
    "1;2", "\xc3\xa4", "\x1b[A", "\x1b[1;5A", "\x1b[12~", "\x1bOP", "\x1bq", "\x1b\x1b[B",
};

struct StringAnswer {
    std::string_view bytes;
    bool direct_colour;
    std::string_view palette_entry_1;  // what entry 1 was told as
    std::optional<int> sync_mode;
};
constexpr std::array<StringAnswer, 12> string_answers = {{
    {"\x1bP1+r524742=382f382f38\x1b\\", true, "", {}},
    {"\x1bP1+r5463\x1b\\", true, "", {}},
    {"\x1bP0+r524742\x1b\\", false, "", {}},
    {"\x1bP1+r636f6c6f7273=323536\x1b\\", false, "", {}},
    {"\x1bP1$r0;48:2::1:2:3m\x1b\\", true, "", {}},
    {"\x1bP1$r0;48;5;16m\x1b\\", false, "", {}},
    {"\x1b]4;1;rgb:cdcd/0000/0000\a", false, "rgb:cdcd/0000/0000", {}},
    {"\x1b]4;1;rgb:cd/00/00\x1b\\", false, "rgb:cd/00/00", {}},
    {"\x1b]4;1;rgb:cd/00/00/00\a", false, "", {}},
    {"\x1b]11;rgb:0000/0000/0000\a", false, "", {}},
    {"\x1b[?2026;2$y", false, "", 2},
    {"\x1b[?2026;0$y", false, "", 0},
}};

// What each cursor position answer measures, in the order they are due.
enum class Measure : std::uint8_t { utf8, rep, width, rep_utf8 };
void plan_utf8_questions(std::vector<Measure>& plan) {
    plan.insert(plan.end(), kav::glyph_group_count, Measure::width);
    plan.push_back(Measure::rep_utf8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // A C locale asks about UTF-8 first; a UTF-8 one asks the widths at once.
    const bool c_locale = in.ConsumeBool();
    const kav::TerminalCaps caps = kav::decide_caps({"xterm", "", "", "", c_locale ? "" : "C.UTF-8"}, {8, false});

    std::string stream;
    std::string want_keys;
    ProbeAnswers want;
    std::size_t positions = 0;
    std::size_t widths = 0;
    std::vector<Measure> plan;
    if (c_locale) plan.push_back(Measure::utf8);
    plan.push_back(Measure::rep);
    if (!c_locale) plan_utf8_questions(plan);
    bool want_follow_up = false;
    while (in.remaining_bytes() > 0 && stream.size() < max_stream) {
        const int what = in.ConsumeIntegralInRange(0, 3);
        // Answers come only until the last position answer is in.
        if (what == 0 || positions == plan.size()) {
            const std::string_view k = keys[in.ConsumeIntegralInRange<std::size_t>(0, keys.size() - 1)];
            stream += k;
            want_keys += k;
        } else if (what == 1) {
            const int row = in.ConsumeIntegralInRange(1, max_position);
            const int column = in.ConsumeBool() ? 2 : in.ConsumeIntegralInRange(1, max_position);
            stream += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "R";
            switch (plan[positions++]) {
                case Measure::utf8:
                    want.utf8_advance = column - 1;
                    if (column == 2) {
                        plan_utf8_questions(plan);
                        want_follow_up = true;
                    }
                    break;
                case Measure::rep: want.rep_advance = column - 1; break;
                case Measure::width: want.widths[widths++] = column - 1; break;
                case Measure::rep_utf8: want.rep_utf8_advance = column - 1; break;
            }
        } else if (what == 2) {
            const StringAnswer& a =
                string_answers[in.ConsumeIntegralInRange<std::size_t>(0, string_answers.size() - 1)];
            stream += a.bytes;
            want.direct_colour = want.direct_colour || a.direct_colour;
            if (!a.palette_entry_1.empty()) {
                want.palette.entries[1] = a.palette_entry_1;
                want.palette.bel = a.bytes.back() == '\a';
            }
            if (a.sync_mode) want.sync_mode = a.sync_mode;
        } else {
            // An answer to nothing that was asked, of any length an answer has.
            const bool dcs = in.ConsumeBool();
            stream += dcs ? "\x1bPx" : "\x1b]x";
            stream += std::string(in.ConsumeIntegralInRange<std::size_t>(0, max_filler), 'g');
            stream += dcs || in.ConsumeBool() ? "\x1b\\" : "\a";
        }
    }
    // Esc pressed last, alone, stays a key.
    if (in.ConsumeBool()) {
        stream += '\x1b';
        want_keys += '\x1b';
    }

    kav::TerminalProbe probe(caps);
    std::string got_keys;
    std::string follow_up;
    for (std::size_t at = 0; at < stream.size();) {
        const std::size_t n =
            in.remaining_bytes() > 0 ? in.ConsumeIntegralInRange<std::size_t>(1, max_piece) : stream.size() - at;
        got_keys += probe.feed(std::string_view(stream).substr(at, n));
        at += n;
        follow_up += probe.take_follow_up();
    }
    got_keys += probe.finish();

    if (got_keys != want_keys) fault("the keys are not those typed without the answers");
    if (want_follow_up != follow_up.starts_with(kav::width_probe_query()) || (!want_follow_up && !follow_up.empty()))
        fault("the width probe followed wrongly");
    if (probe.complete() != (positions == plan.size())) fault("complete() is not whether every answer came");
    const ProbeAnswers got = probe.answers();
    if (got.utf8_advance != want.utf8_advance) fault("a wrong UTF-8 advance");
    if (got.widths != want.widths) fault("wrong widths");
    if (got.direct_colour != want.direct_colour) fault("a wrong 24-bit colour answer");
    if (got.palette != want.palette) fault("a wrong palette answer");
    if (got.rep_advance != want.rep_advance || got.rep_utf8_advance != want.rep_utf8_advance)
        fault("wrong REP answers");
    if (got.sync_mode != want.sync_mode) fault("a wrong mode report");
    return 0;
}
