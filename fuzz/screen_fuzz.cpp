// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The screen model under random operations, with windows, gotos and
// rectangles anywhere in or out of range: the window always lies on the
// screen, the cursor in the window, and no operation changes a cell outside
// what it may write (the window for the writer and clear, the rectangle for a
// restore, nothing for the rest); and a restore of the rectangle a slot was
// saved from gives back exactly the cells it had then, whatever happened
// meanwhile.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "console/screen.hpp"

namespace {

using kav::Rect;
using kav::Screen;

// Aborting makes the fuzzer report the input as a crash and keep it.
[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "screen: %s\n", what);
    std::abort();
}

// Mostly near the screen's edges, sometimes anything at all.
int coordinate(FuzzedDataProvider& in) {
    // One draw in sixteen takes any int, extremes included. The others run from just before the
    // first column to just past the last, and serve rows as well.
    if (in.ConsumeIntegralInRange(0, 15) == 0) return in.ConsumeIntegral<int>();
    return in.ConsumeIntegralInRange(-2, kav::screen_width + 3);
}

// The edges are drawn independently, so left may exceed right and top may exceed bottom; such
// rectangles exercise the refusals.
Rect any_rect(FuzzedDataProvider& in) {
    const int l = coordinate(in);
    const int t = coordinate(in);
    const int r = coordinate(in);
    const int b = coordinate(in);
    return {l, t, r, b};
}

// The test's own statement of a valid rectangle, against which the screen's answers are compared.
// Edges are inclusive and count from 1, so a single cell, with l equal to r and t equal to b, is
// valid.
bool on_screen(const Rect& w) {
    return w.l >= 1 && w.l <= w.r && w.r <= kav::screen_width && w.t >= 1 && w.t <= w.b && w.b <= kav::screen_height;
}

bool inside(const Rect& w, int x, int y) { return x >= w.l && x <= w.r && y >= w.t && y <= w.b; }

// Cells that differ between before and the screen now lie inside `allowed`
// (none at all when allowed is empty).
void expect_changes_within(const kav::CellGrid& before, const Screen& s, const Rect* allowed) {
    for (int y = 1; y <= kav::screen_height; ++y)
        for (int x = 1; x <= kav::screen_width; ++x) {
            // Turns 1-based coordinates into a row-by-row index from 0: on a screen 80 wide, x 3
            // and y 2 give 82.
            const auto i = static_cast<std::size_t>((y - 1) * kav::screen_width + (x - 1));
            if (before[i] == s.cells()[i]) continue;
            if (allowed == nullptr || !inside(*allowed, x, y))
                fault("a cell changed outside what the operation may write");
        }
}

enum class Op { window, clear, go_to, set_fg, set_bg, bright, dim, put, write, save, restore, restore_saved, count };

// What a slot was last saved from: the rectangle and the whole screen then.
struct Saved {
    bool valid = false;
    Rect rect{};
    kav::CellGrid cells{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    auto screen = std::make_unique<Screen>();
    auto slots = std::make_unique<std::array<kav::Snapshot, 2>>();
    auto saved = std::make_unique<std::array<Saved, 2>>();
    while (in.remaining_bytes() > 0) {
        const kav::CellGrid before = screen->cells();
        const Rect win = screen->active_window();
        const Rect* allowed = nullptr;
        Rect rect{};
        switch (static_cast<Op>(in.ConsumeIntegralInRange<int>(0, static_cast<int>(Op::count) - 1))) {
            case Op::window:
                rect = any_rect(in);
                screen->window(rect.l, rect.t, rect.r, rect.b);
                if (on_screen(rect) != (screen->active_window() == rect)) fault("window accepted or refused wrongly");
                break;
            case Op::clear:
                screen->clear();
                allowed = &win;
                break;
            case Op::go_to: {
                const int x = coordinate(in);
                const int y = coordinate(in);
                screen->go_to(x, y);
                break;
            }
            case Op::set_fg: screen->set_fg(in.ConsumeIntegral<int>()); break;
            case Op::set_bg: screen->set_bg(in.ConsumeIntegral<int>()); break;
            case Op::bright: screen->bright(); break;
            case Op::dim: screen->dim(); break;
            case Op::put:
                screen->put(in.ConsumeIntegral<std::uint8_t>());
                allowed = &win;
                break;
            case Op::write:
                screen->write(in.ConsumeRandomLengthString(256));
                allowed = &win;
                break;
            case Op::save: {
                rect = any_rect(in);
                const std::size_t k = in.ConsumeBool() ? 1 : 0;
                if (screen->save_rect(rect.l, rect.t, rect.r, rect.b, (*slots)[k]) != on_screen(rect))
                    fault("save accepted or refused wrongly");
                if (on_screen(rect)) (*saved)[k] = {true, rect, screen->cells()};
                break;
            }
            case Op::restore: {
                rect = any_rect(in);
                const kav::Snapshot& slot = (*slots)[in.ConsumeBool() ? 1 : 0];
                if (screen->restore_rect(rect.l, rect.t, rect.r, rect.b, slot) != on_screen(rect))
                    fault("restore accepted or refused wrongly");
                allowed = &rect;
                break;
            }
            case Op::restore_saved: {
                const std::size_t k = in.ConsumeBool() ? 1 : 0;
                const Saved& from = (*saved)[k];
                if (!from.valid) break;
                rect = from.rect;
                if (!screen->restore_rect(rect.l, rect.t, rect.r, rect.b, (*slots)[k]))
                    fault("restore of a saved rectangle refused");
                allowed = &rect;
                for (int y = rect.t; y <= rect.b; ++y)
                    for (int x = rect.l; x <= rect.r; ++x) {
                        const auto i = static_cast<std::size_t>((y - 1) * kav::screen_width + (x - 1));
                        if (!(screen->cells()[i] == from.cells[i]))
                            fault("a restore did not give back the saved cells");
                    }
                break;
            }
            case Op::count: break;
        }
        expect_changes_within(before, *screen, allowed);
        const Rect w = screen->active_window();
        if (!on_screen(w)) fault("the window left the screen");
        if (!inside(w, screen->cursor_x(), screen->cursor_y())) fault("the cursor left the window");
    }
    return 0;
}
