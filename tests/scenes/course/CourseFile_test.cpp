/*
 * Feeds course text to the parser and checks both outcomes: a course with its fields filled in, or
 * no course and a single error line that starts with the file's name. Most tests start from the
 * same small valid course as a JSON document, change it, turn it into text and parse that, so a
 * failure comes from the change alone. Others pass raw text that is not JSON or is cut short, or
 * go through files on disk and level indices. A load converts to true only when there is a course,
 * so tests check it before they read the course.
 */
#include "scenes/course/CourseFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/files/JsonText.h"
#include "scenes/course/CourseTestData.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

using nlohmann::json;

// Writes the document out as text first, so tests that edit JSON values still go through the whole
// text parser. The path is only a label for messages; no such file is opened.
CourseLoad parse(const json& doc) { return parseCourse(doc.dump(), "assets/levels/07.json"); }

TEST(CourseFile, ReadsEveryFieldOfAValidCourse) {
  CourseLoad load = parse(course_testing::smallCourse());
  ASSERT_TRUE(load) << load.error;
  const CourseFile& c = *load.course;
  EXPECT_EQ(c.name, "Test Run");
  EXPECT_EQ(c.timeLimit, 30);
  EXPECT_EQ(c.startPosition, (engine::Vec3{0, 10, 2}));
  // The counts and the optional colour are asserted before use, as indexing a short list or
  // reading an empty optional would be undefined behaviour rather than a failed test.
  ASSERT_EQ(c.pieces.size(), 3u);
  EXPECT_EQ(c.pieces[1].kind, PieceKind::Ramp);
  EXPECT_EQ(c.pieces[2].kind, PieceKind::Wedge);
  ASSERT_TRUE(c.pieces[1].color.has_value());
  EXPECT_EQ(*c.pieces[1].color, engine::Color::rgb(255, 136, 0));
  EXPECT_FALSE(c.pieces[0].color.has_value()) << "no colour: the piece kind's own";
  EXPECT_EQ(c.cameraShakes[0].rotation, (engine::Vec3{0, 90, 0}));
  EXPECT_EQ(c.checkpoints.size(), 1u);
  EXPECT_EQ(c.fires.size(), 1u);
  EXPECT_EQ(c.fireOuts.size(), 1u);
  ASSERT_EQ(c.racingLine.size(), 3u);
  EXPECT_EQ(c.racingLine[1].speed, 12);
}

// These four lists are optional and load as empty. Checkpoints and respawn volumes are not:
// leaving out the latter is an error in the table below.
TEST(CourseFile, ZonesAndShakersMayBeLeftOut) {
  json doc = course_testing::smallCourse();
  for (const char* key : {"slowMotionZones", "fires", "fireOuts", "cameraShakes"}) doc.erase(key);
  CourseLoad load = parse(doc);
  ASSERT_TRUE(load) << load.error;
  EXPECT_TRUE(load.course->slowMotionZones.empty());
}

