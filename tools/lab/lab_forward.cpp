#include "lab_forward.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "classroom/records.h"
#include "district_db.h"
#include "district_rows.h"
#include "lab_text.h"
#include "teacher/i18n.h"

namespace lab {

namespace fs = std::filesystem;
using teacher::Tr;

namespace {

// The records waiting, one a line: the line number, the results file and
// the header and line of the record, each in hexadecimal digits; and how
// far the database has them.
constexpr const char* kWaitingFile = "district-waiting.txt";
constexpr const char* kSentFile = "district-sent.txt";
// Records sent in one transaction.
constexpr size_t kRowsPerSend = 500;

std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

bool Unhex(std::string_view hex, std::string& out) {
  auto value = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  out.clear();
  if (hex.size() % 2) return false;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = value(hex[i]), low = value(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
  }
  return true;
}

std::string WithoutLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

struct WaitingRecord {
  district::RecordRow row;
  uint64_t end = 0;  // where its line ends in the waiting file
};

class DatabaseForwarder final : public Forwarder {
 public:
  DatabaseForwarder(district::DatabaseUrl url, std::string school, fs::path folder,
                    std::function<void(const std::string&)> log)
      : url_(std::move(url)),
        school_(std::move(school)),
        folder_(std::move(folder)),
        log_(std::move(log)) {
    Load();
    worker_ = std::thread([this] { Run(); });
  }

  ~DatabaseForwarder() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }

  void Written(const fs::path& file, const std::string& line, const std::string& source) override {
    // The file's header and the line the record landed on.
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::string header = bytes.substr(0, bytes.find('\n'));
    if (header.rfind("\xEF\xBB\xBF", 0) == 0) header.erase(0, 3);
    int lines = 0;
    for (char c : bytes) lines += c == '\n';
    const std::string entry = std::to_string(lines) + " " + Hex(source) + " " +
                              Hex(WithoutLineEnd(header)) + " " + Hex(WithoutLineEnd(line)) + "\n";
    std::lock_guard lock(mutex_);
    WaitingRecord w;
    if (!RowOf(entry, w.row)) {
      log_(Format(Tr("district: a record of %s is not one the district's database takes"),
                  {source}));
      return;
    }
    // On disk before it counts as waiting: a lab stopped now sends it later.
    std::FILE* out = std::fopen((folder_ / kWaitingFile).string().c_str(), "ab");
    if (out == nullptr || std::fwrite(entry.data(), 1, entry.size(), out) != entry.size()) {
      if (out != nullptr) std::fclose(out);
      log_(Format(Tr("district: %s cannot be written; the record goes to the database "
                     "only while this server runs"),
                  {(folder_ / kWaitingFile).string()}));
    } else {
      std::fflush(out);
#ifndef _WIN32
      ::fsync(fileno(out));
#endif
      std::fclose(out);
    }
    size_ += entry.size();
    w.end = size_;
    queue_.push_back(std::move(w));
    wake_.notify_one();
  }

