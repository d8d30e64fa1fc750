/*
 * Registers a script command that reads the process's memory figures, converts the byte counts to
 * MiB and prints them as one JSON object under the key "memory". Figures for GL objects are added
 * just when a render system exists, so a reader of the output must allow for their absence. The
 * handler holds a reference to the driver it is registered with and prints through it.
 */
#include "app/MemoryCommands.h"

#include "app/ScriptDriver.h"
#include "platform/audio/mix/ClipLibrary.h"
#include "platform/device/ProcessMemory.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GpuMemory.h"

namespace game {

namespace {
// 1572864 bytes give 1.5; dividing as a double keeps the fraction.
double mebibytes(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }
}  // namespace

void addMemoryCommands(ScriptDriver& driver) {
  driver.addCommand("memory", [&driver](const std::vector<std::string>& args) {
    if (!args.empty()) throw ScriptError("expected: memory");
    // One read feeds all the process figures below, so they belong together.
    const engine::ProcessMemory process = engine::ProcessMemory::read();
    engine::Json answer = {{"peak", mebibytes(process.peak)},
                           {"resident", mebibytes(process.resident)},
                           {"driverCode", mebibytes(process.driverCode)},
                           {"libraries", mebibytes(process.libraries)},
                           {"program", mebibytes(process.program)},
                           {"heap", mebibytes(process.heap)},
                           {"anonymous", mebibytes(process.anonymous)},
                           {"shared", mebibytes(process.shared)},
                           {"mallocInUse", mebibytes(process.mallocInUse)},
                           {"audioClips", mebibytes(engine::audio::ClipLibrary::shared().bytes())}};
    // What the driver keeps for our GL objects; a headless run has none.
    if (engine::RenderSystem::current()) {
      const engine::gl::GpuMemory gpu = engine::gl::measureGpuMemory();
      answer["glTextures"] = mebibytes(gpu.textureBytes);
      answer["glRenderbuffers"] = mebibytes(gpu.renderbufferBytes);
      answer["glBuffers"] = mebibytes(gpu.bufferBytes);
    }
    driver.print({{"memory", answer}});
  });
}

}  // namespace game
