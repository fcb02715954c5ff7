// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Starts a program on a pseudo-terminal of its own, as the foreground job of
// a session whose terminal that pty is, as under a shell with job control:
// for the helpers of the end-to-end checks that play a terminal themselves.
#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>

namespace kav_test {

struct PtyJob {
    int master = -1;
    int slave = -1;  // kept open here, for the pty's modes
    pid_t pid = -1;
    termios modes_before{};  // as the program finds them
};

// Forks so that this process can start a session of its own: a process
// group leader cannot. The parent only passes the child's status on.
inline void become_session_leader() {
    if (setsid() >= 0) return;
    const pid_t child = fork();
    if (child < 0) std::exit(1);
    if (child > 0) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        std::exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    }
    if (setsid() < 0) std::exit(1);
}

// Opens a cols x rows pty and runs program (execvp) on it. As under a shell
// with job control, this process becomes a session leader whose terminal the
// pty is, and the program its foreground job; or, with session_leader, the
// program leads a session of its own on the pty, as a forced command over
// ssh or a program a terminal emulator starts itself does. With modes, the
// pty has those terminal modes before the program starts (else the system's
// defaults for a new pty).
inline std::optional<PtyJob> start_on_pty(char** program, int cols, int rows, bool session_leader = false,
                                          const termios* modes = nullptr) {
    if (!session_leader) become_session_leader();
    PtyJob job;
    job.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (job.master < 0 || grantpt(job.master) != 0 || unlockpt(job.master) != 0) return std::nullopt;
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(job.master, TIOCSWINSZ, &ws);
    job.slave = ::open(ptsname(job.master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (job.slave < 0 || (!session_leader && ioctl(job.slave, TIOCSCTTY, 0) != 0)) return std::nullopt;
    if (modes != nullptr && tcsetattr(job.slave, TCSANOW, modes) != 0) return std::nullopt;
    if (tcgetattr(job.slave, &job.modes_before) != 0) return std::nullopt;
    std::signal(SIGTTOU, SIG_IGN);

    job.pid = fork();
    if (job.pid < 0) return std::nullopt;
    if (job.pid == 0) {
        if (session_leader) {
            if (setsid() < 0 || ioctl(job.slave, TIOCSCTTY, 0) != 0) std::_Exit(126);
        } else {
            setpgid(0, 0);
            tcsetpgrp(job.slave, getpid());
        }
        std::signal(SIGTTOU, SIG_DFL);
        dup2(job.slave, 0);
        dup2(job.slave, 1);
        dup2(job.slave, 2);
        execvp(program[0], program);
        std::_Exit(127);
    }
    if (!session_leader) {
        setpgid(job.pid, job.pid);
        tcsetpgrp(job.slave, job.pid);
    }
    return job;
}

}  // namespace kav_test
