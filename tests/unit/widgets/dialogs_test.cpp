/*
 * Runs the dialog widgets against the headless backend and checks their answers, the input they
 * leave behind and the pixels they draw. The Dialog fixture's Script hooks on_flip, so a test's
 * callback runs after each frame a dialog presents, with frames counted from 1. Keys and Chars
 * build on Script to deliver key hits or typed characters frame by frame. Each Keys or Chars call
 * must come before the dialog it drives, and each restarts the count at frame 1.
 */
#include <glyphconsole/widgets/dialogs.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/headless_backend.h>
#include "tests/unit/support/support.h"

using namespace glyphconsole;

namespace {

using platform::HeadlessBackend;
using test_support::PaletteRgb;
using widgets::gadget;
namespace key = platform::key;

// ASCII codes of letter keys hit alongside the arrow keys. With two buttons, a single step either
// way from the first lands on the second, so these cases cannot tell the two directions apart.
constexpr int kA = 65, kD = 68, kS = 83, kW = 87;
// The longest script below returns after frame 83, well under this limit.
constexpr int kFrameLimit = 300;

// The colours of the foreground (upper half) and background (lower half) of
// window cell (cx, cy), with the 8 × 8 glyphs the test console uses.
std::uint32_t Top(const HeadlessBackend& b, int cx, int cy) {
  // Row 1 of a cell is in the top half, where every glyph but 0 has its foreground shape. Row 6 in
  // Bottom is in the bottom half, so a blank glyph 0 shows its background colour at both points.
  // For example, cell (29, 12) is sampled at pixels (235, 97) and (235, 102).
  return b.PixelAt(cx * 8 + 3, cy * 8 + 1);
}
std::uint32_t Bottom(const HeadlessBackend& b, int cx, int cy) {
  return b.PixelAt(cx * 8 + 3, cy * 8 + 6);
}

class Dialog : public ::testing::Test {
 protected:
  // 96 × 32 cells of 8 × 8 at scale 1, which matches the 8-pixel steps used by Top and Bottom.
  void SetUp() override { backend_ = &test_support::UseHeadless(96, 32); }
  // Some scripts capture the test's locals by reference, and clearing the hook stops it from
  // running after those locals are gone.
  void TearDown() override { backend_->on_flip = nullptr; }

  HeadlessBackend& Backend() { return *backend_; }

  // Runs act(frame) after each presented frame, frames counted from 1; a
  // dialog that never returns fails the test instead of hanging it.
  void Script(std::function<void(int, HeadlessBackend&)> act) {
    // The counter is held in a shared_ptr so that every copy of the std::function made from this
    // lambda advances the same count.
    auto frame = std::make_shared<int>(0);
    backend_->on_flip = [act = std::move(act), frame](HeadlessBackend& b) {
      // The exception leaves through the dialog's presented frame, so a stuck dialog ends the test
      // with an error instead of looping.
      if (++*frame > kFrameLimit) throw std::runtime_error("dialog did not return");
      act(*frame, b);
    };
  }

  // Key hits per frame: entry k is hit after frame k + 1 is presented.
  void Keys(std::vector<std::vector<int>> frames) {
    Script([frames = std::move(frames)](int frame, HeadlessBackend& b) {
      // Frame f reads entry f − 1, and frames past the end of the list get no input.
      if (frame <= static_cast<int>(frames.size()))
        for (const int k : frames[static_cast<std::size_t>(frame - 1)]) b.HitKey(k);
    });
  }

  // Typed characters, one list per frame as for Keys.
  void Chars(std::vector<std::u16string> frames) {
    Script([frames = std::move(frames)](int frame, HeadlessBackend& b) {
      if (frame <= static_cast<int>(frames.size()))
        for (const char16_t ch : frames[static_cast<std::size_t>(frame - 1)]) b.TypeChar(ch);
    });
  }

