/// @file
/// Speech on the desktop: what a program tells a screen reader (see
/// accessibility.h) spoken through speech-dispatcher, for players who have
/// no screen reader reading the window. One call turns it on.
#pragma once

#include <string>

#include "platform.h"

namespace glyphconsole::platform {

/// Speaks what the program tells through backend.Access(), from now on:
/// every announcement (an assertive one interrupts what is being said) and
/// the focused cell's label, with where it is, each time the focus moves.
/// It connects to the speech-dispatcher that runs for the user (the
/// address SPEECHD_ADDRESS names, when set) and starts none; what is said
/// goes out from a thread of its own, so a slow speech server never stops
/// the program. Calling it while speech is on does nothing.
/// @param backend the backend whose accessibility state is spoken
/// @return empty once speaking; otherwise why not, in a sentence (no
///   speech-dispatcher running, its library missing, or a web page, where
///   the page's accessibility tree is for the player's own screen reader)
std::string StartSpeech(Backend& backend);
/// Stops speaking, at once; nothing when speech is off.
/// @param backend the backend StartSpeech was given
void StopSpeech(Backend& backend);
/// Whether StartSpeech is speaking for the backend.
/// @param backend the backend
/// @return true while speaking
bool Speaking(const Backend& backend);

}  // namespace glyphconsole::platform
