#include <iostream>

#include "app/App.h"
#include "app/ParTimes.h"
#include "app/RunVerifier.h"

int main(int argc, char** argv) {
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
