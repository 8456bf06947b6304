/*
 * Exercises reading and writing tilemap grid files in two forms. The run-length form is tagged
 * "QLTR" and the raw form "QLTM". Each starts with a 16-byte header of magic, width, height and
 * checksum, all little-endian, followed by cell data and an "EOF" trailer. Helpers build headers
 * and byte strings, capture WriteRLE output, and read grids back from strings, from files and from
 * a forward-only stream buffer. Each read is sorted into a grid, null or the stream error, and
 * ReadEveryWay requires the three sources to agree. GridFileTest gives each test a fresh temporary
 * directory that TearDown removes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <glyphconsole/console/tilemap.h>
#include <glyphconsole/display/strings.h>
#include "tests/unit/support/small_fs.h"

using namespace glyphconsole;

namespace {

using console::tilemap;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Casting to unsigned first gives negative sizes their two's-complement bytes, lowest byte first;
// for example, -1 becomes four 0xFF bytes and 5 becomes 05 00 00 00.
std::string Le32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
          static_cast<char>((u >> 16) & 0xFF), static_cast<char>(u >> 24)};
}

// The magic is taken as exactly four chars, so a magic of four NUL bytes survives intact; 4 + 3 *
// 4 gives the 16-byte header.
std::string Header(const char* magic, std::int32_t w, std::int32_t h, std::int32_t sum) {
  return std::string(magic, 4) + Le32(w) + Le32(h) + Le32(sum);
}

std::string AsString(const Bytes& b) { return std::string(b.begin(), b.end()); }

// A nonzero WriteRLE result fails the current test, but whatever was written is still returned for
// comparison.
std::string Written(const tilemap& m) {
  std::ostringstream out;
  EXPECT_EQ(m.WriteRLE(out), 0);
  return out.str();
}

// A StreamError thrown by tilemap::Read is not caught here, so callers see it directly.
std::shared_ptr<tilemap> ReadString(const std::string& data) {
  std::istringstream in(data);
  return tilemap::Read(in);
}

// A grid of one row holding the given cell bytes.
std::shared_ptr<tilemap> WithBytes(const Bytes& cells) {
  // Each cell takes three bytes, so the width is the byte count over three; the bytes then replace
  // tmap directly, bypassing SetTile.
  auto m = tilemap::Create(static_cast<int>(cells.size() / 3), 1);
  m->tmap = cells;
  return m;
}

// Every cell's first value is x * 40 + y and its second is (x + y) % 3, so a cell moved to the
// wrong place changes the file bytes.
std::shared_ptr<tilemap> Sample() {
  auto m = tilemap::Create(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) m->SetTile(x, y, x * 40 + y, (x + y) % 3, 255, 1);
  return m;
}

// Reading must end in a grid consistent with its header, null, or the
// stream error; anything else (a crash, another exception) fails the test.
void ExpectSafeRead(const std::string& data) {
  try {
    const auto m = ReadString(data);
    if (m) {
      ASSERT_GT(m->tmapw, 0);
      ASSERT_GT(m->tmaph, 0);
      // A returned grid must hold exactly three bytes per cell; for example, 5 x 4 needs 60.
      EXPECT_EQ(m->tmap.size(), static_cast<std::size_t>(m->tmapw) * m->tmaph * 3);
    }
  } catch (const console::StreamError& e) {
    // Checking the message means a StreamError with different text still fails.
    EXPECT_STREQ(e.what(), "Error reading from stream");
  }
}

// A stream that can only be read forward and cannot tell its size.
class ForwardOnly : public std::streambuf {
 public:
  // Seeking is not overridden, so the std::streambuf defaults report failure and a reader cannot
  // learn the size in advance; it can only consume bytes forward.
  explicit ForwardOnly(std::string data) : data_(std::move(data)) {
    setg(data_.data(), data_.data(), data_.data() + data_.size());
  }

 private:
  // Owns the characters that the get area points into, so it must outlive any reading through this
  // buffer.
  std::string data_;
};

// What reading a grid file ends in.
enum class Outcome { Grid, Null, StreamError };

// Lets gtest print outcomes as words in failure messages.
std::ostream& operator<<(std::ostream& os, Outcome o) {
  return os << (o == Outcome::Grid ? "grid" : o == Outcome::Null ? "null" : "stream error");
}

// A non-null result counts as Grid and null as Null; any exception other than StreamError escapes
// and fails the test.
template <typename Read>
Outcome OutcomeOf(Read read) {
  try {
    return read() ? Outcome::Grid : Outcome::Null;
  } catch (const console::StreamError& e) {
    EXPECT_STREQ(e.what(), "Error reading from stream");
    return Outcome::StreamError;
  }
}

class GridFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name joins the run's random seed and the test name, so tests never share files;
    // remove_all clears leftovers from an earlier run with the same seed.
    dir = fs::temp_directory_path() /
          ("gridfile_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Converts the native path string into the text type the tilemap file API takes.
  display::text Path(const std::string& name) const {
    return display::FromBytes((dir / name).string());
  }

  // Reads the bytes from a file, from a stream that can tell its size and
  // from one that cannot; the three must end alike.
  Outcome ReadEveryWay(const std::string& data) {
    // The temporary ofstream is flushed and closed at the end of this statement, before the file
    // is read.
    std::ofstream(dir / "grid.bin", std::ios::binary) << data;
    const Outcome from_file = OutcomeOf([&] { return tilemap::Read(Path("grid.bin")); });
    const Outcome seekable = OutcomeOf([&] { return ReadString(data); });
    const Outcome one_way = OutcomeOf([&] {
      // The buffer and stream live inside the lambda, so the read starts at byte zero with nothing
      // held over.
      ForwardOnly buf(data);
      std::istream in(&buf);
      return tilemap::Read(in);
    });
    // Any disagreement fails here even though only the file outcome is returned.
    EXPECT_EQ(seekable, from_file);
    EXPECT_EQ(one_way, from_file);
    return from_file;
  }

  fs::path dir;
};

// Only size and cells survive a save: the read grid has drawtime 0, transparentcolor 9 and no
// particles, whatever the saved grid had.
TEST_F(GridFileTest, SaveAndReadBackKeepCellsOnly) {
  auto m = Sample();
  m->drawtime = 12;
  m->transparentcolor = 40;
  m->AddParticle(1, 1, 0, 0, 0, -1, 1, 2, 3);
  EXPECT_EQ(m->Save(Path("grid.bin")), 0);

  const auto back = tilemap::Read(Path("grid.bin"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->tmapw, 5);
  EXPECT_EQ(back->tmaph, 4);
  EXPECT_EQ(back->tmap, m->tmap);
  EXPECT_EQ(back->drawtime, 0);
  EXPECT_EQ(back->transparentcolor, 9);
  EXPECT_TRUE(back->tplist.empty());
}

// A missing file and a directory both read as null rather than throwing; saving into a directory
// that does not exist returns SaveFailed.
TEST_F(GridFileTest, UnusablePathsGiveNullOrFailure) {
  EXPECT_EQ(tilemap::Read(Path("missing.bin")), nullptr);
  EXPECT_EQ(tilemap::Read(display::FromBytes(dir.string())), nullptr);
  EXPECT_EQ(Sample()->Save(Path("no/such/dir/grid.bin")), console::SaveFailed);
}

// Backslashes in the given path are treated as separators both when saving and when reading.
TEST_F(GridFileTest, BackslashPathsWork) {
  fs::create_directories(dir / "sub");
  Sample()->Save(display::FromBytes(dir.string() + "\\sub\\grid.bin"));
  EXPECT_TRUE(fs::exists(dir / "sub" / "grid.bin"));
  EXPECT_NE(tilemap::Read(display::FromBytes(dir.string() + "\\sub\\grid.bin")), nullptr);
}

TEST_F(GridFileTest, GridWithoutCellsIsNotWritten) {
  std::ofstream(dir / "old.bin") << "previous";
  // Create gets zero or negative sizes and the fields are forced to them; WriteRLE emits nothing
  // and Save still returns 0, creating no file and leaving an existing one alone.
  for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-3, 2}}) {
    auto m = tilemap::Create(w, h);
    m->tmapw = w;
    m->tmaph = h;
    EXPECT_EQ(Written(*m), "");
    EXPECT_EQ(m->Save(Path("empty.bin")), 0);
    EXPECT_EQ(m->Save(Path("old.bin")), 0);
  }
  EXPECT_FALSE(fs::exists(dir / "empty.bin"));
  // "previous" is 8 bytes, so old.bin was never overwritten.
  EXPECT_EQ(fs::file_size(dir / "old.bin"), 8u);
}

// The 32 x 32 grid has 3072 cell bytes; 24 bytes is twelve two-byte runs of 256 each, and adding
// the 16-byte header and 3-byte trailer gives 43.
TEST_F(GridFileTest, OneFilledBoardIsFortyThreeBytes) {
  auto m = tilemap::Create(32, 32);
  m->Fill(3, 7, 1, 0);
  EXPECT_EQ(m->rlesize(), 24);
  m->Save(Path("board.bin"));
  EXPECT_EQ(fs::file_size(dir / "board.bin"), 43u);
}

// Reads the whole file in binary; a missing file gives an empty string.
std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sorting makes listings comparable regardless of directory order; tests use them to prove no
// temporary file is left behind.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Through the link, the target keeps its name and owner-only mode, gets exactly the WriteRLE
// bytes, and nothing else appears in the directory.
TEST_F(GridFileTest, SaveReplacesAnExistingFileWholeAndKeepsItsPermissions) {
  std::ofstream(dir / "grid.bin") << "an older grid file";
  fs::permissions(dir / "grid.bin", fs::perms::owner_read | fs::perms::owner_write);
  // Through a link the file it names is replaced and the link stays.
  fs::create_symlink(dir / "grid.bin", dir / "link.bin");
  auto m = Sample();
  EXPECT_EQ(m->Save(Path("link.bin")), 0);
  EXPECT_EQ(FileBytes(dir / "grid.bin"), Written(*m));
  EXPECT_TRUE(fs::is_symlink(dir / "link.bin"));
  // Masking with perms::all drops non-mode bits, so only the permission bits are compared.
  EXPECT_EQ(fs::status(dir / "grid.bin").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"grid.bin", "link.bin"}));
}

// A link to a file not there yet, as a relative link or through a chain of
// links, creates the file it names and stays a link; a loop of links is
// refused and left as it is.
TEST_F(GridFileTest, SaveThroughALinkToNoFileCreatesTheFileItNames) {
  fs::create_directories(dir / "sub");
  // The relative target resolves against the link's own directory, giving chain.bin to link.bin to
  // sub/grid.bin.
  fs::create_symlink("sub/grid.bin", dir / "link.bin");
  fs::create_symlink(dir / "link.bin", dir / "chain.bin");
  auto m = Sample();
  EXPECT_EQ(m->Save(Path("chain.bin")), 0);
  EXPECT_EQ(FileBytes(dir / "sub" / "grid.bin"), Written(*m));
  EXPECT_TRUE(fs::is_symlink(dir / "link.bin"));
  EXPECT_TRUE(fs::is_symlink(dir / "chain.bin"));

  // loop1 and loop2 name each other, so resolution never reaches a file; the save must fail and
  // leave both links and no other file.
  fs::create_symlink("loop2.bin", dir / "loop1.bin");
  fs::create_symlink("loop1.bin", dir / "loop2.bin");
  EXPECT_EQ(m->Save(Path("loop1.bin")), console::SaveFailed);
  EXPECT_TRUE(fs::is_symlink(dir / "loop1.bin"));
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"chain.bin", "link.bin", "loop1.bin",
                                                  "loop2.bin", "sub"}));
}

// A save that cannot be written whole says so, leaves the old file as it
// was, byte for byte, and no temporary file beside it.
TEST(GridFileSave, FailuresKeepTheOldFileAndLeaveNothingBehind) {
  // Bytes of the first, successful save, compared after the failing one.
  const std::string old_bytes = Written(*Sample());
  // Every cell different: far more than the small disk holds once full.
  auto big = tilemap::Create(64, 64);
  // Neighbouring bytes always differ by 7 mod 256, so every run has length one and the 12288 cell
  // bytes need about 24576 bytes of runs, more than 16 KiB.
  for (std::size_t i = 0; i < big->tmap.size(); ++i)
    big->tmap[i] = static_cast<std::uint8_t>(i * 7);

  // Each case pairs a label with a function that spoils the filesystem after the first save and
  // reports whether it managed to.
  struct Case {
    const char* name;
    bool (*spoil)(const test_support::SmallFs&);
  };
  const Case cases[] = {
      {"full disk",
       [](const test_support::SmallFs& fs) {
         fs.Fill();
         return true;
       }},
      {"read-only disk", [](const test_support::SmallFs& fs) { return fs.MakeReadOnly(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds its own SmallFs, so a full or read-only disk from one case does not carry
    // over.
    test_support::SmallFs small(std::size_t{16} * 1024);
    SKIP_UNLESS_MOUNTED(small);
    const fs::path file = small.Path() / "grid.bin";
    ASSERT_EQ(Sample()->Save(display::FromBytes(file.string())), 0);
    ASSERT_TRUE(c.spoil(small));
    // Listing taken after spoiling, so any temporary file left by the failed save shows as a
    // difference.
    const std::vector<std::string> before = Names(small.Path());

    EXPECT_EQ(big->Save(display::FromBytes(file.string())), console::SaveFailed);
    EXPECT_EQ(FileBytes(file), old_bytes);
    EXPECT_EQ(Names(small.Path()), before);
  }
}

// Each run is a count byte then a value, with the count being length minus one; for example, 300
// fives cut greedily give 256 (255, 5) and then 44 (43, 5), and 257 nines then a four give 256
// nines, one nine and one four.
TEST(GridFile, RunsAreCutGreedilyAtMostTwoHundredFiftySix) {
  struct Case {
    Bytes cells;
    Bytes runs;
  };
  auto stretch = [](Bytes a, std::size_t n, std::uint8_t v) {
    a.insert(a.end(), n, v);
    return a;
  };
  const Case cases[] = {
      {{0, 0, 7, 7, 0, 0}, {1, 0, 1, 7, 1, 0}},
      {stretch({}, 300, 5), {255, 5, 43, 5}},
      {stretch(stretch({}, 256, 9), 2, 4), {255, 9, 1, 4}},
      {stretch(stretch({}, 257, 9), 1, 4), {255, 9, 0, 9, 0, 4}},
      {stretch(stretch({}, 512, 0), 1, 1), {255, 0, 255, 0, 0, 1}},
      {{1, 2, 1, 2, 1, 2}, {0, 1, 0, 2, 0, 1, 0, 2, 0, 1, 0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cells.size());
    auto m = WithBytes(c.cells);
    const std::int32_t w = m->tmapw;
    // The expected header uses the grid's own GetChecksum, so this checks the layout, not the
    // checksum.
    EXPECT_EQ(Written(*m), Header("QLTR", w, 1, m->GetChecksum()) + AsString(c.runs) + "EOF");
    EXPECT_EQ(m->rlesize(), static_cast<std::int32_t>(c.runs.size()));
    const auto back = ReadString(Written(*m));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->tmap, c.cells);
  }
}

// Uniform bytes need ceil(n / 256) two-byte runs; for example, 86 x 1 is 258 bytes, 2 runs and 4
// bytes, and 100 x 100 is 30000 bytes, 118 runs and 236 bytes.
TEST(GridFile, RleSizeOfUniformGrids) {
  for (auto [w, h] : {std::pair{1, 1}, {86, 1}, {32, 32}, {100, 100}, {256, 1}}) {
    auto m = tilemap::Create(w, h);
    m->Fill(6, 6, 6, 0);
    const int n = w * h * 3;
    EXPECT_EQ(m->rlesize(), 2 * ((n + 255) / 256)) << w << "x" << h;
  }
}

// Traced with the model in the next test: for 65, 66, 67, d goes 130, 392, 918 and e goes
// -1048511, -1048577, -1048644, so d - e is 1049562; all-zero cells leave d 0 and e -1048576,
// giving 1048576.
TEST(GridFile, ChecksumExamples) {
  auto one = tilemap::Create(1, 1);
  one->SetTile(0, 0, 65, 66, 67, 0);
  EXPECT_EQ(one->GetChecksum(), 1049562);
  EXPECT_EQ(tilemap::Create(32, 32)->GetChecksum(), 1048576);
  EXPECT_EQ(tilemap::Create(7, 3)->GetChecksum(), 1048576);
  // For 10, 0, 0, d is 20, 40, 80 and e stays at -1048566, so the checksum is 1048646.
  EXPECT_EQ(WithBytes({10, 0, 0})->GetChecksum(), 1048576 - 10 + 2 * 10 * 2 * 2);
}

TEST(GridFile, ChecksumWrapsAroundThirtyTwoBits) {
  // Bytes chosen so that e lands exactly on -2147483648 and then meets zeros,
  // whose absolute value is itself.
  const std::size_t k = 8417392;
  auto m = tilemap::Create(2806, 1000);
  std::fill(m->tmap.begin() + 1, m->tmap.begin() + 1 + k, 255);
  m->tmap[1 + k] = 112;

  // Keeps the low 32 bits as a signed value, mirroring int32 wrap-around at each step.
  auto wrap = [](std::int64_t v) {
    return static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
  };
  // Models the checksum: d accumulates ((d + b) % 65535) * 2, e becomes -|e - b|, and the result
  // is d - e, all wrapped to 32 bits.
  std::int64_t d = 0, e = 1048576;
  bool hit_min = false;
  for (std::uint8_t b : m->tmap) {
    d = wrap(((d + b) % 65535) * 2);
    e = wrap(-std::llabs(wrap(e - b)));
    hit_min = hit_min || e == std::numeric_limits<std::int32_t>::min();
  }
  ASSERT_TRUE(hit_min);
  EXPECT_EQ(m->GetChecksum(), static_cast<std::int32_t>(wrap(d - e)));
}

TEST(GridFile, DamagedFilesReadAsNull) {
  const std::string good = Written(*Sample());
  ASSERT_NE(ReadString(good), nullptr);

  std::string sum_off = good;
  // Offset 12 is the low byte of the stored checksum, after 4 bytes of magic and 4 each of width
  // and height.
  sum_off[12] = static_cast<char>(sum_off[12] + 1);
  EXPECT_EQ(ReadString(sum_off), nullptr);

  for (const char* trailer : {"EOG", "eof", "EO\0", "FOE"}) {
    SCOPED_TRACE(trailer);
    // A wrong trailer or magic reads as null, not as the stream error.
    EXPECT_EQ(ReadString(good.substr(0, good.size() - 3) + std::string(trailer, 3)), nullptr);
  }
  for (const char* magic : {"QLTX", "qltr", "RLTQ", "\0\0\0\0"}) {
    SCOPED_TRACE(magic);
    EXPECT_EQ(ReadString(std::string(magic, 4) + good.substr(4)), nullptr);
  }
}

TEST(GridFile, RawFormReadsLikeItsRunLengthTwin) {
  const auto m = Sample();
  // The raw form stores tmap verbatim after the header, and must read back to the same cells as
  // the run-length form.
  const std::string raw = Header("QLTM", 5, 4, m->GetChecksum()) + AsString(m->tmap);
  const auto back = ReadString(raw + "EOF");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->tmapw, 5);
  EXPECT_EQ(back->tmaph, 4);
  EXPECT_EQ(back->tmap, ReadString(Written(*m))->tmap);

  // A raw file that ends right after its cells is refused, not an error.
  EXPECT_EQ(ReadString(raw), nullptr);
}

// Every cut of a run-length file ends inside its header, runs or trailer,
// which is the stream's error. A raw file that stops after one of its cells
// is refused as null; one that stops before the first cell or inside the
// trailer is the error too.
TEST_F(GridFileTest, TruncatedFilesEndInTheStreamErrorOrNullAlike) {
  const auto m = Sample();
  const std::string runs = Written(*m);
  for (std::size_t len = 0; len < runs.size(); ++len) {
    SCOPED_TRACE("run-length, " + std::to_string(len) + " bytes");
    EXPECT_EQ(ReadEveryWay(runs.substr(0, len)), Outcome::StreamError);
  }
  const std::size_t n = m->tmap.size();
  const std::string raw = Header("QLTM", 5, 4, m->GetChecksum()) + AsString(m->tmap) + "EOF";
  for (std::size_t len = 0; len < raw.size(); ++len) {
    SCOPED_TRACE("raw, " + std::to_string(len) + " bytes");
    // For the 5 x 4 sample n is 60, so lengths 17 to 76 give null, while 0 to 16 and 77 to 78 give
    // the error.
    const bool ends_after_a_cell = len > 16 && len <= 16 + n;
    EXPECT_EQ(ReadEveryWay(raw.substr(0, len)),
              ends_after_a_cell ? Outcome::Null : Outcome::StreamError);
  }
  EXPECT_EQ(ReadEveryWay(raw), Outcome::Grid);
}

// A stored size larger than the rest of the file can back is a damaged
// file, told before the cells are made, not "not a grid file".
TEST_F(GridFileTest, FileTooShortForItsSizeIsTheStreamError) {
  // Varied cells make the run-length file long enough for the 10-byte cut below.
  auto board = tilemap::Create(36, 36);
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 36; ++x) board->SetTile(x, y, (x * 7 + y) % 5, x % 3, y % 2, 1);
  const std::string board_file = Written(*board);
  // Guarantees the 26-byte prefix ends inside the runs rather than the trailer.
  ASSERT_GT(board_file.size(), 16u + 10u + 3u);
  // Each header asks for more cells than the remaining bytes can supply; for example, 2048 bytes
  // of 0xFF form 1024 runs of at most 262144 bytes against 3000000, and 1 x 256 needs 768 bytes,
  // which three runs cover exactly, but the trailer is cut to "EO".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"run-length header alone", Header("QLTR", 36, 36, board->GetChecksum())},
      {"36 x 36 cut 10 bytes into its runs", board_file.substr(0, 16 + 10)},
      {"raw header alone", Header("QLTM", 36, 36, board->GetChecksum())},
      {"a million cells, 2 KB of runs",
       Header("QLTR", 1000, 1000, 0) + std::string(2048, '\xff') + "EOF"},
      {"runs that could cover the cells, no room for the trailer",
       Header("QLTR", 1, 256, 0) + std::string(6, '\xff') + "EO"},
  };
  for (const auto& [what, data] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(ReadEveryWay(data), Outcome::StreamError);
  }
}

// Zero, negative or overflowing sizes must be refused before reading cells, in both forms.
TEST(GridFile, ImpossibleSizesReadAsNull) {
  const std::int32_t big = std::numeric_limits<std::int32_t>::max();
  const std::int32_t low = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t w, h;
  };
  // 65536 x 65536 x 3 wraps to 0 in 32 bits; -2147483648 x -1 wraps to itself.
  const Case cases[] = {{0, 1},    {1, 0},         {-1, 1},    {1, -5},
                        {low, -1}, {65536, 65536}, {big, big}, {big, 1}};
  for (const char* magic : {"QLTR", "QLTM"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(magic) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
      const std::string body = std::string(2048, '\xff') + "EOF";
      EXPECT_EQ(ReadString(Header(magic, c.w, c.h, 0) + body), nullptr);
    }
  }
}

TEST(GridFile, StreamsWithoutSizeStillAllocateOnlyWhatArrives) {
  // The header claims 1200000000 cell bytes, but 40 bytes of runs cover at most 5120; without a
  // known size the read must still end in the stream error.
  const std::string file = Header("QLTR", 20000, 20000, 0) + std::string(40, '\xff') + "EOF";
  ForwardOnly buf(file);
  std::istream in(&buf);
  EXPECT_THROW(tilemap::Read(in), console::StreamError);

  const auto m = Sample();
  ForwardOnly good(Written(*m));
  std::istream good_in(&good);
  const auto back = tilemap::Read(good_in);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->tmap, m->tmap);
}

// Fixed-seed linear congruential generator, so all 400 rounds are reproducible; it returns the top
// 24 bits of the state.
TEST(GridFile, ArbitraryBytesNeverCrash) {
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  const char* magics[] = {"QLTR", "QLTM", "QLTZ"};
  for (int round = 0; round < 400; ++round) {
    // Sizes fall in -2 to 9, and roughly a third of headers carry 1048576, the all-zero checksum,
    // so some inputs get past the checksum check.
    std::string file = Header(magics[next() % 3], static_cast<std::int32_t>(next() % 12) - 2,
                              static_cast<std::int32_t>(next() % 12) - 2,
                              static_cast<std::int32_t>(next() % 3 == 0 ? 1048576 : next()));
    const std::size_t tail = next() % 120;
    for (std::size_t i = 0; i < tail; ++i) file += static_cast<char>(next() % 4 == 0 ? 0 : next());
    if (next() % 2) file += "EOF";
    ExpectSafeRead(file);
  }
  // Every single-byte change of a valid file.
  const std::string good = Written(*Sample());
  for (std::size_t i = 0; i < good.size(); ++i) {
    std::string bad = good;
    // XOR with 0x5A changes every byte to a different value, so each position is damaged exactly
    // once.
    bad[i] = static_cast<char>(bad[i] ^ 0x5A);
    ExpectSafeRead(bad);
  }
}

}  // namespace
