// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The signals that end a process by default, for the programs that must
// put something right before they go (the terminal, temporary files).
#pragma once

#include <unistd.h>

#include <array>
#include <csignal>

namespace kav {

// Every signal whose default action ends the process, besides the crashes
// (SEGV, BUS, FPE, ILL, ABRT). The real-time signals too, from SIGRTMIN to
// SIGRTMAX, which are only known at run time.
// clang-format off
inline constexpr std::array ending_signals = {
    SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGPIPE, SIGUSR1, SIGUSR2,
    SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGTRAP, SIGSYS,
#ifdef __linux__
    // Linux's own; elsewhere SIGIO is ignored by default.
    SIGIO,   SIGPWR,    SIGSTKFLT,
#endif
};
// clang-format on

// Calls f with every ending signal: those above, then the real-time ones.
template <typename F>
void for_each_ending_signal(F f) {
    for (int sig : ending_signals) f(sig);
#ifdef SIGRTMIN
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig);
#endif
}

// Ends the process by `signal` at its default action, as if nothing had
// caught or held it off (status 128 + signal should it not end us).
[[noreturn]] inline void end_by_signal(int signal) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    _exit(128 + signal);
}

}  // namespace kav
