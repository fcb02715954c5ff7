// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// This process's environment as the console layer reads it.
#pragma once

#include <cstdlib>
#include <string_view>

namespace kav {

// The value of the variable name; an unset variable reads as empty, since
// every decision made from the environment takes the two alike.
[[nodiscard]] inline std::string_view env_or_empty(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

}  // namespace kav
