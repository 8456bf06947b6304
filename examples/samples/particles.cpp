// Particles: glyphs stamped over a grid's cells when it is drawn, moving by
// their velocity, blinking with their period and removed when their life
// runs out.
#include "samples.h"

namespace samples {
namespace {

class Particles : public Sample {
 public:
  Particles() : Sample(u"Particles", u"Particles: AddParticle") {}
  // The particles move and blink in every frame.
  bool Moving() const override { return true; }

 private:
  void Start(console::tilemap& a) override {
    Caption(a, 2, 2, u"Blinking, steady: periods 0, 10, 20, 40 and 80 drawings");
    const std::int32_t periods[] = {0, 10, 20, 40, 80};
    for (std::int32_t i = 0; i < 5; ++i) {
      // Life 0: never expires; velocity 0: stays.
      a.AddParticle(static_cast<float>(4 + 6 * i), 4, 0, 0, periods[i], 0, 2, Accent,
                    console::Keep);
    }
    Caption(a, 2, 6, u"Moving across and wrapping round, never expiring:");
    comet_ = a.AddParticle(0, 8, 0.5f, 0, 0, 0, 15, Red, console::Keep);
    Caption(a, 2, 10, u"A fountain: each spark lives 30 to 90 drawings");
  }

  void Frame(console::tilemap& a) override {
    // The grid keeps moving particles; the program only changes them.
    if (comet_->x >= static_cast<float>(AreaW)) comet_->x = 0;
    for (int i = 0; i < 3; ++i) {
      const float xv = static_cast<float>(platform::Rand(-40, 40)) / 100.0f;
      const float yv = static_cast<float>(platform::Rand(-90, -30)) / 100.0f;
      const auto colour = static_cast<std::uint8_t>(platform::Rand(40, 51));
      const std::int32_t blink = platform::Rand(0, 3) == 0 ? 6 : 0;
      a.AddParticle(AreaW / 2.0f, static_cast<float>(AreaH - 2), xv, yv, blink,
                    platform::Rand(30, 90), 7, colour, console::Keep);
    }
    // A spark that leaves the grid stops and is no longer aged, so the
    // program removes it from the grid's list itself.
    a.tplist.remove_if([](const std::shared_ptr<console::tparticle>& p) {
      return p->x < 0 || p->y < 0 || p->x >= static_cast<float>(AreaW);
    });
    DrawArea(a);
  }

  std::shared_ptr<console::tparticle> comet_;
};

}  // namespace

std::unique_ptr<Sample> ParticlesSample() { return std::make_unique<Particles>(); }

}  // namespace samples
