// Grid files: Save writes a grid to a small run-length file, Read brings it
// back as a new grid after checking its checksum.
#include <filesystem>

#include "samples.h"

namespace samples {
namespace {

class GridFile : public Sample {
 public:
  GridFile() : Sample(u"Grid files", u"Grid files: Save and Read") {}

 private:
  void Start(console::tilemap& a) override {
    // Something to save: a small picture with text and a colour table.
    auto picture = console::tilemap::Create(20, 10);
    picture->Fill(0, Ink, 1, console::NoForce);
    picture->DrawWindow(u"Saved", 0, 0, 20, 10);
    picture->InsertString(2, 2, u"@14@Saved@@ and @41@read@@", Ink, 1, console::ColorCodes,
                          console::NoForce, console::NoLineBreaks);
    picture->InsertColorTable(2, 4);

    const auto path = std::filesystem::temp_directory_path() / "glyphconsole_sample.grid";
    const display::text name = display::FromBytes(path.string());
    const bool saved = picture->Save(name) == 0;
    auto back = console::tilemap::Read(name);  // null if the file is unusable

    Caption(a, 2, 2, (saved ? u"Saved to " : u"Could not save to ") + name);
    Caption(a, 2, 3,
            u"Runs: " + display::DecText(picture->rlesize()) + u" bytes for " +
                display::DecText(std::int64_t{20} * 10 * 3) + u" cell bytes");
    Caption(a, 2, 4, u"Checksum: $" + display::HexText(picture->GetChecksum()));
    Caption(a, 2, 6, u"The grid saved:");
    a.InsertMapImage(*picture, 2, 7, console::NoForce);
    Caption(a, 28, 6, u"The grid read back:");
    if (back) {
      a.InsertMapImage(*back, 28, 7, console::NoForce);
    } else {
      Caption(a, 28, 7, u"could not be read", Red);
    }
  }
};

}  // namespace

std::unique_ptr<Sample> GridFileSample() { return std::make_unique<GridFile>(); }

}  // namespace samples
