// The README's example: a line of text in a window until it is closed.
#include <exception>
#include <iostream>

#include <glyphconsole/glyphconsole.h>

int main() {
  try {
    platform::EnterProgramDirectory();  // data/ lies beside the program
    platform::Install(platform::MakeSdlBackend());
    display::InitConsole();
    display::OpenConsole(u"data\\hello.txt", display::UseDefaultTitle);  // title from the file
    auto grid = console::tilemap::Create(20, 3);
    grid->Fill(0, 5, 12, console::NoForce);  // glyph 0, cream on navy
    grid->InsertString(1, 1, u"Hello @28@world", 5, 12, console::ColorCodes, console::NoForce,
                       console::LineBreaks);  // "@28@" switches to green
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
