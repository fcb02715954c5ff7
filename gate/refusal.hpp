// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Why the display check failed, told to whoever started kavgate (kavdemo
// shows it under the adapter message) without changing what kavgate itself
// writes on the terminal.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gate/adapter.hpp"

namespace kav {

// Where kavgate writes the reasons: the number of an open descriptor.
inline constexpr const char* reason_fd_variable = "KAVGATE_REASON_FD";

// A TERM with an entry of 8 colours or more, to suggest for the terminal
// named term: first its own family's (xterm-kitty: xterm-256color, xterm),
// then common ones. Empty when none has such an entry. colours_of gives an
// entry's colours, nullopt for no entry or no colours.
[[nodiscard]] std::string suggested_term(std::string_view term,
                                         const std::function<std::optional<int>(std::string_view)>& colours_of);

// One line (without a line end) for each test of the display check that
// the facts fail, in the order the check makes them, saying what was found,
// what the demo needs and what helps. Empty when the facts pass.
// has_entry tells whether TERM has a terminfo entry at all; suggestion is a
// TERM to propose, or empty.
[[nodiscard]] std::vector<std::string> refusal_reasons(const DisplayFacts& facts, bool has_entry,
                                                       std::string_view suggestion);

// The reasons for this process's terminal.
[[nodiscard]] std::vector<std::string> refusal_reasons_here(const DisplayFacts& facts);

// Writes the reasons, each with a line end, to the descriptor whose number
// fd_text is, when it is one that is open. False when nothing was written.
bool hand_over_reasons(std::string_view fd_text, const std::vector<std::string>& reasons);

}  // namespace kav
