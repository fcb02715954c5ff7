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

// Names the command that starts the demo, as the reasons name it; kavdemo
// sets it to the name it was started by.
inline constexpr const char* command_variable = "KAVGATE_COMMAND";

// Who is to act on the reasons.
struct RefusalAudience {
    std::string command = "kavdemo";  // the demo's command, as it was started
    bool over_ssh = false;            // the terminal is a viewer's at the other end of ssh
};

// Three lines (without line ends) for each test of the display check that
// the facts fail, in the order the check makes them: what was found, then,
// indented, what the demo needs and what helps. Each fits the 80 columns
// whose window they are about (for a TERM of up to 32 characters and a
// command of up to 24). Empty when the facts pass. has_entry tells whether
// TERM has a terminfo entry at all; suggestion is a TERM to propose, or
// empty. Over ssh a TERM is set where the viewer runs ssh, not here.
[[nodiscard]] std::vector<std::string> refusal_reasons(const DisplayFacts& facts, bool has_entry,
                                                       std::string_view suggestion,
                                                       const RefusalAudience& audience = {});

// The reasons for this process's terminal; the audience from the
// environment (the command variable, SSH_CONNECTION), the command otherwise
// the one this process was started as.
[[nodiscard]] std::vector<std::string> refusal_reasons_here(const DisplayFacts& facts, std::string_view started_as);

// Writes the reasons, each with a line end, to the descriptor whose number
// fd_text is, when it is one that is open. False when nothing was written.
bool hand_over_reasons(std::string_view fd_text, const std::vector<std::string>& reasons);

}  // namespace kav
