// The library guide's example: a line of text in a window until it is closed.
#include <exception>
#include <iostream>

#include <glyphconsole/glyphconsole.h>

using namespace glyphconsole;

int main(int argc, char** argv) {
  namespace color = console::color;  // the default palette's colours by name
  try {
    // A window, or with --terminal the text terminal it was started in.
    platform::Install(platform::MakeBackend(argc, argv));
    // 24 × 7 cells of the default glyph sheets and palette, built into the
    // library; each glyph pixel is drawn 3 × 3.
    display::OpenConsole({.columns = 24, .rows = 7, .scale = 3, .title = "Hello"});
    auto grid = console::tilemap::Create(20, 3);
    grid->Fill(0, color::Cream, color::Navy, console::NoForce);  // glyph 0: blank
    // Text in UTF-8; "@28@" switches to colour 28 (color::Green) and "@@" back.
    grid->InsertString(1, 1, "Héllo @28@wörld@@ → ☺", color::Cream, color::Navy,
                       console::ColorCodes, console::NoForce, console::LineBreaks);
    auto& screen = platform::Get();
    while (!screen.CloseRequested()) {
      screen.Clear();
      grid->Draw(2, 2, 0, 0, console::WholeGrid, console::WholeGrid);
      screen.Flip();  // paced at 60 frames per second
    }
  } catch (const std::exception& e) {  // display::FatalError, platform::WindowError
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
