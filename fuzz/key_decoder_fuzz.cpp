// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The key decoder on arbitrary bytes read in arbitrary pieces: whatever the
// read boundaries, as long as the pieces come closer together than the Esc
// wait (as one write of a terminal does), the keys are those of the whole
// stream read at once; every batch of queued codes is whole keys; nothing
// crashes or reads out of bounds. And two absolute properties: plain ASCII
// typed in any pieces gives its own codes (Enter and Backspace in either
// form as CR and BS); and pieces of 7-bit bytes that come at least the Esc
// wait apart lose no byte and join nothing across a gap: the keys are those
// of each piece read on its own. The cursor position reports the decoder
// was told to expect, put between any two keys of a 7-bit stream and read in
// any pieces, are each taken and none is a key: the keys are the stream's own.
// And the quit key: a q after any run of other bytes, in the same write or
// after the Esc wait, is always among the keys, however full the queue was.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "console/key_decoder.hpp"

namespace {

using kav::KeyDecoder;
using kav::Millis;

constexpr std::size_t max_stream = 1024;
constexpr std::size_t max_piece = 24;
constexpr Millis forever = std::numeric_limits<Millis>::max();

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "key decoder: %s\n", what);
    std::abort();
}

// Takes every queued code; each batch must be whole keys: 1-255 by itself, or
// 0 and then a scan code of 1-255.
void drain(KeyDecoder& d, std::vector<int>& out) {
    bool want_scan = false;
    while (d.has_key()) {
        const int code = d.pop_key();
        if (code < 0 || code > 255) fault("a code outside 0-255");
        if (want_scan && code == 0) fault("an extended key with scan code 0");
        want_scan = !want_scan && code == 0;
        out.push_back(code);
    }
    if (want_scan) fault("an extended key without its scan code");
}

std::vector<int> keys_of(std::string_view piece) {
    KeyDecoder d;
    d.feed(piece, 0);
    d.expire(forever);
    std::vector<int> out;
    drain(d, out);
    return out;
}

// The stream's bytes made plain ASCII: 1-127 without Esc.
void check_plain_ascii(const std::string& stream, FuzzedDataProvider& in) {
    std::string plain;
    std::vector<int> want;
    for (char c : stream) {
        auto b = static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) % 127 + 1);
        if (b == 0x1B) b = 'e';
        plain += static_cast<char>(b);
        want.push_back(b == '\n' ? '\r' : b == 0x7F ? '\b' : b);
    }
    KeyDecoder d;
    std::vector<int> got;
    Millis t = 0;
    for (std::size_t at = 0; at < plain.size();) {
        const std::size_t n = std::min(in.ConsumeIntegralInRange<std::size_t>(1, max_piece), plain.size() - at);
        t += in.ConsumeIntegralInRange<Millis>(0, 2 * KeyDecoder::esc_wait);
        d.feed(std::string_view(plain).substr(at, n), t);
        at += n;
        d.expire(t);
        drain(d, got);
    }
    if (got != want) fault("plain ASCII did not give its own codes");
}

void check_gaps(const std::string& stream, FuzzedDataProvider& in) {
    KeyDecoder d;
    std::vector<int> got;
    std::vector<int> want;
    Millis t = 0;
    for (std::size_t at = 0; at < stream.size();) {
        const std::size_t n = std::min(in.ConsumeIntegralInRange<std::size_t>(1, max_piece), stream.size() - at);
        std::string piece = stream.substr(at, n);
        for (char& c : piece) c = static_cast<char>(c & 0x7F);
        at += n;
        const std::vector<int> alone = keys_of(piece);
        want.insert(want.end(), alone.begin(), alone.end());
        t += KeyDecoder::esc_wait + in.ConsumeIntegralInRange<Millis>(0, 1000);
        d.feed(piece, t);
        // Settled at the next wake-up after the wait, as the host does.
        d.expire(t + KeyDecoder::esc_wait);
        drain(d, got);
    }
    if (got != want) fault("a gap of the Esc wait lost or joined bytes");
}

