// The preference file: any bytes give a problem or entries, never a crash; and what
// the reader accepts, written back and read again, is the same entries bit for bit.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/files/JsonText.h"
#include "platform/prefs/PrefsFile.h"

namespace {

bool sameEntries(const std::vector<engine::PrefEntry>& a, const std::vector<engine::PrefEntry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].key != b[i].key || a[i].value.index() != b[i].value.index()) return false;
    if (const float* f = std::get_if<float>(&a[i].value)) {
      if (std::bit_cast<std::uint32_t>(*f) != std::bit_cast<std::uint32_t>(std::get<float>(b[i].value))) return false;
    } else if (a[i].value != b[i].value) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::ParsedPrefs parsed = engine::parsePrefs(text, "prefs.json");
  // Each message is one line of text, whatever the file holds.
  if (!engine::isValidUtf8(parsed.problem)) std::abort();
  for (const std::string& line : parsed.badEntries) {
    if (!engine::isValidUtf8(line)) std::abort();
  }
  if (parsed.format != engine::kPrefsFormatVersion || !parsed.problem.empty()) return 0;
  // The store keeps one value per key, in key order.
  std::map<std::string, engine::PrefEntry> byKey;
  for (auto& entry : parsed.entries) byKey.insert_or_assign(entry.key, entry);
  std::vector<engine::PrefEntry> entries;
  for (auto& [key, entry] : byKey) entries.push_back(entry);
  const engine::ParsedPrefs again = engine::parsePrefs(engine::serializePrefs(entries), "prefs.json");
  if (!again.clean() || !sameEntries(entries, again.entries)) std::abort();
  return 0;
}
