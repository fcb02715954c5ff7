// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "console/key_decoder.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "console/cp437.hpp"

namespace kav {

namespace {

constexpr std::uint8_t byte_esc = 0x1B;
constexpr std::uint8_t byte_del = 0x7F;

// The extended keys a terminal can send as an escape sequence.
// clang-format off
enum class Ext : std::uint8_t {
    up, down, right, left, home, end, ins, del, pgup, pgdn,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    back_tab,
};
// clang-format on

// A key's scan codes on the PC, alone and with each modifier.
struct PcScan {
    std::uint8_t plain, shift, ctrl, alt;
};

// clang-format off
constexpr std::array<PcScan, 23> pc_scans = {{
    {72, 72, 141, 152},   // up
    {80, 80, 145, 160},   // down
    {77, 77, 116, 157},   // right
    {75, 75, 115, 155},   // left
    {71, 71, 119, 151},   // home
    {79, 79, 117, 159},   // end
    {82, 82, 146, 162},   // ins
    {83, 83, 147, 163},   // del
    {73, 73, 132, 153},   // pgup
    {81, 81, 118, 161},   // pgdn
    {59, 84, 94, 104},    // f1
    {60, 85, 95, 105},    // f2
    {61, 86, 96, 106},    // f3
    {62, 87, 97, 107},    // f4
    {63, 88, 98, 108},    // f5
    {64, 89, 99, 109},    // f6
    {65, 90, 100, 110},   // f7
    {66, 91, 101, 111},   // f8
    {67, 92, 102, 112},   // f9
    {68, 93, 103, 113},   // f10
    {133, 135, 137, 139}, // f11
    {134, 136, 138, 140}, // f12
    {15, 15, 148, 165},   // back_tab (shift+tab)
}};
// clang-format on

// xterm's modifier parameter is 1 + a bit set of these.
constexpr int mod_shift = 1;
constexpr int mod_alt = 2;
constexpr int mod_ctrl = 4;
constexpr int mod_meta = 8;
constexpr int max_modifier = 16;

int scan_for(Ext key, int mods) {
    const PcScan& s = pc_scans[static_cast<std::size_t>(key)];
    if ((mods & (mod_alt | mod_meta)) != 0) return s.alt;
    if ((mods & mod_ctrl) != 0) return s.ctrl;
    if ((mods & mod_shift) != 0) return s.shift;
    return s.plain;
}

struct FinalKey {
    char final;
    Ext key;
    int mods;  // implied by the final byte itself
};

// ESC [ <params> <final>: xterm, VT220 and rxvt cursor and function keys.
// clang-format off
constexpr std::array<FinalKey, 15> csi_finals = {{
    {'A', Ext::up, 0}, {'B', Ext::down, 0}, {'C', Ext::right, 0}, {'D', Ext::left, 0},
    {'H', Ext::home, 0}, {'F', Ext::end, 0},
    {'P', Ext::f1, 0}, {'Q', Ext::f2, 0}, {'R', Ext::f3, 0}, {'S', Ext::f4, 0},
    {'Z', Ext::back_tab, 0},
    // rxvt: shifted arrows.
    {'a', Ext::up, mod_shift}, {'b', Ext::down, mod_shift},
    {'c', Ext::right, mod_shift}, {'d', Ext::left, mod_shift},
}};
// clang-format on

// ESC O <params> <final>: application cursor keys and F1-F4.
// clang-format off
constexpr std::array<FinalKey, 14> ss3_finals = {{
    {'A', Ext::up, 0}, {'B', Ext::down, 0}, {'C', Ext::right, 0}, {'D', Ext::left, 0},
    {'H', Ext::home, 0}, {'F', Ext::end, 0},
    {'P', Ext::f1, 0}, {'Q', Ext::f2, 0}, {'R', Ext::f3, 0}, {'S', Ext::f4, 0},
    // rxvt: control arrows.
    {'a', Ext::up, mod_ctrl}, {'b', Ext::down, mod_ctrl},
    {'c', Ext::right, mod_ctrl}, {'d', Ext::left, mod_ctrl},
}};
// clang-format on

struct NumberKey {
    int number;
    Ext key;
};

// ESC [ <number> ~ (VT220, xterm, linux console, rxvt).
// clang-format off
constexpr std::array<NumberKey, 20> tilde_numbers = {{
    {1, Ext::home}, {2, Ext::ins}, {3, Ext::del}, {4, Ext::end},
    {5, Ext::pgup}, {6, Ext::pgdn}, {7, Ext::home}, {8, Ext::end},
    {11, Ext::f1}, {12, Ext::f2}, {13, Ext::f3}, {14, Ext::f4}, {15, Ext::f5},
    {17, Ext::f6}, {18, Ext::f7}, {19, Ext::f8}, {20, Ext::f9}, {21, Ext::f10},
    {23, Ext::f11}, {24, Ext::f12},
}};
// clang-format on

// ESC <byte>: the Alt key held with a character key, as the PC codes it.
struct AltKey {
    char ch;
    std::uint8_t scan;
};

// clang-format off
constexpr std::array<AltKey, 52> alt_keys = {{
    {'q', 16}, {'w', 17}, {'e', 18}, {'r', 19}, {'t', 20},
    {'y', 21}, {'u', 22}, {'i', 23}, {'o', 24}, {'p', 25},
    {'a', 30}, {'s', 31}, {'d', 32}, {'f', 33}, {'g', 34},
    {'h', 35}, {'j', 36}, {'k', 37}, {'l', 38},
    {'z', 44}, {'x', 45}, {'c', 46}, {'v', 47}, {'b', 48}, {'n', 49}, {'m', 50},
    {'1', 120}, {'2', 121}, {'3', 122}, {'4', 123}, {'5', 124},
    {'6', 125}, {'7', 126}, {'8', 127}, {'9', 128}, {'0', 129},
    {'-', 130}, {'=', 131},
    {'[', 26}, {']', 27}, {';', 39}, {'\'', 40}, {'`', 41}, {'\\', 43},
    {',', 51}, {'.', 52}, {'/', 53},
    {'\x7F', 14}, {'\b', 14},       // Alt+Backspace
    {'\r', 28}, {'\n', 28},         // Alt+Enter
    {'\t', 165},                    // Alt+Tab
}};
// clang-format on

// ESC [ [ <letter>: the linux console's F1-F5.
constexpr std::string_view linux_fkey_finals = "ABCDE";

// The PC's code for Ctrl+2 (the NUL character a terminal sends for Ctrl+Space).
constexpr int scan_ctrl_2 = 3;

// Parameter bytes longer than any key sequence mean a broken stream: they are
// dropped at their final byte without being kept.
constexpr std::size_t max_params = 16;

bool is_param_byte(std::uint8_t b) { return b >= 0x20 && b <= 0x3F; }
bool is_final_byte(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }

std::optional<int> alt_scan(std::uint8_t byte) {
    const auto lower = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
    for (const AltKey& k : alt_keys)
        if (k.ch == lower) return k.scan;
    return std::nullopt;
}

// Up to two decimal numbers separated by ';'; empty numbers are absent.
struct Params {
    int count = 0;
    std::array<int, 2> value{};
};

std::optional<Params> parse_params(std::string_view text) {
    Params p;
    if (text.empty()) return p;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        if (p.count == 2) return std::nullopt;
        const std::string_view field = text.substr(start, end - start);
        int v = 0;
        if (!field.empty()) {
            const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
            if (ec != std::errc{} || ptr != field.data() + field.size()) return std::nullopt;
        }
        p.value[static_cast<std::size_t>(p.count++)] = v;
        if (end == text.size()) return p;
        start = end + 1;
    }
}

// xterm's modifier parameter (1 = none) as a bit set, if it is one.
std::optional<int> modifier_bits(int param) {
    if (param == 0) return 0;
    if (param < 1 || param > max_modifier) return std::nullopt;
    return param - 1;
}

template <std::size_t N>
const FinalKey* find_final(const std::array<FinalKey, N>& table, std::uint8_t final) {
    for (const FinalKey& k : table)
        if (k.final == static_cast<char>(final)) return &k;
    return nullptr;
}

// The scan code of ESC [ params final or ESC O params final, if it is a key.
std::optional<int> decode_sequence(bool ss3, std::string_view text, std::uint8_t final) {
    const auto params = parse_params(text);
    if (!params) return std::nullopt;
    const Params& p = *params;

    if (!ss3 && (final == '~' || final == '^' || final == '@')) {
        if (p.count == 0) return std::nullopt;
        const NumberKey* found = nullptr;
        for (const NumberKey& k : tilde_numbers)
            if (k.number == p.value[0]) found = &k;
        if (found == nullptr) return std::nullopt;
        // rxvt marks control with ^ and control+shift with @ instead of a parameter.
        int mods = final == '^' ? mod_ctrl : final == '@' ? mod_ctrl | mod_shift : 0;
        if (p.count == 2) {
            const auto bits = modifier_bits(p.value[1]);
            if (!bits) return std::nullopt;
            mods |= *bits;
        }
        return scan_for(found->key, mods);
    }

    const FinalKey* found = ss3 ? find_final(ss3_finals, final) : find_final(csi_finals, final);
    if (found == nullptr) return std::nullopt;
    // ESC [ 1 ; 5 A as xterm sends it, or the older ESC [ 5 A / ESC O 5 A.
    int mods = found->mods;
    if (p.count > 0) {
        if (p.count == 2 && p.value[0] != 1) return std::nullopt;
        const auto bits = modifier_bits(p.value[static_cast<std::size_t>(p.count - 1)]);
        if (!bits) return std::nullopt;
        mods |= *bits;
    }
    return scan_for(found->key, mods);
}

// ESC [ row ; column R: both numbers there and not 0.
bool is_position_report(std::string_view text, std::uint8_t final) {
    if (final != 'R') return false;
    const auto params = parse_params(text);
    return params && params->count == 2 && params->value[0] > 0 && params->value[1] > 0;
}

}  // namespace

