// Modal dialogs that run their own frame loop until the player answers: the
// pop-up with keyboard-chosen buttons and the one-row text prompt.
#pragma once

#include <cstdint>

#include "../display/strings.h"
#include "gadget.h"

namespace widgets {

// What PromptInput accepts: printable 7-bit characters except the space,
// '"', '-', '=' and '~'.
inline text PromptCharacters =
    u"qazwsxedcrfvtgbyhnujmikolpQAZWSXEDCRFVTGBYHNUJMIKOLP1234567890!@#$%^&*()_+|\\[];',./{}:<>?`";

// The text of the running prompt; after it returns, the last text typed.
inline text PromptText;

// A pop-up with the single button "Ok"; returns 1 whatever was pressed.
std::int32_t MessageOk(const text& title, const text& message);

// A pop-up with "Yes" and "No": 0 for Yes, 1 for No and for Escape.
std::int32_t ConfirmYesNo(const text& title, const text& message);

// Reads one line of text, shown centred near the top of the window with the
// typed part in `colour`, until Enter. `row` has no effect.
text PromptInput(const text& prompt, std::int32_t row, std::uint8_t colour);

}  // namespace widgets
