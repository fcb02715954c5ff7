// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// One rolling pass as a video: the screens the recording sends, drawn as the
// VGA draws them, each held from its presentation to the next change, with
// the cursor and blinking text changing at the adapter's rate. Debian's
// ffmpeg encodes the pictures; it runs as a program of its own.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "console/shown_text.hpp"
#include "tools/reel/reel.hpp"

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

// The pictures are sRGB; a video says so, and turns them into YUV with the
// matrix it names, so every player shows the VGA's colours.
std::vector<std::string> colour_arguments(std::string_view pix_fmt) {
    return {
        "-vf",
        "scale=out_color_matrix=bt709:out_range=tv:flags=accurate_rnd+full_chroma_int,format=" + std::string(pix_fmt),
        "-colorspace",
        "bt709",
        "-color_primaries",
        "bt709",
        "-color_trc",
        "iec61966-2-1",
        "-color_range",
        "tv"};
}

// The H.264 encoder's threads: what a small machine has.
constexpr int x264_threads = 4;

std::vector<std::string> encoder_arguments(VideoFormat format, Millis last_picture) {
    std::vector<std::string> args;
    const auto add = [&](std::vector<std::string> more) {
        for (std::string& a : more) args.push_back(std::move(a));
    };
    switch (format) {
        case VideoFormat::webm:
            // Lossless VP9 in full chroma: text stays sharp, and still screens cost little.
            add(colour_arguments("yuv444p"));
            // One thread: VP9's threads share rows in an order that depends
            // on how the machine runs them, and that shows in the bytes.
            add({"-c:v", "libvpx-vp9", "-lossless", "1", "-deadline", "realtime", "-cpu-used", "8", "-threads", "1",
                 "-f", "webm"});
            break;
        case VideoFormat::mp4:
            // The form every player takes; chroma at half resolution.
            add(colour_arguments("yuv420p"));
            // x264 gives the same bytes for the same number of threads,
            // so that number is fixed, not the machine's.
            add({"-c:v", "libx264", "-threads", std::to_string(x264_threads), "-crf", "16", "-tune", "stillimage",
                 "-video_track_timescale", "1000", "-movflags", "+faststart", "-f", "mp4"});
            break;
        case VideoFormat::gif:
            // The palette (the second input) holds the sixteen colours
            // exactly, so nothing is dithered. The last picture's delay is
            // given, or the muxer would repeat the one before it.
            add({"-filter_complex", "[0:v][1:v]paletteuse=dither=none", "-final_delay",
                 std::to_string(last_picture / 10), "-f", "gif"});
            break;
    }
    // The same bytes on every run and every machine: no version strings, no
    // random identifiers, no metadata from the inputs.
    add({"-fflags", "+bitexact", "-flags:v", "+bitexact", "-map_metadata", "-1"});
    return args;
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
                 const OutputPlace& out) {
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
    while (steps.size() > 1 && end - steps.back().time < shortest) steps.pop_back();
    if (steps.empty()) throw std::runtime_error("no pictures for the video");
    // A WebM or MP4 lasts until its last frame's time and one tick: the last
    // picture once more a tick before the end makes that the recording's end.
    const Millis last_picture = end - steps.back().time;
    if (format != VideoFormat::gif && last_picture > tick) {
        VideoStep again = steps.back();
        again.time = end - tick;
        steps.push_back(again);
    }

    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kavreel-video.XXXXXX";
    // From the folder's making to its removal an ending signal waits, so
    // that neither it nor a picture in it outlives an interrupted run.
    const EndingSignalsHeld held;
    if (mkdtemp(dir.data()) == nullptr)
        throw std::runtime_error("cannot make a folder for the pictures in " + shown_text(dir) + ": " +
                                 std::strerror(errno));
    std::vector<std::string> made;
    const auto clean = [&] {
        for (const std::string& f : made) unlink(f.c_str());
        rmdir(dir.c_str());
    };
    // ffmpeg reads a name with a protocol before a colon ("http:…") as an
    // address: these are files whatever TMPDIR or -o holds.
    const auto file_url = [](const std::string& path) { return "file:" + path; };
    const auto write_file = [&](const std::string& name, const std::string& bytes) {
        const std::string path = dir + "/" + name;
        made.push_back(path);
        std::ofstream file(path, std::ios::binary);
        file << bytes;
        if (!file.flush()) throw std::runtime_error("cannot write " + shown_text(path));
        return path;
    };
    try {
        // Each distinct picture once; a screen whose cursor blinks shows two.
        // The list names them relative to itself, so no character of the
        // folder's name needs quoting in it.
        std::map<std::pair<std::size_t, int>, std::string> files;
        std::string list = "ffconcat version 1.0\n";
        for (std::size_t k = 0; k < steps.size(); ++k) {
            throw_if_interrupted();
            const VideoStep& st = steps[k];
            const auto key = std::make_pair(st.screen, (st.phase.text ? 1 : 0) | (st.phase.cursor ? 2 : 0));
            auto it = files.find(key);
            if (it == files.end()) {
                const TimedScreen& s = screens[st.screen];
                const std::string name = std::to_string(files.size()) + ".png";
                write_file(name, png_file(vga_picture(s.cells, s.cursor_x, s.cursor_y, st.phase)));
                it = files.emplace(key, name).first;
            }
            const Millis until = k + 1 < steps.size() ? steps[k + 1].time : end;
            // A picture read at a millisecond's rate starts on the millisecond.
            list += "file '" + it->second + "'\noption framerate 1000\nduration " + seconds(until - st.time) + "\n";
        }
        const std::string list_path = write_file("pictures.ffconcat", list);

        std::vector<std::string> argv = {ffmpeg, "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                                         "-f",   "concat",       "-safe",     "0",     "-i",       file_url(list_path)};
        if (format == VideoFormat::gif)
            argv.insert(argv.end(), {"-i", file_url(write_file("palette.png", png_file(palette_picture())))});
        argv.insert(argv.end(), {"-fps_mode", "vfr", "-t", seconds(end)});
        for (std::string& a : encoder_arguments(format, last_picture)) argv.push_back(std::move(a));
        if (format == VideoFormat::gif) {
            // The GIF gets its colour profile on the way out.
            const std::string gif = dir + "/video.gif";
            made.push_back(gif);
            argv.push_back(file_url(gif));
            run_program(argv);
            std::ifstream in(gif, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (!in) throw std::runtime_error("cannot read what ffmpeg wrote");
            throw_if_interrupted();
            write_text(out, gif_with_profile(bytes, srgb_icc_profile()), "the video");
        } else {
            argv.push_back(out.fd >= 0 ? "pipe:1" : file_url(out.path));
            run_program(argv, out.fd);
        }
    } catch (...) {
        clean();
        throw;
    }
    clean();
}

}  // namespace kav::reel
