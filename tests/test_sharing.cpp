// Chapter c: the shared resources dialog, the nested share dialogs with their
// typed entries, the file permission dialog, and the simulated typing they use.
#include <string>

#include "kit/typing.hpp"
#include "support/headless.hpp"

namespace {

using kav::test::HeadlessTest;

class Typing : public HeadlessTest {};

TEST_F(Typing, OneCharacterShowsPerPauseAndKeysWait) {
    host.type("q");  // a quit key typed during the typing must wait for a hold
    const auto status = play(true, [] {
        console_window(10, 3, 20, 3);
        type_text("AB\\");
    });
    EXPECT_FALSE(status.has_value());
    ASSERT_EQ(host.frames().size(), 3U);
    const char* shown[] = {"A  ", "AB ", "AB\\"};
    for (int k = 0; k < 3; ++k) {
        const kav::Frame& f = host.frames()[static_cast<std::size_t>(k)];
        EXPECT_EQ(f.reason.kind, kav::PresentKind::sleep);
        EXPECT_EQ(f.reason.value, 200);
        EXPECT_EQ(kav::test::text(f, 3, 10, 12), shown[k]) << k;
    }
    EXPECT_EQ(host.sleep_total(), 600);
    EXPECT_TRUE(console_key_available());
    EXPECT_EQ(screen().cursor_x(), 13);
}

}  // namespace