// Each case breaks the valid course in one way; the message names the file, the
// field and what is wrong with it.
TEST(CourseFile, ABrokenFileIsRejectedWithAMessageNamingTheField) {
  struct Case {
    const char* what;
    // Gets the document by reference and edits it in place, so a case can change one number, erase
    // a key or replace the whole course with a list.
    std::function<void(json&)> breakIt;
    // The part after the file name. The loop puts the name in front, so the texts here stay the
    // same whatever label parse() uses.
    const char* error;
  };
  // The first cases break a field's form; those after the inner comment have sound fields but a
  // course that cannot be played. Some limits follow from the piece's own figures, as with the
  // bend, where a width of 8 makes 8 the smallest radius. The short deck shows how the run-off is
  // measured: a box 80 long centred on z = 40 ends at z = 80, the line ends at z = 38, and the 42
  // units between fall short of the 80 needed.
  const Case cases[] = {
      {"a size of two numbers", [](json& d) { d["pieces"][0]["size"] = {10, 1}; },
       "pieces[0].size: expected 3 numbers, got 2"},
      {"a size that is no list", [](json& d) { d["pieces"][0]["size"] = 4; }, "pieces[0].size: expected 3 numbers, got 4"},
      {"a position with a word in it", [](json& d) { d["pieces"][1]["position"][2] = "far"; },
       "pieces[1].position[2]: expected a number, got \"far\""},
      {"a flat piece", [](json& d) { d["pieces"][2]["size"][1] = 0; }, "pieces[2].size[1]: expected a positive number, got 0"},
      {"a number out of range", [](json& d) { d["start"]["position"][0] = 1e9; },
       "start.position[0]: expected a number within ±1e6, got 1e+09"},
      {"an unknown piece", [](json& d) { d["pieces"][1]["kind"] = "spiral"; },
       "pieces[1].kind: unknown piece \"spiral\" (expected box, ramp, wedge, curve, slope, loop, halfpipe, tunnel, boost or hazard)"},
      {"a field of another kind", [](json& d) { d["pieces"][1] = {{"kind", "curve"}, {"position", {0, 10, 0}}, {"size", {1, 1, 1}}}; },
       "pieces[1].size: unknown field"},
      {"a bend that does not bend",
       [](json& d) { d["pieces"][1] = {{"kind", "curve"}, {"position", {0, 10, 0}}, {"width", 8}, {"radius", 30}, {"angle", 0}}; },
       "pieces[1].angle: must not be 0 (a straight is a box)"},
      {"a bend tighter than the road is wide",
       [](json& d) { d["pieces"][1] = {{"kind", "curve"}, {"position", {0, 10, 0}}, {"width", 8}, {"radius", 5}, {"angle", 90}}; },
       "pieces[1].radius: expected 8 to 1000, got 5"},
      {"a loop that comes out into itself",
       [](json& d) { d["pieces"][1] = {{"kind", "loop"}, {"position", {0, 10, 0}}, {"width", 8}, {"radius", 10}, {"shift", 3}}; },
       "pieces[1].shift: must be at least the width, or the exit runs into the entry"},
      {"a wall of a slope",
       [](json& d) { d["pieces"][1] = {{"kind", "slope"}, {"position", {0, 10, 0}}, {"width", 8}, {"length", 10}, {"rise", 6}}; },
       "pieces[1].rise: expected -4 to 4, got 6"},
      {"rails in the middle", [](json& d) { d["pieces"][0]["rails"] = "middle"; },
       "pieces[0].rails: expected \"left\", \"right\" or \"both\", got \"middle\""},
      {"a hazard that spins",
       [](json& d) {
         // Replaces the whole piece instead of adding to it. A field left over from the old kind
         // would be reported as unknown, as in the curve with a size, and hide the fault meant
         // here.
         d["pieces"][1] = {{"kind", "hazard"}, {"position", {0, 12, 20}}, {"size", {2, 2, 2}}, {"motion", "spin"}, {"travel", 3}, {"period", 2}};
       },
       "pieces[1].motion: expected \"slide\" or \"swing\", got \"spin\""},
      {"a swing with no arm",
       [](json& d) {
         // The arm is required only because the motion is "swing"; the hazard is otherwise
         // complete, so the missing arm is the one thing to report.
         d["pieces"][1] = {{"kind", "hazard"}, {"position", {0, 12, 20}}, {"size", {2, 2, 2}}, {"motion", "swing"}, {"travel", 30}, {"period", 2}};
       },
       "pieces[1].arm: missing"},
      {"a boost past any car's speed",
       [](json& d) { d["pieces"][1] = {{"kind", "boost"}, {"position", {0, 10, 20}}, {"width", 4}, {"length", 3}, {"speed", 120}}; },
       "pieces[1].speed: expected 1 to 80, got 120"},
      {"a misspelt field", [](json& d) { d["pieces"][0]["colour"] = "#ffffff"; }, "pieces[0].colour: unknown field"},
      {"a colour by name", [](json& d) { d["pieces"][0]["color"] = "orange"; },
       "pieces[0].color: expected a colour like \"#ff8800\", got \"orange\""},
      {"a missing list", [](json& d) { d.erase("pieces"); }, "pieces: missing"},
      {"no pieces", [](json& d) { d["pieces"] = json::array(); }, "pieces: expected at least 1 entry, got 0"},
      {"no checkpoint", [](json& d) { d["checkpoints"] = json::array(); }, "checkpoints: expected at least 1 entry, got 0"},
      {"no respawn volume", [](json& d) { d.erase("respawnVolumes"); }, "respawnVolumes: missing"},
      {"a zone that is no object", [](json& d) { d["fires"][0] = json::array({1, 2, 3}); }, "fires[0]: expected an object, got a list of 3"},
      {"a zone without size", [](json& d) { d["fireOuts"][0].erase("size"); }, "fireOuts[0].size: missing"},
      {"a start that is null", [](json& d) { d["start"] = nullptr; }, "start: expected an object, got null"},
      {"a newer format", [](json& d) { d["format"] = 3; }, "format: expected 1 to 2, got 3 (a newer game wrote this file)"},
      {"a time limit in words", [](json& d) { d["timeLimit"] = "fast"; }, "timeLimit: expected a number, got \"fast\""},
      {"no time to finish", [](json& d) { d["timeLimit"] = 0; }, "timeLimit: expected a positive number, got 0"},
      {"an empty name", [](json& d) { d["name"] = ""; }, "name: must not be empty"},
      {"a one-point racing line", [](json& d) { d["racingLine"] = json::array({d["racingLine"][0]}); },
       "racingLine: expected at least 2 entries, got 1"},
      {"an impossible speed", [](json& d) { d["racingLine"][1]["speed"] = 200; }, "racingLine[1].speed: expected at most 80, got 200"},
      {"a standing speed", [](json& d) { d["racingLine"][1]["speed"] = 0; },
       "racingLine[1].speed: expected a positive number, got 0"},
      {"a list where the course should be", [](json& d) { d = json::array(); }, "expected an object, got a list of 0"},
      // Courses that load but cannot be played.
      {"a start in mid-air", [](json& d) { d["start"]["position"] = {0, 20, 2}; },
       "start.position: no piece under the start, so the car would fall at once"},
      {"a start off the end of the deck", [](json& d) { d["start"]["position"] = {0, 10, -3}; },
       "start.position: no piece under the start, so the car would fall at once"},
      {"a start inside a respawn volume", [](json& d) { d["respawnVolumes"][0] = {{"position", {0, 10, 20}}, {"size", {100, 10, 100}}}; },
       "start.position: inside respawnVolumes[0], so the car would respawn at once"},
      {"a line that stops short of the finish", [](json& d) { d["racingLine"][2]["position"] = {0, 10.5, 30}; },
       "racingLine[2]: the line must end inside the finish volume"},
      {"a line far from the start", [](json& d) { d["racingLine"][0]["position"] = {0, 10.5, 30}; },
       "racingLine[0]: 28.0 units from the start; the line must begin there"},
      {"two points in one place", [](json& d) { d["racingLine"][1]["position"] = {0, 10.5, 2.2}; },
       "racingLine[1]: less than 0.5 units from the point before it"},
      {"a stretch with nothing under it",
       [](json& d) { d["respawnVolumes"][0] = {{"position", {0, -5, 0}}, {"size", {100, 10, 30}}}; },
       "racingLine[1]: no respawn volume below this point, so a fall here would never end"},
      {"a checkpoint inside a respawn volume",
       [](json& d) { d["respawnVolumes"].push_back({{"position", {0, 12, 20}}, {"size", {4, 4, 4}}}); },
       "checkpoints[0].position: inside respawnVolumes[1]"},
      {"a deck that ends soon after the finish", [](json& d) { d["pieces"][0] = {{"kind", "box"}, {"position", {0, 9.5, 40}}, {"size", {10, 1, 80}}}; },
       "racingLine[2]: 42 units of flat road past the end of the line; a car stopped by the finish needs 80"},
      {"a hump on the run-off", [](json& d) { d["pieces"].push_back({{"kind", "wedge"}, {"position", {0, 10.25, 70}}, {"size", {10, 0.5, 10}}}); },
       "racingLine[2]: 26 units of flat road past the end of the line; a car stopped by the finish needs 80"},
      {"a line ending in mid-air", [](json& d) { d["racingLine"][2]["position"] = {0, 13.5, 38}; },
       "racingLine[2]: no road under the end of the line"},
  };
  for (const Case& c : cases) {
    // A fresh course for each case, so that one case's damage cannot reach the next.
    json doc = course_testing::smallCourse();
    c.breakIt(doc);
    CourseLoad load = parse(doc);
    EXPECT_FALSE(load) << c.what;
    // The whole message must match, so a second complaint or a changed wording fails. The case's
    // description tells which row it was.
    EXPECT_EQ(load.error, std::string("assets/levels/07.json: ") + c.error) << c.what;
  }
}