void KeyDecoder::expect_position_report() {
    // Beyond the bound a report comes as it would unasked: a report is not
    // worth remembering that many of.
    if (reports_owed_ < max_reports_owed) ++reports_owed_;
}

void KeyDecoder::owe_position_reports(std::size_t n) { reports_owed_ = std::min(n, max_reports_owed); }

std::size_t KeyDecoder::take_position_reports() { return std::exchange(reports_taken_, 0); }

void KeyDecoder::feed(std::string_view bytes, Millis now) {
    if (bytes.empty()) return;
    expire(now);
    for (char c : bytes) step(static_cast<std::uint8_t>(c));
    last_byte_ = now;
}

std::optional<Millis> KeyDecoder::expiry() const {
    switch (state_) {
        case State::esc:
        case State::csi:
        case State::ss3:
        case State::linux_fkey: return last_byte_ + esc_wait;
        case State::ground:
        case State::utf8:
            // A broken character is settled by whatever byte comes next.
            break;
    }
    return std::nullopt;
}

void KeyDecoder::expire(Millis now) {
    const auto due = expiry();
    if (!due || now < *due) return;
    // Nothing followed within the wait, so these bytes were typed, not sent as
    // one sequence: Esc alone, or Alt with [ or O.
    const bool bare = params_.empty() && !params_overflow_;
    if (state_ == State::esc)
        push(byte_esc);
    else if (state_ == State::csi && bare)
        push_extended(*alt_scan('['));
    else if (state_ == State::ss3 && bare)
        push_extended(*alt_scan('O'));
    reset();
}

