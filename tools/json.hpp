// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// JSON strings for the tools' outputs (kavframes's lines, kavreel's
// recordings): UTF-8 text in, a JSON string out, every byte that JSON does
// not allow as it is escaped.
#pragma once

#include <string>
#include <string_view>

namespace kav {

// The byte as \u00XX, which stands for it in any JSON string.
inline void append_json_u_escape(std::string& out, unsigned char c) {
    static constexpr std::string_view hex = "0123456789abcdef";
    out += "\\u00";
    out += hex[c >> 4];
    out += hex[c & 0xF];
}

// The text as a JSON string, quotes included, appended to out.
inline void append_json_string(std::string& out, std::string_view utf8) {
    out += '"';
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20 || c == 0x7f)
                    append_json_u_escape(out, c);
                else
                    out += ch;
        }
    }
    out += '"';
}

[[nodiscard]] inline std::string json_string(std::string_view utf8) {
    std::string out;
    append_json_string(out, utf8);
    return out;
}

}  // namespace kav
