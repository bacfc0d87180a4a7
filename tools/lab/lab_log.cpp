/*
 * Passes log lines from the callers to a single writing thread. Push appends under the mutex, or
 * only counts the line when the queue is full; Run takes all that is there as one batch. The
 * destructor sets ending_ and waits until Run has written the rest.
 */
#include "lab_log.h"

namespace lab {

LogQueue::LogQueue(std::function<void(const std::string&)> write,
                   std::function<std::string(size_t)> dropped, size_t capacity)
    : write_(std::move(write)), dropped_(std::move(dropped)), capacity_(capacity) {
  thread_ = std::thread([this] { Run(); });
}

LogQueue::~LogQueue() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void LogQueue::Push(std::string line) {
  {
    std::lock_guard lock(mutex_);
    if (lines_.size() >= capacity_) {
      ++droppedCount_;
      return;
    }
    lines_.push_back(std::move(line));
  }
  wake_.notify_one();
}

void LogQueue::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return ending_ || !lines_.empty() || droppedCount_ > 0; });
    std::string batch;
    for (const std::string& line : lines_) batch += line + "\n";
    lines_.clear();
    // The count goes after the lines that were taken before it: it stands
    // where the missing lines would have been.
    if (droppedCount_ > 0) {
      batch += dropped_(droppedCount_) + "\n";
      droppedCount_ = 0;
    }
    const bool last = ending_;
    // write_ may block for long, so it runs without the mutex and Push can go on queueing.
    lock.unlock();
    if (!batch.empty()) write_(batch);
    lock.lock();
    // Lines pushed during that write get another round before the thread ends.
    if (last && lines_.empty() && droppedCount_ == 0) return;
  }
}

}  // namespace lab
