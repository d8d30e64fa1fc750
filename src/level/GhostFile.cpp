/*
 * Packs a recorded run into a compact byte string and unpacks it again, refusing damaged or
 * foreign bytes with a text that says why. A fixed header carries the run's facts and the
 * payload's size and checksum; the payload holds the frames, then the steps, mostly as differences
 * from what came before. Coder and decoder each keep the same running state, so a change to one
 * side's order, flags or resets must be made on the other too. Poses are turned into whole numbers
 * before coding, so the differences add up again without drift.
 */
#include "level/GhostFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace game {

using engine::Quat;
using engine::Vec3;

namespace {

// Exactly eight bytes with no closing zero; sizeof gives the length both for writing and for
// comparing.
constexpr char kMagic[8] = {'S', 'W', 'G', 'H', 'O', 'S', 'T', '\n'};
// A component of 0.5 is stored as 23170. The divisor lies just above 1/√2, so the largest possible
// value still fits 16 bits.
constexpr float kQuatScale = 32767.0f / 0.70711f;  // the three smallest components lie within ±1/√2
// At most some 80 m/s: a step moves the car under 2 m, which a 16-bit millimetre delta holds.
constexpr std::int32_t kDeltaLimit = 32767;
// A level runs for minutes, not hours: a file claiming more is not a ghost of ours.
constexpr std::uint32_t kMaxSteps = 3 * 3600 * 50;
// Three hours at a thousand frames a second.
constexpr std::uint32_t kMaxFrames = 3 * 3600 * 1000;
// The fewest bytes a frame and a step take, so a header cannot claim more than its payload holds.
constexpr std::uint64_t kFrameBytes = 1, kStepBytes = 8;

// Per-step flags: which controls changed since the step before, and how the pose is stored.
// A car moves smoothly between steps, so most poses are kept as the change of their
// change (one byte an axis); a jolt takes a step's change (two bytes), a respawn the
// whole position.
enum StepBits : std::uint16_t {
  // kGas, kBrake, kSteer and kDrag say that a new float follows. kNitro and kEngine are the
  // control's own value and add no bytes. With neither move flag set, the move is three 16-bit
  // differences.
  kGas = 1, kBrake = 2, kSteer = 4, kNitro = 8, kEngine = 16, kDrag = 32,
  kMoveSmall = 64, kMoveAbsolute = 128, kTurnSmall = 256,  // bits 10-11: the dropped component
};
// A frame's length is the last one's, a whole number of microseconds away from it
// (a windowed game's frames), or any other time, kept whole.
enum FrameBits : std::uint8_t { kNewMicros = 1, kNewDt = 2, kFrameBitCount = 2 };

// Gives a value only if dividing it by 1e6 yields the very same double, so the decoder gets the
// exact frame time back. 0.016667 gives 16667; 1.0/60 gives nothing and is stored whole. The
// negated range test also turns away NaN.
std::optional<std::int64_t> wholeMicros(double dt) {
  const double micros = std::round(dt * 1e6);
  if (!(micros >= 0 && micros < 1e7) || micros / 1e6 != dt) return std::nullopt;
  return static_cast<std::int64_t>(micros);
}

struct Triple {
  std::int32_t v[3] = {0, 0, 0};
  Triple operator-(const Triple& o) const { return {{v[0] - o.v[0], v[1] - o.v[1], v[2] - o.v[2]}}; }
  Triple operator+(const Triple& o) const { return {{v[0] + o.v[0], v[1] + o.v[1], v[2] + o.v[2]}}; }
  // The limit is inclusive on both sides, so 127 fits a signed byte and 32767 a signed 16-bit
  // number.
  bool within(std::int32_t limit) const { return std::abs(v[0]) <= limit && std::abs(v[1]) <= limit && std::abs(v[2]) <= limit; }
};
Triple positionOf(const GhostPose& p) { return {{p.x, p.y, p.z}}; }
Triple turnOf(const GhostPose& p) { return {{p.q[0], p.q[1], p.q[2]}}; }

// What the coder and the decoder both know of the steps so far.
struct Motion {
  Triple position, move;  // the last position and the step that led to it
  Triple turn, spin;      // the same for the rotation's three stored components
  // Matches none of the components 0 to 3, so the first step never counts as having dropped the
  // same one.
  int dropped = -1;
  bool spinKnown = false;  // the last two rotations dropped the same component
};

class Writer {
 public:
  std::string bytes;
  template <class T>
  void put(T value) {
    // Bytes go out lowest first on every machine; Reader::get() undoes the same swap.
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(raw, raw + sizeof(T));
    bytes.append(raw, sizeof(T));
  }
  // Zigzag, seven bits a byte: small changes either way take one byte.
  void putSignedVarint(std::int64_t v) {
    // The sign moves to the lowest bit: -1 becomes 1, 1 becomes 2. A change of 300 becomes 600 and
    // takes two bytes, 0xD8 and 0x04; changes from -64 to 63 take one.
    auto u = (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
    while (u >= 0x80) {
      put(static_cast<std::uint8_t>(u | 0x80));
      u >>= 7;
    }
    put(static_cast<std::uint8_t>(u));
  }
};

// Thrown by Reader::get() when the bytes run out and caught in decodeGhost().
struct Truncated {};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <class T>
  T get() {
    // at_ never passes the end, so the subtraction cannot wrap around.
    if (bytes_.size() - at_ < sizeof(T)) throw Truncated{};
    char raw[sizeof(T)];
    std::memcpy(raw, bytes_.data() + at_, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(raw, raw + sizeof(T));
    at_ += sizeof(T);
    T value;
    std::memcpy(&value, raw, sizeof(T));
    return value;
  }
  std::int64_t getSignedVarint() {
    std::uint64_t u = 0;
    for (int shift = 0;; shift += 7) {
      // Ten bytes carry all 64 bits; a continuation bit on the tenth would shift past the width of
      // the number.
      if (shift > 63) throw std::string("a frame time that does not end");
      const auto byte = get<std::uint8_t>();
      u |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
      if (!(byte & 0x80)) break;
    }
    return static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
  }
  std::size_t left() const { return bytes_.size() - at_; }
  std::string_view rest() const { return bytes_.substr(at_); }

 private:
  // A view, not a copy: the caller's bytes must outlive the reader.
  std::string_view bytes_;
  std::size_t at_ = 0;
};

std::string hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", v);
  return text;
}

std::int16_t quantiseComponent(float c) { return static_cast<std::int16_t>(std::lround(std::clamp(c * kQuatScale, -32767.0f, 32767.0f))); }

std::string encodePayload(const Ghost& g) {
  Writer w;
  // No real frame time is negative, so the first frame differs from this and, with no microseconds
  // before it, is written whole.
  double dt = -1;
  std::optional<std::int64_t> micros;
  for (const GhostFrame& f : g.frames) {
    const auto frameMicros = wholeMicros(f.dt);
    // The buttons share the byte with two flags, so only their lowest six bits are kept.
    std::uint8_t bits = static_cast<std::uint8_t>(f.buttons << kFrameBitCount);
    // A step from 0.016667 to 0.016683 is stored as +16: two bytes with the flags, against nine
    // for a whole double. Both times must be whole microseconds for this.
    if (f.dt != dt) bits |= frameMicros && micros ? kNewMicros : kNewDt;
    w.put(bits);
    if (bits & kNewMicros) w.putSignedVarint(*frameMicros - *micros);
    if (bits & kNewDt) w.put(f.dt);
    dt = f.dt;
    micros = frameMicros;
  }
  GhostControls last;
  Motion m;
  bool first = true;
  for (const GhostStep& s : g.steps) {
    const GhostControls& c = s.controls;
    const Triple position = positionOf(s.pose), move = position - m.position, moveChange = move - m.move;
    const Triple turn = turnOf(s.pose), spin = turn - m.turn, spinChange = spin - m.spin;
    const bool sameDropped = s.pose.dropped == m.dropped;
    std::uint16_t bits = static_cast<std::uint16_t>(s.pose.dropped << 10);
    if (c.gas != last.gas) bits |= kGas;
    if (c.brake != last.brake) bits |= kBrake;
    if (c.steer != last.steer) bits |= kSteer;
    if (c.drag != last.drag) bits |= kDrag;
    if (c.nitro) bits |= kNitro;
    if (c.engineRunning) bits |= kEngine;
    // For x at 5000, 5400 and 5810 mm, the first step stores the position. The second stores the
    // move of 400, since its change from 0 exceeds 127, and the third only the change of 10.
    if (first || !move.within(kDeltaLimit)) bits |= kMoveAbsolute;
    else if (moveChange.within(127)) bits |= kMoveSmall;
    // A small turn needs three steps in a row with the same dropped component. When it changes,
    // the stored numbers belong to other axes and their differences mean nothing, so that step and
    // the next are written whole.
    if (!first && sameDropped && m.spinKnown && spinChange.within(127)) bits |= kTurnSmall;
    w.put(bits);
    if (bits & kGas) w.put(c.gas);
    if (bits & kBrake) w.put(c.brake);
    if (bits & kSteer) w.put(c.steer);
    if (bits & kDrag) w.put(c.drag);
    if (bits & kMoveAbsolute) {
      for (std::int32_t v : position.v) w.put(v);
    } else if (bits & kMoveSmall) {
      for (std::int32_t v : moveChange.v) w.put(static_cast<std::int8_t>(v));
    } else {
      for (std::int32_t v : move.v) w.put(static_cast<std::int16_t>(v));
    }
    if (bits & kTurnSmall) {
      for (std::int32_t v : spinChange.v) w.put(static_cast<std::int8_t>(v));
    } else {
      for (std::int16_t q : s.pose.q) w.put(q);
    }
    m.spinKnown = !first && sameDropped;
    // After a whole position the last move counts as zero, here and in decodePayload(); if only
    // one side did so, the next small move would decode wrongly.
    m.move = (bits & kMoveAbsolute) ? Triple{} : move;
    m.spin = m.spinKnown ? spin : Triple{};
    m.position = position;
    m.turn = turn;
    m.dropped = s.pose.dropped;
    last = c;
    first = false;
  }
  return w.bytes;
}

// Mirrors encodePayload() read for read. It reports trouble by throwing a text or Truncated, which
// decodeGhost() turns into the problem. The counts must already be checked, as both lists are
// sized from them.
void decodePayload(Reader& r, Ghost& g, std::uint32_t frameCount, std::uint32_t stepCount) {
  g.frames.resize(frameCount);
  double dt = 0;
  for (GhostFrame& f : g.frames) {
    const auto bits = r.get<std::uint8_t>();
    if (bits & kNewMicros) {
      const auto micros = wholeMicros(dt);
      if (!micros) throw std::string("a frame time in microseconds with none before it");
      dt = static_cast<double>(*micros + r.getSignedVarint()) / 1e6;
    }
    if (bits & kNewDt) dt = r.get<double>();
    // Checked after every frame, because the next microsecond change builds on this value.
    if (!std::isfinite(dt) || dt < 0 || dt > 1) throw std::string("frame time " + std::to_string(dt) + " s out of range");
    f.dt = dt;
    f.buttons = static_cast<std::uint8_t>(bits >> kFrameBitCount);
  }
  // Lives across the steps: a control whose flag is not set keeps its last value.
  GhostControls c;
  Motion m;
  g.steps.resize(stepCount);
  for (std::uint32_t i = 0; i < stepCount; ++i) {
    const auto bits = r.get<std::uint16_t>();
    if (bits & kGas) c.gas = r.get<float>();
    if (bits & kBrake) c.brake = r.get<float>();
    if (bits & kSteer) c.steer = r.get<float>();
    if (bits & kDrag) c.drag = r.get<float>();
    if (!std::isfinite(c.gas) || !std::isfinite(c.brake) || !std::isfinite(c.steer) || !std::isfinite(c.drag)) {
      throw std::string("step " + std::to_string(i) + ": a control is not a number");
    }
    c.nitro = bits & kNitro;
    c.engineRunning = bits & kEngine;
    // Step 0 has nothing before it to add a difference to.
    if (i == 0 && (!(bits & kMoveAbsolute) || (bits & kTurnSmall))) throw std::string("step 0: the first pose must be whole");
    const int dropped = (bits >> 10) & 3;
    Triple position, move;
    if (bits & kMoveAbsolute) {
      for (std::int32_t& v : position.v) v = r.get<std::int32_t>();
    } else {
      if (bits & kMoveSmall) {
        Triple change;
        for (std::int32_t& v : change.v) v = r.get<std::int8_t>();
        move = m.move + change;
      } else {
        for (std::int32_t& v : move.v) v = r.get<std::int16_t>();
      }
      position = m.position + move;
    }
    Triple turn;
    const bool spinKnown = i > 0 && dropped == m.dropped;
    if (bits & kTurnSmall) {
      if (!m.spinKnown || !spinKnown) throw std::string("step " + std::to_string(i) + ": a turn with nothing to turn from");
      Triple change;
      for (std::int32_t& v : change.v) v = r.get<std::int8_t>();
      // With the last value 1000, the last spin 20 and a change of -3, the component becomes 1017.
      turn = m.turn + m.spin + change;
    } else {
      for (std::int32_t& v : turn.v) v = r.get<std::int16_t>();
    }
    // The position bound is the one quantise() clamps to, in millimetres. The turn bound makes the
    // casts to 16 bits below lossless.
    if (!position.within(1'000'000'000) || !turn.within(32767)) throw std::string("step " + std::to_string(i) + ": pose out of range");
    GhostPose pose;
    pose.x = position.v[0], pose.y = position.v[1], pose.z = position.v[2];
    for (int k = 0; k < 3; ++k) pose.q[k] = static_cast<std::int16_t>(turn.v[k]);
    pose.dropped = static_cast<std::uint8_t>(dropped);
    g.steps[i] = {c, pose};
    m.spin = spinKnown ? turn - m.turn : Triple{};
    m.spinKnown = spinKnown;
    m.move = (bits & kMoveAbsolute) ? Triple{} : move;
    m.position = position;
    m.turn = turn;
    m.dropped = dropped;
  }
}

}  // namespace

// Expects a unit rotation, since the dropped component is later rebuilt from the other three.
// Positions are clamped to a million metres so that their millimetres fit 32 bits: 12.3456 becomes
// 12346.
GhostPose GhostPose::quantise(Vec3 position, Quat rotation) {
  GhostPose p;
  auto mm = [](float v) { return static_cast<std::int32_t>(std::lround(std::clamp(v, -1e6f, 1e6f) * 1000)); };
  p.x = mm(position.x), p.y = mm(position.y), p.z = mm(position.z);
  float c[4] = {rotation.x, rotation.y, rotation.z, rotation.w};
  int largest = 0;
  for (int i = 1; i < 4; ++i) {
    // On a tie the earlier component is dropped, so equal input gives equal bytes.
    if (std::fabs(c[i]) > std::fabs(c[largest])) largest = i;
  }
  // q and -q are the same rotation: keep the dropped component positive.
  const float sign = c[largest] < 0 ? -1.0f : 1.0f;
  // The three kept components stay in x, y, z, w order with the dropped one skipped; rotation()
  // walks them the same way.
  for (int i = 0, k = 0; i < 4; ++i) {
    if (i != largest) p.q[k++] = quantiseComponent(c[i] * sign);
  }
  p.dropped = static_cast<std::uint8_t>(largest);
  return p;
}

Vec3 GhostPose::position() const { return {x / 1000.0f, y / 1000.0f, z / 1000.0f}; }

Quat GhostPose::rotation() const {
  float c[4];
  float sum = 0;
  for (int i = 0, k = 0; i < 4; ++i) {
    if (i == dropped) continue;
    c[i] = q[k++] / kQuatScale;
    sum += c[i] * c[i];
  }
  // Since the squares of a unit rotation add up to 1, stored parts of 0, 0.6 and 0 give back 0.8.
  // Rounding can push the sum past 1, and the floor of 0 keeps the root from becoming NaN. The
  // final normalising evens out what is left.
  c[dropped] = std::sqrt(std::max(0.0f, 1 - sum));
  return Quat{c[0], c[1], c[2], c[3]}.normalized();
}

// From step 150 to step 2150 is 40 s. The finish must not lie before the start, which
// decodeGhost() checks.
double Ghost::runTime() const { return (finishStep - runStartStep) * 0.02; }

// 32-bit FNV-1a; empty input gives the starting value. Bytes are taken as unsigned so that those
// above 127 mix alike on every platform. Stored ghosts carry the result, so a different
// calculation would make them all fail to load.
std::uint32_t checksum(std::string_view bytes) {
  std::uint32_t h = 2166136261u;
  for (unsigned char b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

std::string encodeGhost(const Ghost& g) {
  // Coded first, because the header in front of it holds its size and checksum.
  const std::string payload = encodePayload(g);
  Writer w;
  w.bytes.append(kMagic, sizeof kMagic);
  w.put<std::uint16_t>(Ghost::kFormat);
  w.put<std::uint8_t>(static_cast<std::uint8_t>(g.level));
  w.put<std::uint8_t>(static_cast<std::uint8_t>(g.car));
  // put() writes as many bytes as the field's type has, so changing a type in Ghost changes the
  // file's layout. The order here must match the reads in decodeGhost().
  w.put(g.accelerationStat), w.put(g.topSpeedStat);
  w.put(g.courseChecksum);
  w.put(g.fixedAccumulator);
  w.put(g.loadTimeScale);
  w.put(g.runStartStep), w.put(g.finishStep);
  w.put(g.finishPosition.x), w.put(g.finishPosition.y), w.put(g.finishPosition.z);
  w.put(g.finishRotation.x), w.put(g.finishRotation.y), w.put(g.finishRotation.z), w.put(g.finishRotation.w);
  w.put(static_cast<std::uint32_t>(g.frames.size())), w.put(static_cast<std::uint32_t>(g.steps.size()));
  w.put(static_cast<std::uint32_t>(payload.size())), w.put(checksum(payload));
  return w.bytes + payload;
}

// Returns either a ghost or a problem. The checks run from cheap to costly, and the lists are not
// sized until the header, the length and the checksum agree.
GhostDecode decodeGhost(std::string_view bytes) {
  GhostDecode result;
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    result.problem = "not a ghost file (no ghost header)";
    return result;
  }
  Reader r(bytes.substr(sizeof kMagic));
  Ghost g;
  try {
    const auto format = r.get<std::uint16_t>();
    // Tested before the other fields, whose layout depends on the format.
    if (format != Ghost::kFormat) {
      result.problem = "format " + std::to_string(format) + (format > Ghost::kFormat ? " is newer than " : " is not ") +
                       std::to_string(Ghost::kFormat);
      return result;
    }
    g.level = r.get<std::uint8_t>();
    g.car = r.get<std::uint8_t>();
    g.accelerationStat = r.get<float>(), g.topSpeedStat = r.get<float>();
    g.courseChecksum = r.get<std::uint32_t>();
    g.fixedAccumulator = r.get<double>();
    g.loadTimeScale = r.get<float>();
    g.runStartStep = r.get<std::uint32_t>(), g.finishStep = r.get<std::uint32_t>();
    // Braces evaluate their items from left to right, so the reads follow the file's order;
    // arguments in a plain call would have no such guarantee.
    g.finishPosition = {r.get<float>(), r.get<float>(), r.get<float>()};
    g.finishRotation = {r.get<float>(), r.get<float>(), r.get<float>(), r.get<float>()};
    const auto frameCount = r.get<std::uint32_t>(), stepCount = r.get<std::uint32_t>();
    const auto payloadSize = r.get<std::uint32_t>(), payloadSum = r.get<std::uint32_t>();
    // Levels are stored from 0 to 29 and named from 1 in messages.
    if (g.level >= 30 || g.car > 2) {
      result.problem = "level " + std::to_string(g.level + 1) + ", car " + std::to_string(g.car) + " out of range";
      return result;
    }
    // The finish may equal the step count, one past the last index, so users of the steps must
    // clamp it. The negated ranges also refuse NaN.
    if (frameCount > kMaxFrames || stepCount > kMaxSteps || g.finishStep > stepCount || g.runStartStep > g.finishStep ||
        !(g.fixedAccumulator >= 0 && g.fixedAccumulator < 1) || !(g.loadTimeScale >= 0 && g.loadTimeScale <= 1)) {
      result.problem = "header out of range (" + std::to_string(frameCount) + " frames, " + std::to_string(stepCount) +
                       " steps, finish at step " + std::to_string(g.finishStep) + ")";
      return result;
    }
    // The smallest step is two flag bytes, three for the move and three for the turn. So 3000
    // frames and 2000 steps need at least 19000 bytes. The sum is done in 64 bits and cannot
    // overflow.
    if (frameCount * kFrameBytes + stepCount * kStepBytes > payloadSize) {
      result.problem = std::to_string(frameCount) + " frames and " + std::to_string(stepCount) + " steps cannot fit in " +
                       std::to_string(payloadSize) + " payload bytes";
      return result;
    }
    if (r.left() != payloadSize) {
      result.problem = (r.left() < payloadSize ? "truncated: " : "trailing bytes: ") + std::to_string(r.left()) +
                       " payload bytes, expected " + std::to_string(payloadSize);
      return result;
    }
    if (const auto sum = checksum(r.rest()); sum != payloadSum) {
      result.problem = "payload checksum " + hex(sum) + ", expected " + hex(payloadSum);
      return result;
    }
    decodePayload(r, g, frameCount, stepCount);
    // Bytes left here mean the counts and the payload disagree, even though the checksum matched.
    if (r.left() != 0) {
      result.problem = "payload has " + std::to_string(r.left()) + " bytes left over";
      return result;
    }
  } catch (const Truncated&) {
    result.problem = "truncated";
    return result;
  } catch (const std::string& problem) {
    result.problem = problem;
    return result;
  }
  // Set only once everything has decoded, so a half-read ghost never reaches the caller.
  result.ghost = std::move(g);
  return result;
}

}  // namespace game