TEST(CourseFile, TextThatIsNotJsonSaysWhere) {
  CourseLoad load = parseCourse("{\n  \"format\": 1,\n  \"name\" \"x\"\n}", "assets/levels/03.json");
  EXPECT_FALSE(load);
  // rfind with position 0 can match only at the very start, so this is a "starts with" test. It
  // stops at "column" and leaves the rest of the parser's wording open.
  EXPECT_EQ(load.error.rfind("assets/levels/03.json: not valid JSON: parse error at line 3, column", 0), 0u) << load.error;
}

// Text no course could be, however odd, is one line naming the file: never an
// exception, a crash or a course.
TEST(CourseFile, TextThatCannotBeParsedIsOneLineNamingTheFile) {
  struct Case {
    const char* what;
    std::string text;
    // Compared as a beginning only, since the JSON library may add details of its own after it.
    const char* error;  // after "assets/levels/07.json: "
  };
  // The nested text is a single line of brackets, so the 65th one, the first past the limit of 64,
  // stands at column 65. It is refused there, long before the depth of 70,000. In the name, the
  // byte E9 opens a longer UTF-8 sequence but a quote follows it, so the text is invalid. The last
  // case stays under the depth limit, and its message gives the list's length instead of its
  // contents.
  const Case cases[] = {
      {"a number past double range", R"({"format": 1, "timeLimit": 1e400})", "not valid JSON: number overflow parsing '1e400'"},
      {"nested 70 000 deep", std::string(70000, '[') + std::string(70000, ']'),
       "nested more than 64 levels deep at line 1, column 65"},
      {"a name that is not UTF-8", "{\"format\": 1, \"name\": \"caf\xE9\"}", "not valid JSON: parse error at line 1"},
      {"a deep value where a string belongs", R"({"format": 1, "name": [[[[[[1]]]]]]})", "name: expected a string, got a list of 1"},
  };
  for (const Case& c : cases) {
    CourseLoad load = parseCourse(c.text, "assets/levels/07.json");
    EXPECT_FALSE(load) << c.what;
    EXPECT_EQ(load.error.rfind(std::string("assets/levels/07.json: ") + c.error, 0), 0u) << c.what << ": " << load.error;
    // An error that quotes the file could carry its bad bytes along, and then the message could
    // not be shown or stored as text.
    EXPECT_TRUE(engine::isValidUtf8(load.error)) << c.what << ": a message is text even when the file is not";
  }
  testing_support::TempDir dir;
  // The path exists but is a directory, which has its own message, distinct from a file that
  // cannot be read.
  EXPECT_EQ(loadCourseFile(dir.path(), "assets/levels/08.json").error, "assets/levels/08.json: is a folder, not a file");
}

