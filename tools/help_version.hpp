// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// --help and --version, which every program of the demo but kavtor (whose
// command line is fixed) answers on its own: on standard output, status 0.
#pragma once

#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#ifndef KAV_VERSION
#error "KAV_VERSION is set by the build"
#endif

namespace kav {

// When the command line is the program's name and --help or --version alone:
// the usage text or "NAME VERSION" on standard output, and the status to end
// with (1 when standard output did not take it). nullopt otherwise.
[[nodiscard]] inline std::optional<int> answer_help_or_version(int argc, char** argv, std::string_view name,
                                                               std::string_view usage) {
    if (argc != 2) return std::nullopt;
    const std::string_view option = argv[1];
    if (option == "--help")
        std::fwrite(usage.data(), 1, usage.size(), stdout);
    else if (option == "--version")
        std::printf("%.*s %s\n", static_cast<int>(name.size()), name.data(), KAV_VERSION);
    else
        return std::nullopt;
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}

}  // namespace kav
