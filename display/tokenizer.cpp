#include <glyphconsole/display/tokenizer.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include <glyphconsole/display/settings.h>
#include <glyphconsole/platform/platform.h>

namespace glyphconsole::display {
namespace {

text MakeTokenCharacters() {
  text chars;
  for (char16_t c = 32; c <= 126; ++c) {
    if (c != u',' && c != u'<' && c != u'=' && c != u'>' && c != u'?') chars.push_back(c);
  }
  return chars;
}

void TidyWords() {
  for (std::size_t i = 0; i < TokenCount && i < TokenWords.size(); ++i) {
    TokenWords[i] = TrimText(TokenWords[i]);
  }
}

// The warning is a message box; before any backend exists (tools, early
// start-up) it goes to stderr so it is not lost.
void ShowWarning(const text& message) {
  if (platform::Installed()) {
    platform::Get().MessageBox(ToBytes(AppTitle), ToBytes(message));
  } else {
    const std::string bytes = ToBytes(message) + '\n';
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  }
}

}  // namespace

const text TokenCharacters = MakeTokenCharacters();
const text CommentMarker = u"//";

void InitTokenizer() {
  if (tokenizer_state.initialised) return;
  tokenizer_state.initialised = true;
  TokenWords.assign(TokenLimit, text());
}

text TokenizeLine(const text& line, const text& where) {
  InitTokenizer();
  const text s = TrimText(ReplaceText(line, u"\t", u" "));
  if (FindText(s, CommentMarker, 1) == 1) return text();

  TokenCount = 0;
  TokenWords.assign(TokenLimit, text());
  text keyword;
  int w = -1;
  // Only the first comment marker counts; one inside quoted text is passed
  // over by the quoted read, and then no later one starts a comment.
  const std::size_t comment = static_cast<std::size_t>(FindText(s, CommentMarker, 1));
  const std::size_t len = s.size();
  // Positions count from 1. The counter is as wide as the text, so a line of
  // any length is read to its end.
  std::size_t p = 0;
  for (;;) {
    ++p;
    bool has = p <= len;
    char16_t ch = has ? s[p - 1] : u'\0';

    if (has && ch == u' ' && w == -1) {
      w = 0;
      TokenCount = 1;
      has = false;
    }
    if (has && ch == u',') {
      if (w == TokenLimit - 1) break;
      ++w;
      ++TokenCount;
      has = false;
    }
    if (p == comment) break;

    if (has && TokenCharacters.find(ch) != text::npos) {
      if (w == -1) {
        if (ch != u'"') keyword.push_back(ch);
      } else if (ch == u'"') {
        bool closed = false;
        while (++p <= len) {
          const char16_t q = s[p - 1];
          if (q == u'"') {
            closed = true;
            break;
          }
          TokenWords[static_cast<std::size_t>(w)].push_back(q);
        }
        if (!closed) {
          TidyWords();
          const text message = u"Improperly teminated string " + where + u" ( " +
                               TokenWords[static_cast<std::size_t>(w)] + u" )";
          ShowWarning(message);
          return keyword;
        }
      } else {
        TokenWords[static_cast<std::size_t>(w)].push_back(ch);
      }
    }
    if (p > len) break;
  }
  TidyWords();
  if (TokenCount == 1 && TokenWords[0].empty()) TokenCount = 0;
  return keyword;
}

}  // namespace glyphconsole::display
