/// @file
/// Modal dialogs that run their own frame loop until the user answers: the
/// pop-up with keyboard-chosen buttons and the one-row text prompt.
#pragma once

// A lower layer of the library may not include this (cmake/library.cmake).
#if defined(GLYPHCONSOLE_LAYER) && GLYPHCONSOLE_LAYER < 4
#error "the widgets layer is above the layer being built"
#endif

#include <cstdint>
#include <string>
#include <string_view>

#include "../display/strings.h"
#include "gadget.h"

namespace glyphconsole::widgets {

/// The text prompt's globals. Each names a field of prompt_state, so
/// ResetPrompt() returns them all to their start values.
struct PromptState {
  /// What PromptInput accepts: printable 7-bit characters except the space,
  /// '"', '-', '=' and '~'.
  text PromptCharacters =
      u"qazwsxedcrfvtgbyhnujmikolpQAZWSXEDCRFVTGBYHNUJMIKOLP1234567890!@#$%^&*()_+|\\[];',./"
      u"{}:<>?`";
  /// The text of the running prompt; after it returns, the last text typed.
  text PromptText;
};
/// The text prompt's globals, its one state; the globals below name its fields.
inline PromptState prompt_state;
/// @{
/// The field of prompt_state of the same name, by the name programs use.
inline text& PromptCharacters = prompt_state.PromptCharacters;
inline text& PromptText = prompt_state.PromptText;
/// @}
/// Returns every field of prompt_state to its start value.
inline void ResetPrompt() { prompt_state = PromptState{}; }

/// A pop-up with title, message and the single button "Ok", until Enter or
/// Escape.
/// @param title the pop-up's title
/// @param message its message
/// @return 1
std::int32_t MessageOk(const text& title, const text& message);

/// A pop-up with title, message and the buttons "Yes" and "No".
/// @param title the pop-up's title
/// @param message its message
/// @return 0 for Yes, 1 for No and for Escape
std::int32_t ConfirmYesNo(const text& title, const text& message);

/// Reads one line of text until Enter, in its own frame loop: prompt and the
/// typed text (in palette colour `colour`, with a blinking cursor) centred
/// on the console's third row; Backspace deletes.
/// @param prompt the text shown before what is typed
/// @param row has no effect
/// @param colour the palette colour of what is typed
/// @return the text typed
text PromptInput(const text& prompt, std::int32_t row, std::uint8_t colour);

/// MessageOk with UTF-8 texts, each drawn as its glyphs (display::GlyphText).
/// @param title the pop-up's title, in UTF-8
/// @param message its message, in UTF-8
/// @return 1
std::int32_t MessageOk(std::string_view title, std::string_view message);
/// ConfirmYesNo with UTF-8 texts, each drawn as its glyphs.
/// @param title the pop-up's title, in UTF-8
/// @param message its message, in UTF-8
/// @return 0 for Yes, 1 for No and for Escape
std::int32_t ConfirmYesNo(std::string_view title, std::string_view message);
/// PromptInput with a UTF-8 prompt, drawn as its glyphs.
/// @param prompt the text shown before what is typed, in UTF-8
/// @param row has no effect
/// @param colour the palette colour of what is typed
/// @return the text typed, in UTF-8 (display::Utf8Text)
std::string PromptInput(std::string_view prompt, std::int32_t row, std::uint8_t colour);

}  // namespace glyphconsole::widgets
