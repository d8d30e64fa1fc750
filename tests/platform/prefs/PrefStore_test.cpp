/*
 * Runs a preference store against a real folder and checks what it keeps in memory, what reaches
 * the disk and what it logs. A typical test fills one store, saves it with sync() or by letting it
 * go out of scope, and opens another on the same path to see what was loaded. Loading happens in
 * the constructor, so tests of damaged files write the text first. Log lines are gathered in log_,
 * and their number is often part of the check, as one problem should give one line. The final test
 * covers the default path, which depends on the environment.
 */
#include "platform/prefs/PrefStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/prefs/PrefsTestFolder.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

using PrefStoreTest = PrefsTestFolder;

TEST_F(PrefStoreTest, ReadsEachTypeBackAndZeroForAbsentOrOtherTypedKeys) {
  PrefStore store(file_, sink());
  store.setInt("laps", 7);
  store.setFloat("volume", 0.25f);
  store.setString("name", "Ada");

  EXPECT_EQ(store.getInt("laps"), 7);
  EXPECT_EQ(store.getFloat("volume"), 0.25f);
  EXPECT_EQ(store.getString("name"), "Ada");

  // No conversions between types: a mistyped read is as good as an absent key.
  EXPECT_EQ(store.getFloat("laps"), 0.0f);
  EXPECT_EQ(store.getString("laps"), "");
  EXPECT_EQ(store.getInt("volume"), 0);
  EXPECT_EQ(store.getInt("name"), 0);
  EXPECT_EQ(store.getInt("missing"), 0);
  EXPECT_EQ(store.getFloat("missing"), 0.0f);
  EXPECT_EQ(store.getString("missing"), "");
  EXPECT_FALSE(store.hasKey("missing"));
  EXPECT_FALSE(store.hasKey("Laps")) << "keys are case-sensitive";

  // Setting another type replaces the value and its type.
  store.setString("laps", "seven");
  // The old 7 must not survive under the int type: a key holds one value of one type.
  EXPECT_EQ(store.getInt("laps"), 0);
  EXPECT_EQ(store.getString("laps"), "seven");

  store.deleteKey("volume");
  EXPECT_FALSE(store.hasKey("volume"));
  EXPECT_EQ(store.getFloat("volume"), 0.0f);

  const std::vector<PrefEntry> entries = store.entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "laps");
  EXPECT_EQ(entries[0].type, PrefType::String);
  EXPECT_EQ(entries[1].key, "name");
  EXPECT_EQ(std::get<std::string>(entries[1].value), "Ada");
  // Reading an absent or mistyped key is normal use and leaves no log line.
  EXPECT_TRUE(log_.empty());
}

