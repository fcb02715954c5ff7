// The key decoder on arbitrary bytes read in arbitrary pieces: whatever the
// read boundaries, as long as the pieces come closer together than the Esc
// wait (as one write of a terminal does), the keys are those of the whole
// stream read at once; every batch of queued codes is whole keys; nothing
// crashes or reads out of bounds.
#include <fuzzer/FuzzedDataProvider.h>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const bool pop_between = in.ConsumeBool();
    const std::string stream = in.ConsumeRandomLengthString(max_stream);

    KeyDecoder whole;
    whole.feed(stream, 0);
    whole.expire(forever);
    std::vector<int> expected;
    drain(whole, expected);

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
