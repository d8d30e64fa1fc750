// The ad-id record: any bytes give the record or a RecordError naming the file,
// in text that is UTF-8 whatever the bytes were.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ads/Ad_Ids.h"
#include "ads/RecordFile.h"
#include "platform/files/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    game::Ad_Ids::parse(std::string_view(reinterpret_cast<const char*>(data), size), "ad_ids.json");
  } catch (const game::RecordError& e) {
    const std::string message = e.what();
    if (message.rfind("ad_ids.json: ", 0) != 0 || !engine::isValidUtf8(message)) std::abort();
  }
  return 0;
}
