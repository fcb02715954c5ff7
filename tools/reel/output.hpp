// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// How kavreel reads its input files and writes its outputs: whole or not at
// all, with nothing left behind when a run fails or a signal ends it.
#pragma once

#include <sys/types.h>

#include <csignal>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kav::reel {

// The most kavreel reads of a template, script or style: far more than any
// player needs, far less than memory.
inline constexpr std::size_t max_input_bytes = 16 * 1024 * 1024;

// An input file named by `option`: a regular file of at most
// max_input_bytes, read to its end (a /proc file says it has 0 bytes), in
// UTF-8. Opened without waiting, so a FIFO neither blocks nor is read.
// Throws with one line saying why it cannot be used.
[[nodiscard]] std::string read_input(std::string_view option, const std::string& path);

// Where a writer puts the output: the descriptor of a device or FIFO that
// is written as it is, or else the path of a temporary file to fill.
struct OutputPlace {
    int fd = -1;
    std::string path;
};

// Makes `target` by having `write` fill a temporary file beside it and
// renaming that over it: a failed or interrupted run leaves the old file as
// it was and no temporary file. An existing file's permission bits, owner
// and group are kept (also through a symbolic link, whose file is replaced
// and the link kept); a hard link's other names keep the old content. A
// device or FIFO is written as it is (renaming would replace the device or
// pipe itself); a FIFO nobody reads is refused rather than waited for.
void replace_file(const std::string& target, const std::function<void(const OutputPlace&)>& write);

// Writes text to the place: all of it, synced where it is a file.
void write_text(const OutputPlace& place, std::string_view text, std::string_view what);

// Thrown where an ending signal came while it was held off; the caller
// cleans up on the way out and then ends by it (end_by_signal, in
// console/ending_signals.hpp).
struct Interrupted {
    int signal = 0;
};

// While one of these lives, the ending signals that would end kavreel are
// held off, so it can remove what it made before it goes: they are taken
// by throw_if_interrupted() and by run_program()'s wait.
class EndingSignalsHeld {
public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

private:
    sigset_t old_{};
};

// Throws Interrupted for an ending signal that has come and is held off.
void throw_if_interrupted();

// Runs argv[0] (looked up on PATH) with the ending signals as kavreel
// found them and with standard output on stdout_fd where it is given, and
// waits for it. Throws when it cannot run or does not end with status 0;
// throws Interrupted, once it has ended, when an ending signal comes first
// (it is sent SIGTERM, and SIGKILL if it does not go within a few seconds).
void run_program(const std::vector<std::string>& argv, int stdout_fd = -1);

}  // namespace kav::reel
