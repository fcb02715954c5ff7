// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string_view>

#include <gtest/gtest.h>

#include "console/terminal_host.hpp"

namespace kav {

namespace {

struct Pty {
    int master = -1;
    int slave = -1;
};

// A fresh pty, its slave opened without making it anyone's terminal.
Pty open_pty() {
    Pty p;
    p.master = posix_openpt(O_RDWR | O_NOCTTY);
    if (p.master < 0 || grantpt(p.master) != 0 || unlockpt(p.master) != 0) return p;
    p.slave = ::open(ptsname(p.master), O_RDWR | O_NOCTTY);
    return p;
}

struct Place {
    std::string_view name;
    bool controlling;
};

// Where standard output may go, checked from a process whose session has
// the first pty as its terminal.
constexpr std::array<Place, 4> places = {{
    {"the session's own pty", true},
    {"another pty", false},
    {"a file", false},
    {"a pipe", false},
}};

}  // namespace

TEST(ControllingTerminal, TellsTheSessionsTerminalFromOtherOutputs) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A session of its own, whose terminal becomes this pty.
        if (setsid() < 0) _exit(100);
        const Pty own = open_pty();
        if (own.slave < 0 || ioctl(own.slave, TIOCSCTTY, 0) != 0) _exit(101);
        const Pty other = open_pty();
        std::FILE* file = std::tmpfile();
        std::array<int, 2> pipe_ends{};
        if (other.slave < 0 || file == nullptr || pipe(pipe_ends.data()) != 0) _exit(102);
        const std::array<int, places.size()> fds = {own.slave, other.slave, fileno(file), pipe_ends[1]};
        // One bit for each place judged wrongly.
        int wrong = 0;
        for (std::size_t k = 0; k < places.size(); ++k)
            if (is_controlling_terminal(fds[k]) != places[k].controlling) wrong |= 1 << k;
        _exit(wrong);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const int wrong = WEXITSTATUS(status);
    ASSERT_LT(wrong, 100) << "the child could not set up its terminal (" << wrong << ")";
    for (std::size_t k = 0; k < places.size(); ++k)
        EXPECT_EQ((wrong & (1 << k)) != 0, false)
            << places[k].name << ": expected " << (places[k].controlling ? "controlling" : "not controlling");
}

}  // namespace kav
