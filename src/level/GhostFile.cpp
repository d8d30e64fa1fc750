#include "level/GhostFile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace game {

using engine::Quat;
using engine::Vec3;

namespace {

constexpr char kMagic[8] = {'S', 'W', 'G', 'H', 'O', 'S', 'T', '\n'};
constexpr float kQuatScale = 32767.0f / 0.70711f;  // the three smallest components lie within ±1/√2
// At most some 80 m/s: a step moves the car under 2 m, which a 16-bit millimetre delta holds.
constexpr std::int32_t kDeltaLimit = 32767;
// A level runs for minutes, not hours: a file claiming more is not a ghost of ours.
constexpr std::uint32_t kMaxSteps = 30 * 60 * 50;
constexpr std::uint32_t kMaxFrames = 30 * 60 * 1000;

// Per-step flags: which controls changed since the step before, and how the position is stored.
enum StepBits : std::uint16_t {
  kGas = 1, kBrake = 2, kSteer = 4, kNitro = 8, kEngine = 16, kAbsolute = 32, kDrag = 64,  // bits 8-9: the dropped component
};
enum FrameBits : std::uint8_t { kNewDt = 1 };

class Writer {
 public:
  std::string bytes;
  template <class T>
  void put(T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(raw, raw + sizeof(T));
    bytes.append(raw, sizeof(T));
  }
};

struct Truncated {};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <class T>
  T get() {
    if (bytes_.size() - at_ < sizeof(T)) throw Truncated{};
    char raw[sizeof(T)];
    std::memcpy(raw, bytes_.data() + at_, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) std::reverse(raw, raw + sizeof(T));
    at_ += sizeof(T);
    T value;
    std::memcpy(&value, raw, sizeof(T));
    return value;
  }
  std::size_t left() const { return bytes_.size() - at_; }
  std::string_view rest() const { return bytes_.substr(at_); }

 private:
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
  float dt = -1;
  for (const GhostFrame& f : g.frames) {
    const bool newDt = f.dt != dt;
    w.put<std::uint8_t>(static_cast<std::uint8_t>((newDt ? kNewDt : 0) | (f.buttons << 1)));
    if (newDt) w.put<float>(f.dt);
    dt = f.dt;
  }
  GhostControls last;
  GhostPose previous;
  bool first = true;
  for (const GhostStep& s : g.steps) {
    const GhostControls& c = s.controls;
    const std::int32_t dx = s.pose.x - previous.x, dy = s.pose.y - previous.y, dz = s.pose.z - previous.z;
    const bool absolute = first || std::abs(dx) > kDeltaLimit || std::abs(dy) > kDeltaLimit || std::abs(dz) > kDeltaLimit;
    std::uint16_t bits = static_cast<std::uint16_t>(s.pose.dropped << 8);
    if (c.gas != last.gas) bits |= kGas;
    if (c.brake != last.brake) bits |= kBrake;
    if (c.steer != last.steer) bits |= kSteer;
    if (c.drag != last.drag) bits |= kDrag;
    if (c.nitro) bits |= kNitro;
    if (c.engineRunning) bits |= kEngine;
    if (absolute) bits |= kAbsolute;
    w.put(bits);
    if (bits & kGas) w.put(c.gas);
    if (bits & kBrake) w.put(c.brake);
    if (bits & kSteer) w.put(c.steer);
    if (bits & kDrag) w.put(c.drag);
    if (absolute) {
      w.put(s.pose.x), w.put(s.pose.y), w.put(s.pose.z);
    } else {
      w.put(static_cast<std::int16_t>(dx)), w.put(static_cast<std::int16_t>(dy)), w.put(static_cast<std::int16_t>(dz));
    }
    for (std::int16_t q : s.pose.q) w.put(q);
    last = c;
    previous = s.pose;
    first = false;
  }
  return w.bytes;
}

