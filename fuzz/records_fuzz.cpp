// records.json: any bytes give the records (what of them is good) or one error line
// naming the file; what is read writes back and reads again the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/files/JsonText.h"
#include "progress/RecordsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::RecordsParse parsed = game::parseRecords(text, "records.json");
  if (!parsed.problem.empty() && (parsed.problem.rfind("records.json: ", 0) != 0 || !engine::isValidUtf8(parsed.problem))) {
    std::abort();
  }
  if (!parsed.records) return 0;
  const std::string written = game::serializeRecords(*parsed.records);
  const game::RecordsParse again = game::parseRecords(written, "records.json");
  if (!again.records || !again.problem.empty() || game::serializeRecords(*again.records) != written) std::abort();
  return 0;
}
