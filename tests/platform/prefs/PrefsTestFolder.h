/*
 * A test fixture that makes a fresh temporary folder before a test and deletes it afterwards.
 * Tests give the store the path in `file_` and the callback from `sink()`, then look at the text
 * on disk, the folder's contents and the log lines gathered in `log_`.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/prefs/PrefStore.h"

namespace engine::testing {

// Each test gets its own empty folder for prefs.json and a log that records every line.
class PrefsTestFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "stuntway-prefs-XXXXXX").string();
    // mkdtemp writes the folder's real name over the six X's, so it needs the string's own
    // writable buffer; `pattern` holds the finished path afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "cannot create a test folder";
    folder_ = pattern;
    file_ = folder_ / "prefs.json";
  }

  void TearDown() override {
    std::error_code ignored;
    // A test may have taken the folder's permissions away, and without them its contents could not
    // be deleted.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(folder_, ignored);
  }

  PrefStore::LogSink sink() {
    // The callback holds `this`, so whatever keeps it must not log after the fixture is gone.
    return [this](const std::string& line) { log_.push_back(line); };
  }

  int logLinesContaining(const std::string& fragment) const {
    int count = 0;
    for (const std::string& line : log_) count += line.find(fragment) != std::string::npos ? 1 : 0;
    return count;
  }

  static std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }

  std::vector<std::string> folderListing() const {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder_)) names.push_back(item.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::vector<std::string> log_;
};

}  // namespace engine::testing