 private:
  HeadlessBackend* backend_ = nullptr;
};

TEST_F(Dialog, SingleButtonAnswersZeroForEnterAndEscape) {
  const std::vector<std::vector<std::vector<int>>> scripts = {
      {{key::Enter}},
      {{key::Escape}},
      {{key::Right}, {key::Left, kS}, {key::Up}, {key::Enter}},
  };
  for (const auto& s : scripts) {
    Keys(s);
    EXPECT_EQ(gadget::popup(u"T", u"msg", {u"Ok"}), 0) << s.size();
    Keys(s);
    EXPECT_EQ(widgets::MessageOk(u"T", u"msg"), 1) << s.size();
  }
}

TEST_F(Dialog, YesNoSelectionMovesAndWraps) {
  struct Case {
    const char* what;
    std::vector<std::vector<int>> keys;
    int answer;
  };
  // Escape answers 1, the last button's index, whichever button is selected. Enter answers the
  // selected button, which starts at 0 and wraps in both directions.
  const std::vector<Case> cases = {
      {"escape", {{key::Escape}}, 1},
      {"enter first", {{key::Enter}}, 0},
      {"right", {{key::Right}, {key::Enter}}, 1},
      {"right twice wraps", {{key::Right}, {key::Right}, {key::Enter}}, 0},
      {"tab", {{key::Tab}, {key::Enter}}, 1},
      {"d", {{kD}, {key::Enter}}, 1},
      {"down", {{key::Down}, {key::Enter}}, 1},
      {"s", {{kS}, {key::Enter}}, 1},
      {"left wraps", {{key::Left}, {key::Enter}}, 1},
      {"a", {{kA}, {key::Enter}}, 1},
      {"up", {{key::Up}, {key::Enter}}, 1},
      {"w then right", {{kW}, {key::Right}, {key::Enter}}, 0},
      {"left and right together", {{key::Left, key::Right}, {key::Enter}}, 0},
      {"escape on no", {{key::Right}, {key::Escape}}, 1},
  };
  for (const auto& c : cases) {
    Keys(c.keys);
    EXPECT_EQ(widgets::ConfirmYesNo(u"Sure?", u"Really"), c.answer) << c.what;
  }
}

TEST_F(Dialog, EachKeyGroupMovesOneStepPerFrame) {
  const std::vector<widgets::text> three = {u"One", u"Two", u"Three"};
  struct Case {
    const char* what;
    std::vector<std::vector<int>> keys;
    int answer;
  };
  // Escape in the same frame as Enter wins and answers the last index, 2. Left from the first
  // button wraps to the last.
  const std::vector<Case> cases = {
      {"many hits of one key", {{key::Right, key::Right, key::Right}, {key::Enter}}, 1},
      // D is not queried in the frame that takes Right; it moves next frame.
      {"unqueried key keeps its hit", {{key::Right, kD}, {}, {key::Enter}}, 2},
      {"escape before enter", {{key::Enter, key::Escape}}, 2},
      {"left from first", {{key::Left}, {key::Enter}}, 2},
  };
  for (const auto& c : cases) {
    Keys(c.keys);
    EXPECT_EQ(gadget::popup(u"", u"", three), c.answer) << c.what;
  }
}

TEST_F(Dialog, EmptyButtonListReturnsAtOnce) {
  Backend().HitKey(key::Enter);
  Backend().TypeChar('x');
  // With no buttons, the dialog presents no frame and leaves the pending Enter hit and the typed
  // 'x' for the caller.
  EXPECT_EQ(gadget::popup(u"T", u"msg", {}), -1);
  EXPECT_EQ(Backend().Flips(), 0);
  EXPECT_EQ(Backend().KeyHits(key::Enter), 1);
  EXPECT_EQ(Backend().NextChar(), 'x');
}

TEST_F(Dialog, PopupDiscardsInputWhenItOpensAndCloses) {
  // If this pending Enter were kept, the dialog would answer 0 at once. The Left hit and 'q' that
  // arrive with the closing Enter are dropped on return, so KeyHits and NextChar find nothing
  // afterwards.
  Backend().HitKey(key::Enter);
  Backend().TypeChar('m');
  Script([](int frame, HeadlessBackend& b) {
    if (frame == 1) b.HitKey(key::Right);
    if (frame == 2) {
      b.HitKey(key::Enter);
      b.HitKey(key::Left);
      b.TypeChar('q');
    }
  });
  EXPECT_EQ(widgets::ConfirmYesNo(u"T", u"msg"), 1);
  EXPECT_EQ(Backend().KeyHits(key::Left), 0);
  EXPECT_EQ(Backend().NextChar(), 0);
}

// The dialogs ignore the mouse, so a click made while one runs must not be
// left for the caller to find; one made before the dialog opened is dropped
// with the rest of the pending input, as a key hit is.
TEST_F(Dialog, ButtonReleasesGoWithTheKeysOnOpenAndOnReturn) {
  const std::vector<std::pair<const char*, std::function<void()>>> dialogs = {
      {"popup", [] { widgets::MessageOk(u"T", u"msg"); }},
      {"prompt", [] { widgets::PromptInput(u"> ", 10, 0); }},
  };
  for (const auto& [name, run] : dialogs) {
    SCOPED_TRACE(name);
    Backend().Tap(1);
    Backend().SetButton(3, true);
    Script([](int frame, HeadlessBackend& b) {
      if (frame == 1) b.Tap(2);
      if (frame == 2) {
        b.Tap(1);
        b.PressKey(key::Enter, key::Enter);
        b.Tap(2);
      }
    });
    run();
    // Taps made before, during and at the close all leave no release count. Button 3, held
    // throughout, is still down, and its release counts once it is let go after the dialog.
    for (int button = 1; button <= 3; ++button) EXPECT_EQ(Backend().ReleaseCount(button), 0);
    EXPECT_TRUE(Backend().MouseDown(3));
    Backend().SetButton(3, false);
    EXPECT_EQ(Backend().ReleaseCount(3), 1);
  }
}

TEST_F(Dialog, PopupIsDrawnCentredWithMarkersFromTheSecondFrame) {
  // The pop-up's grid starts at window cell (96 / 2 - 19, 32 / 2 - 4).
  constexpr int kX = 29, kY = 12;
  // Palette entry 28 is the border colour and entry 0 the text colour; each cell is judged by its
  // top (foreground) and bottom (background) halves.
  const std::uint32_t black = 0, border = PaletteRgb(28), text = PaletteRgb(0);
  std::vector<std::string> failures;
  // Failures are collected by name and compared once after the dialog returns, so a single run
  // reports every wrong cell.
  const auto check = [&](bool ok, const std::string& what) {
    if (!ok) failures.push_back(what);
  };
  Script([&](int frame, HeadlessBackend& b) {
    const auto top = [&](int gx, int gy) { return Top(b, kX + gx, kY + gy); };
    const auto bottom = [&](int gx, int gy) { return Bottom(b, kX + gx, kY + gy); };
    if (frame == 1) {
      check(top(0, 0) == border && bottom(0, 0) == black, "top-left corner");
      check(top(37, 7) == border && bottom(37, 7) == black, "bottom-right corner");
      check(top(0, 3) == border && top(37, 5) == border, "sides");
      check(top(1, 0) == border && bottom(1, 0) == border, "title bar");
      check(top(36, 0) == border && bottom(36, 0) == border, "title bar end");
      check(top(2, 0) == text && bottom(2, 0) == border, "title");
      check(top(1, 1) == text && bottom(1, 1) == black, "message");
      check(top(5, 3) == black && bottom(5, 3) == black, "blank inside");
      check(Top(b, kX - 1, kY) == black && Top(b, kX + 38, kY) == black, "outside");
      // On row 6 the button glyphs take columns 15–17 and 19–20, with palette entry 22 behind them
      // and blank columns 14 and 18 around them.
      for (int gx : {15, 16, 17, 19, 20})
        check(top(gx, 6) == text && bottom(gx, 6) == PaletteRgb(22),
              "button " + std::to_string(gx));
      check(top(18, 6) == black && top(14, 6) == black, "between buttons");
      check(top(15, 7) == black, "no marker on the first frame");
    }
    if (frame == 2) {
      // From frame 2, row 7 carries palette-14 marks at columns 15, 16, 19 and 20 but none at 17
      // or 18. The Enter hit then answers 0, the first button.
      for (int gx : {15, 16, 19, 20})
        check(top(gx, 7) == PaletteRgb(14) && bottom(gx, 7) == black,
              "marker " + std::to_string(gx));
      check(top(17, 7) == black && top(18, 7) == black, "no marker between");
      b.HitKey(key::Enter);
    }
  });
  EXPECT_EQ(widgets::ConfirmYesNo(u"Question", u"Go on?"), 0);
  EXPECT_EQ(failures, std::vector<std::string>{});
}

TEST_F(Dialog, PopupTitleAndMessageFollowTheWindowRules) {
  constexpr int kX = 29, kY = 12;
  const std::uint32_t black = 0, border = PaletteRgb(28), text = PaletteRgb(0);
  struct Shot {
    std::uint32_t last_title, after_title, empty_bar, row1_start, row1_end, row2;
  } shot{};
  // snap hooks every frame, so shot ends up holding the last presented frame's pixels; the Escape
  // after frame 1 closes the pop-up.
  const auto snap = [&] {
    Script([&](int frame, HeadlessBackend& b) {
      shot = {Top(b, kX + 35, kY),    Top(b, kX + 36, kY),     Bottom(b, kX + 1, kY),
              Top(b, kX + 1, kY + 1), Top(b, kX + 36, kY + 1), Top(b, kX + 1, kY + 2)};
      if (frame == 1) b.HitKey(key::Escape);
    });
  };
  snap();
  // A 40-character title shows in columns 2 to 35 and leaves column 36 in the border colour. A
  // 36-letter message fills row 1 from column 1 to 36 and leaves row 2 empty.
  gadget::popup(std::u16string(40, u'T'), std::u16string(36, u'm'), {u"Ok"});
  EXPECT_EQ(shot.last_title, text) << "title cut to 34 characters";
  EXPECT_EQ(shot.after_title, border);
  EXPECT_EQ(shot.row1_start, text);
  EXPECT_EQ(shot.row1_end, text);
  EXPECT_EQ(shot.row2, black);

  snap();
  gadget::popup(u"", std::u16string(35, u'm') + u" x", {u"Ok"});
  EXPECT_EQ(shot.empty_bar, black) << "no title bar";
  EXPECT_EQ(shot.row1_start, black) << "a 35-letter first word wraps to the second row";
  EXPECT_EQ(shot.row2, text);
}

TEST_F(Dialog, PromptReturnsWhatWasTyped) {
  // '\r' ends the prompt, and the answer is also left in PromptText.
  Chars({u"1", u"2", u"\r"});
  EXPECT_EQ(widgets::PromptInput(u"# of mines: ", 10, 0), u"12");
  EXPECT_EQ(widgets::PromptText, u"12");
}

TEST_F(Dialog, Utf8PromptReturnsUtf8) {
  Chars({u"4", u"2", u"\r"});
  // The UTF-8 overload returns UTF-8, while PromptText keeps the UTF-16 text.
  EXPECT_EQ(widgets::PromptInput("Mines ≤ 1023: ", 10, 0), "42");
  EXPECT_EQ(widgets::PromptText, u"42");
}

// A pop-up of UTF-8 texts is laid out by their glyphs, not their bytes.
TEST_F(Dialog, Utf8PopupDrawsAsItsGlyphText) {
  // The framebuffer is taken after frame 2, the first frame with markers. The Escape that follows
  // answers 1 for every dialog used here.
  const auto second_frame = [this](const std::function<std::int32_t()>& dialog) {
    std::vector<std::uint32_t> shot;
    Script([&shot](int frame, HeadlessBackend& b) {
      if (frame == 2) {
        shot = b.Framebuffer();
        b.HitKey(key::Escape);
      }
    });
    EXPECT_EQ(dialog(), 1);
    return shot;
  };
  // Each char16_t text gives glyph codes directly, and the UTF-8 call beside it must draw exactly
  // the same pixels.
  const auto glyphs = second_frame([] {
    return gadget::popup(u"\x90t\x82", u"Caf\x82 cr\x8Ame", {u"Oui \x1A", u"Non \x1B"});
  });
  EXPECT_EQ(second_frame([] {
              return gadget::popup("Été", "Café crème", {"Oui →", "Non ←"});
            }),
            glyphs);
  EXPECT_EQ(second_frame([] { return widgets::ConfirmYesNo("Été", "Café crème"); }),
            second_frame([] { return widgets::ConfirmYesNo(u"\x90t\x82", u"Caf\x82 cr\x8Ame"); }));
  EXPECT_EQ(second_frame([] { return widgets::MessageOk("Été", "Café crème"); }),
            second_frame([] { return widgets::MessageOk(u"\x90t\x82", u"Caf\x82 cr\x8Ame"); }));
}

TEST_F(Dialog, PromptIgnoresTheKeyThatOpenedIt) {
  // The key hit and character pending when the prompt opens are not taken as input, so only '5'
  // comes back.
  Backend().PressKey(77, 'm');
  Chars({u"5", u"\r"});
  EXPECT_EQ(widgets::PromptInput(u"? ", 10, 0), u"5");
}

TEST_F(Dialog, PromptBackspaceAndRejectedCharacters) {
  const std::u16string backspace(1, u'\b');
  struct Case {
    const char* what;
    std::vector<std::u16string> typed;
    std::u16string answer;
  };
  const std::vector<Case> cases = {
      {"backspace on empty", {backspace, u"7", u"\r"}, u"7"},
      {"backspace removes last", {u"1", u"2", backspace, u"3", u"\r"}, u"13"},
      {"outside the set",
       {u" ", u"-", u"=", u"~", u"\"", u"\u00e9", u"\u263a", u"\t", u"a", u"\r"},
       u"a"},
      {"marks taken", {u"@", u"`", u"\\", u"?", u"\r"}, u"@`\\?"},
  };
  for (const auto& c : cases) {
    Chars(c.typed);
    EXPECT_EQ(widgets::PromptInput(u"> ", 10, 0), c.answer) << c.what;
  }
}

TEST(PromptCharacters, AreThePrintableAsciiButSpaceQuoteMinusEqualsTilde) {
  std::u16string expected;
  for (char16_t ch = 33; ch < 127; ++ch)
    if (std::u16string(u"\"-=~").find(ch) == std::u16string::npos) expected += ch;
  // Comparing the sorted copy with the full expected set checks membership and also that no
  // character appears twice; the unsorted checks pin the order at both ends.
  std::u16string stored = widgets::PromptCharacters;
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(widgets::PromptCharacters.substr(0, 4), u"qazw");
  EXPECT_EQ(widgets::PromptCharacters.back(), u'`');
}

TEST_F(Dialog, PromptTakesOneCharacterPerFrameAndFlushesOnReturn) {
  // One character is taken per frame, so '1', '2' and '3' need the three frames after the first,
  // and '\r' returns before a fifth frame is presented. The queued 'xyz' is flushed on return.
  Script([](int frame, HeadlessBackend& b) {
    if (frame == 1)
      for (const char ch : std::string("123\rxyz")) b.TypeChar(ch);
  });
  EXPECT_EQ(widgets::PromptInput(u"> ", 10, 0), u"123");
  EXPECT_EQ(Backend().Flips(), 4);
  EXPECT_EQ(Backend().NextChar(), 0);
}

TEST_F(Dialog, PromptIsCentredAtRowTwoAndKeepsItsPlaceWhileTheCursorBlinks) {
  // Grid 92 wide drawn from window cell (2, 2). "N: @12@@@_" centres on 9
  // characters: column 42, so 'N' shows at window column 44 and the cursor
  // at 47. With "7" typed the line starts one column left and '7' takes 46.
  const std::uint32_t black = 0, prompt = PaletteRgb(0), typed = PaletteRgb(12);
  std::vector<std::string> failures;
  const auto check = [&](bool ok, int frame, const std::string& what) {
    if (!ok) failures.push_back(std::to_string(frame) + ": " + what);
  };
  Script([&](int frame, HeadlessBackend& b) {
    // Column 47 is one past the last character both before and after '7' is typed, because the
    // line shifts one column left when '7' takes column 46.
    const std::uint32_t cursor = Top(b, 47, 2);
    switch (frame) {
      case 1: check(Top(b, 44, 2) == black, frame, "the first frame shows nothing"); break;
      case 2:
        check(Top(b, 44, 2) == prompt && Top(b, 46, 2) == prompt, frame, "prompt");
        check(Top(b, 43, 2) == black && Bottom(b, 44, 2) == black, frame, "prompt edges");
        check(cursor == prompt, frame, "cursor shown");
        b.TypeChar('7');
        break;
      case 3:
        check(Top(b, 43, 2) == black && cursor == prompt, frame, "changes show a frame late");
        break;
      case 4:
        check(Top(b, 43, 2) == prompt && Top(b, 46, 2) == typed, frame, "typed text");
        check(cursor == black, frame, "no cursor in the frame that took a character");
        break;
      case 5:
        check(Top(b, 43, 2) == prompt && Top(b, 46, 2) == typed, frame, "text stays put");
        check(cursor == prompt, frame, "cursor back");
        b.TypeChar(' ');
        break;
      case 7:
        check(cursor == black, frame, "a rejected character hides the cursor");
        check(Top(b, 46, 2) == typed && Top(b, 48, 2) == black, frame, "space not taken");
        break;
      case 6:
      case 8:
      // The cursor shows in frames 41 and 82 but not in 42 and 81, which pins the frames where the
      // blink switches off and back on.
      case 41:
      case 82: check(cursor == prompt, frame, "cursor on"); break;
      case 42:
      case 81: check(cursor == black, frame, "cursor off"); break;
      case 83: b.TypeChar('\r'); break;
      default: break;
    }
  });
  EXPECT_EQ(widgets::PromptInput(u"N: ", 10, 12), u"7");
  EXPECT_EQ(failures, std::vector<std::string>{});
}

}  // namespace