int KeyDecoder::pop_key() {
    const int code = queue_.front();
    queue_.pop_front();
    return code;
}

void KeyDecoder::reset() {
    state_ = State::ground;
    params_.clear();
    params_overflow_ = false;
}

bool KeyDecoder::make_room(std::size_t codes) {
    while (queue_.size() + codes > max_queued) {
        // Whole keys from the front: a 0 and its scan code, or one code.
        auto at = queue_.begin();
        while (at != queue_.end() && *at == quit_code) ++at;
        if (at == queue_.end()) return false;
        queue_.erase(at, at + (*at == 0 ? 2 : 1));
    }
    return true;
}

void KeyDecoder::push(int code) {
    if (make_room(1)) queue_.push_back(code);
}

void KeyDecoder::push_extended(int scan) {
    if (!make_room(2)) return;
    queue_.push_back(0);
    queue_.push_back(scan);
}

void KeyDecoder::step(std::uint8_t byte) {
    switch (state_) {
        case State::ground: ground(byte); break;
        case State::esc: in_esc(byte); break;
        case State::csi:
        case State::ss3: in_sequence(byte); break;
        case State::linux_fkey: in_linux_fkey(byte); break;
        case State::utf8: in_utf8(byte); break;
    }
}

void KeyDecoder::ground(std::uint8_t byte) {
    switch (byte) {
        case byte_esc: state_ = State::esc; return;
        case 0: push_extended(scan_ctrl_2); return;
        case '\n':
        case '\r': push('\r'); return;
        case byte_del:
        case '\b': push('\b'); return;
        default: break;
    }
    if (byte < 0x80)
        push(byte);
    else
        start_utf8(byte, true);
}