// A file cut off anywhere (a crash while saving, a bad download) is an error
// naming the file, never a crash or a course.
TEST(CourseFile, AFileCutShortAtAnyPointIsRejected) {
  const std::string text = course_testing::smallCourse().dump();
  // Runs from the empty text to one character short of the whole. The full length is left out
  // because it is valid. The compact dump ends with the closing brace, so each shorter piece is
  // incomplete.
  for (size_t length = 0; length < text.size(); ++length) {
    CourseLoad load = parseCourse(text.substr(0, length), "cut.json");
    // Stops at the first length that goes wrong, as one fault here would probably repeat for
    // thousands of others.
    ASSERT_FALSE(load) << "cut at " << length;
    ASSERT_EQ(load.error.rfind("cut.json: ", 0), 0u) << load.error;
  }
}

TEST(CourseFile, AMissingFileIsAnErrorNamingIt) {
  testing_support::TempDir dir;
  // The first argument is where to read and the second the name to show, so the message has the
  // short name and not the temporary folder.
  CourseLoad load = loadCourseFile(dir.path() / "31.json", "assets/levels/31.json");
  EXPECT_FALSE(load);
  EXPECT_EQ(load.error, "assets/levels/31.json: cannot be read");
  // Level indices count from 0, so 30 is the first one past the end, and -1 the first before the
  // start.
  EXPECT_FALSE(loadLevelCourse(30));
  EXPECT_EQ(loadLevelCourse(-1).error, "level index -1: expected 0 to 29");
}

TEST(CourseFile, AFileOnDiskLoadsUnderTheNameItIsShownBy) {
  testing_support::TempDir dir;
  // The stream is a temporary that closes at the end of this statement, so the text is fully on
  // disk before the load on the next line. The indented dump also makes this a file of many lines,
  // unlike the compact text used elsewhere.
  std::ofstream(dir.path() / "01.json") << course_testing::smallCourse().dump(2);
  CourseLoad load = loadCourseFile(dir.path() / "01.json");
  ASSERT_TRUE(load) << load.error;
  // Without a second argument, the path itself becomes the name kept in the course.
  EXPECT_EQ(load.course->source, (dir.path() / "01.json").string());
}

}  // namespace
}  // namespace game
