// The samples program: one sample per feature of glyphconsole, chosen with
// the number keys. Each sample is a class of a few dozen lines in its own
// file that draws into the sample area, the part of the console right of the
// menu.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glyphconsole/glyphconsole.h>

using namespace glyphconsole;

namespace samples {

// The sample area in console cells: its top-left window cell and its size.
inline constexpr std::int32_t AreaX = 22;
inline constexpr std::int32_t AreaY = 2;
inline constexpr std::int32_t AreaW = 58;
inline constexpr std::int32_t AreaH = 47;

// The colours the samples share (palette indices of data/image/pallet.png).
inline constexpr std::uint8_t Ink = 5;      // cream, for text
inline constexpr std::uint8_t Paper = 12;   // navy, behind the text
inline constexpr std::uint8_t Accent = 14;  // yellow
inline constexpr std::uint8_t Green = 28;   // the gadgets' border colour
inline constexpr std::uint8_t Red = 41;

class Sample {
 public:
  virtual ~Sample() = default;
  // The name shown in the menu.
  virtual const char16_t* Name() const = 0;
  // Runs each time the sample is chosen: makes its grids afresh.
  virtual void Start() = 0;
  // Runs every frame while the sample is shown, after the window is
  // cleared and the mouse is read (display::UpdateMouse), before the flip:
  // reads its keys and draws its grids.
  virtual void Frame() = 0;
};

// A grid the size of the sample area, filled with Ink on Paper and titled
// with the sample's heading on its first row.
std::shared_ptr<console::tilemap> NewArea(const char16_t* heading);
// Draws a grid of the sample area's size over the sample area.
void DrawArea(console::tilemap& area);

std::unique_ptr<Sample> TextSample();
std::unique_ptr<Sample> TablesSample();
std::unique_ptr<Sample> CopiesSample();
std::unique_ptr<Sample> ParticlesSample();
std::unique_ptr<Sample> ScanlinesSample();
std::unique_ptr<Sample> FloodFillSample();
std::unique_ptr<Sample> WindowsSample();
std::unique_ptr<Sample> ButtonsSample();
std::unique_ptr<Sample> DialogsSample();
std::unique_ptr<Sample> GridFileSample();

// The whole program's frame: the menu on the left, the keys 1 to 9 and 0
// that choose a sample, and the chosen sample.
class Browser {
 public:
  Browser();
  // Clears nothing and flips nothing: call it between Clear and Flip.
  void Frame();
  // Chooses sample k (0-based) and starts it.
  void Choose(int k);
  int Chosen() const { return chosen_; }
  int Count() const { return static_cast<int>(samples_.size()); }

 private:
  void DrawMenu();

  std::vector<std::unique_ptr<Sample>> samples_;
  std::shared_ptr<console::tilemap> menu_;
  int chosen_ = 0;
};

}  // namespace samples
