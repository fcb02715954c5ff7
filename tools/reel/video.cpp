// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// One rolling pass as a video: the screens the recording sends, drawn as the
// VGA draws them, each held from its presentation to the next change, with
// the cursor and blinking text changing at the adapter's rate. Debian's
// ffmpeg encodes the pictures; it runs as a program of its own.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

#include "tools/reel/reel.hpp"

extern char** environ;

namespace kav::reel {

namespace {

struct Screen {
    CellGrid cells{};
    int cursor_x = 0;
    int cursor_y = 0;
    bool operator==(const Screen&) const = default;
};

bool has_blinking_text(const Screen& s) {
    for (const Cell& c : s.cells)
        if (attr_blinks(c.attr)) return true;
    return false;
}

bool has_cursor(const Screen& s) {
    return s.cursor_x >= 1 && s.cursor_x <= screen_width && s.cursor_y >= 1 && s.cursor_y <= screen_height;
}

// What of the blink phase a screen shows: only what it has that blinks.
BlinkPhase shown_phase(const Screen& s, BlinkPhase p) {
    return {has_blinking_text(s) ? p.text : true, has_cursor(s) ? p.cursor : true};
}

// The first time after t at which the cursor or the text changes.
Millis next_blink_change(Millis t, bool cursor, bool text) {
    Millis next = -1;
    for (bool which : {true, false}) {
        if ((which && !cursor) || (!which && !text)) continue;
        const Millis at = blink_change(static_cast<int>(blink_changes_by(t, which)) + 1, which);
        if (next < 0 || at < next) next = at;
    }
    return next;
}

std::string seconds(Millis ms) {
    std::string s = std::to_string(ms / 1000) + ".";
    const std::string frac = std::to_string(1000 + ms % 1000);
    return s + frac.substr(1);
}

std::vector<std::string> encoder_arguments(VideoFormat format) {
    switch (format) {
        case VideoFormat::webm:
            // Lossless VP9 in full chroma: text stays sharp, and still screens cost little.
            return {"-c:v",     "libvpx-vp9", "-lossless", "1",       "-pix_fmt", "yuv444p", "-deadline",
                    "realtime", "-cpu-used",  "8",         "-row-mt", "1",        "-f",      "webm"};
        case VideoFormat::mp4:
            // The form every player takes; chroma at half resolution.
            return {"-c:v",    "libx264",    "-pix_fmt",
                    "yuv420p", "-crf",       "16",
                    "-tune",   "stillimage", "-video_track_timescale",
                    "1000",    "-movflags",  "+faststart",
                    "-f",      "mp4"};
        case VideoFormat::gif: break;
    }
    // The palette (the second input) holds the sixteen colours exactly, so
    // nothing is dithered.
    return {"-filter_complex", "[0:v][1:v]paletteuse=dither=none", "-f", "gif"};
}

void run_program(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (err != 0) throw std::runtime_error("cannot run " + argv[0] + ": " + std::strerror(err));
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("lost " + argv[0] + ": " + std::strerror(errno));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + " failed");
}

// 16 x 16 pixels, each row the sixteen colours: ffmpeg's palette filter
// takes a palette as such a picture.
VgaPicture palette_picture() {
    VgaPicture p{16, 16, {}};
    for (int y = 0; y < 16; ++y) {
        for (int c = 0; c < 16; ++c) {
            const std::uint32_t rgb = colour_rgb(c);
            p.rgb.push_back(static_cast<std::uint8_t>(rgb >> 16));
            p.rgb.push_back(static_cast<std::uint8_t>(rgb >> 8));
            p.rgb.push_back(static_cast<std::uint8_t>(rgb));
        }
    }
    return p;
}

}  // namespace

std::optional<VideoFormat> video_format_of(std::string_view path) {
    if (path.ends_with(".webm")) return VideoFormat::webm;
    if (path.ends_with(".mp4")) return VideoFormat::mp4;
    if (path.ends_with(".gif")) return VideoFormat::gif;
    return std::nullopt;
}

