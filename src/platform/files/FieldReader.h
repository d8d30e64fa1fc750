#pragma once
// Walking a parsed file field by field, with one wording for every loader's
// errors: "FILE: path.to.field: expected X, got Y", e.g.
//   assets/levels/07.json: pieces[3].size: expected 3 numbers, got 2
//   prefs.json: prefs["laps"].value: expected an int, got "3"
// Y quotes a scalar as the file has it (a long string is cut short) and names a
// container only by kind and size ("a list of 4", "an object"), so a message never
// prints a whole value, however large or deep.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// A file that cannot be used; what() is the whole line, file name first.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FieldReader {
 public:
  // The whole file's value; `file` is how messages name the file.
  FieldReader(const nlohmann::json& value, std::string file);

  const nlohmann::json& value() const { return value_; }
  const std::string& path() const { return path_; }  // "" for the whole file

  // A member of this object: missing -> "FILE: path.key: missing".
  FieldReader field(std::string_view key) const;
  bool has(std::string_view key) const;
  // An element of this list (see list()).
  FieldReader element(std::size_t index) const;
  // Every member of this object, with its path written prefs["key"], for objects
  // whose keys are data rather than field names.
  void forEachEntry(const std::function<void(const std::string& key, const FieldReader& entry)>& visit) const;

  // Typed reads of this value; each throws FileError on a mismatch.
  void object() const;                               // "expected an object"
  std::size_t list(std::size_t minimum = 0) const;   // the size; "expected at least 2 entries, got 1"
  std::string text() const;                          // "expected a string"
  bool flag() const;                                 // "expected true or false"
  double number() const;                             // any JSON number
  std::int64_t integer(std::int64_t low, std::int64_t high) const;  // "expected an int from low to high"
  int choice(std::span<const char* const> names) const;             // the index of the name read
  // Every member of this object is one of `known`; anything else is "unknown field".
  void allowOnly(std::initializer_list<std::string_view> known) const;

  // "FILE: path: expected WHAT, got <this value>".
  [[noreturn]] void expected(std::string_view what) const;
  // "FILE: path: PROBLEM".
  [[noreturn]] void fail(std::string_view problem) const;

  // How a message shows a value: 42, "text", true, null, a list of 3, an object.
  static std::string describe(const nlohmann::json& value);
  // "FILE: path: problem" (either part may be empty).
  static std::string message(std::string_view file, std::string_view path, std::string_view problem);

 private:
  FieldReader(const nlohmann::json& value, std::string file, std::string path);

  const nlohmann::json& value_;
  std::string file_;
  std::string path_;
};

}  // namespace engine