TEST_F(PrefStoreTest, ChangedOnlyWhenAValueReallyChanges) {
  PrefStore store(file_, sink());
  EXPECT_FALSE(store.changed());

  // The steps share one store and run in order, each starting from the value the one before it
  // left behind.
  struct Step {
    const char* what;
    std::function<void()> act;
    bool changes;
  };
  // Since -0.0f == 0.0f is true, the third step fails if the store compares floats with == instead
  // of by their bits.
  const std::vector<Step> steps = {
      {"first set", [&] { store.setFloat("speed", 0.0f); }, true},
      {"same value again", [&] { store.setFloat("speed", 0.0f); }, false},
      {"-0.0 after 0.0 is a different float", [&] { store.setFloat("speed", -0.0f); }, true},
      {"same number as another type", [&] { store.setInt("speed", 0); }, true},
      {"delete an absent key", [&] { store.deleteKey("nothing"); }, false},
      {"delete a present key", [&] { store.deleteKey("speed"); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(store.changed(), step.changes);
    // The flush clears the flag, so the next step's result is its own.
    store.flush();
    EXPECT_FALSE(store.changed());
  }
}

TEST_F(PrefStoreTest, ValuesReadBackIdenticallyAfterAReload) {
  // These are floats that careless printing loses: values that need all their digits, the largest
  // and smallest normal values, subnormals such as 1e-40f, and both zeros.
  const std::vector<float> awkwardFloats = {
      0.1f, 0.3f, 1.0f / 3.0f, 1e-38f, std::numeric_limits<float>::min(),
      std::numeric_limits<float>::denorm_min(), 1e-40f, -3e-42f, 3.4e38f,
      std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -0.0f, 0.0f,
      16777216.0f, std::nextafter(1.0f, 2.0f), 123456.789f, -2.5e-7f};
  const std::vector<std::pair<std::string, int>> ints = {
      {"min", std::numeric_limits<int>::min()}, {"max", std::numeric_limits<int>::max()}, {"zero", 0}, {"neg", -42}};
  // Two keys differ only in case, one is empty, and others hold quotes, line breaks or non-ASCII
  // text that has to be escaped or kept as UTF-8. The length 12 is passed explicitly because a
  // plain literal would end at the NUL: 6 + 1 + 5 characters.
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"Name", "upper-case key"},
      {"name", "lower-case key"},
      {"", "empty key"},
      {"quote\" back\\slash\nnewline", "tab\there \"quoted\""},
      {"ünïcödé 🏁", "日本語 ✓"},
      {"nul", std::string("before\0after", 12)},
      {"control", "\x01\x1f\r\b\f\x7f"},
      {"empty", ""}};
  {
    PrefStore store(file_, sink());
    for (std::size_t i = 0; i < awkwardFloats.size(); ++i) store.setFloat("f" + std::to_string(i), awkwardFloats[i]);
    for (const auto& [key, value] : ints) store.setInt(key, value);
    for (const auto& [key, value] : strings) store.setString(key, value);
    store.sync();
  }

  PrefStore reloaded(file_, sink());
  for (std::size_t i = 0; i < awkwardFloats.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "float " << awkwardFloats[i]);
    // Compared by bits, because EXPECT_EQ on the floats would accept 0.0 where -0.0 was saved.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(reloaded.getFloat("f" + std::to_string(i))),
              std::bit_cast<std::uint32_t>(awkwardFloats[i]));
  }
  for (const auto& [key, value] : ints) EXPECT_EQ(reloaded.getInt(key), value) << key;
  for (const auto& [key, value] : strings) EXPECT_EQ(reloaded.getString(key), value) << key;
  // 17 floats, 4 ints and 8 strings make 29. A lower count would mean that two keys had been
  // merged, a higher one that something had been added.
  EXPECT_EQ(reloaded.entries().size(), awkwardFloats.size() + ints.size() + strings.size());
  EXPECT_TRUE(log_.empty()) << log_.front();

  // The file is the documented shape, and plain floats stay plain for whoever opens it.
  const nlohmann::json doc = nlohmann::json::parse(readText(file_));
  EXPECT_EQ(doc["format"], 1);
  // Compares the whole object, so an extra member in the entry would fail as well.
  EXPECT_EQ(doc["prefs"]["max"], (nlohmann::json{{"type", "int"}, {"value", 2147483647}}));
  EXPECT_EQ(doc["prefs"]["Name"]["type"], "string");
  EXPECT_EQ(doc["prefs"]["f0"]["type"], "float");
  // Widened to double, 0.1f prints as 0.10000000149011612. The file must hold the shortest text
  // that reads back as the same float.
  EXPECT_NE(readText(file_).find("\"value\": 0.1}"), std::string::npos);
}