void KeyDecoder::start_utf8(std::uint8_t lead, bool keep) {
    int length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 0) {  // a stray continuation byte or a lead no character has
        reset();
        return;
    }
    constexpr std::array<std::uint8_t, 5> lead_mask = {0, 0, 0x1F, 0x0F, 0x07};
    utf8_code_ = lead & lead_mask[static_cast<std::size_t>(length)];
    utf8_length_ = length;
    utf8_left_ = length - 1;
    utf8_keep_ = keep;
    state_ = State::utf8;
}

void KeyDecoder::in_utf8(std::uint8_t byte) {
    if ((byte & 0xC0) != 0x80) {
        // The character broke off: drop it, the byte starts something new.
        reset();
        step(byte);
        return;
    }
    utf8_code_ = (utf8_code_ << 6) | (byte & 0x3F);
    if (--utf8_left_ > 0) return;
    reset();
    constexpr std::array<char32_t, 5> smallest = {0, 0, 0x80, 0x800, 0x10000};
    const char32_t c = utf8_code_;
    const bool valid =
        c >= smallest[static_cast<std::size_t>(utf8_length_)] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    if (!valid || !utf8_keep_) return;
    if (const auto code = unicode_to_cp437(c)) push(*code);
}

void KeyDecoder::in_esc(std::uint8_t byte) {
    if (byte == '[') {
        state_ = State::csi;
        return;
    }
    if (byte == 'O') {
        state_ = State::ss3;
        return;
    }
    if (byte == byte_esc) {
        // Esc pressed twice: the first is a key, the second may start a sequence.
        push(byte_esc);
        return;
    }
    reset();
    if (byte >= 0x80) {
        start_utf8(byte, false);
        return;
    }
    if (const auto scan = alt_scan(byte)) push_extended(*scan);
}

void KeyDecoder::in_sequence(std::uint8_t byte) {
    if (state_ == State::csi && byte == '[' && params_.empty()) {
        state_ = State::linux_fkey;
        return;
    }
    if (is_param_byte(byte)) {
        if (params_.size() < max_params)
            params_ += static_cast<char>(byte);
        else
            params_overflow_ = true;
        return;
    }
    if (is_final_byte(byte)) {
        const bool ss3 = state_ == State::ss3;
        const bool whole = !params_overflow_;
        const std::string text = params_;
        reset();
        if (!whole) return;
        if (!ss3 && reports_owed_ > 0 && is_position_report(text, byte)) {
            --reports_owed_;
            ++reports_taken_;
            return;
        }
        if (const auto scan = decode_sequence(ss3, text, byte)) push_extended(*scan);
        return;
    }
    // A control or non-ASCII byte cannot stand inside a sequence: the sequence
    // is broken and dropped, and the byte is taken on its own.
    reset();
    step(byte);
}

void KeyDecoder::in_linux_fkey(std::uint8_t byte) {
    reset();
    if (is_final_byte(byte)) {
        const std::size_t k = linux_fkey_finals.find(static_cast<char>(byte));
        if (k != std::string_view::npos)
            push_extended(scan_for(static_cast<Ext>(static_cast<int>(Ext::f1) + static_cast<int>(k)), 0));
        return;
    }
    step(byte);
}

}  // namespace kav
