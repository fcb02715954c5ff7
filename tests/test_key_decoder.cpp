// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.hpp"

namespace kav {

namespace {

using Codes = std::vector<int>;

struct Row {
    std::string_view bytes;
    Codes codes;
};

// What a terminal sends -> what a PC keyboard would have given. Extended keys
// are 0 and the scan code. Every row is complete without waiting.
const std::vector<Row>& key_table() {
    // clang-format off
    static const std::vector<Row> rows = {
        // Characters.
        {"a", {'a'}}, {"Q", {'Q'}}, {" ", {32}}, {"~", {'~'}}, {"\x01", {1}}, {"\x1a", {26}},
        {"\r", {13}}, {"\n", {13}}, {"\x7f", {8}}, {"\b", {8}}, {"\t", {9}},
        {std::string_view("\0", 1), {0, 3}},
        // UTF-8 characters that code page 437 has.
        {"\xc3\xa9", {130}},          // e acute
        {"\xc3\x87", {128}},          // C cedilla
        {"\xc2\xa3", {156}},          // pound
        {"\xe2\x96\x91", {176}},      // light shade
        {"\xe2\x95\x90", {205}},      // double horizontal
        {"\xcf\x80", {227}},          // pi
        {"\xc2\xa0", {255}},          // no-break space
        // Cursor keys: CSI, SS3, and with xterm modifiers (2 shift, 3 alt, 5 ctrl).
        {"\x1b[A", {0, 72}}, {"\x1b[B", {0, 80}}, {"\x1b[C", {0, 77}}, {"\x1b[D", {0, 75}},
        {"\x1bOA", {0, 72}}, {"\x1bOB", {0, 80}}, {"\x1bOC", {0, 77}}, {"\x1bOD", {0, 75}},
        {"\x1b[H", {0, 71}}, {"\x1b[F", {0, 79}}, {"\x1bOH", {0, 71}}, {"\x1bOF", {0, 79}},
        {"\x1b[1;2A", {0, 72}}, {"\x1b[1;2D", {0, 75}},
        {"\x1b[1;5A", {0, 141}}, {"\x1b[1;5B", {0, 145}}, {"\x1b[1;5C", {0, 116}}, {"\x1b[1;5D", {0, 115}},
        {"\x1b[1;5H", {0, 119}}, {"\x1b[1;5F", {0, 117}},
        {"\x1b[1;3A", {0, 152}}, {"\x1b[1;3B", {0, 160}}, {"\x1b[1;3C", {0, 157}}, {"\x1b[1;3D", {0, 155}},
        {"\x1b[1;3H", {0, 151}}, {"\x1b[1;3F", {0, 159}},
        {"\x1b[1;7D", {0, 155}},      // ctrl+alt: alt wins, as on the PC
        {"\x1b[1;9A", {0, 152}},      // meta counts as alt
        {"\x1b[5D", {0, 115}},        // older xterm: modifier without the 1
        {"\x1bO5D", {0, 115}},
        // rxvt's own modified arrows.
        {"\x1b[a", {0, 72}}, {"\x1bOa", {0, 141}}, {"\x1bOb", {0, 145}},
        {"\x1bOc", {0, 116}}, {"\x1bOd", {0, 115}},
        // Editing keys.
        {"\x1b[1~", {0, 71}}, {"\x1b[2~", {0, 82}}, {"\x1b[3~", {0, 83}}, {"\x1b[4~", {0, 79}},
        {"\x1b[5~", {0, 73}}, {"\x1b[6~", {0, 81}}, {"\x1b[7~", {0, 71}}, {"\x1b[8~", {0, 79}},
        {"\x1b[5;5~", {0, 132}}, {"\x1b[6;5~", {0, 118}}, {"\x1b[2;5~", {0, 146}}, {"\x1b[3;5~", {0, 147}},
        {"\x1b[5;3~", {0, 153}}, {"\x1b[6;3~", {0, 161}}, {"\x1b[2;3~", {0, 162}}, {"\x1b[3;3~", {0, 163}},
        {"\x1b[5^", {0, 132}}, {"\x1b[3^", {0, 147}},   // rxvt ctrl
        {"\x1b[Z", {0, 15}},                             // shift+tab
        // Function keys: SS3 F1-F4, xterm CSI, old xterm and rxvt 11~-15~, linux console.
        {"\x1bOP", {0, 59}}, {"\x1bOQ", {0, 60}}, {"\x1bOR", {0, 61}}, {"\x1bOS", {0, 62}},
        {"\x1b[11~", {0, 59}}, {"\x1b[12~", {0, 60}}, {"\x1b[13~", {0, 61}}, {"\x1b[14~", {0, 62}},
        {"\x1b[15~", {0, 63}}, {"\x1b[17~", {0, 64}}, {"\x1b[18~", {0, 65}}, {"\x1b[19~", {0, 66}},
        {"\x1b[20~", {0, 67}}, {"\x1b[21~", {0, 68}}, {"\x1b[23~", {0, 133}}, {"\x1b[24~", {0, 134}},
        {"\x1b[[A", {0, 59}}, {"\x1b[[B", {0, 60}}, {"\x1b[[C", {0, 61}}, {"\x1b[[D", {0, 62}},
        {"\x1b[[E", {0, 63}},
        {"\x1b[1;2P", {0, 84}}, {"\x1b[1;5Q", {0, 95}}, {"\x1b[1;3S", {0, 107}}, {"\x1bO2P", {0, 84}},
        {"\x1b[15;2~", {0, 88}}, {"\x1b[21;2~", {0, 93}},
        {"\x1b[15;5~", {0, 98}}, {"\x1b[21;5~", {0, 103}},
        {"\x1b[15;3~", {0, 108}}, {"\x1b[21;3~", {0, 113}},
        {"\x1b[23;2~", {0, 135}}, {"\x1b[24;2~", {0, 136}},
        {"\x1b[23;5~", {0, 137}}, {"\x1b[24;5~", {0, 138}},
        {"\x1b[23;3~", {0, 139}}, {"\x1b[24;3~", {0, 140}},
        // Alt with a character key, sent as Esc first.
        {"\x1bq", {0, 16}}, {"\x1bp", {0, 25}}, {"\x1b" "a", {0, 30}}, {"\x1bl", {0, 38}},
        {"\x1bz", {0, 44}}, {"\x1bm", {0, 50}}, {"\x1b" "d", {0, 32}}, {"\x1b" "D", {0, 32}},
        {"\x1b" "1", {0, 120}}, {"\x1b" "9", {0, 128}}, {"\x1b" "0", {0, 129}},
        {"\x1b-", {0, 130}}, {"\x1b=", {0, 131}},
        {"\x1b\x7f", {0, 14}}, {"\x1b\r", {0, 28}},
        // Esc twice: the first is the Esc key, the second starts a sequence.
        {"\x1b\x1b[A", {27, 0, 72}},
    };
    // clang-format on
    return rows;
}

Codes decode_all(std::string_view bytes, Millis now = 0) {
    KeyDecoder d;
    d.feed(bytes, now);
    Codes out;
    while (d.has_key()) out.push_back(d.pop_key());
    return out;
}

Codes drain(KeyDecoder& d) {
    Codes out;
    while (d.has_key()) out.push_back(d.pop_key());
    return out;
}

std::string printable(std::string_view bytes) {
    std::string s;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x1B)
            s += "ESC ";
        else if (b < 0x20 || b >= 0x7F)
            s += "\\x" + std::string(1, "0123456789abcdef"[b >> 4]) + "0123456789abcdef"[b & 15] + " ";
        else
            s += std::string(1, c) + " ";
    }
    return s;
}