TEST_F(PrefStoreTest, RefusesValuesTheFileCouldNotHold) {
  PrefStore store(file_, sink());
  store.setFloat("speed", 1.0f);
  // Saving the good value first leaves changed() false, so the check below shows that a refused
  // set does not mark the store as changed.
  store.flush();

  // JSON has no way to write NaN or infinity as a number.
  store.setFloat("speed", std::nanf(""));
  store.setFloat("speed", std::numeric_limits<float>::infinity());
  store.setString("name", "caf\xE9");          // Latin-1, not UTF-8
  store.setInt("bad\xC0\xAFkey", 1);          // overlong '/'
  // A surrogate code point encoded as three bytes, which UTF-8 forbids.
  store.setString("surrogate", "\xED\xA0\x80");

  EXPECT_EQ(store.getFloat("speed"), 1.0f);
  EXPECT_FALSE(store.hasKey("name"));
  EXPECT_FALSE(store.hasKey("surrogate"));
  EXPECT_EQ(store.entries().size(), 1u);
  EXPECT_FALSE(store.changed());
  // One line for each of the five refused sets, two of which concern speed.
  EXPECT_EQ(log_.size(), 5u);
  EXPECT_EQ(logLinesContaining("\"speed\" not set"), 2);
  EXPECT_EQ(logLinesContaining("\"name\" not set"), 1);
}

TEST_F(PrefStoreTest, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* what;
    std::string text;
    std::string logNames;  // The log line must point at the fault.
  };
  const std::string good = R"("best": {"type": "int", "value": 3})";
  // Each text is unusable as a whole, so no entry can be rescued from it. 1e400 is valid JSON but
  // exceeds the range of a double. The deep nesting must be stopped by a depth limit before it can
  // exhaust the stack. The last text is valid too, but its 1,048,576 leading spaces push it over
  // the size limit.
  const std::vector<Case> cases = {
      {"empty file", "", "parse error"},
      {"not JSON", "format = 1", "parse error"},
      {"cut off mid-write", R"({"format": 1, "prefs": {"laps": {"type": "int", "val)", "parse error"},
      {"not UTF-8", "{\"format\": 1, \"prefs\": {\"caf\xE9\": {\"type\": \"int\", \"value\": 1}}}", "parse error"},
      {"top level is a list", "[1, 2]", "expected an object, got a list of 2"},
      {"no format", R"({"prefs": {}})", "format"},
      {"format is text", R"({"format": "1", "prefs": {}})", "format"},
      {"format zero", R"({"format": 0, "prefs": {}})", "format"},
      {"no prefs", R"({"format": 1})", "prefs"},
      {"prefs is a list", R"({"format": 1, "prefs": []})", "prefs"},
      {"a number past double range", R"({"format": 1, "prefs": {"gain": {"type": "float", "value": 1e400}}})",
       "number overflow"},
      {"nested 70 000 deep", R"({"format": 1, "prefs": )" + std::string(70000, '[') + std::string(70000, ']') + "}",
       "nested more than 64 levels deep"},
      {"larger than a preference file can be", std::string(1 << 20, ' ') + R"({"format": 1, "prefs": {}})", "more than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from an empty folder lets the listing below contain nothing but what this store
    // left there.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    writeText(file_, c.text);
    log_.clear();

    PrefStore store(file_, sink());

    EXPECT_TRUE(store.entries().empty()) << "nothing from a bad file is half-loaded";
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(c.logNames), std::string::npos) << log_[0];
    EXPECT_FALSE(fs::exists(file_));
    const std::vector<std::string> names = folderListing();
    // Just the moved file: the store writes no fresh one until there is something to save.
    ASSERT_EQ(names.size(), 1u);
    // rfind with position 0 tests for a prefix; what follows it in the name is left open.
    EXPECT_EQ(names[0].rfind("prefs.json.bad-", 0), 0u) << names[0];
    EXPECT_NE(log_[0].find(names[0]), std::string::npos) << "the log says where the file went: " << log_[0];
    EXPECT_EQ(readText(folder_ / names[0]), c.text) << "the moved file is kept byte for byte";

    store.setInt("laps", 1);
    store.sync();
    // Opens a second store while the first is still alive, so the value has to come from the file
    // that sync() wrote.
    EXPECT_EQ(PrefStore(file_, sink()).getInt("laps"), 1) << "a fresh file replaces the bad one";
  }
}

