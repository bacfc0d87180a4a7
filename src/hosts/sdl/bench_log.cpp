/*
 * Appends a wall-clock line per event to the log named by the environment; the public functions
 * all go through Note, which does nothing when LogFile has no file.
 */
#include "hosts/sdl/bench_log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::FILE* LogFile() {
  // Runs once, at the first call: a failed open is not tried again, and an older log is emptied.
  static std::FILE* file = [] {
    const char* path = std::getenv("KHOSOB_BENCH_LOG");
    return path && *path ? std::fopen(path, "w") : nullptr;
  }();
  return file;
}

void Note(const char* event) {
  std::FILE* file = LogFile();
  if (!file) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::fprintf(file, "%lld.%06ld %s\n", static_cast<long long>(now.tv_sec), now.tv_nsec / 1000,
               event);
  std::fflush(file);
}

}  // namespace

void BenchNoteKey() {
  Note("key");
}

void BenchNoteTone() {
  Note("tone");
}

void BenchNoteFrame(const ScreenView* view) {
  // Spares the scan over the pixels when nothing is logged.
  if (!LogFile()) return;
  const bool lit = view && view->pixels &&
                   std::any_of(view->pixels, view->pixels + view->width * view->height,
                               [](uint8_t p) { return p != 0; });
  Note(lit ? "frame 1" : "frame 0");
}
