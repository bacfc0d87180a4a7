// Sorting a district's records on several cores at once. The orders of the
// report are total (every tie is broken, at last by file and line), so the
// result is the very one that a plain sort gives.
#pragma once

#include <algorithm>
#include <thread>
#include <vector>

namespace tst {

// The threads a large task of the report is shared among: one where there
// are no threads (a browser build without them).
inline unsigned ReportThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 1;
#else
  return std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
#endif
}

// Calls work(from, to) on slices of [0, n), on several cores when n is at
// least `large`.
template <typename Work>
void ParallelFor(size_t n, Work work, size_t large = 50000) {
  const size_t slices = n >= large ? std::min<size_t>(ReportThreads(), n) : 1;
  std::vector<std::thread> running;
  for (size_t k = 1; k < slices; ++k)
    running.emplace_back([&work, n, k, slices] { work(n * k / slices, n * (k + 1) / slices); });
  work(0, n / slices);
  for (std::thread& t : running) t.join();
}

template <typename T, typename Less>
void ParallelSort(std::vector<T>& v, Less less) {
  const size_t n = v.size();
  size_t chunks = 1;
  while (chunks * 2 <= std::min(ReportThreads(), 8u)) chunks *= 2;
  if (n < 50000 || chunks < 2) {
    std::sort(v.begin(), v.end(), less);
    return;
  }
  auto at = [&v, n, chunks](size_t k) {
    return v.begin() + static_cast<std::ptrdiff_t>(n * k / chunks);
  };
  std::vector<std::thread> running;
  for (size_t k = 0; k < chunks; ++k)
    running.emplace_back([&, k] { std::sort(at(k), at(k + 1), less); });
  for (std::thread& t : running) t.join();
  for (size_t width = 1; width < chunks; width *= 2) {
    running.clear();
    for (size_t k = 0; k + width < chunks; k += 2 * width)
      running.emplace_back(
          [&, k, width] { std::inplace_merge(at(k), at(k + width), at(k + 2 * width), less); });
    for (std::thread& t : running) t.join();
  }
}

}  // namespace tst
