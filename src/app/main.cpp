#include <malloc.h>

#include <iostream>

#include "app/App.h"
#include "app/ParTimes.h"
#include "app/RunVerifier.h"
#include "platform/device/ProcessEnvironment.h"

int main(int argc, char** argv) {
  // The game takes no typed text, so it needs no compose table; yet X's input method,
  // opened as SDL's video starts, reads one before the window can open: in UTF-8 locales
  // half a megabyte, a character at a time (about 30 ms). The table named here is empty.
  // Set first, while the game has one thread; the programs it starts get the player's own.
  engine::overrideEnvironmentForThisProcess("XCOMPOSEFILE", "/dev/null");
  // One heap for every thread. By default each thread that allocates gets a heap of
  // its own and keeps its high-water mark for good; ours are the software renderer's
  // dozen raster threads and short helpers, which allocate little and seldom, so the
  // spare heaps cost resident memory (about 2 MiB) and buy no speed.
  mallopt(M_ARENA_MAX, 1);
  // Big blocks (pictures on their way to the driver, sounds being made, the driver's
  // own buffers) in mappings of their own, given back when freed. By default the first
  // big block freed raises the bar, later ones come from the heap, and the holes they
  // leave stay resident for good. The heap's top is given back only past a megabyte:
  // below that, what one frame frees the next takes again, and returning it each time
  // would cost a dozen system calls a frame.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
  game::Options options;
  if (auto status = game::parseOptions(argc, argv, options)) return *status;
  game::App::installSignalHandlers();
  try {
    if (!options.verify.empty()) return game::verifyGhostFile(options.verify);
    if (options.parTimes) return game::printParTimes();
    game::App app(options);
    return app.run();
  } catch (const std::exception& e) {
    std::cerr << "stuntway: " << e.what() << "\n";
    return 1;
  }
}