// One bad entry must not cost the player the rest: the file is set aside as it was,
// every good entry is kept and saved to a fresh file straight away.
TEST_F(PrefStoreTest, ABadEntryIsSetAsideAndEveryGoodEntryIsKept) {
  struct Case {
    const char* what;
    std::string entry;
    std::string logNames;
  };
  // The expected text is the path to the faulty member, so the log leads straight to it. Two
  // numbers sit just beyond what their type holds: 2147483648 is one more than the largest int,
  // and 1e39 exceeds the float maximum of about 3.4e38 while still fitting a double, so it parses
  // and fails later as an entry.
  const std::vector<Case> cases = {
      {"entry is a bare number", R"("laps": 3)", "prefs[\"laps\"]"},
      {"unknown type", R"("sound": {"type": "bool", "value": true})",
       "prefs[\"sound\"].type"},
      {"no value", R"("laps": {"type": "int"})", "prefs[\"laps\"].value"},
      {"int holding text", R"("laps": {"type": "int", "value": "3"})",
       "prefs[\"laps\"].value"},
      {"int holding a fraction", R"("laps": {"type": "int", "value": 2.5})",
       "prefs[\"laps\"].value"},
      {"int past 32 bits", R"("laps": {"type": "int", "value": 2147483648})",
       "prefs[\"laps\"].value"},
      {"float holding text", R"("gain": {"type": "float", "value": "x"})",
       "prefs[\"gain\"].value"},
      {"float past float range", R"("gain": {"type": "float", "value": 1e39})",
       "prefs[\"gain\"].value"},
      {"string holding a number", R"("name": {"type": "string", "value": 5})",
       "prefs[\"name\"].value"},
      {"int holding a score with a fraction", R"("unlockedLevels": {"type": "int", "value": 1230.5})",
       "prefs[\"unlockedLevels\"].value: expected an int from -2147483648 to 2147483647, got 1230.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The bad entry stands between two good ones, so loading must neither stop at it nor drop what
    // came before.
    const std::string text = R"({"format": 1, "prefs": {"best": {"type": "int", "value": 3}, )" + c.entry +
                             R"(, "driver": {"type": "string", "value": "Ada"}}})";
    writeText(file_, text);
    log_.clear();
    {
      PrefStore store(file_, sink());
      EXPECT_EQ(store.getInt("best"), 3);
      EXPECT_EQ(store.getString("driver"), "Ada");
      EXPECT_EQ(store.entries().size(), 2u) << "only the bad entry is dropped";
      ASSERT_EQ(log_.size(), 1u);
      EXPECT_NE(log_[0].find(file_.string() + ": " + c.logNames), std::string::npos) << log_[0];
      EXPECT_NE(log_[0].find("keeping the 2 good entries"), std::string::npos) << log_[0];
    }
    const std::vector<std::string> names = folderListing();
    ASSERT_EQ(names.size(), 2u);
    // The set-aside copy is the second name, because prefs.json is a prefix of it and sorts first.
    EXPECT_EQ(readText(folder_ / names[1]), text) << "the bad file is kept byte for byte";
    // No value was set in this case, so the fresh file can only come from the loading itself.
    EXPECT_EQ(PrefStore(file_, sink()).getInt("best"), 3) << "the good entries are saved without waiting for a change";
  }
}

// A folder, FIFO or device at the preference path is not the player's file: it is
// neither read (a FIFO would block start-up), moved aside nor replaced.
TEST_F(PrefStoreTest, SomethingOtherThanAFileIsLeftAloneAndNothingIsSaved) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* logNames;
  };
  // Reading /dev/zero would never reach an end, so the kind of file has to be checked before its
  // content is read.
  const Case cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder"},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a pipe"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "is a device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    c.make(file_);
    log_.clear();
    // fs::status follows links, so for the symlink this is the type of the device behind it.
    const fs::file_type before = fs::status(file_).type();
    {
      PrefStore store(file_, sink());
      EXPECT_TRUE(store.entries().empty());
      store.setInt("laps", 1);
      EXPECT_EQ(store.getInt("laps"), 1) << "the game still runs on the in-memory store";
      store.sync();
    }
    // The one line comes from opening the store; the later set and sync add none.
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(c.logNames), std::string::npos) << log_[0];
    EXPECT_EQ(fs::status(file_).type(), before);
    // One name means that neither a temporary file nor a .bad- copy was made beside the object.
    EXPECT_EQ(folderListing(), std::vector<std::string>{"prefs.json"});
  }
}

