#include <iostream>

#include "app/App.h"

int main(int argc, char** argv) {
  game::Options options;
  if (auto status = game::parseOptions(argc, argv, options)) return *status;
  game::App::installSignalHandlers();
  try {
    game::App app(options);
    return app.run();
  } catch (const std::exception& e) {
    std::cerr << "stuntway: " << e.what() << "\n";
    return 1;
  }
}
