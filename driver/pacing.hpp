// The one pause of the storyboard, the only place that reads keys, and the
// orderly ends of the demo.
#pragma once

#include <cstdint>

// 1 = rolling (self-running, repeating), 0 = manual (one pass, space advances).
extern std::int16_t rolling_mode;

void hold_screen(int n);
void suspend_until_enter();
[[noreturn]] void quit_demo(int status);
