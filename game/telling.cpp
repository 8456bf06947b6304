#include "telling.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

#include <glyphconsole/platform/platform.h>

#include "controls.h"
#include "frame.h"
#include "options.h"
#include "records_window.h"
#include "rules.h"
#include "screen.h"

namespace game {
namespace {

TellingState& S() { return telling_state; }

platform::Accessibility& Access() { return platform::Get().Access(); }

// The help window's text as one passage, with the keys that play without
// a mouse.
constexpr const char* kHelp =
    "Help. Left click to show a tile. Right click to flag it. Lose by clicking a mine. To win, "
    "reveal all else. Keys: the arrows move over the board; Space or Enter uncovers; F flags; "
    "T tells the time and the cells left; R starts a new round; M sets the number of mines; "
    "S shows the records; O the options; F1 this help.";

// A window's lines as one passage: runs of spaces as one, a line that
// goes on in the next (which starts in lower case) joined to it, and every
// other line a phrase of its own; blank lines dropped.
std::string Passage(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    std::string phrase;
    for (const char c : line) {
      if (c != ' ' || (!phrase.empty() && phrase.back() != ' ')) phrase += c;
    }
    while (!phrase.empty() && phrase.back() == ' ') phrase.pop_back();
    if (phrase.empty()) continue;
    // "==OPTIONS==" reads as "OPTIONS".
    if (phrase.starts_with("==") && phrase.ends_with("==") && phrase.size() > 4) {
      phrase = phrase.substr(2, phrase.size() - 4);
    }
    if (!out.empty()) {
      const bool goes_on = std::islower(static_cast<unsigned char>(phrase.front())) != 0;
      const bool ended = out.back() == '.' || out.back() == ':';
      out += goes_on || ended ? " " : ". ";
    }
    out += phrase;
  }
  return out;
}

std::string Count(std::int32_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The time and the cells still to uncover, for the T key.
std::string TimeAndCellsLeft() {
  std::string out;
  if (ElapsedTime < 1) {
    out = "The clock has not started";
  } else {
    const std::int32_t seconds = ElapsedTime / 1000;
    out = seconds >= 60 ? Count(seconds / 60, "minute", "minutes") + " " : "";
    out += Count(seconds % 60, "second", "seconds");
  }
  out += ", " + Count(BoardSize * BoardSize - MineCount - RevealedCount, "cell", "cells") +
         " to uncover, " + Count(MineCount - S().Flags, "mine", "mines") + " not flagged.";
  return out;
}

// Tells what a move did: a loss or a win at once, else the cells it
// uncovered or the mark it put or took away.
void TellMove(std::int32_t flags, std::int32_t questions) {
  auto& s = S();
  if (RoundLost == 1 && s.Lost == 0) {
    Tell(LoseText, true);
  } else if (RoundWon == 1 && s.Won == 0) {
    Tell(WinText, true);
  } else if (RevealedCount > s.Revealed) {
    const std::int32_t opened = RevealedCount - s.Revealed;
    std::string said = Count(opened, "cell", "cells") + " uncovered";
    if (opened == 1) {
      said += ": ";
      said += LabelText(CellLabel(CursorX, CursorY));
    }
    Tell(said);
  } else if (flags > s.Flags) {
    Tell("Flag placed, " + std::to_string(MineCount - flags) + " left");
  } else if (questions > s.Questions) {
    Tell("Question mark, " + std::to_string(MineCount - flags) + " left");
  } else if (flags < s.Flags) {
    Tell("Flag removed, " + std::to_string(MineCount - flags) + " left");
  } else if (questions < s.Questions) {
    Tell("Question mark removed");
  }
}

}  // namespace

const char* LabelText(Label label) {
  static constexpr const char* kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
  switch (label) {
    case Label::Covered: return "covered";
    case Label::Flag: return "flag";
    case Label::Question: return "question mark";
    case Label::Empty: return "empty";
    case Label::Mine: return "mine";
    case Label::Untold: return "";
    default: break;
  }
  const int n = static_cast<int>(label) - static_cast<int>(Label::Digit1);
  return n >= 0 && n < 8 ? kDigits[n] : "";
}

Label CellLabel(int x, int y) {
  std::uint8_t glyph = 0, fg = 0, bg = 0;
  CoverGrid->GrabTile(x, y, glyph, fg, bg);
  if (glyph == FlagGlyph) return Label::Flag;
  if (glyph == QuestionGlyph) return Label::Question;
  if (glyph != OpenGlyph) return Label::Covered;
  BoardGrid->GrabTile(x, y, glyph, fg, bg);
  if (glyph == MineGlyph) return Label::Mine;
  if (glyph >= '1' && glyph <= '8')
    return static_cast<Label>(static_cast<int>(Label::Digit1) + glyph - '1');
  return Label::Empty;
}

void StartTelling() {
  auto& s = S();
  s = TellingState{};
  s.Told.fill(Label::Untold);
  // No cover holds glyph 0, so the first frame tells every cell.
  s.Cover.fill(0);
  s.Rounds = RoundsStarted;
  Access().SetGrid(BoardLeft, BoardTop, BoardSize, BoardSize, "Board");
  TellFrame();
}

void TellFrame() {
  auto& s = S();
  auto& access = Access();
  // A label changes only with the cover: the board under a covered cell is
  // not told, and the board is laid out only with the cover changing.
  const auto cover = CoverGrid->tmap.begin();
  std::int32_t flags = s.Flags, questions = s.Questions;
  if (!std::equal(s.Cover.begin(), s.Cover.end(), cover)) {
    std::copy_n(cover, s.Cover.size(), s.Cover.begin());
    flags = questions = 0;
    for (int y = 0; y < BoardSize; ++y) {
      for (int x = 0; x < BoardSize; ++x) {
        const Label label = CellLabel(x, y);
        flags += label == Label::Flag ? 1 : 0;
        questions += label == Label::Question ? 1 : 0;
        Label& told = s.Told[static_cast<std::size_t>(y) * BoardSize + static_cast<std::size_t>(x)];
        if (label == told) continue;
        told = label;
        access.SetCellLabel(x, y, LabelText(label));
      }
    }
  }
  access.SetFocus(CursorX, CursorY);
  // With nobody listening, nothing is worded: the state is only kept.
  const bool heard = !access.Listeners().empty();
  if (s.Mines != MineCount) {
    s.Mines = MineCount;
    access.SetScreenLabel("Vornect, " + Count(MineCount, "mine", "mines"));
  }
  if (s.Rounds != RoundsStarted) {
    s.Rounds = RoundsStarted;
    if (heard) Tell("New round, " + Count(MineCount, "mine", "mines"));
  } else if (heard && (s.Lost != RoundLost || s.Won != RoundWon || s.Revealed != RevealedCount ||
                       s.Flags != flags || s.Questions != questions)) {
    TellMove(flags, questions);
  }
  s.Flags = flags;
  s.Questions = questions;
  s.Revealed = RevealedCount;
  s.Lost = RoundLost;
  s.Won = RoundWon;

  if (NoticeShown == 1 && s.Notice == 0) Tell(NoticeText);
  s.Notice = NoticeShown;
  const std::int32_t window = HelpShown == 1      ? 1
                              : RecordsShown == 1 ? 2
                              : OptionsShown == 1 ? 3
                                                  : 0;
  if (window != s.Window && heard) {
    Tell(window == 1   ? std::string(kHelp)
         : window == 2 ? Passage(RecordsLines())
         : window == 3 ? Passage(OptionsLines())
                       : std::string("Board"));
  }
  s.Window = window;
  if (platform::Get().KeyHits(TellKey) > 0 && heard) Tell(TimeAndCellsLeft());
}

void Tell(const std::string& text, bool assertive) {
  Access().Announce(text, assertive ? platform::Urgency::Assertive : platform::Urgency::Polite);
}

}  // namespace game
