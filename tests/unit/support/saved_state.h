// A module's whole state put back as the test found it, whatever the test
// changed in between.
#pragma once

#include <type_traits>
#include <utility>

using namespace glyphconsole;

namespace test_support {

// Copies `state` (a module's state struct, such as display::settings_state)
// when made and assigns the copy back when destroyed; copying the struct
// itself keeps every field, including those added later.
template <auto& state>
class SavedState {
 public:
  SavedState() = default;
  ~SavedState() { state = std::move(saved_); }
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

 private:
  std::remove_cvref_t<decltype(state)> saved_ = state;
};

}  // namespace test_support