  size_t Waiting() const override {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

 private:
  // A waiting line as the row it stands for.
  bool RowOf(std::string_view entry, district::RecordRow& row) {
    std::string_view parts[4];
    for (int i = 0; i < 4; ++i) {
      const size_t blank = entry.find_first_of(" \n");
      parts[i] = entry.substr(0, blank);
      entry.remove_prefix(blank == std::string_view::npos ? entry.size() : blank + 1);
    }
    std::string source, header, line;
    if (!Unhex(parts[1], source) || !Unhex(parts[2], header) || !Unhex(parts[3], line))
      return false;
    std::vector<tst::ReadNote> notes;
    std::vector<district::RecordRow> rows =
        district::RowsOfResults(header + "\r\n" + line + "\r\n", source, school_, notes);
    if (rows.size() != 1) return false;
    row = std::move(rows.front());
    row.lineNo = std::atoi(std::string(parts[0]).c_str());
    return true;
  }

  // The records a stopped server left waiting.
  void Load() {
    std::ifstream in(folder_ / kWaitingFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::ifstream sentIn(folder_ / kSentFile);
    uint64_t sent = 0;
    sentIn >> sent;
    if (sent > bytes.size()) sent = 0;
    size_ = bytes.size();
    size_t at = static_cast<size_t>(sent);
    while (at < bytes.size()) {
      const size_t end = bytes.find('\n', at);
      if (end == std::string::npos) break;  // a line cut short by a crash
      WaitingRecord w;
      w.end = end + 1;
      if (RowOf(std::string_view(bytes).substr(at, end + 1 - at), w.row))
        queue_.push_back(std::move(w));
      at = end + 1;
    }
    // (Said on the board: the log's first line is the address served.)
  }

  bool Send(const std::vector<district::RecordRow>& rows, std::string& problem) {
    if (db_ == nullptr) {
      db_ = district::Database::Open(url_, problem);
      if (db_ != nullptr && !db_->EnsureSchema(problem)) db_.reset();
      if (db_ == nullptr) return false;
    }
    int64_t added = 0;
    if (db_->AddRecords(rows, added, problem)) return true;
    db_.reset();  // a new connection next time
    return false;
  }

  // Under the lock: the sent records' place noted, or the files emptied
  // once nothing waits.
  void NoteSent(uint64_t end) {
    std::error_code ignored;
    if (queue_.empty()) {
      fs::remove(folder_ / kSentFile, ignored);
      fs::remove(folder_ / kWaitingFile, ignored);
      size_ = 0;
      return;
    }
    const fs::path part = folder_ / (std::string(kSentFile) + ".part");
    {
      std::ofstream out(part, std::ios::trunc);
      out << end << "\n";
    }
    fs::rename(part, folder_ / kSentFile, ignored);
  }

  void Run() {
    std::unique_lock lock(mutex_);
    std::chrono::milliseconds pause(500);
    bool down = false;
    while (!stop_) {
      if (queue_.empty()) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        continue;
      }
      const size_t n = std::min(queue_.size(), kRowsPerSend);
      std::vector<district::RecordRow> rows;
      for (size_t i = 0; i < n; ++i) rows.push_back(queue_[i].row);
      const uint64_t end = queue_[n - 1].end;
      lock.unlock();
      std::string problem;
      const bool sent = Send(rows, problem);
      lock.lock();
      if (sent) {
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(n));
        NoteSent(end);
        if (down) log_(Tr("district: the database answers again; the records waiting go"));
        down = false;
        pause = std::chrono::milliseconds(500);
        continue;
      }
      if (!down)
        log_(
            Format(Tr("district: the database does not answer (%s); the records wait"), {problem}));
      down = true;
      // Not a busy loop: the next try after a pause that grows to 15 s.
      wake_.wait_for(lock, pause, [this] { return stop_; });
      pause = std::min(pause * 2, std::chrono::milliseconds(15000));
    }
  }

  const district::DatabaseUrl url_;
  const std::string school_;
  const fs::path folder_;
  const std::function<void(const std::string&)> log_;
  std::unique_ptr<district::Database> db_;  // the worker's own
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<WaitingRecord> queue_;
  uint64_t size_ = 0;  // of the waiting file
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace

std::unique_ptr<Forwarder> StartForwarding(const std::string& text, const std::string& school,
                                           const fs::path& queueFolder,
                                           const std::function<void(const std::string&)>& log,
                                           std::string& problem) {
  district::DatabaseUrl url;
  if (!district::ReadDatabaseUrl(text, url, problem)) return nullptr;
  if (school.empty()) {
    problem = Tr("--forward needs the school: school = in KHOSOB.INI");
    return nullptr;
  }
  return std::make_unique<DatabaseForwarder>(url, school, queueFolder, log);
}

}  // namespace lab
