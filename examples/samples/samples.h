// The samples program: one sample per feature of glyphconsole, chosen with
// the number keys. Each sample is a class of a few dozen lines in its own
// file that draws into the sample area, the part of the console right of the
// menu.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glyphconsole/glyphconsole.h>

namespace samples {

// The samples name the library's parts as console::, display::, platform::
// and widgets::.
using namespace glyphconsole;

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

// Writes one row of plain text from cell (x, y) of grid, in ink on paper
// (Ink on Paper unless given): how the samples write their explanations.
void Caption(console::tilemap& grid, std::int32_t x, std::int32_t y, const display::text& s,
             std::uint8_t ink = Ink, std::uint8_t paper = Paper);

// What every sample shares: its name in the menu and its area, a grid the
// size of the sample area that the browser shows right of the menu, made
// afresh each time the sample is chosen (Ink on Paper, the sample's heading
// on the first row). A sample writes its picture into the area in Start and
// may read keys and change the area in Frame.
class Sample {
 public:
  virtual ~Sample() = default;
  Sample(const Sample&) = delete;
  Sample& operator=(const Sample&) = delete;

  // The name shown in the menu.
  const char16_t* Name() const { return name_; }
  // Called by the browser each time the sample is chosen: makes the area
  // afresh and runs Start on it.
  void Choose();
  // Called by the browser every frame while the sample is shown, after the
  // window is cleared and the mouse is read (display::UpdateMouse), before
  // the flip: runs Frame on the area.
  void Show();
  // Whether its picture changes from frame to frame by itself; unless it
  // says so, it changes only with input, and the program sleeps meanwhile.
  virtual bool Moving() const { return false; }

 protected:
  // name: the menu's entry; heading: the area's first row.
  Sample(const char16_t* name, const char16_t* heading) : name_(name), heading_(heading) {}

  // Writes what the sample shows into its fresh area. Does nothing unless
  // the sample overrides it.
  virtual void Start(console::tilemap& area);
  // One frame: unless the sample overrides it, draws the area as Start left
  // it (DrawArea).
  virtual void Frame(console::tilemap& area);

  // Writes the area as new again (Ink on Paper, the heading on the first
  // row), for a sample that writes its picture afresh every frame.
  void ClearArea(console::tilemap& area) const;
  // Draws the area over the sample area of the window.
  static void DrawArea(console::tilemap& area);

 private:
  const char16_t* name_;
  const char16_t* heading_;
  std::shared_ptr<console::tilemap> area_;
};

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
std::unique_ptr<Sample> AccessibilitySample();
std::unique_ptr<Sample> FovSample();

// The whole program's frame: the menu on the left, the keys 1 to 9, 0, A and B
// that choose a sample, F12 that saves a screenshot, and the chosen sample.
class Browser {
 public:
  // The file F12 writes.
  static constexpr const char* ScreenshotName = "samples-screenshot.png";

  Browser();
  // Clears nothing and flips nothing: call it between Clear and Flip.
  void Frame();
  // The key that chooses sample k (0-based): 1 to 9, 0, then A.
  static int Key(int k) { return k < 10 ? '0' + (k + 1) % 10 : 'A' + k - 10; }
  // Chooses sample k (0-based) and starts it; what a screen reader is told
  // starts afresh with it, labelled with the sample's name.
  void Choose(int k);
  int Chosen() const { return chosen_; }
  // Whether the chosen sample's picture changes by itself (Sample::Moving).
  bool Moving() const { return samples_[static_cast<std::size_t>(chosen_)]->Moving(); }
  int Count() const { return static_cast<int>(samples_.size()); }

 private:
  void DrawMenu();
  // Saves what the window shows as ScreenshotName in the working directory
  // (the program's) and says in the menu where, or why it could not.
  void SaveScreenshot();

  std::vector<std::unique_ptr<Sample>> samples_;
  std::shared_ptr<console::tilemap> menu_;
  int chosen_ = 0;
  display::text status_;  // what the last F12 did
};

}  // namespace samples
