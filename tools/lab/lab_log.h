// The lab server's log: each line handed to a queue that a thread of its
// own writes out, so that a terminal that stops taking text (Ctrl-S, a
// window's full pipe) never holds a request. When the queue is full, new
// lines are left out and counted, and the count is written as soon as
// there is room again.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace lab {

class LogQueue {
 public:
  // `write` gets batches of lines, each with its line end, on the queue's
  // thread; it may block as long as it likes. `dropped` makes the line that
  // tells how many were left out.
  LogQueue(std::function<void(const std::string&)> write,
           std::function<std::string(size_t count)> dropped, size_t capacity = 1024);
  // Writes what is still queued, then ends the thread.
  ~LogQueue();
  LogQueue(const LogQueue&) = delete;
  LogQueue& operator=(const LogQueue&) = delete;

  // Never waits on the writing.
  void Push(std::string line);

 private:
  void Run();

  std::function<void(const std::string&)> write_;
  std::function<std::string(size_t)> dropped_;
  size_t capacity_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> lines_;
  size_t droppedCount_ = 0;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace lab