TEST(KeyDecoder, TableOfSequences) {
    for (const Row& row : key_table()) {
        EXPECT_EQ(decode_all(row.bytes), row.codes) << printable(row.bytes);
        KeyDecoder d;
        d.feed(row.bytes, 0);
        // Complete sequences leave nothing waiting for a timeout.
        EXPECT_FALSE(d.expiry().has_value()) << printable(row.bytes);
    }
}

TEST(KeyDecoder, SameKeysHoweverTheStreamIsSplit) {
    std::string stream;
    Codes expected;
    for (const Row& row : key_table()) {
        stream += row.bytes;
        expected.insert(expected.end(), row.codes.begin(), row.codes.end());
    }
    ASSERT_EQ(decode_all(stream), expected);

    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        KeyDecoder d;
        d.feed(std::string_view(stream).substr(0, cut), 0);
        d.feed(std::string_view(stream).substr(cut), 0);
        ASSERT_EQ(drain(d), expected) << "split at byte " << cut;
    }
    KeyDecoder bytewise;
    for (char c : stream) bytewise.feed(std::string_view(&c, 1), 0);
    EXPECT_EQ(drain(bytewise), expected);
}

TEST(KeyDecoder, LoneEscAfterItsWait) {
    KeyDecoder d;
    d.feed("\x1b", 100);
    ASSERT_EQ(d.expiry(), 100 + KeyDecoder::esc_wait);
    d.expire(100 + KeyDecoder::esc_wait - 1);
    EXPECT_FALSE(d.has_key());
    d.expire(100 + KeyDecoder::esc_wait);
    EXPECT_EQ(drain(d), Codes{27});
    EXPECT_FALSE(d.expiry().has_value());
}

