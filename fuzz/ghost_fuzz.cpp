// A ghost file: any bytes give a ghost or say what is wrong with them; a ghost
// that decodes encodes to bytes that decode to the same run.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "level/GhostFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const game::GhostDecode decoded = game::decodeGhost(bytes);
  if (!decoded.ghost) {
    if (decoded.problem.empty()) std::abort();
    return 0;
  }
  const std::string encoded = game::encodeGhost(*decoded.ghost);
  const game::GhostDecode again = game::decodeGhost(encoded);
  if (!again.ghost || game::encodeGhost(*again.ghost) != encoded) std::abort();
  const game::Ghost& a = *decoded.ghost;
  const game::Ghost& b = *again.ghost;
  if (a.steps.size() != b.steps.size() || a.frames.size() != b.frames.size()) std::abort();
  for (std::size_t i = 0; i < a.steps.size(); ++i) {
    if (!(a.steps[i].pose == b.steps[i].pose) || !(a.steps[i].controls == b.steps[i].controls)) std::abort();
  }
  return 0;
}
