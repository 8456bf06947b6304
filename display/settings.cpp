#include <glyphconsole/display/settings.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include <glyphconsole/display/tileset.h>
#include <glyphconsole/display/tokenizer.h>
#include <glyphconsole/display/unicode.h>
#include <glyphconsole/platform/files.h>

#include "internal/console_sources.h"

namespace glyphconsole::display {
namespace {

// The tokenizer counts positions in 16 bits; a longer line is no setting
// anyone wrote, and is refused before more of it is read.
constexpr std::size_t kMaxLineLength = 65535;

// Unknown keywords are quoted back to the user; a runaway one is cut so
// the message stays one readable line.
constexpr std::size_t kMaxQuotedKeyword = 80;

// The settings file, read a line at a time. A directory opens as a stream
// but fails on reading, so only files are tried.
class SettingsReader {
 public:
  explicit SettingsReader(const text& path) : path_(path), in_(nullptr, std::fclose) {
    const std::string native = platform::NativePath(ToBytes(path));
    if (platform::IsFile(native)) in_.reset(std::fopen(native.c_str(), "rb"));
    if (!in_) throw FatalError(u"Failed to read " + path);
  }

  // Line n: up to a line feed or a zero byte, which is consumed, with
  // carriage returns dropped wherever they stand.
  text NextLine(std::int64_t n) {
    text line;
    for (;;) {
      const int c = std::getc(in_.get());
      if (c == EOF || c == '\n' || c == 0) break;
      if (c == '\r') continue;
      if (line.size() == kMaxLineLength) {
        throw FatalError(u"Line " + DecText(n) + u" of " + path_ + u" is longer than " +
                         DecText(static_cast<std::int64_t>(kMaxLineLength)) + u" characters");
      }
      line.push_back(static_cast<unsigned char>(c));
    }
    return line;
  }

  bool AtEnd() {
    const int c = std::getc(in_.get());
    return c == EOF || std::ungetc(c, in_.get()) == EOF;
  }

 private:
  text path_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in_;
};

text Quoted(const text& keyword) {
  if (keyword.size() <= kMaxQuotedKeyword) return keyword;
  return keyword.substr(0, kMaxQuotedKeyword) + u"...";
}

void ApplySetting(const text& keyword, const text& where) {
  const text key = LowerText(keyword);
  text* path_target = nullptr;
  std::int32_t* int_target = nullptr;
  if (key == u"width") {
    int_target = &ConsoleColumns;
  } else if (key == u"height") {
    int_target = &ConsoleRows;
  } else if (key == u"scale") {
    int_target = &ConsoleScale;
  } else if (key == u"tileset") {
    path_target = &TilesetPath;
  } else if (key == u"pallet") {
    path_target = &PalettePath;
  } else if (key == u"title") {
    path_target = &ConsoleTitle;
  } else {
    throw FatalError(u"Unrecognized keyword '" + Quoted(keyword) + u"' " + where);
  }
  // The count is checked before anything is stored, so a faulty line leaves
  // the settings as they were.
  if (TokenCount != 1) throw FatalError(u"Incorrect number of arguments " + where);
  if (int_target != nullptr) {
    *int_target = TextToInt(TokenWords[0]);
  } else {
    *path_target = TokenWords[0];
  }
}

}  // namespace

void InitConsole() {
  if (settings_state.initialised) return;
  settings_state.initialised = true;
  InitTokenizer();
  Palette.assign(768, 0);
  OkLabels = {u"Ok"};
  YesNoLabels = {u"Yes", u"No"};
}

void ReadDisplaySettings(const text& path) {
  InitConsole();
  SettingsReader file(path);
  std::int64_t n = 0;
  // The end test follows each line, so an empty file still reads one line.
  do {
    ++n;
    const text line = file.NextLine(n);
    if (line.size() < 4 || line.compare(0, 2, u"//") == 0) continue;
    const text where = u"on line " + DecText(n) + u" of " + path;
    ApplySetting(TokenizeLine(line, where), where);
  } while (!file.AtEnd());
  SettingsLoaded = 1;
}

void FinishOpening(const text& source, const text& caption,
                   const std::function<void()>& load_tileset,
                   const std::function<void()>& load_palette, bool fit_screen) {
  // Sizes and scale must be positive: a zero scale would also leave the
  // mouse with nothing to divide by.
  const auto check = [&source](std::int32_t value, const char16_t* name) {
    if (value <= 0) {
      throw FatalError(u"Invalid console " + text(name) + u" " + DecText(value) + u" in " + source);
    }
  };
  check(ConsoleColumns, u"width");
  check(ConsoleRows, u"height");
  check(ConsoleScale, u"scale");

  load_tileset();
  load_palette();
  if (fit_screen) {
    const std::int64_t width = std::int64_t{ConsoleColumns} * GlyphWidth;
    const std::int64_t height = std::int64_t{ConsoleRows} * GlyphHeight;
    const auto area = platform::Get().UsableArea();
    if (area && width > 0 && height > 0) {
      const std::int64_t fits = std::min(area->width / width, area->height / height);
      ConsoleScale = static_cast<std::int32_t>(std::max<std::int64_t>(1, fits));
    }
  }

  // Worked out in 64 bits: a size that does not fit a window is reported
  // instead of wrapping around.
  const std::int64_t width = std::int64_t{ConsoleColumns} * GlyphWidth * ConsoleScale;
  const std::int64_t height = std::int64_t{ConsoleRows} * GlyphHeight * ConsoleScale;
  const text size = DecText(width) + u" x " + DecText(height);
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  if (width > kMax || height > kMax) {
    throw FatalError(u"Failed to open a window of " + size + u" pixels");
  }
  WindowWidth = static_cast<std::int32_t>(width);
  WindowHeight = static_cast<std::int32_t>(height);
  AppTitle = caption;
  // A terminal shows each cell as a character in its colours.
  platform::CellLook look{.width = GlyphWidth * ConsoleScale,
                          .height = GlyphHeight * ConsoleScale,
                          .background = TilesetBg};
  for (std::size_t g = 0; g < look.characters.size(); ++g) {
    // 255 is the text functions' line break, an empty glyph in the sheets.
    look.characters[g] = g == 255 ? 0 : CharacterOf(static_cast<std::uint8_t>(g));
  }
  platform::Get().DescribeCells(look);
  try {
    platform::Get().OpenWindow(WindowWidth, WindowHeight, ToBytes(AppTitle));
  } catch (const platform::WindowError& e) {
    throw FatalError(u"Failed to open a window of " + size + u" pixels: " + FromBytes(e.what()));
  }
}

void OpenConsole(const text& path, const text& title) {
  InitConsole();
  SettingsRollback rollback;
  if (platform::IsFile(ToBytes(path))) {
    ReadDisplaySettings(path);
  } else if (SettingsLoaded == 0) {
    throw FatalError(u"Failed to read " + path);
  }
  const text& caption = title == UseDefaultTitle ? ConsoleTitle : title;
  FinishOpening(
      path, caption, [] { LoadTileset(UseDefaultPath); }, [] { LoadPalette(UseDefaultPath); });
  rollback.Keep();
}

}  // namespace glyphconsole::display
