// A level file: any bytes give a course or one error line naming the file.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/files/JsonText.h"
#include "scenes/course/CourseFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::CourseLoad load = game::parseCourse(text, "assets/levels/07.json");
  if (!load && (load.error.rfind("assets/levels/07.json: ", 0) != 0 || !engine::isValidUtf8(load.error))) std::abort();
  return 0;
}
