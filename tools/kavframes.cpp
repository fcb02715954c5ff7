// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Plays the storyboard headless in manual mode, a space at every hold, and
// writes one JSON line per hold and one for the exit screen:
// {"kind":"hold"|"exit","value":N,"cursor":[x,y],"text":[25 rows],"attr":[25 rows]}
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/frame_text.hpp"
#include "console/headless_host.hpp"
#include "tools/json.hpp"
#include "tools/passes.hpp"

namespace {

std::string frame_json(const kav::Frame& f) {
    const bool exit = f.reason.kind == kav::PresentKind::exit;
    std::string out = "{\"kind\":\"";
    out += exit ? "exit" : "hold";
    out += "\",\"value\":" + std::to_string(f.reason.value);
    out += ",\"cursor\":[" + std::to_string(f.cursor_x) + "," + std::to_string(f.cursor_y) + "]";
    for (const char* field : {"text", "attr"}) {
        out += ",\"";
        out += field;
        out += "\":[";
        for (int y = 1; y <= kav::screen_height; ++y) {
            if (y > 1) out += ',';
            const bool text = field[0] == 't';
            kav::append_json_string(out, text ? kav::row_text(f.cells, y) : kav::row_attrs(f.cells, y));
        }
        out += ']';
    }
    out += "}\n";
    return out;
}

}  // namespace

int main(int argc, char**) {
    if (argc > 1) {
        std::fputs(
            "usage: kavframes > frames.jsonl\n"
            "Plays one manual pass of the storyboard headless and writes one JSON line per hold\n"
            "and one for the exit screen.\n",
            stderr);
        return 2;
    }
    kav::HeadlessHost host;
    // The first write error, told once at the end: a full disk or a closed
    // standard output is a failure, not a short file with status 0.
    int write_error = 0;
    const int status = kav::play_manual_pass(host, [&](const kav::Frame& f) {
        if (write_error != 0) return;
        if (f.reason.kind == kav::PresentKind::hold || f.reason.kind == kav::PresentKind::exit) {
            const std::string line = frame_json(f);
            if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) write_error = errno != 0 ? errno : EIO;
        }
    });
    if (write_error == 0 && std::fflush(stdout) != 0) write_error = errno != 0 ? errno : EIO;
    if (write_error != 0) {
        std::fprintf(stderr, "kavframes: cannot write standard output: %s\n", std::strerror(write_error));
        return 1;
    }
    return status == 0 ? 0 : 1;
}
