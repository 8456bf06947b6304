/*
 * Modal dialogs that run their own frame loop until the user answers. popup writes the window, its
 * word-wrapped message and the button captions into a blank grid once, then each frame clears the
 * screen, draws the grid centred, reads keys and rewrites the selection markers before flipping.
 * MessageOk and ConfirmYesNo set up the console and call popup with fixed label lists. PromptInput
 * runs a similar loop on a one-row grid, editing the shared PromptText. The string_view overloads
 * convert through GlyphText and, for the prompt, back through Utf8Text.
 */
#include <glyphconsole/widgets/dialogs.h>

#include <initializer_list>
#include <vector>

#include <glyphconsole/console/colors.h>
#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/settings.h>
#include <glyphconsole/display/unicode.h>
#include <glyphconsole/platform/platform.h>

#include "../console/internal/wrap.h"

namespace glyphconsole::widgets {
namespace {

namespace key = platform::key;

constexpr int kKeyA = 65;
constexpr int kKeyD = 68;
constexpr int kKeyS = 83;
constexpr int kKeyW = 87;

constexpr std::int32_t kPopupWidth = 38;
constexpr std::int32_t kPopupHeight = 8;
constexpr std::uint8_t kButtonBackground = console::color::Steel;
constexpr std::uint8_t kMarkerColor = console::color::Yellow;
constexpr int kBlinkPeriod = 80;

using console::ColorCodes;
using console::Keep;
using console::LineBreaks;
using console::NoForce;
using console::PlainText;
using console::Wrap32;

// Queries the keys in order and stops at the first one with hits, so the
// keys after it keep theirs for a later frame.
bool AnyHit(platform::Backend& pf, std::initializer_list<int> keys) {
  for (const int k : keys) {
    if (pf.KeyHits(k) != 0) return true;
  }
  return false;
}

// A dialog grid: blank glyphs over the transparent background, so the cleared
// window shows through everywhere nothing is written.
std::shared_ptr<console::tilemap> BlankGrid(std::int32_t w, std::int32_t h) {
  auto grid = console::tilemap::Create(w, h);
  grid->Fill(0, 0, console::color::Transparent, NoForce);
  return grid;
}

}  // namespace

std::int32_t gadget::popup(const text& title, const text& message,
                           const std::vector<text>& buttons) {
  // An empty list returns before anything is drawn or any input is flushed.
  if (buttons.empty()) return -1;
  const auto n = static_cast<std::int64_t>(buttons.size());
  auto& pf = platform::Get();
  // Pending input is dropped so a key pressed before the pop-up cannot answer it on the first
  // frame.
  pf.FlushInput();

  auto grid = BlankGrid(kPopupWidth, kPopupHeight);
  grid->DrawWindow(title, 0, 0, kPopupWidth, kPopupHeight);
  grid->DrawLabel(message, 1, 1, kPopupWidth - 2, kPopupHeight - 3);

  // Buttons are spread around the middle column, each given its length plus
  // two cells.
  std::int64_t d = 2 * n;
  for (const auto& s : buttons) d += static_cast<std::int64_t>(s.size());
  std::vector<std::int32_t> marker_x;
  marker_x.reserve(buttons.size());
  for (std::int64_t k = 0; k < n; ++k) {
    const text& s = buttons[static_cast<std::size_t>(k)];
    // Example for "Yes" and "No": n = 2 and d = 2·2 + 3 + 2 = 9, so d/n = 4 and d/2 = 4. That puts
    // "Yes" at column 0 − 4 + 19 = 15 and "No" at 4 − 4 + 19 = 19. Their markers land at 15 + 1 −
    // 1 = 15 and 19 + 1 − 1 = 19.
    const std::int64_t bx = k * (d / n) - d / 2 + kPopupWidth / 2;
    grid->InsertString(Wrap32(bx), kPopupHeight - 2, s, console::color::Snow, kButtonBackground,
                       PlainText, NoForce, LineBreaks);
    marker_x.push_back(Wrap32(bx + static_cast<std::int64_t>(s.size()) / 2 - 1));
  }

  const std::int32_t left = display::ConsoleColumns / 2 - kPopupWidth / 2;
  const std::int32_t top = display::ConsoleRows / 2 - kPopupHeight / 2;
  std::int64_t sel = 0;
  for (;;) {
    pf.Clear();
    // The grid is drawn before this frame's marker update, so a change of selection shows on the
    // next frame and the first frame has no markers.
    grid->Draw(left, top, 0, 0, console::WholeGrid, console::WholeGrid);
    // Escape is tested before Enter, so when both are hit in one frame the last button wins.
    if (pf.KeyHits(key::Escape) != 0) {
      pf.FlushInput();
      return static_cast<std::int32_t>(n - 1);
    }
    if (pf.KeyHits(key::Enter) != 0) {
      pf.FlushInput();
      return static_cast<std::int32_t>(sel);
    }
    // Both tests can fire in one frame and cancel out. Each one consumes at most one key's hits.
    if (AnyHit(pf, {key::Left, kKeyA, key::Up, kKeyW})) --sel;
    if (AnyHit(pf, {key::Right, kKeyD, key::Tab, key::Down, kKeyS})) ++sel;
    while (sel < 0) sel += n;
    if (sel >= n) sel %= n;
    for (std::int64_t k = 0; k < n; ++k) {
      grid->InsertString(marker_x[static_cast<std::size_t>(k)], kPopupHeight - 1,
                         k == sel ? u"XX" : u"--", kMarkerColor, console::color::Transparent,
                         PlainText, NoForce, LineBreaks);
    }
    pf.Flip();
  }
}

std::int32_t MessageOk(const text& title, const text& message) {
  display::InitConsole();
  // popup's result is discarded, so Enter and Escape both give 1.
  gadget::popup(title, message, display::OkLabels);
  return 1;
}

std::int32_t ConfirmYesNo(const text& title, const text& message) {
  display::InitConsole();
  return gadget::popup(title, message, display::YesNoLabels);
}

text PromptInput(const text& prompt, [[maybe_unused]] std::int32_t row, std::uint8_t colour) {
  auto& pf = platform::Get();
  // The grid is drawn at console cell (2, 2), which is why row has no effect.
  const std::int32_t width = display::ConsoleColumns - 4;
  auto grid = BlankGrid(width, 1);
  // The previous answer is lost here, before the loop starts.
  PromptText.clear();
  // The key that opened the prompt must not become its first character.
  pf.FlushInput();

  // Appended piece by piece: GCC 12 misreads a literal joined in front of a
  // text, or assigned to one, as an overlapping copy (-Wrestrict).
  text colour_code(1, u'@');
  colour_code += display::DecText(colour);
  colour_code += u'@';
  text cursor;
  int frame = 0;
  for (;;) {
    pf.Clear();
    const text previous = cursor;
    // The period is 80 frames: frames 0–39 show "_" and frames 40–79 show nothing.
    cursor = text(frame < kBlinkPeriod / 2 ? 1 : 0, u'_');
    frame = (frame + 1) % kBlinkPeriod;
    grid->Draw(2, 2, 0, 0, console::WholeGrid, console::WholeGrid);

    const int ch = pf.NextChar();
    // Codes are limited to 1..0xFFFF so the cast to char16_t cannot truncate, and only characters
    // listed in PromptCharacters are appended.
    if (ch > 0 && ch <= 0xFFFF && PromptCharacters.find(static_cast<char16_t>(ch)) != text::npos)
      PromptText += static_cast<char16_t>(ch);
    if (ch == key::Backspace && !PromptText.empty()) PromptText.pop_back();
    if (ch == key::Enter) {
      pf.FlushInput();
      return PromptText;
    }
    // A key press hides the cursor for this frame and forces the redraw below.
    if (ch != 0) cursor.clear();

    // The row is rewritten only when a key arrived or the cursor changed, and otherwise kept as
    // drawn.
    if (ch != 0 || cursor != previous) {
      // The row is blanked first so characters removed by Backspace do not linger.
      grid->Fill(0, 0, Keep, NoForce);
      text line = prompt;
      line += colour_code;
      line += PromptText;
      line += u"@@";
      line += cursor;
      // Centred without the cursor, so the text stays put while it blinks.
      const auto shown = static_cast<std::int64_t>(line.size() - cursor.size());
      grid->InsertString(Wrap32(width / 2 - shown / 2), 0, line, console::color::Snow, Keep,
                         ColorCodes, NoForce, LineBreaks);
    }
    pf.Flip();
  }
}

std::int32_t gadget::popup(std::string_view title, std::string_view message,
                           const std::vector<std::string>& buttons) {
  std::vector<text> labels;
  labels.reserve(buttons.size());
  // Each caption is converted separately, keeping the buttons' order.
  for (const auto& b : buttons) labels.push_back(display::GlyphText(b));
  return popup(display::GlyphText(title), display::GlyphText(message), labels);
}

std::int32_t MessageOk(std::string_view title, std::string_view message) {
  return MessageOk(display::GlyphText(title), display::GlyphText(message));
}

std::int32_t ConfirmYesNo(std::string_view title, std::string_view message) {
  return ConfirmYesNo(display::GlyphText(title), display::GlyphText(message));
}

std::string PromptInput(std::string_view prompt, std::int32_t row, std::uint8_t colour) {
  // row is passed through unchanged, and it has no effect there either.
  return display::Utf8Text(PromptInput(display::GlyphText(prompt), row, colour));
}

}  // namespace glyphconsole::widgets
