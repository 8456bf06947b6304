// Text-mode widgets written into console grids: windows, labels and buttons,
// each with its own children.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "../console/tilemap.h"
#include "../display/strings.h"

namespace widgets {

using display::text;

class gadget {
 public:
  static constexpr std::uint8_t WINDOW = 0;
  static constexpr std::uint8_t LABEL = 1;
  static constexpr std::uint8_t BUTTON = 2;

  std::uint8_t bordercolor = 28;
  std::uint8_t TextColor = 0;
  std::uint8_t bgcolor = 255;  // 255 keeps the grid's background
  std::int32_t kind = WINDOW;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  std::vector<std::shared_ptr<gadget>> child;
  std::int32_t hidden = 0;
  text title;
  // Kept for callers that track focus; drawing and the dialogs ignore them.
  std::int32_t active = 0;
  std::shared_ptr<gadget> nextactive;

  gadget() = default;
  virtual ~gadget() = default;
  gadget(const gadget&) = default;
  gadget& operator=(const gadget&) = default;
  gadget(gadget&&) = default;
  gadget& operator=(gadget&&) = default;

  // Writes the gadget and its children into grid; (ox, oy) is the parent's
  // absolute cell. Returns 0.
  virtual std::int32_t draw(console::tilemap& grid, std::int32_t ox, std::int32_t oy);

  // A new gadget appended to parent's children when parent is not null.
  static std::shared_ptr<gadget> CreateWindow(const text& title, std::int32_t x, std::int32_t y,
                                              std::int32_t w, std::int32_t h,
                                              const std::shared_ptr<gadget>& parent);
  static std::shared_ptr<gadget> CreateLabel(const text& title, std::int32_t x, std::int32_t y,
                                             std::int32_t w, std::int32_t h,
                                             const std::shared_ptr<gadget>& parent);

  // The modal pop-up: the number of the button chosen with Enter, the last
  // one on Escape, -1 at once for an empty list. Defined with the dialogs.
  static std::int32_t popup(const text& title, const text& message,
                            const std::vector<text>& buttons);

 private:
  void DrawBorder(console::tilemap& grid, std::int32_t a, std::int32_t b) const;
  void DrawWindowTitle(console::tilemap& grid, std::int32_t a, std::int32_t b) const;
  void DrawWrapped(console::tilemap& grid, std::int32_t a, std::int32_t b) const;
};

}  // namespace widgets