TEST(KeyDecoder, SequenceBytesWithinTheWaitStayOneKey) {
    KeyDecoder d;
    d.feed("\x1b", 0);
    d.feed("[", 20);
    d.feed("1;5", 45);  // each byte within the wait of the one before
    d.feed("D", 70);
    EXPECT_EQ(drain(d), (Codes{0, 115}));
}

TEST(KeyDecoder, ByteAfterTheWaitIsAKeyOfItsOwn) {
    // Nobody called expire() in between: feeding later settles the Esc first.
    KeyDecoder d;
    d.feed("\x1b", 0);
    d.feed("q", KeyDecoder::esc_wait);
    EXPECT_EQ(drain(d), (Codes{27, 'q'}));
}

TEST(KeyDecoder, TimedOutPrefixes) {
    struct Case {
        std::string_view bytes;
        Codes codes;
    };
    const std::vector<Case> cases = {
        {"\x1b[", {0, 26}},  // Alt+[ typed, not a sequence
        {"\x1bO", {0, 24}},  // Alt+O
        {"\x1b[1;5", {}},    // a sequence broken off: dropped whole
        {"\x1b[[", {}},     {"\x1b\x1b", {27, 27}},
    };
    for (const Case& c : cases) {
        KeyDecoder d;
        d.feed(c.bytes, 0);
        d.expire(KeyDecoder::esc_wait);
        EXPECT_EQ(drain(d), c.codes) << printable(c.bytes);
        EXPECT_FALSE(d.expiry().has_value());
    }
}

TEST(KeyDecoder, GarbageIsDroppedWhole) {
    struct Case {
        std::string_view bytes;
        Codes codes;
    };
    const std::string long_csi = "\x1b[" + std::string(300, '9') + "~x";
    const std::vector<Case> cases = {
        {"a\x1b[99~b", {'a', 'b'}},  // unknown number
        {"\x1b[?1;2cz", {'z'}},      // a device attributes reply
        {"\x1b[1;5Xz", {'z'}},       // unknown final byte
        {"\x1b[1;99Az", {'z'}},      // modifier out of range
        {"\x1b[2;3;4~z", {'z'}},     // too many parameters
        {"\x1b[200~z", {'z'}},       // bracketed paste start
        {"\x1b[Mz", {'z'}},
        {"\x1b[[Zz", {'z'}},           // linux prefix, no such key
        {long_csi, {'x'}},             // overlong sequence, still ended at its final
        {"\x1b[1;\x1b[A", {0, 72}},    // broken by a new sequence
        {"\x1b[1;5\r", {13}},          // broken by a control byte, which counts
        {"\x80\xbfz", {'z'}},          // stray continuation bytes
        {"\xc3(", {'('}},              // broken character
        {"\xc0\xaf", {}},              // overlong encoding
        {"\xe0\x80\xaf", {}},          // overlong encoding
        {"\xed\xa0\x80", {}},          // surrogate
        {"\xf8\x88\x80\x80\x80", {}},  // no such lead byte
        {"\xe2\x82\xac", {}},          // euro sign: not in code page 437
        {"\xe2\x98\xba", {}},          // a graphic form, never typed as a key
        {"\x1b\xc3\xa9z", {'z'}},      // Alt with a character the PC has no code for
        {"\x1b!z", {'z'}},
        {"\x1b\x01z", {'z'}},
    };
    for (const Case& c : cases) EXPECT_EQ(decode_all(c.bytes), c.codes) << printable(c.bytes);
}

