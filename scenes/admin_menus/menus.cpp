// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "console/colours.hpp"
#include "console/console.hpp"
#include "driver/pacing.hpp"
#include "kit/frames.hpp"
#include "kit/glyphs.hpp"
#include "kit/lists.hpp"
#include "kit/text.hpp"
#include "scenes/admin_menus/admin_menus.hpp"

namespace kav {

namespace {

struct MenuItem {
    std::string_view text;  // empty for a separator row
    int hot;                // index in text of the hot-key letter
    // What the bar shows where it differs from the text; the item keeps it
    // once the bar has passed.
    std::string_view bar_name = {};
    // Columns of a bar narrower than the interior.
    int bar_width = 0;
    // The cursor rests on the bar's second column instead of its last.
    bool parks_on_second = false;
};

constexpr MenuItem separator{"", 0};

// One drop-down menu. Item rows run from the box's second row down; the
// bar's window is one row of [bar_l, bar_r], reaching past the right border
// so that a bar never wraps.
struct Menu {
    std::string_view title;
    Rect title_window;
    Rect box;
    Rect box_window;
    Rect shadow;
    Rect saved;
    int bar_l;
    int bar_r;
    int bar_fg;
    // The first item's description; padded so it covers every other status text.
    std::string_view status;
    int status_width;
    std::span<const MenuItem> items;
};

constexpr std::array view_items = {
    MenuItem{.text = "Network servers...", .hot = 0, .bar_width = 20, .parks_on_second = true},
    MenuItem{.text = "This workstation...", .hot = 5, .parks_on_second = true},
    separator,
    MenuItem{"Print queues...", 0},
    MenuItem{"Comm queues...", 0},
    separator,
    MenuItem{"This server...", 5},
    MenuItem{"Other server...", 0},
    separator,
    MenuItem{"Exit             F3", 0},
};

constexpr std::array message_items = {
    MenuItem{"Send...", 0}, MenuItem{"Read...", 0}, separator, MenuItem{"Log file...", 0}, MenuItem{"Aliases...", 0},
};

constexpr std::array config_items = {
    MenuItem{.text = "Logon...", .hot = 0, .bar_name = "Logon"},
    MenuItem{.text = "Logoff...", .hot = 2, .bar_name = "Logoff"},
    MenuItem{.text = "Load profile...", .hot = 5, .bar_name = "Load profile"},
    MenuItem{"Save profile...", 0},
    MenuItem{"Server options...", 0},
    separator,
    MenuItem{"Change password...", 0},
    separator,
    MenuItem{"Stop net services", 5},
};

constexpr std::array status_items = {
    MenuItem{"Device status...", 0},
    MenuItem{"Session status...", 0},
    MenuItem{"Opened files...", 0},
    separator,
    MenuItem{"Workstation statistics...", 0},
    MenuItem{"Server statistics...", 0},
    separator,
    MenuItem{"Audit trail...", 0},
    MenuItem{"Error log...", 0},
};

constexpr std::array accounts_items = {
    MenuItem{.text = "Users/groups...", .hot = 0, .bar_name = "Users/Groups..."},
    MenuItem{"File permissions...", 0},
    MenuItem{"Other permissions...", 0},
};

// The Config title starts one column left of the word in the menu bar; the
// other titles cover their names exactly.
constexpr Menu view_menu{
    .title = " View ",
    .title_window = {4, 1, 10, 1},
    .box = {3, 2, 25, 13},
    .box_window = {3, 2, 26, 13},
    .shadow = {5, 3, 27, 14},
    .saved = {2, 1, 27, 14},
    .bar_l = 4,
    .bar_r = 30,
    .bar_fg = colour::blue,
    .status = " View local-area network servers",
    .status_width = 68,
    .items = view_items,
};
constexpr Menu message_menu{
    .title = " Message ",
    .title_window = {11, 1, 24, 1},
    .box = {10, 2, 24, 8},
    .box_window = {10, 2, 26, 8},
    .shadow = {12, 3, 26, 9},
    .saved = {10, 1, 29, 9},
    .bar_l = 11,
    .bar_r = 30,
    .bar_fg = colour::light_blue,
    .status = " Send a message",
    .status_width = 57,
    .items = message_items,
};
constexpr Menu config_menu{
    .title = " Config ",
    .title_window = {20, 1, 28, 1},
    .box = {19, 2, 39, 12},
    .box_window = {19, 2, 42, 12},
    .shadow = {21, 3, 41, 13},
    .saved = {19, 1, 42, 13},
    .bar_l = 20,
    .bar_r = 50,
    .bar_fg = colour::blue,
    .status = " Log on to the local-area network",
    .status_width = 61,
    .items = config_items,
};
constexpr Menu status_menu{
    .title = " Status ",
    .title_window = {30, 1, 40, 1},
    .box = {29, 2, 58, 12},
    .box_window = {29, 2, 65, 18},
    .shadow = {31, 3, 60, 13},
    .saved = {28, 1, 65, 13},
    .bar_l = 30,
    .bar_r = 64,
    .bar_fg = colour::light_blue,
    .status = " Check the status of shared devices",
    .status_width = 61,
    .items = status_items,
};
constexpr Menu accounts_menu{
    .title = " Accounts ",
    .title_window = {39, 1, 56, 1},
    .box = {38, 2, 61, 6},
    .box_window = {38, 2, 62, 18},
    .shadow = {40, 3, 63, 7},
    .saved = {37, 1, 63, 13},
    .bar_l = 39,
    .bar_r = 61,
    .bar_fg = colour::light_blue,
    .status = " Manage user and group accounts",
    .status_width = 66,
    .items = accounts_items,
};

constexpr int interior_width(const Menu& m) { return m.box.r - m.box.l - 1; }

constexpr bool fits(const Menu& m) {
    if (static_cast<int>(m.items.size()) != m.box.b - m.box.t - 1) return false;
    for (const MenuItem& item : m.items) {
        if (static_cast<int>(std::max(item.text.size(), item.bar_name.size())) + 1 > interior_width(m)) return false;
        if (!item.text.empty() && (item.hot < 0 || item.hot >= static_cast<int>(item.text.size()))) return false;
    }
    return m.box_window.r > m.box.r && m.bar_r - m.bar_l + 1 > interior_width(m) &&
           static_cast<int>(m.status.size()) <= m.status_width && m.status_width < 80;
}
static_assert(fits(view_menu) && fits(message_menu) && fits(config_menu) && fits(status_menu) && fits(accounts_menu));

// How a bar walks down to its target item.
struct BarWalk {
    int opening_ms;  // the open menu shows no bar yet
    int step_ms;     // after each item the bar passes
    int target_ms;   // after the item it stops on
    // The Status walk does not pause once the bar is on the menu's last item.
    bool pauses_on_last_item;
};

constexpr BarWalk status_walk{.opening_ms = 0, .step_ms = 300, .target_ms = 300, .pauses_on_last_item = false};
constexpr BarWalk accounts_walk{.opening_ms = 200, .step_ms = 200, .target_ms = 200, .pauses_on_last_item = true};

// The box as one stream: each row's glyphs and a line feed, the bottom row
// without one, so that a box window ending on the box's last row never scrolls.
void write_box(const Menu& m) {
    const int dashes = interior_width(m);
    console_print("%c%s%c\n", glyph::top_left, run(glyph::horizontal, dashes), glyph::top_right);
    for (const MenuItem& item : m.items) {
        if (item.text.empty()) {
            console_print("%c%s%c\n", glyph::tee_right, run(glyph::horizontal, dashes), glyph::tee_left);
            continue;
        }
        const auto hot = static_cast<std::size_t>(item.hot);
        console_print("%c %s", glyph::vertical, item.text.substr(0, hot));
        console_set_fg(look::hot_key_fg);
        console_print("%c", item.text[hot]);
        console_set_fg(look::menu_box_fg);
        console_print("%s%c\n", padded(item.text.substr(hot + 1), dashes - 1 - item.hot - 1), glyph::vertical);
    }
    console_print("%c%s%c", glyph::bottom_left, run(glyph::horizontal, dashes), glyph::bottom_right);
}

void open_menu(const Menu& m, Snapshot& saved) {
    save_rect(m.saved, saved);

    console_window(m.title_window.l, m.title_window.t, m.title_window.r, m.title_window.b);
    console_set_fg(look::menu_title_fg);
    console_set_bg(look::menu_title_bg);
    console_print("%s", m.title);

    blank_region(m.shadow.l, m.shadow.t, m.shadow.r, m.shadow.b);

    console_window(m.box_window.l, m.box_window.t, m.box_window.r, m.box_window.b);
    console_set_fg(look::menu_box_fg);
    console_set_bg(look::menu_box_bg);
    write_box(m);

    show_status_line(padded(m.status, m.status_width));
}

// Title, box, bar and shadow go; row 25 keeps the status text.
void close_menu(const Menu& m, const Snapshot& saved) { restore_rect(m.saved, saved); }

int item_count(const Menu& m) {
    return static_cast<int>(
        std::count_if(m.items.begin(), m.items.end(), [](const MenuItem& i) { return !i.text.empty(); }));
}

// The screen row of item number n (1-based, separators not counted).
int item_row(const Menu& m, int n) {
    int row = m.box.t;
    for (const MenuItem& item : m.items) {
        ++row;
        if (!item.text.empty() && --n == 0) break;
    }
    return row;
}

const MenuItem& item_at(const Menu& m, int row) { return m.items[static_cast<std::size_t>(row - m.box.t - 1)]; }

// The bar covers the interior with the item's text after one blank; an
// item it has passed is written again the same way in the box colours.
void draw_item(const Menu& m, int n, bool under_bar) {
    const int row = item_row(m, n);
    const MenuItem& item = item_at(m, row);
    const std::string text = padded(std::string(" ").append(item.bar_name.empty() ? item.text : item.bar_name),
                                    item.bar_width > 0 ? item.bar_width : interior_width(m));
    const bool park_on_last = under_bar && !item.parks_on_second;
    draw_highlight({.window = {m.bar_l, row, m.bar_r, row},
                    .fg = under_bar ? m.bar_fg : look::menu_box_fg,
                    .bg = under_bar ? look::menu_highlight_bg : look::menu_box_bg,
                    .text = text,
                    .park = park_on_last,
                    .hot = item.hot + 1,
                    .hot_fg = look::hot_key_fg});
    if (under_bar && item.parks_on_second) console_goto(2, 1);
}

void bar_step(const Menu& m, int from, int to) {
    if (from > 0) draw_item(m, from, false);
    draw_item(m, to, true);
}

void pause(int ms) {
    if (ms > 0) sleep_ms(ms);
}

void walk_bar(const Menu& m, const BarWalk& w, int target) {
    const int last = item_count(m);
    const int stop = std::min(target, last);
    if (stop <= 0) return;
    pause(w.opening_ms);
    for (int n = 1; n <= stop; ++n) {
        bar_step(m, n - 1, n);
        if (n < stop)
            pause(w.step_ms);
        else if (n < last || w.pauses_on_last_item)
            pause(w.target_ms);
    }
}

// Open, hold 3, close.
void show_menu(const Menu& m) {
    Snapshot saved{};
    open_menu(m, saved);
    hold_screen(3);
    close_menu(m, saved);
}

// A walk that always ends on the same item, with no hold: in manual mode it
// runs through without waiting for the space bar.
struct FixedWalk {
    const Menu* menu;
    Snapshot* slot = nullptr;  // nullptr: a snapshot of the routine's own
    int opening_ms;
    int target;
    bool clears_caption_area = false;
};

constexpr int fixed_step_ms = 300;
constexpr int fixed_target_ms = 400;

constexpr FixedWalk view_to_servers{.menu = &view_menu, .opening_ms = 300, .target = 1};
constexpr FixedWalk view_to_this_workstation{
    .menu = &view_menu, .opening_ms = 300, .target = 2, .clears_caption_area = true};
constexpr FixedWalk view_to_print_queues{
    .menu = &view_menu, .slot = &screen_slot_6, .opening_ms = 300, .target = 3, .clears_caption_area = true};
constexpr FixedWalk view_to_this_server{
    .menu = &view_menu, .opening_ms = 300, .target = 5, .clears_caption_area = true};
constexpr FixedWalk message_to_send{.menu = &message_menu, .slot = &screen_slot_4, .opening_ms = 200, .target = 1};
constexpr FixedWalk config_to_load_profile{.menu = &config_menu, .opening_ms = 0, .target = 3};

void play_fixed_walk(const FixedWalk& w) {
    Snapshot own{};
    Snapshot& saved = w.slot != nullptr ? *w.slot : own;
    open_menu(*w.menu, saved);
    walk_bar(*w.menu,
             {.opening_ms = w.opening_ms,
              .step_ms = fixed_step_ms,
              .target_ms = fixed_target_ms,
              .pauses_on_last_item = true},
             w.target);
    if (w.clears_caption_area) clear_caption_area();
    close_menu(*w.menu, saved);
}

}  // namespace

void show_view_menu() { show_menu(view_menu); }

void show_message_menu() { show_menu(message_menu); }

void show_config_menu() { show_menu(config_menu); }

void play_status_menu(StatusItem target) {
    Snapshot saved{};
    open_menu(status_menu, saved);
    if (target == StatusItem::none) {
        hold_screen(3);
    } else {
        walk_status_menu(target);
        hold_screen(1);
    }
    close_menu(status_menu, saved);
}

void play_accounts_menu(AccountsItem target) {
    Snapshot saved{};
    open_menu(accounts_menu, saved);
    if (target != AccountsItem::none) walk_accounts_menu(target);
    hold_screen(2);
    close_menu(accounts_menu, saved);
}

void walk_status_menu(StatusItem target) { walk_bar(status_menu, status_walk, static_cast<int>(target)); }

void walk_accounts_menu(AccountsItem target) { walk_bar(accounts_menu, accounts_walk, static_cast<int>(target)); }

void play_view_menu_to_servers() { play_fixed_walk(view_to_servers); }

void play_view_menu_to_this_workstation() { play_fixed_walk(view_to_this_workstation); }

void play_view_menu_to_this_server() { play_fixed_walk(view_to_this_server); }

void play_view_menu_to_print_queues() { play_fixed_walk(view_to_print_queues); }

void play_message_menu_to_send() { play_fixed_walk(message_to_send); }

void play_config_menu_to_load_profile() { play_fixed_walk(config_to_load_profile); }

}  // namespace kav
