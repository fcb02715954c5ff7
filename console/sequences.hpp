// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Every control sequence the program sends, by name, in one place: the
// renderer, the start-up probe and the terminal host build their bytes from
// these and nothing else. Parameters (a count, a position, a colour) are
// written between a sequence's start and its final byte.
#pragma once

#include <string_view>

namespace kav {

// ---- the parts every sequence is made of ----
inline constexpr std::string_view csi = "\x1b[";  // control sequence introducer
inline constexpr std::string_view osc = "\x1b]";  // operating system command
inline constexpr std::string_view dcs = "\x1bP";  // device control string
inline constexpr std::string_view string_terminator = "\x1b\\";
inline constexpr std::string_view bel_terminator = "\a";

// ---- attributes, cursor, erasing ----
inline constexpr std::string_view sgr_reset = "\x1b[0m";
inline constexpr std::string_view cursor_home = "\x1b[H";
inline constexpr std::string_view erase_display = "\x1b[2J";
inline constexpr std::string_view erase_to_line_end = "\x1b[K";
inline constexpr std::string_view show_cursor = "\x1b[?25h";
inline constexpr std::string_view cursor_position_query = "\x1b[6n";
// The cursor to the start of row 25, then a new line: below the 80 x 25
// picture, where the shell's prompt comes after a signal.
inline constexpr std::string_view park_below_screen = "\x1b[25;1H\r\n";
// Final bytes of the sequences that take a count or a position.
inline constexpr char final_cursor_position = 'H';

// ---- character sets: the DEC line-drawing set as G1 ----
inline constexpr std::string_view line_drawing_designate = "\x1b)0";
inline constexpr std::string_view line_drawing_on = "\x0e";   // SO
inline constexpr std::string_view line_drawing_off = "\x0f";  // SI
// G0 and G1 both ASCII again, G0 in use: how the terminal is left.
inline constexpr std::string_view charsets_reset = "\x0f\x1b(B\x1b)B";

// ---- synchronized output (mode 2026) ----
inline constexpr std::string_view sync_begin = "\x1b[?2026h";
inline constexpr std::string_view sync_end = "\x1b[?2026l";
inline constexpr std::string_view sync_mode_query = "\x1b[?2026$p";

// ---- palettes ----
// The Linux console's: ESC ] P and the entry and rrggbb, one hex digit each;
// ESC ] R back to its own.
inline constexpr std::string_view linux_palette_entry = "\x1b]P";
inline constexpr std::string_view linux_palette_reset = "\x1b]R";
// xterm's: OSC 4 ; entry ; colour ..., and OSC 104 for all of them back.
inline constexpr std::string_view osc_palette_start = "\x1b]4";
inline constexpr std::string_view osc_palette_reset_start = "\x1b]104";

// ---- the start-up probe's questions ----
// XTGETTCAP for RGB and for Tc, in two queries: a terminal stops at the
// first name of a query that it does not know.
inline constexpr std::string_view tcap_query_rgb = "\x1bP+q524742\x1b\\";
inline constexpr std::string_view tcap_query_tc = "\x1bP+q5463\x1b\\";
// A 24-bit background that no scene uses, read back (DECRQSS for SGR) and
// reset: a terminal without 24-bit colour reports its nearest colour or none.
inline constexpr std::string_view sgr_read_back = "\x1b[48;2;1;2;3m\x1bP$qm\x1b\\\x1b[0m";
// REP 2 after a glyph: repeated, the glyph takes three columns.
inline constexpr std::string_view repeat_twice = "\x1b[2b";

}  // namespace kav
