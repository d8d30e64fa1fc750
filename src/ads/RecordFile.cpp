/*
 * Turns a JSON data record into checked values. open() reads the file under a size cap and hands
 * its text to parse(), which builds the reader. The field methods all go through require(), which
 * notes each name in read_. finish() compares the document with those notes, so it belongs after
 * the last read.
 */
#include "ads/RecordFile.h"

#include "platform/files/JsonText.h"
#include "platform/files/RegularFile.h"

namespace game {

namespace {
// The records are a few hundred bytes; anything larger is not one.
constexpr std::size_t kMaxRecordBytes = 64 * 1024;
}  // namespace

RecordReader RecordReader::open(const std::filesystem::path& file) {
  const engine::FileText read = engine::readRegularFile(file, kMaxRecordBytes);
  switch (read.status) {
    case engine::FileText::Status::Read: return parse(read.text, file.string());
    case engine::FileText::Status::Absent: throw RecordError(file.string() + ": cannot be read");
    default: throw RecordError(file.string() + ": " + read.problem);
  }
}

RecordReader RecordReader::parse(std::string_view text, const std::string& source) {
  engine::JsonText parsed = engine::parseJson(text);
  if (!parsed.ok()) throw RecordError(engine::FieldReader::message(source, "", parsed.problem));
  return RecordReader(std::move(parsed.value), source);
}

// Members are initialised in declaration order, so document_ must stay declared before reader_,
// which dereferences it here.
RecordReader::RecordReader(nlohmann::json document, std::string source)
    : document_(std::make_unique<const nlohmann::json>(std::move(document))), reader_(*document_, std::move(source)) {
  reader_.object();
}

engine::FieldReader RecordReader::require(const std::string& field) {
  engine::FieldReader value = reader_.field(field);
  read_.insert(field);
  return value;
}

std::string RecordReader::text(const std::string& field) { return require(field).text(); }

bool RecordReader::flag(const std::string& field) { return require(field).flag(); }

int RecordReader::choice(const std::string& field, std::span<const char* const> names) {
  return require(field).choice(names);
}

// With {"a": 1, "b": 2} and only a read, b is missing from read_ and is reported as "b: unknown
// field". Calling this early would reject fields still to be read.
void RecordReader::finish() const {
  for (const auto& [key, value] : document_->items()) {
    if (!read_.count(key)) reader_.fail(engine::shortened(key, 80) + ": unknown field");
  }
}

}  // namespace game
