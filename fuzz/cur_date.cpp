// "CurDate3" is whatever the settings file holds: any text must read as a date the
// writer could have written, or as nothing, and a date read must write back as itself.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "menus/packed_date.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const int offset : {0, 60, -480, 14 * 60}) {
    const auto moment = packed_date::read(text, offset);
    if (!moment) continue;
    const std::string again = packed_date::write(*moment);
    QV_FUZZ_CHECK(packed_date::read(again, offset).has_value());
    QV_FUZZ_CHECK(packed_date::read(again, offset)->unixMicros == moment->unixMicros);
    (void)packed_date::localDay(*moment);
  }
  return 0;
}