// Reports, each of a random position, between the keys of the stream made
// 7-bit: only where the stream stands between keys (nothing waits to settle),
// as a terminal writes an answer whole between two keystrokes.
void check_reports(const std::string& stream, FuzzedDataProvider& in) {
    std::string keys;
    for (char c : stream) keys += static_cast<char>(c & 0x7F);
    std::string mixed;
    std::size_t owed = 0;
    KeyDecoder prefix;
    for (char c : keys) {
        if (!prefix.expiry() && in.ConsumeBool()) {
            mixed += "\x1b[" + std::to_string(in.ConsumeIntegralInRange(1, 999)) + ";" +
                     std::to_string(in.ConsumeIntegralInRange(1, 999)) + "R";
            ++owed;
        }
        prefix.feed(std::string_view(&c, 1), 0);
        mixed += c;
    }
    owed = std::min(owed, KeyDecoder::max_reports_owed);
    KeyDecoder d;
    for (std::size_t k = 0; k < owed; ++k) d.expect_position_report();
    std::vector<int> got;
    std::size_t taken = 0;
    Millis t = 0;
    for (std::size_t at = 0; at < mixed.size();) {
        const std::size_t n = std::min(in.ConsumeIntegralInRange<std::size_t>(1, max_piece), mixed.size() - at);
        t += in.ConsumeIntegralInRange<Millis>(0, KeyDecoder::esc_wait - 1);
        d.feed(std::string_view(mixed).substr(at, n), t);
        at += n;
        d.expire(t);
        taken += d.take_position_reports();
        drain(d, got);
    }
    d.expire(forever);
    taken += d.take_position_reports();
    drain(d, got);
    std::vector<int> want;
    {
        KeyDecoder alone;
        alone.feed(keys, 0);
        alone.expire(forever);
        drain(alone, want);
    }
    if (taken != owed) fault("an owed position report was not taken");
    // Past the bound, a report comes as an unasked one would; and taking keys
    // between the pieces leaves room that the whole stream did not have.
    const bool comparable = owed < KeyDecoder::max_reports_owed && want.size() + 2 <= KeyDecoder::max_queued;
    if (comparable && got != want) fault("a position report changed the keys");
}

// The q comes in the same write as the last piece where that piece leaves
// no sequence open (else the q would be part of it), and as a write of its
// own after the Esc wait where it does.
void check_quit_seen(const std::string& stream, FuzzedDataProvider& in, bool pop_between) {
    KeyDecoder d;
    std::vector<int> taken;
    Millis t = 0;
    for (std::size_t at = 0; at < stream.size();) {
        const std::size_t n = std::min(in.ConsumeIntegralInRange<std::size_t>(1, max_piece), stream.size() - at);
        const std::string_view piece = std::string_view(stream).substr(at, n);
        at += n;
        t += in.ConsumeIntegralInRange<Millis>(0, 2 * KeyDecoder::esc_wait);
        if (at == stream.size()) {
            KeyDecoder probe = d;
            probe.feed(piece, t);
            if (!probe.expiry()) {
                d.feed(std::string(piece) + "q", t);
                break;
            }
        }
        d.feed(piece, t);
        d.expire(t);
        if (pop_between) drain(d, taken);
        if (at == stream.size()) d.feed("q", t + KeyDecoder::esc_wait);
    }
    if (stream.empty()) d.feed("q", t);
    d.expire(forever);
    std::vector<int> last;
    drain(d, last);
    // The newest key is the q, a key by itself (not Alt+F10's 0, 113).
    std::size_t key = 0;
    for (std::size_t i = 0; i < last.size(); i += last[i] == 0 ? 2 : 1) key = i;
    if (last.empty() || key + 1 != last.size() || last[key] != KeyDecoder::quit_code)
        fault("a q after other keys was not seen");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int mode = in.ConsumeIntegralInRange(0, 4);
    const bool pop_between = in.ConsumeBool();
    const std::string stream = in.ConsumeRandomLengthString(max_stream);
    if (mode == 1) {
        check_plain_ascii(stream, in);
        return 0;
    }
    if (mode == 2) {
        check_gaps(stream, in);
        return 0;
    }
    if (mode == 3) {
        check_reports(stream, in);
        return 0;
    }
    if (mode == 4) {
        check_quit_seen(stream, in, pop_between);
        return 0;
    }

    const std::vector<int> expected = keys_of(stream);

    KeyDecoder pieces;
    std::vector<int> got;
    Millis t = 0;
    std::size_t at = 0;
    while (at < stream.size()) {
        const std::size_t n =
            in.remaining_bytes() > 0 ? in.ConsumeIntegralInRange<std::size_t>(1, max_piece) : stream.size() - at;
        t += in.ConsumeIntegralInRange<Millis>(0, KeyDecoder::esc_wait - 1);
        pieces.feed(std::string_view(stream).substr(at, n), t);
        at += std::min(n, stream.size() - at);
        if (const auto due = pieces.expiry(); due && *due <= t) fault("a sequence due before its wait");
        // The terminal host settles what is due at every wake-up.
        pieces.expire(t);
        if (pop_between) drain(pieces, got);
    }
    pieces.expire(forever);
    drain(pieces, got);
    if (pieces.expiry()) fault("something still waits after the end");

    // Taking keys between the pieces leaves room in the queue that the whole
    // stream did not have: the results may differ only once it overflowed.
    const bool whole_overflowed = expected.size() + 2 > KeyDecoder::max_queued;
    if (got != expected && !(pop_between && whole_overflowed)) fault("the keys depend on the read boundaries");
    return 0;
}
