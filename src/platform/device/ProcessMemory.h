// Where this process's resident memory lies, from Linux's per-mapping accounting
// (/proc/self/smaps): the graphics driver's code, other libraries, the program, the
// malloc heap and other anonymous memory. Bytes; zero where the system does not say.
#pragma once

#include <cstddef>

namespace engine {

struct ProcessMemory {
  std::size_t peak = 0;         // the high-water mark of `resident`
  std::size_t resident = 0;
  std::size_t driverCode = 0;   // the GL driver and the compiler it runs shaders through
  std::size_t libraries = 0;    // every other mapped file but the program
  std::size_t program = 0;      // the game's own executable
  std::size_t heap = 0;         // the main malloc heap
  std::size_t anonymous = 0;    // other private memory: large allocations, driver buffers, stacks, thread heaps
  std::size_t shared = 0;       // shared memory, such as the window's picture for the X server
  std::size_t mallocInUse = 0;  // handed out by malloc and not yet freed (zero under a sanitizer's allocator)

  static ProcessMemory read();
};

}  // namespace engine
