// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// A rolling demo runs for days: many whole passes on the headless host must
// each present the same frames at the same times, and the run must hold no
// more memory at the end than near its start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "driver/storyboard.hpp"
#include "tools/passes.hpp"

namespace kav {

#if defined(__SANITIZE_ADDRESS__)
#define KAV_SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAV_SOAK_UNDER_ASAN 1
#endif
#endif

namespace {

constexpr int soak_passes = 1000;
#ifdef KAV_SOAK_UNDER_ASAN
// The sanitizer's quarantine of freed blocks makes the resident size meaningless.
constexpr bool check_resident_size = false;
#else
constexpr bool check_resident_size = true;
#endif
// The pass after which the resident size is taken as the baseline: by then
// every lazily built table and buffer exists.
constexpr int baseline_pass = 10;
constexpr long max_growth_bytes = 256 * 1024;

// FNV-1a, 64 bits.
class Fnv {
public:
    void add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t k = 0; k < size; ++k) hash_ = (hash_ ^ p[k]) * 1099511628211ULL;
    }
    void add(long long v) { add(&v, sizeof v); }
    [[nodiscard]] std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ULL;
};

void add_frame(Fnv& h, const Frame& f, Millis offset) {
    for (const Cell& c : f.cells) {
        h.add(&c.ch, 1);
        h.add(&c.attr, 1);
    }
    h.add(f.cursor_x);
    h.add(f.cursor_y);
    h.add(static_cast<long long>(f.reason.kind));
    h.add(f.reason.value);
    h.add(f.reason.hold);
    h.add(offset);
}

struct PassRecord {
    std::uint64_t whole = 0;
    // Only the frames after the slides: the first pass's slides open on a
    // cleared screen, every later pass's on the closing screen.
    std::uint64_t story = 0;
    long frames = 0;
    Millis length = 0;
};

long resident_bytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return -1;
    long size = 0;
    long resident = -1;
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = -1;
    std::fclose(f);
    return resident < 0 ? -1 : resident * sysconf(_SC_PAGESIZE);
}

bool is_slides_hold(const Frame& f) {
    if (f.reason.kind != PresentKind::hold) return false;
    const auto h = story_hold(f.reason.hold);
    return h && h->chapter.chapter == Chapter::slides;
}

TEST(Soak, EveryRollingPassRepeatsTheSameFramesInFlatMemory) {
    HeadlessHost host;
    // Filled in from the start, so that its pages do not count as growth.
    std::vector<PassRecord> records(soak_passes);
    std::size_t passes_done = 0;
    Fnv whole;
    Fnv story;
    PassRecord current;
    bool in_slides = true;
    long resident_at_baseline = -1;
    long resident_at_end = -1;

    PassObserver observer;
    observer.frame = [&](const Frame& f, int, Millis offset) {
        add_frame(whole, f, offset);
        if (in_slides && !is_slides_hold(f)) in_slides = false;
        if (!in_slides) add_frame(story, f, offset);
        ++current.frames;
    };
    observer.pass_end = [&](int pass, Millis length) {
        current.whole = whole.value();
        current.story = story.value();
        current.length = length;
        records[static_cast<std::size_t>(pass - 1)] = current;
        passes_done = static_cast<std::size_t>(pass);
        current = {};
        whole = {};
        story = {};
        in_slides = true;
        // Taken inside the run: unwinding it afterwards touches pages of its own.
        if (pass == baseline_pass) resident_at_baseline = resident_bytes();
        if (pass == soak_passes) resident_at_end = resident_bytes();
    };
    play_rolling_passes(host, soak_passes, observer);

    ASSERT_EQ(passes_done, records.size());
    EXPECT_TRUE(host.frames().empty());
    const PassRecord& first = records[0];
    const PassRecord& second = records[1];
    EXPECT_GT(second.frames, 0);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.length, second.length);
    EXPECT_EQ(first.story, second.story) << "the first pass's chapters differ from the second's";
    int mismatches = 0;
    for (std::size_t k = 2; k < records.size() && mismatches < 5; ++k) {
        const PassRecord& r = records[k];
        if (r.whole == second.whole && r.frames == second.frames && r.length == second.length) continue;
        ++mismatches;
        ADD_FAILURE() << "pass " << k + 1 << " differs from pass 2: " << r.frames << " frames in " << r.length
                      << " ms against " << second.frames << " in " << second.length << " ms";
    }

    if (check_resident_size && resident_at_baseline > 0 && resident_at_end > 0) {
        EXPECT_LE(resident_at_end - resident_at_baseline, max_growth_bytes)
            << "resident size after pass " << baseline_pass << ": " << resident_at_baseline << " bytes, after pass "
            << soak_passes << ": " << resident_at_end;
    }
}

}  // namespace

}  // namespace kav