TEST(KeyDecoder, QueueIsBoundedByWholeKeysAndNeverDropsQ) {
    const std::size_t full = KeyDecoder::max_queued;
    const std::string xs(full + 44, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        Codes front;  // the oldest codes left
        Codes back;   // the newest codes left
    };
    const Case cases[] = {
        // A paste of 300 keys and a q in one write: the oldest x make room.
        {"q after a flood", xs + "q", {'x'}, {'x', 'q'}},
        // An extended key needs two places: two old keys go, never half of one.
        {"extended key at the brim", std::string(full - 1, 'x') + "\x1b[A" + "yz", {'x'}, {0, 72, 'y', 'z'}},
        {"old extended keys go whole", "\x1b[A" + xs, {'x'}, {'x'}},
        // The q that came first stays first, whatever follows.
        {"q before a flood", "aq" + xs + "\x1b[B", {'q', 'x'}, {'x', 0, 80}},
        {"q amid a flood", xs + "q" + xs, {'q', 'x'}, {'x'}},
        // Nothing but q: the newcomers go, q is still there.
        {"a flood of q", std::string(full + 10, 'q') + "x", {'q'}, {'q'}},
    };
    for (const Case& c : cases) {
        KeyDecoder d;
        d.feed(c.bytes, 0);
        const Codes got = drain(d);
        ASSERT_EQ(got.size(), full) << c.what;
        EXPECT_EQ(Codes(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(c.front.size())), c.front) << c.what;
        EXPECT_EQ(Codes(got.end() - static_cast<std::ptrdiff_t>(c.back.size()), got.end()), c.back) << c.what;
        // Every 0 has its scan code.
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (got[i] != 0) continue;
            EXPECT_TRUE(i + 1 < got.size() && got[i + 1] != 0) << c.what;
            ++i;
        }
    }
}

// The answers to the cursor position queries the decoder was told to expect:
// taken out of the stream between keys, each counted, none a key; one not
// owed is what it was before (F3 with a modifier at row 1, nothing below).
TEST(KeyDecoder, OwedPositionReportsAreTakenNotKeys) {
    struct Case {
        std::string_view bytes;
        std::size_t owed;
        Codes codes;
        std::size_t taken;
    };
    // clang-format off
    const Case cases[] = {
        {"\x1b[1;1R", 1, {}, 1},                  // would be plain F3
        {"\x1b[1;5R", 1, {}, 1},                  // would be Ctrl+F3
        {"a\x1b[25;80Rb", 1, {'a', 'b'}, 1},
        {"\x1b[12;40R\x1b[1;1Rq", 2, {'q'}, 2},
        {"\x1b[1;1R\x1b[1;5R", 1, {0, 96}, 1},    // one owed: the second is the key
        {"\x1b[1;5R", 0, {0, 96}, 0},
        {"\x1b[1;1R", 0, {0, 61}, 0},
        {"\x1b[9;9Rz", 0, {'z'}, 0},               // dropped, as any unknown sequence
        {"\x1b[1;5Rq", 1, {'q'}, 1},
        {"\x1b[0;5R", 1, {}, 0},                   // no such position: not a report
        {"\x1b[;5R", 1, {}, 0},
        {"\x1b[5R", 1, {0, 96}, 0},               // one number: the older Ctrl+F3
        {"\x1bO1;1R", 1, {0, 61}, 0},             // SS3: F3, never a report
        {"\x1b[1;1\rq", 1, {13, 'q'}, 0},          // broken off
    };
    // clang-format on
    for (const Case& c : cases) {
        KeyDecoder d;
        for (std::size_t k = 0; k < c.owed; ++k) d.expect_position_report();
        d.feed(c.bytes, 0);
        d.expire(1000);
        EXPECT_EQ(drain(d), c.codes) << printable(c.bytes);
        EXPECT_EQ(d.take_position_reports(), c.taken) << printable(c.bytes);
        EXPECT_EQ(d.take_position_reports(), 0U) << printable(c.bytes);
    }
}

TEST(KeyDecoder, ReportSplitAcrossReadsWithinTheWaitIsStillTaken) {
    KeyDecoder d;
    d.expect_position_report();
    d.feed("\x1b[2", 0);
    d.feed("5;8", KeyDecoder::esc_wait - 1);
    d.feed("0R ", 2 * KeyDecoder::esc_wait - 2);
    EXPECT_EQ(drain(d), Codes{' '});
    EXPECT_EQ(d.take_position_reports(), 1U);
}

TEST(KeyDecoder, OwedReportsAreBounded) {
    KeyDecoder d;
    for (std::size_t k = 0; k < KeyDecoder::max_reports_owed + 5; ++k) d.expect_position_report();
    std::string answers;
    for (std::size_t k = 0; k < KeyDecoder::max_reports_owed + 1; ++k) answers += "\x1b[1;1R";
    d.feed(answers, 0);
    EXPECT_EQ(d.take_position_reports(), KeyDecoder::max_reports_owed);
    EXPECT_EQ(drain(d), (Codes{0, 61}));
    // Owing a number replaces what was owed, within the same bound.
    d.owe_position_reports(KeyDecoder::max_reports_owed + 5);
    d.owe_position_reports(1);
    d.feed("\x1b[1;1R\x1b[1;1R", 0);
    EXPECT_EQ(d.take_position_reports(), 1U);
    EXPECT_EQ(drain(d), (Codes{0, 61}));
}

}  // namespace

}  // namespace kav
