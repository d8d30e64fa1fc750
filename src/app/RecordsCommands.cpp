/*
 * Registers two script commands over the current records book: one prints its records and file
 * path as JSON, the other switches the ghost car.
 */
#include "app/RecordsCommands.h"

#include "app/ScriptDriver.h"
#include "level/GhostCar.h"
#include "progress/RecordsBook.h"

namespace game {

void addRecordsCommands(ScriptDriver& driver) {
  driver.addCommand("records", [&driver](const std::vector<std::string>& args) {
    if (!args.empty()) throw ScriptError("expected: records");
    const RecordsBook& book = RecordsBook::current();
    driver.print({{"records", engine::Json::parse(serializeRecords(book.records()))}, {"file", book.file().string()}});
  });
  driver.addCommand("ghost", [](const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) throw ScriptError("expected: ghost on|off");
    RecordsBook::current().setGhostShown(args[0] == "on");
    // The car may not exist at this moment; then only the book's setting changes.
    if (GhostCar* ghost = GhostCar::instance.get()) ghost->show(args[0] == "on");
  });
}

}  // namespace game
