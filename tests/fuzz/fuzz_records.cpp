// The records file reader over arbitrary bytes: it never crashes, hangs or
// takes memory beyond the input's size, and whatever it accepts is written
// back by the writer as a file that reads back the same, within the size
// limit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "game/records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto table = game::ParseRecords(bytes);
  if (!table) return 0;
  fuzz::Check(table->size() <= 3 * 1023);  // each mine count under each rules
  const std::string written = game::FormatRecords(*table);
  fuzz::Check(written.size() <= game::MaxRecordsFileSize);
  fuzz::Check(game::ParseRecords(written) == table);
  // More rounds on top still give a file that reads.
  game::PendingResults more;
  more[table->begin() == table->end() ? 1 : table->begin()->first].Win(0, "2026-12-17");
  auto grown = *table;
  game::AddResults(grown, more);
  fuzz::Check(game::ParseRecords(game::FormatRecords(grown)) == grown);
  return 0;
}