void decodePayload(Reader& r, Ghost& g, std::uint32_t frameCount, std::uint32_t stepCount) {
  g.frames.resize(frameCount);
  float dt = 0;
  for (GhostFrame& f : g.frames) {
    const auto bits = r.get<std::uint8_t>();
    if (bits & kNewDt) dt = r.get<float>();
    if (!std::isfinite(dt) || dt < 0 || dt > 1) throw std::string("frame time " + std::to_string(dt) + " s out of range");
    f.dt = dt;
    f.buttons = static_cast<std::uint8_t>(bits >> 1);
  }
  GhostControls c;
  GhostPose pose;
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
    if (i == 0 && !(bits & kAbsolute)) throw std::string("step 0: the first pose must be absolute");
    if (bits & kAbsolute) {
      pose.x = r.get<std::int32_t>(), pose.y = r.get<std::int32_t>(), pose.z = r.get<std::int32_t>();
    } else {
      pose.x += r.get<std::int16_t>(), pose.y += r.get<std::int16_t>(), pose.z += r.get<std::int16_t>();
    }
    for (std::int16_t& q : pose.q) q = r.get<std::int16_t>();
    pose.dropped = static_cast<std::uint8_t>((bits >> 8) & 3);
    g.steps[i] = {c, pose};
  }
}

}  // namespace

GhostPose GhostPose::quantise(Vec3 position, Quat rotation) {
  GhostPose p;
  auto mm = [](float v) { return static_cast<std::int32_t>(std::lround(std::clamp(v, -1e6f, 1e6f) * 1000)); };
  p.x = mm(position.x), p.y = mm(position.y), p.z = mm(position.z);
  float c[4] = {rotation.x, rotation.y, rotation.z, rotation.w};
  int largest = 0;
  for (int i = 1; i < 4; ++i) {
    if (std::fabs(c[i]) > std::fabs(c[largest])) largest = i;
  }
  // q and -q are the same rotation: keep the dropped component positive.
  const float sign = c[largest] < 0 ? -1.0f : 1.0f;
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
  c[dropped] = std::sqrt(std::max(0.0f, 1 - sum));
  return Quat{c[0], c[1], c[2], c[3]}.normalized();
}

double Ghost::runTime() const { return (finishStep - runStartStep) * 0.02; }

std::uint32_t checksum(std::string_view bytes) {
  std::uint32_t h = 2166136261u;
  for (unsigned char b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

std::string encodeGhost(const Ghost& g) {
  const std::string payload = encodePayload(g);
  Writer w;
  w.bytes.append(kMagic, sizeof kMagic);
  w.put<std::uint16_t>(Ghost::kFormat);
  w.put<std::uint8_t>(static_cast<std::uint8_t>(g.level));
  w.put<std::uint8_t>(static_cast<std::uint8_t>(g.car));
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
    g.finishPosition = {r.get<float>(), r.get<float>(), r.get<float>()};
    g.finishRotation = {r.get<float>(), r.get<float>(), r.get<float>(), r.get<float>()};
    const auto frameCount = r.get<std::uint32_t>(), stepCount = r.get<std::uint32_t>();
    const auto payloadSize = r.get<std::uint32_t>(), payloadSum = r.get<std::uint32_t>();
    if (g.level >= 30 || g.car > 2) {
      result.problem = "level " + std::to_string(g.level + 1) + ", car " + std::to_string(g.car) + " out of range";
      return result;
    }
    if (frameCount > kMaxFrames || stepCount > kMaxSteps || g.finishStep > stepCount || g.runStartStep > g.finishStep ||
        !(g.fixedAccumulator >= 0 && g.fixedAccumulator < 1) || !(g.loadTimeScale >= 0 && g.loadTimeScale <= 1)) {
      result.problem = "header out of range (" + std::to_string(frameCount) + " frames, " + std::to_string(stepCount) +
                       " steps, finish at step " + std::to_string(g.finishStep) + ")";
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
  result.ghost = std::move(g);
  return result;
}

}  // namespace game
