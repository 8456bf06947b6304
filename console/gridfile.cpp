// Grid files: a 16-byte header (magic, width, height, checksum), the cell
// bytes as runs ("QLTR") or raw ("QLTM"), and the trailer "EOF".
#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/strings.h>
#include <glyphconsole/platform/files.h>

namespace glyphconsole::console {
namespace {

constexpr std::array<char, 4> kRunMagic = {'Q', 'L', 'T', 'R'};
constexpr std::array<char, 4> kRawMagic = {'Q', 'L', 'T', 'M'};
constexpr std::array<char, 3> kTrailer = {'E', 'O', 'F'};
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kMaxRun = 256;

// A grid whose header would promise cells it does not hold can't be written
// in a form that reads back.
bool HasCells(const tilemap& m) {
  return m.tmapw > 0 && m.tmaph > 0 &&
         m.tmap.size() == static_cast<std::size_t>(m.tmapw) * static_cast<std::size_t>(m.tmaph) * 3;
}

void WriteInt(std::ostream& out, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.put(static_cast<char>((u >> shift) & 0xFF));
}

std::uint8_t ReadByte(std::istream& in) {
  const auto c = in.get();
  if (c == std::istream::traits_type::eof()) throw StreamError();
  return static_cast<std::uint8_t>(c);
}

std::int32_t ReadInt(std::istream& in) {
  std::uint32_t u = 0;
  for (int shift = 0; shift < 32; shift += 8) u |= std::uint32_t{ReadByte(in)} << shift;
  return static_cast<std::int32_t>(u);
}

bool AtEnd(std::istream& in) { return in.peek() == std::istream::traits_type::eof(); }

// Bytes from the read position to the end, when the stream can tell.
std::optional<std::uint64_t> Remaining(std::istream& in) {
  const auto start = in.tellg();
  if (start == std::streampos(-1)) return std::nullopt;
  in.seekg(0, std::ios::end);
  const auto end = in.tellg();
  in.clear();
  in.seekg(start);
  if (end == std::streampos(-1) || end < start || !in) {
    in.clear();
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(end - start);
}

// Calls emit(length, value) for each run, greedily, at most 256 bytes long.
template <typename Emit>
void ForEachRun(const std::vector<std::uint8_t>& bytes, Emit emit) {
  std::size_t p = 0;
  while (p < bytes.size()) {
    const std::uint8_t v = bytes[p];
    std::size_t len = 1;
    while (len < kMaxRun && p + len < bytes.size() && bytes[p + len] == v) ++len;
    emit(len, v);
    p += len;
  }
}

}  // namespace

std::int32_t tilemap::Save(const text& path) const {
  if (!HasCells(*this)) return 0;
  std::ostringstream out(std::ios::binary);
  WriteRLE(out);
  const std::error_code failed =
      platform::WriteFileAtomically(platform::NativePath(display::ToBytes(path)), out.str());
  return failed ? SaveFailed : 0;
}

std::int32_t tilemap::GetChecksum() const {
  // Unsigned arithmetic gives the 32-bit wrap-around without overflow; the
  // negation of -2147483648 is itself, so -|e - b| never leaves the range.
  std::uint32_t d = 0;
  std::uint32_t e = 1048576;
  for (const std::uint8_t b : tmap) {
    d = ((d + b) % 65535u) * 2u;
    const std::uint32_t diff = e - b;
    e = static_cast<std::int32_t>(diff) < 0 ? diff : 0u - diff;
  }
  return static_cast<std::int32_t>(d - e);
}

std::int32_t tilemap::WriteRLE(std::ostream& out) const {
  if (!HasCells(*this)) return 0;
  out.write(kRunMagic.data(), kRunMagic.size());
  WriteInt(out, tmapw);
  WriteInt(out, tmaph);
  WriteInt(out, GetChecksum());
  ForEachRun(tmap, [&out](std::size_t len, std::uint8_t v) {
    out.put(static_cast<char>(len - 1));
    out.put(static_cast<char>(v));
  });
  out.write(kTrailer.data(), kTrailer.size());
  return 0;
}

std::int32_t tilemap::rlesize() const {
  std::int64_t runs = 0;
  ForEachRun(tmap, [&runs](std::size_t, std::uint8_t) { ++runs; });
  return static_cast<std::int32_t>(runs * 2);
}

std::shared_ptr<tilemap> tilemap::Read(const text& path) {
  const std::string native = platform::NativePath(display::ToBytes(path));
  if (!platform::IsFile(native)) return nullptr;
  std::ifstream in(native, std::ios::binary);
  if (!in) return nullptr;
  return Read(in);
}

std::shared_ptr<tilemap> tilemap::Read(std::istream& in) {
  const std::optional<std::uint64_t> size = Remaining(in);

  std::array<char, 4> magic{};
  for (char& c : magic) c = static_cast<char>(ReadByte(in));
  const std::int32_t w = ReadInt(in);
  const std::int32_t h = ReadInt(in);
  const std::int32_t stored = ReadInt(in);

  const bool runs = magic == kRunMagic;
  if (!runs && magic != kRawMagic) return nullptr;
  if (w <= 0 || h <= 0) return nullptr;
  const std::uint64_t n = std::uint64_t(w) * std::uint64_t(h) * 3;
  if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return nullptr;
  // When the stream knows its length, a file too short for its size is
  // told before any cells are made, with the result that reading on would
  // reach: the runs need at least one pair per 256 cell bytes and then the
  // trailer; raw cells that stop at or before the n-th byte are refused,
  // while a file that ends before its first cell or inside its trailer
  // runs out of stream.
  if (size) {
    const std::uint64_t left = *size - std::min<std::uint64_t>(*size, kHeaderSize);
    const std::uint64_t trailer = kTrailer.size();
    if (runs) {
      if (left < (n + kMaxRun - 1) / kMaxRun * 2 + trailer) throw StreamError();
    } else {
      if (left == 0 || (left > n && left < n + trailer)) throw StreamError();
      if (left <= n) return nullptr;
    }
  }

  auto grid = std::make_shared<tilemap>();
  grid->tmapw = w;
  grid->tmaph = h;
  // The file does not hold it: a read grid gets the library's own, whatever
  // DefaultTransparentColor says.
  grid->transparentcolor = color::Transparent;
  auto& cells = grid->tmap;
  // Without a known size the cells grow only as the stream delivers them.
  if (size) cells.reserve(static_cast<std::size_t>(n));

  if (runs) {
    do {
      const std::size_t count = std::size_t{ReadByte(in)} + 1;
      const std::uint8_t value = ReadByte(in);
      cells.insert(cells.end(), std::min<std::size_t>(count, n - cells.size()), value);
    } while (cells.size() < n);
  } else {
    while (cells.size() < n) {
      cells.push_back(ReadByte(in));
      if (AtEnd(in)) return nullptr;
    }
  }

  std::array<char, 3> trailer{};
  for (char& c : trailer) c = static_cast<char>(ReadByte(in));
  if (trailer != kTrailer) return nullptr;
  if (grid->GetChecksum() != stored) return nullptr;
  return grid;
}

}  // namespace glyphconsole::console
