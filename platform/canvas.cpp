/*
 * Canvas hands each call to its CanvasRecord, which records and composes, and then tells the
 * observer (when one is set) of the same call. Colour and scale live here and go with every glyph
 * and fill, while lines take only the colour.
 */
#include <glyphconsole/platform/canvas.h>

#include "internal/canvas_record.h"

namespace glyphconsole::platform {

Canvas::Canvas() : record_(std::make_unique<CanvasRecord>()) {}
Canvas::~Canvas() = default;

void Canvas::Open(int width, int height) { record_->Open(width, height); }
int Canvas::Width() const { return record_->Width(); }
int Canvas::Height() const { return record_->Height(); }
void Canvas::Clear() {
  record_->Clear();
  // The observer hears each call after the record has taken it.
  if (observer_) observer_->Cleared();
}
void Canvas::DrawGlyph(const Sheet& sheet, int glyph, int x, int y) {
  record_->DrawGlyph(sheet, glyph, x, y, color_, sx_, sy_);
  if (observer_) observer_->Glyph(sheet, glyph, x, y, color_, sx_, sy_);
}
void Canvas::FillRect(int x, int y, int w, int h) {
  record_->FillRect(x, y, w, h, color_, sx_, sy_);
  if (observer_) observer_->Filled(x, y, w, h, color_, sx_, sy_);
}
void Canvas::DrawLine(int x1, int y1, int x2, int y2) {
  // Lines are drawn unscaled, so no scale is passed.
  record_->DrawLine(x1, y1, x2, y2, color_);
  if (observer_) observer_->Lined(x1, y1, x2, y2, color_);
}
// Not const: the record first ends a patched frame and composes its stale areas, so the pixels
// match every call so far.
const std::vector<std::uint32_t>& Canvas::Pixels() { return record_->Pixels(); }
const std::vector<Rect>& Canvas::Present(bool shown) { return record_->Present(shown); }
void Canvas::PresentWhole() { record_->PresentWhole(); }
int Canvas::Compositions() const { return record_->Compositions(); }

}  // namespace glyphconsole::platform
