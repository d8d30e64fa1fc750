/*
 * Sends a small hand-built run through encodeGhost and decodeGhost, measures what quantising a
 * pose loses, and damages encoded bytes to see them refused. smallGhost feeds both the round trip
 * and the damage cases, while the pose test works on GhostPose alone. A decode answers with a
 * ghost or, when it refuses, with a problem text, so the tests look at the ghost before they read
 * through it.
 */
#include "level/GhostFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace game {
namespace {

// Three steps: a start, a small move with new controls, and a jump (a respawn)
// too far for a step's delta.
Ghost smallGhost() {
  Ghost g;
  g.level = 6;
  g.car = 2;
  g.accelerationStat = 0.3f;
  g.topSpeedStat = 0.35f;
  // This value is above the range of a signed 32-bit integer, so the round trip covers the top bit
  // too.
  g.courseChecksum = 0xdeadbeef;
  g.fixedAccumulator = 0.0125;
  g.loadTimeScale = 0;
  g.runStartStep = 1;
  g.finishStep = 3;
  g.finishPosition = {1.25f, 60.5f, 200.125f};
  g.finishRotation = engine::Quat::euler(3, 40, -2);
  // Frames as a headless run (a sixtieth) and a window (whole microseconds) give them.
  g.frames = {{1 / 60.0, 0}, {1 / 60.0, static_cast<std::uint8_t>(LevelButton::Pause)}, {0.016702, 0}, {0.016689, 0}, {0.1, 0}};
  // Poses are quantised before they enter the run, so the loss is already taken and the read-back
  // can be compared exactly.
  auto step = [](GhostControls c, engine::Vec3 p, engine::Quat q) { return GhostStep{c, GhostPose::quantise(p, q)}; };
  g.steps = {step({}, {0.5f, 60.3f, 4}, engine::Quat::identity()),
             step({0.75f, 0, -0.3f, 0.4f, true, true}, {0.5f, 60.31f, 4.3f}, engine::Quat::euler(0, 2, 0)),
             step({0.75f, 1, 0.1f, 0, false, false}, {12, 70, 150}, engine::Quat::euler(-20, 170, 5))};
  return g;
}

TEST(GhostFile, ARunReadsBackAsItWasWritten) {
  const Ghost g = smallGhost();
  const GhostDecode back = decodeGhost(encodeGhost(g));
  // Stops the test here when decoding fails, since the next line reads through the ghost.
  ASSERT_TRUE(back.ghost) << back.problem;
  const Ghost& r = *back.ghost;
  EXPECT_EQ(r.level, 6);
  EXPECT_EQ(r.car, 2);
  EXPECT_EQ(r.courseChecksum, 0xdeadbeefu);
  EXPECT_EQ(r.fixedAccumulator, 0.0125);
  EXPECT_EQ(r.loadTimeScale, 0.0f);
  EXPECT_EQ(r.finishPosition, g.finishPosition);
  // The run starts at step 1 and finishes at step 3; those two steps make 0.04 s, or 0.02 s a
  // step.
  EXPECT_DOUBLE_EQ(r.runTime(), 0.04);
  ASSERT_EQ(r.frames.size(), g.frames.size());
  for (size_t i = 0; i < g.frames.size(); ++i) {
    // Compared without a tolerance: a frame time such as 1/60 has to come back as the identical
    // double.
    EXPECT_EQ(r.frames[i].dt, g.frames[i].dt) << "frame " << i;
    EXPECT_EQ(r.frames[i].buttons, g.frames[i].buttons) << "frame " << i;
  }
  ASSERT_EQ(r.steps.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r.steps[i].controls, g.steps[i].controls) << "step " << i;
    EXPECT_EQ(r.steps[i].pose, g.steps[i].pose) << "step " << i;
  }
}

TEST(GhostFile, APoseIsKeptToAMillimetreAndAFractionOfADegree) {
  const engine::Vec3 at{-123.4567f, 61.0004f, 987.6543f};
  // The cases include a turn of 179 degrees, where w is close to zero, and the identity with its
  // sign reversed, which is the same rotation written differently.
  for (const engine::Quat q : {engine::Quat::identity(), engine::Quat::euler(0, 179, 0), engine::Quat::euler(-85, 33, 120),
                               engine::Quat{0, 0, 0, -1}}) {
    const GhostPose p = GhostPose::quantise(at, q);
    EXPECT_LT(engine::distance(p.position(), at), 0.001f);
    const engine::Quat back = p.rotation();
    // The absolute value is needed because q and -q are the same rotation. The dot is the cosine
    // of half the angle between the two, so 0.99999 allows about half a degree.
    const float dot = std::fabs(back.x * q.x + back.y * q.y + back.z * q.z + back.w * q.w);
    EXPECT_GT(dot, 0.99999f) << q.x << " " << q.y << " " << q.z << " " << q.w;
  }
}

TEST(GhostFile, DamagedFilesAreRefusedSayingWhatIsWrong) {
  const std::string good = encodeGhost(smallGhost());
  // The problem is matched as a part of the message, so a case passes only when the expected check
  // is the one that refused the file.
  struct Case {
    const char* what;
    std::string bytes;
    const char* problem;
  };
  std::string flipped = good;
  // Flips one bit near the end, inside the payload. The length stays the same, so it is left to
  // the checksum to notice.
  flipped[flipped.size() - 3] ^= 0x10;
  std::string newer = good;
  newer[8] = 9;  // the format number follows the 8-byte magic
  std::string levelOutOfRange = good;
  // The level is stored counting from zero and reported counting from one, so 40 here is refused
  // as "level 41".
  levelOutOfRange[10] = 40;
  const Case cases[] = {
      {"empty", "", "not a ghost file"},
      {"another kind of file", "{\"format\": 1}", "not a ghost file"},
      {"cut in the header", good.substr(0, 20), "truncated"},
      {"cut in the payload", good.substr(0, good.size() - 5), "truncated: "},
      {"bytes after the payload", good + "xx", "trailing bytes"},
      {"one payload bit flipped", flipped, "payload checksum"},
      {"a newer format", newer, "format 9 is newer than 1"},
      {"a level that does not exist", levelOutOfRange, "level 41"},
  };
  for (const Case& c : cases) {
    const GhostDecode d = decodeGhost(c.bytes);
    EXPECT_FALSE(d.ghost) << c.what;
    EXPECT_NE(d.problem.find(c.problem), std::string::npos) << c.what << ": " << d.problem;
  }
}

}  // namespace
}  // namespace game
