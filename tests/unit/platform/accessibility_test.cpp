// What a program tells a screen reader: only changes reach the listeners, a
// late listener learns the whole state, the headless backend keeps what
// would be said, and speech carries it to a speech-dispatcher.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glyphconsole/platform/accessibility.h>
#include <glyphconsole/platform/headless_backend.h>
#include <glyphconsole/platform/speech.h>
#include "tests/scratch_dir.h"
#include "tests/unit/support/ssip_server.h"

using namespace glyphconsole;

namespace {

using platform::Urgency;

// Every call it hears, as a line.
struct Heard : platform::AccessibilityListener {
  std::vector<std::string> calls;
  void Attached(const platform::Accessibility& told) override {
    calls.push_back("attached " + std::to_string(told.Grid().columns) + "x" +
                    std::to_string(told.Grid().rows) + " " + told.CellLabel(1, 0));
  }
  void ScreenLabel(const std::string& label) override { calls.push_back("screen " + label); }
  void CellLabel(int column, int row, const std::string& label) override {
    calls.push_back("cell " + std::to_string(column) + " " + std::to_string(row) + " " + label);
  }
  void Focus(int column, int row, const std::string& label) override {
    calls.push_back("focus " + std::to_string(column) + " " + std::to_string(row) + " " + label);
  }
  void Announce(const std::string& text, Urgency urgency) override {
    calls.push_back((urgency == Urgency::Assertive ? "assertive " : "polite ") + text);
  }
};

TEST(Accessibility, ListenersHearOnlyWhatChanged) {
  platform::Accessibility access;
  auto heard = std::make_shared<Heard>();
  access.SetGrid(2, 3, 3, 2, "Board");
  access.SetCellLabel(1, 0, "flag");
  access.Listen(heard);               // a late listener learns the state at once
  access.SetCellLabel(1, 0, "flag");  // unchanged
  access.SetCellLabel(2, 1, "3");
  access.SetCellLabel(3, 0, "outside");  // outside the grid
  access.SetCellLabel(0, -1, "outside");
  access.SetFocus(0, 0);  // where it is
  access.SetFocus(2, 1);
  access.SetFocus(2, 1);
  access.SetFocus(5, 5);  // outside
  access.SetScreenLabel("Game");
  access.SetScreenLabel("Game");
  access.Announce("Boom", Urgency::Assertive);
  access.Announce("Boom");
  EXPECT_EQ(heard->calls,
            (std::vector<std::string>{"attached 3x2 flag", "cell 2 1 3", "focus 2 1 3",
                                      "screen Game", "assertive Boom", "polite Boom"}));
  EXPECT_EQ(access.CellLabel(2, 1), "3");
  EXPECT_EQ(access.CellLabel(3, 0), "");

  // A grid set again starts empty, and is told to the listeners whole.
  access.SetGrid(0, 0, 4, 4, "Other");
  EXPECT_EQ(heard->calls.back(), "attached 4x4 ");
  EXPECT_EQ(access.FocusColumn(), 0);

  access.StopListening(heard.get());
  access.Announce("unheard");
  EXPECT_EQ(heard->calls.back(), "attached 4x4 ");
  EXPECT_EQ(heard.use_count(), 1);
}

TEST(Accessibility, HeadlessBackendKeepsWhatWouldBeSaid) {
  platform::HeadlessBackend backend;
  auto& access = backend.Access();
  access.SetGrid(0, 0, 8, 8, "Board");
  access.SetCellLabel(4, 2, "mine");
  access.SetFocus(4, 2);
  access.Announce("You lose", Urgency::Assertive);
  EXPECT_EQ(backend.Said(), (std::vector<std::string>{"mine, column 5, row 3", "You lose"}));
  backend.ForgetSaid();
  EXPECT_TRUE(backend.Said().empty());
}

// The real libspeechd talking to a stand-in server: what is told is spoken
// in order, at the priority its urgency asks for.
TEST(Speech, SpeaksAnnouncementsAndFocusInOrder) {
  test_files::ScratchDir dir;
  test_support::SsipServer server((dir.Path() / "speechd.sock").string());
  platform::HeadlessBackend backend;
  auto& access = backend.Access();
  access.SetGrid(0, 0, 4, 4, "Board");
  access.SetCellLabel(1, 0, "covered");
  ASSERT_EQ(platform::StartSpeech(backend), "");
  EXPECT_TRUE(platform::Speaking(backend));
  EXPECT_EQ(platform::StartSpeech(backend), "");  // once is enough
  access.SetFocus(1, 0);
  access.Announce("3 cells uncovered");
  access.Announce("You lose", Urgency::Assertive);
  access.Announce("line one\n.line two");
  EXPECT_EQ(server.Spoken(4), (std::vector<std::string>{
                                  "text: covered, column 2, row 1",
                                  "message: 3 cells uncovered",
                                  "important: You lose",
                                  "message: line one\n.line two",
                              }));
  platform::StopSpeech(backend);
  EXPECT_FALSE(platform::Speaking(backend));
  access.Announce("not spoken");
  EXPECT_EQ(server.Spoken(4).size(), 4U);
}

TEST(Speech, WithoutSpeechDispatcherSaysWhyAndGoesOn) {
  test_files::ScratchDir dir;
  setenv("SPEECHD_ADDRESS", ("unix_socket:" + (dir.Path() / "none.sock").string()).c_str(), 1);
  platform::HeadlessBackend backend;
  EXPECT_EQ(platform::StartSpeech(backend), "No speech-dispatcher is running: speech is off.");
  EXPECT_FALSE(platform::Speaking(backend));
  unsetenv("SPEECHD_ADDRESS");
}

}  // namespace