// The temporary file is made in the real file's folder with O_EXCL|O_NOFOLLOW: a
// link planted under its name redirects nothing, and a symlinked preference file
// stays a symlink whose target gets the new text.
TEST_F(PrefStoreTest, SavingFollowsNoPlantedLinkAndKeepsASymlinkedFile) {
  const fs::path victim = folder_ / "victim.txt";
  writeText(victim, "keep me");
  // Opening this name and writing through it would overwrite victim.txt.
  fs::create_symlink(victim, folder_ / "prefs.json.tmp");
  {
    PrefStore store(file_, sink());
    store.setInt("laps", 4);
  }
  EXPECT_EQ(readText(victim), "keep me");
  EXPECT_EQ(PrefStore(file_, sink()).getInt("laps"), 4);

  // For the second half the saved file moves to another folder and a link takes its place, so
  // reading and saving both have to go through the link.
  const fs::path real = folder_ / "dotfiles" / "prefs.json";
  fs::create_directories(real.parent_path());
  fs::rename(file_, real);
  fs::create_symlink(real, file_);
  {
    PrefStore store(file_, sink());
    EXPECT_EQ(store.getInt("laps"), 4);
    store.setInt("laps", 5);
  }
  // Renaming a temporary file onto the link itself would have turned it into a regular file and
  // left the target with the old value.
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_EQ(PrefStore(real, sink()).getInt("laps"), 5);
  EXPECT_FALSE(fs::exists(folder_ / "prefs.json.tmp"));
  EXPECT_TRUE(log_.empty()) << log_.front();

  // A bad file behind the link: its target is set aside, the link kept.
  writeText(real, "{");
  {
    PrefStore store(file_, sink());
    store.setInt("laps", 6);
  }
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_EQ(PrefStore(real, sink()).getInt("laps"), 6);
  // Counts the target's folder, since the .bad- copy belongs beside the real file rather than
  // beside the link.
  EXPECT_EQ(std::distance(fs::directory_iterator(real.parent_path()), fs::directory_iterator()), 2) << "prefs.json and its .bad- copy";
}

// What is saved must load again: a store that outgrew the size the reader accepts is
// not written (the old file stays) until it shrinks.
TEST_F(PrefStoreTest, AStoreTooLargeToLoadAgainIsNotSaved) {
  PrefStore store(file_, sink());
  store.setInt("laps", 1);
  store.sync();
  // Kept to show that the refused save leaves the earlier file exactly as it was.
  const std::string saved = readText(file_);
  // The text alone is 1 MiB, so the JSON around it takes the file over the limit.
  store.setString("blob", std::string(1 << 20, 'x'));
  store.sync();
  EXPECT_EQ(readText(file_), saved);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("more than the 1.0 MiB a preferences file may hold"), std::string::npos) << log_[0];
  // Removing the blob brings the store back under the limit, and the next sync can write again.
  store.deleteKey("blob");
  store.sync();
  EXPECT_EQ(PrefStore(file_, sink()).getInt("laps"), 1);
  // The file holds laps = 1 with or without the second save, so it is this line that shows saving
  // has resumed.
  EXPECT_EQ(log_.size(), 2u) << "and one line when saving works again";
}