std::vector<VideoStep> video_steps(const std::vector<TimedScreen>& screens, Millis end) {
    std::vector<VideoStep> steps;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const Millis until = i + 1 < screens.size() ? screens[i + 1].time : end;
        const Screen s{screens[i].cells, screens[i].cursor_x, screens[i].cursor_y};
        const bool cursor = has_cursor(s);
        const bool text = has_blinking_text(s);
        for (Millis t = screens[i].time; t < until;) {
            const BlinkPhase phase = shown_phase(s, blink_phase_at(t));
            if (steps.empty() || steps.back().screen != i || steps.back().phase.text != phase.text ||
                steps.back().phase.cursor != phase.cursor)
                steps.push_back({t, i, phase});
            const Millis next = cursor || text ? next_blink_change(t, cursor, text) : until;
            t = std::min(next, until);
        }
    }
    return steps;
}

void write_video(const std::vector<TimedScreen>& screens, Millis end, VideoFormat format, const std::string& ffmpeg,
                 const std::string& out_path) {
    // A GIF counts time in hundredths of a second, and players hold a
    // picture of one hundredth or none for ten: each picture starts at its
    // time rounded to a hundredth, so the error never adds up, and one that
    // would last less than two gives its start to the next.
    const Millis tick = format == VideoFormat::gif ? 10 : 1;
    const Millis shortest = format == VideoFormat::gif ? 2 * tick : 1;
    const auto on_tick = [tick](Millis t) { return (t + tick / 2) / tick * tick; };
    std::vector<VideoStep> steps;
    for (VideoStep st : video_steps(screens, end)) {
        st.time = on_tick(st.time);
        if (!steps.empty() && st.time - steps.back().time < shortest) {
            st.time = steps.back().time;
            steps.pop_back();
        }
        steps.push_back(st);
    }
    end = on_tick(end);
    if (steps.empty()) throw std::runtime_error("no pictures for the video");

    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kavreel-video.XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) throw std::runtime_error("cannot make a directory for the pictures");
    std::vector<std::string> made;
    const auto clean = [&] {
        for (const std::string& f : made) unlink(f.c_str());
        rmdir(dir.c_str());
    };
    try {
        // Each distinct picture once; a screen whose cursor blinks shows two.
        std::map<std::pair<std::size_t, int>, std::string> files;
        std::string list = "ffconcat version 1.0\n";
        for (std::size_t k = 0; k < steps.size(); ++k) {
            const VideoStep& st = steps[k];
            const auto key = std::make_pair(st.screen, (st.phase.text ? 1 : 0) | (st.phase.cursor ? 2 : 0));
            auto it = files.find(key);
            if (it == files.end()) {
                const TimedScreen& s = screens[st.screen];
                const std::string path = dir + "/" + std::to_string(files.size()) + ".png";
                made.push_back(path);
                std::ofstream png(path, std::ios::binary);
                png << png_file(vga_picture(s.cells, s.cursor_x, s.cursor_y, st.phase));
                if (!png.flush()) throw std::runtime_error("cannot write " + path);
                it = files.emplace(key, path).first;
            }
            const Millis until = k + 1 < steps.size() ? steps[k + 1].time : end;
            // A picture read at a millisecond's rate starts on the millisecond.
            list += "file '" + it->second + "'\noption framerate 1000\nduration " + seconds(until - st.time) + "\n";
        }
        const std::string list_path = dir + "/pictures.ffconcat";
        made.push_back(list_path);
        std::ofstream(list_path, std::ios::binary) << list;

        std::vector<std::string> argv = {ffmpeg, "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                         "-f",   "concat",       "-safe",     "0",     "-i",       list_path};
        if (format == VideoFormat::gif) {
            const std::string palette = dir + "/palette.png";
            made.push_back(palette);
            std::ofstream(palette, std::ios::binary) << png_file(palette_picture());
            argv.insert(argv.end(), {"-i", palette});
        }
        argv.insert(argv.end(), {"-fps_mode", "vfr", "-t", seconds(end)});
        for (std::string& a : encoder_arguments(format)) argv.push_back(std::move(a));
        argv.push_back(out_path);
        run_program(argv);
    } catch (...) {
        clean();
        throw;
    }
    clean();
}

}  // namespace kav::reel
