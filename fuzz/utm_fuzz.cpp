// The promotion record: any bytes give the record or a RecordError naming the
// file, in text that is UTF-8 whatever the bytes were.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ads/RecordFile.h"
#include "platform/files/JsonText.h"
#include "promo/UTM_Data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    game::UTM_Data::parse(std::string_view(reinterpret_cast<const char*>(data), size), "utm.json");
  } catch (const game::RecordError& e) {
    const std::string message = e.what();
    if (message.rfind("utm.json: ", 0) != 0 || !engine::isValidUtf8(message)) std::abort();
  }
  return 0;
}
