/*
 * Looks clips up in a library that makes them on first request and hands out pointers that voices
 * may keep. Results are compared with a clip synthesised directly from the same recipe, which
 * works because rendering is repeatable. Short clips are made at once and stay, while songs can be
 * made on another thread and dropped when nothing plays them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/audio/mix/ClipLibrary.h"

namespace engine::audio {
namespace {

TEST(ClipLibrary, FindsBuiltInClipsByNameAndKeepsThem) {
  ClipLibrary library;
  for (const char* name : {"click", "engine", "crash"}) {
    SCOPED_TRACE(name);
    const AudioClip* clip = library.find(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->samples, synthesiseClip(*findClipRecipe(name)).samples);
    // Voices hold on to the pointer, so a second lookup must not make a new clip.
    EXPECT_EQ(library.find(name), clip);
  }
}

TEST(ClipLibrary, LetsSongsGoOnlyWhenNothingPlaysThem) {
  ClipLibrary library;
  const AudioClip* click = library.find("click");
  const AudioClip* song = library.find("music_menu");
  // The test needs a song longer than kKeptSeconds, as shorter clips are kept even when the
  // callback says they are not playing.
  ASSERT_GT(findClipRecipe("music_menu")->seconds, ClipLibrary::kKeptSeconds);
  const AudioClip kept = synthesiseClip(*findClipRecipe("music_menu"));
  const std::size_t both = library.bytes();

  library.forgetUnplayed([&](const AudioClip& clip) { return &clip == song; });
  EXPECT_EQ(library.bytes(), both) << "a song that plays stays";
  // This frees the song, so the pointer in song must not be read from here on; the checks below
  // look it up again.
  library.forgetUnplayed([](const AudioClip&) { return false; });
  EXPECT_EQ(library.bytes(), both - kept.bytes()) << "the song goes, short clips stay";
  EXPECT_EQ(library.find("click"), click);
  ASSERT_NE(library.find("music_menu"), nullptr);
  EXPECT_EQ(library.find("music_menu")->samples, kept.samples) << "made again, the same";
}

TEST(ClipLibrary, SongsAreMadeOnAnotherThreadWhenAskedWithoutWaiting) {
  ClipLibrary library;
  EXPECT_NE(library.findWithoutWaiting("click"), nullptr) << "short clips are made at once";
  EXPECT_EQ(library.findWithoutWaiting("music_game"), nullptr) << "a song is not ready at once";
  const AudioClip* song = nullptr;
  // Allows at least five seconds of one-millisecond waits, and stops at the first non-null answer.
  for (int tries = 0; tries < 5000 && song == nullptr; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    song = library.findWithoutWaiting("music_game");
  }
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(library.find("music_game"), song);
  EXPECT_EQ(song->samples, synthesiseClip(*findClipRecipe("music_game")).samples);

  // find() waits for a song on its way; a library going away waits too.
  EXPECT_EQ(library.findWithoutWaiting("music_menu"), nullptr);
  ASSERT_NE(library.find("music_menu"), nullptr);
  EXPECT_EQ(library.find("music_menu")->frameCount(), findClipRecipe("music_menu")->frameCount());
  // Declared after library and so destroyed first, with its song probably still in the making; its
  // destructor has to let that work finish.
  ClipLibrary leftBehind;
  EXPECT_EQ(leftBehind.findWithoutWaiting("music_menu"), nullptr);
  // Null means either not ready yet or unknown, so a caller that keeps asking for a wrong name
  // never gets a clip.
  EXPECT_EQ(library.findWithoutWaiting("nope"), nullptr);
}

TEST(ClipLibrary, UnknownNamesGiveNull) {
  ClipLibrary library;
  // Names must match in full and in case: "music" does not find "music_menu".
  for (const char* name : {"", "Click", "jingle.wav", "music"}) EXPECT_EQ(library.find(name), nullptr) << name;
}

TEST(ClipLibrary, ThreadsAskingAtOnceGetTheSameClip) {
  ClipLibrary library;
  std::vector<const AudioClip*> found(4, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < found.size(); ++t) {
    // Each thread writes only its own slot of a vector that never grows, so found needs no lock.
    // The index is captured by value because the loop goes on changing it.
    threads.emplace_back([&, t] { found[t] = library.find("gear_shift"); });
  }
  for (std::thread& thread : threads) thread.join();
  ASSERT_NE(found[0], nullptr);
  for (const AudioClip* clip : found) EXPECT_EQ(clip, found[0]);
}

TEST(ClipLibrary, SharedLibraryIsOneInstance) {
  EXPECT_EQ(&ClipLibrary::shared(), &ClipLibrary::shared());
  EXPECT_NE(ClipLibrary::shared().find("slider_tick"), nullptr);
}

}  // namespace
}  // namespace engine::audio
