// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// An 80 x 25 terminal as the benches see one: the bytes a program sends,
// applied to a grid of cells (glyph, colours, attributes) the way xterm
// applies them, so that two byte streams that differ only in how they draw
// (repeats, erases, cursor moves, colour forms) give the same screen. It
// answers what a terminal answers (cursor position, device attributes)
// through a callback. Only what a full-screen program uses is understood;
// the rest is ignored, as a terminal ignores what it does not know.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kav::bench {

inline constexpr int model_cols = 80;
inline constexpr int model_rows = 25;

struct ModelCell {
    char32_t glyph = U' ';
    // -1 the default colour; 0-255 an indexed one (the 16 ANSI ones
    // included, in either form); 0x1000000 | rgb a direct one.
    std::int32_t fg = -1;
    std::int32_t bg = -1;
    std::uint8_t attrs = 0;  // bold, blink, reverse, underline
    bool operator==(const ModelCell&) const = default;
};

class ScreenModel {
public:
    using Reply = std::function<void(std::string_view)>;
    // Called where a frame of the program's ends: at a cursor position query
    // (a frame paced by the viewer ends with one) and at the end of a
    // synchronized update. Between two, the screen is a frame half read.
    using FrameEnd = std::function<void()>;
    explicit ScreenModel(Reply reply = {}, FrameEnd frame_end = {})
        : reply_(std::move(reply)), frame_end_(std::move(frame_end)) {
        clear();
    }

    void feed(std::string_view bytes);

    [[nodiscard]] const std::vector<ModelCell>& cells() const { return cells_; }
    // A digest of the cells, to find a screen among many quickly.
    [[nodiscard]] std::uint64_t digest() const;
    // The first cell where the two differ, as "row R column C: 'a' (fg/bg/attrs)
    // against 'b' (...)"; empty when they are equal.
    [[nodiscard]] static std::string first_difference(const ScreenModel& got, const ScreenModel& want);
    // Whether the screen was cleared after the last cursor position query:
    // the start-up probe asks its questions on a cleared screen, then clears
    // it again to take it over.
    [[nodiscard]] bool cleared_after_query() const { return queried_ && cleared_after_query_; }
    [[nodiscard]] int cursor_row() const { return row_ + 1; }
    [[nodiscard]] int cursor_col() const { return col_ + 1; }

private:
    enum class State { ground, esc, esc_charset, csi, string, string_esc };

    void clear();
    void byte(unsigned char b);
    void ground(unsigned char b);
    void csi(unsigned char final_byte);
    void sgr();
    void put(char32_t glyph);
    void line_feed();
    void erase(int from, int to);  // cells [from, to) of the grid, in the current background
    [[nodiscard]] int param(std::size_t i, int otherwise) const;

    Reply reply_;
    FrameEnd frame_end_;
    bool queried_ = false;
    bool cleared_after_query_ = false;
    std::vector<ModelCell> cells_;
    int row_ = 0;
    int col_ = 0;
    bool pending_wrap_ = false;
    ModelCell pen_;
    char32_t last_ = U' ';
    bool line_drawing_ = false;
    int saved_row_ = 0;
    int saved_col_ = 0;
    State state_ = State::ground;
    std::string params_;
    char32_t utf8_ = 0;
    int utf8_left_ = 0;
};

}  // namespace kav::bench