TEST_F(PrefStoreTest, TwoBadFilesInOneSecondAreBothKept) {
  writeText(file_, "first");
  PrefStore first(file_, sink());
  // The second bad file appears right after the first was moved away, so their .bad- names may
  // clash; neither copy may overwrite the other.
  writeText(file_, "second");
  PrefStore second(file_, sink());

  const std::vector<std::string> names = folderListing();
  ASSERT_EQ(names.size(), 2u);
  std::vector<std::string> texts = {readText(folder_ / names[0]), readText(folder_ / names[1])};
  // Sorted because the order of the names need not match the order in which the files were
  // written.
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PrefStoreTest, NewerFormatIsLeftUntouched) {
  // What a later build may write, including shapes this build would call broken.
  const std::string newer = R"({"format": 2, "prefs": [{"key": "laps", "int": 9}], "profiles": {}})";
  writeText(file_, newer);

  {
    PrefStore store(file_, sink());
    EXPECT_TRUE(store.entries().empty());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("format 2"), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find("untouched"), std::string::npos) << log_[0];

    store.setInt("laps", 1);
    EXPECT_EQ(store.getInt("laps"), 1) << "the game still runs on the in-memory store";
    // The flush, the sync and the end of the scope are three chances to write, and the newer file
    // must survive them all.
    store.flush();
    store.sync();
  }

  EXPECT_EQ(readText(file_), newer);
  EXPECT_EQ(folderListing(), std::vector<std::string>{"prefs.json"});
  EXPECT_EQ(log_.size(), 1u);
}

TEST_F(PrefStoreTest, QuitWithoutSyncStillSavesEverything) {
  {
    PrefStore store(file_, sink());
    store.setInt("flushed", 1);
    store.flush();
    // Changed after the last flush, so saving it is left to the destructor.
    store.setInt("neverFlushed", 2);
  }
  PrefStore reloaded(file_, sink());
  EXPECT_EQ(reloaded.getInt("flushed"), 1);
  EXPECT_EQ(reloaded.getInt("neverFlushed"), 2);
}

TEST_F(PrefStoreTest, CreatesMissingFolders) {
  // Two folder levels are missing, so creating just the parent would not be enough.
  const fs::path nested = folder_ / "data" / "stuntway" / "prefs.json";
  {
    PrefStore store(nested, sink());
    store.setString("name", "Ada");
  }
  EXPECT_EQ(PrefStore(nested, sink()).getString("name"), "Ada");
  // A missing file or folder is the normal first start and is not reported.
  EXPECT_TRUE(log_.empty()) << log_.front();
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string at once, because the pointer from getenv may become invalid when the
    // variable is changed.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  // A variable that was unset before is removed again rather than left empty.
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  // Keeps the pointer without copying the text, so the name must outlive this object; string
  // literals do.
  const char* name_;
  // Empty if the variable was not set, which differs from its being set to an empty string.
  std::optional<std::string> old_;
};

TEST(PrefStoreDefaultPath, FollowsXdgDataHomeElseHome) {
  struct Case {
    std::optional<std::string> dataHome;
    fs::path expected;
  };
  // nullopt unsets the variable. An empty or relative value counts as unset too, so those cases
  // fall back to the folder under HOME.
  const std::vector<Case> cases = {
      {"/srv/data", "/srv/data/stuntway/prefs.json"},
      {std::nullopt, "/home/ada/.local/share/stuntway/prefs.json"},
      {"", "/home/ada/.local/share/stuntway/prefs.json"},
      {"relative/data", "/home/ada/.local/share/stuntway/prefs.json"},  // ignored, as XDG says
  };
  const ScopedEnv home("HOME", "/home/ada");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataHome.value_or("(unset)"));
    // Lives for one pass of the loop, so the old value is restored before the next case sets its
    // own.
    const ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    EXPECT_EQ(PrefStore::defaultPath(), c.expected);
  }
}

}  // namespace
}  // namespace engine::testing
