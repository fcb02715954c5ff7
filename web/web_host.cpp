// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "web/web_host.hpp"

#include <emscripten.h>

#include "console/cp437.hpp"
#include "console/frame_text.hpp"

// The page's side, in Module.kavWeb (web/page.html):
//   text(which, utf8)       teletype (0) or standard output (1) text
//   present(cells, cx, cy, kind, value, rows)   a frame; rows only at a hold
//   now()                   the demo's milliseconds
//   wait(deadline, forKey)  resolves at the deadline, or with 1 at a key when forKey
//   nextKey()               the oldest queued key, or -1 when none is
//   keyCount()              how many keys are queued
//   exit(status)            the demo has ended; never resolves
// clang-format off
EM_JS(void, kav_web_text, (int which, const char* text, int size), {
    Module.kavWeb.text(which, UTF8ToString(text, size));
});
EM_JS(void, kav_web_present, (const std::uint8_t* cells, int cx, int cy, int kind, int value, const char* rows,
                              int rows_size), {
    Module.kavWeb.present(HEAPU8.subarray(cells, cells + 4000), cx, cy, kind, value,
                          rows ? UTF8ToString(rows, rows_size) : null);
});
EM_JS(double, kav_web_now, (), { return Module.kavWeb.now(); });
EM_ASYNC_JS(int, kav_web_wait, (double deadline, int for_key), {
    return await Module.kavWeb.wait(deadline, for_key !== 0);
});
EM_JS(int, kav_web_next_key, (), { return Module.kavWeb.nextKey(); });
EM_JS(int, kav_web_key_count, (), { return Module.kavWeb.keyCount(); });
EM_ASYNC_JS(void, kav_web_exit, (int status), { await Module.kavWeb.exit(status); });
// clang-format on

namespace kav {

namespace {

constexpr int no_key = -1;
// A wait with no deadline: the page wakes it only with a key.
constexpr double forever = 1e300;

// Code page 437 text, a line feed ending a line, for the page's own text.
void send_text(int which, std::string_view bytes) {
    std::string utf8;
    for (char c : bytes) {
        if (c == '\n')
            utf8 += c;
        else
            append_cp437_utf8(utf8, static_cast<std::uint8_t>(c));
    }
    kav_web_text(which, utf8.data(), static_cast<int>(utf8.size()));
}

}  // namespace

void WebHost::teletype(std::string_view bytes) { send_text(0, bytes); }

void WebHost::begin_screen() {}

void WebHost::present(const Screen& screen, PresentReason why) {
    const CellGrid& grid = screen.cells();
    for (std::size_t k = 0; k < grid.size(); ++k) {
        cells_[2 * k] = grid[k].ch;
        cells_[2 * k + 1] = grid[k].attr;
    }
    // The text alternative changes at holds only, as a reader would want it.
    const bool hold = why.kind == PresentKind::hold || why.kind == PresentKind::exit;
    rows_.clear();
    if (hold) {
        for (int y = 1; y <= screen_height; ++y) {
            if (y > 1) rows_ += '\n';
            rows_ += row_text(grid, y);
        }
    }
    kav_web_present(cells_.data(), screen.cursor_x(), screen.cursor_y(), static_cast<int>(why.kind), why.value,
                    hold ? rows_.data() : nullptr, static_cast<int>(rows_.size()));
}

Millis WebHost::now() { return static_cast<Millis>(kav_web_now()); }

void WebHost::wait_until(Millis deadline) { kav_web_wait(static_cast<double>(deadline), 0); }

bool WebHost::wait_key_until(Millis deadline) { return kav_web_wait(static_cast<double>(deadline), 1) != 0; }

bool WebHost::key_available() { return kav_web_key_count() > 0; }

int WebHost::read_key() {
    for (;;) {
        const int key = kav_web_next_key();
        if (key != no_key) return key;
        kav_web_wait(forever, 1);
    }
}

void WebHost::write_stdout(std::string_view text) { send_text(1, text); }

void WebHost::exit(int status) {
    for (;;) kav_web_exit(status);
}

}  // namespace kav
