// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// A GIF's colours are sRGB, which a GIF can only say with an ICC profile in
// an application extension: the profile is made here, a small ICC v2
// display profile (the sRGB primaries adapted to D50 and the sRGB curve),
// so kavreel needs no colour library and no profile file.
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/reel/reel.hpp"

namespace kav::reel {

namespace {

void put32(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

void put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v >> 8);
    s += static_cast<char>(v & 0xFF);
}

std::uint32_t s15_fixed16(double v) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 65536)));
}

// A tag's data starts with its type and four reserved bytes.
std::string tag_data(std::string_view type) {
    std::string s(type);
    put32(s, 0);
    return s;
}

std::string xyz_tag(double x, double y, double z) {
    std::string s = tag_data("XYZ ");
    for (double v : {x, y, z}) put32(s, s15_fixed16(v));
    return s;
}

// D50, the profile connection space's white.
constexpr double d50_x = 0.9642;
constexpr double d50_y = 1.0;
constexpr double d50_z = 0.8249;
constexpr std::size_t header_size = 128;
constexpr std::size_t curve_entries = 1024;
// The GIF's logical screen descriptor ends here; its colour table follows.
constexpr std::size_t gif_screen_end = 13;
constexpr std::size_t gif_packed_fields = 10;
constexpr std::size_t most_in_sub_block = 255;

}  // namespace

std::string srgb_icc_profile() {
    std::string desc = tag_data("desc");
    constexpr std::string_view name = "sRGB";
    put32(desc, static_cast<std::uint32_t>(name.size() + 1));
    desc += name;
    desc += '\0';
    put32(desc, 0);  // no Unicode description
    put32(desc, 0);
    put16(desc, 0);  // nor a ScriptCode one
    desc += std::string(1 + 67, '\0');

    std::string copyright = tag_data("text");
    copyright += "No copyright, use freely";
    copyright += '\0';

    std::string curve = tag_data("curv");
    put32(curve, static_cast<std::uint32_t>(curve_entries));
    for (std::size_t i = 0; i < curve_entries; ++i) {
        const double x = static_cast<double>(i) / (curve_entries - 1);
        const double y = x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        put16(curve, static_cast<std::uint16_t>(std::lround(y * 65535)));
    }
    const std::string white = xyz_tag(d50_x, d50_y, d50_z);
    const std::string red = xyz_tag(0.4361, 0.2225, 0.0139);
    const std::string green = xyz_tag(0.3851, 0.7169, 0.0971);
    const std::string blue = xyz_tag(0.1431, 0.0606, 0.7141);

    // The three curves share one tag's data.
    const std::vector<std::pair<std::string_view, const std::string*>> tags = {
        {"desc", &desc}, {"cprt", &copyright}, {"wtpt", &white}, {"rXYZ", &red},   {"gXYZ", &green},
        {"bXYZ", &blue}, {"rTRC", &curve},     {"gTRC", &curve}, {"bTRC", &curve},
    };
    std::string table;
    put32(table, static_cast<std::uint32_t>(tags.size()));
    const std::size_t data_start = header_size + 4 + 12 * tags.size();
    std::string data;
    std::vector<std::pair<const std::string*, std::uint32_t>> placed;
    for (const auto& [signature, bytes] : tags) {
        std::uint32_t offset = 0;
        for (const auto& [earlier, at] : placed)
            if (earlier == bytes) offset = at;
        if (offset == 0) {
            offset = static_cast<std::uint32_t>(data_start + data.size());
            data += *bytes;
            while (data.size() % 4 != 0) data += '\0';
            placed.emplace_back(bytes, offset);
        }
        table += signature;
        put32(table, offset);
        put32(table, static_cast<std::uint32_t>(bytes->size()));
    }

    std::string header;
    put32(header, static_cast<std::uint32_t>(header_size + table.size() + data.size()));
    put32(header, 0);           // no preferred colour engine
    put32(header, 0x02100000);  // version 2.1
    header += "mntrRGB XYZ ";   // a display; RGB to the XYZ connection space
    for (int v : {2000, 1, 1, 0, 0, 0}) put16(header, static_cast<std::uint16_t>(v));  // a fixed date
    header += "acsp";
    header += std::string(28, '\0');  // platform, flags, maker, model, attributes, perceptual intent
    for (double v : {d50_x, d50_y, d50_z}) put32(header, s15_fixed16(v));
    header += std::string(header_size - header.size(), '\0');
    return header + table + data;
}

std::string gif_with_profile(std::string gif, std::string_view profile) {
    if (gif.size() < gif_screen_end || gif.compare(0, 6, "GIF89a") != 0)
        throw std::runtime_error("ffmpeg did not write a GIF89a file");
    const auto packed = static_cast<std::uint8_t>(gif[gif_packed_fields]);
    const std::size_t table = (packed & 0x80) != 0 ? 3 * (std::size_t{2} << (packed & 0x07)) : 0;
    if (gif.size() < gif_screen_end + table) throw std::runtime_error("ffmpeg wrote a GIF cut short");
    // An application extension "ICCRGBG1" "012", the profile in sub-blocks.
    std::string extension =
        "\x21\xFF\x0B"
        "ICCRGBG1012";
    for (std::size_t at = 0; at < profile.size(); at += most_in_sub_block) {
        const std::string_view block = profile.substr(at, most_in_sub_block);
        extension += static_cast<char>(block.size());
        extension += block;
    }
    extension += '\0';
    gif.insert(gif_screen_end + table, extension);
    return gif;
}

}  // namespace kav::reel
