// The district's copy of each record the lab writes (--forward): every
// record written goes to the district's database too, by a worker of its
// own so that no hand-in waits on the network. What cannot be sent yet (the
// school's internet gone, the database down) waits on disk, in the order
// written, beside the results, and goes when the database answers again;
// the board shows how many wait. A record sent twice (the lab stopped
// between sending and noting it) is stored once: the database keys each
// record by its line.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace lab {

class Forwarder {
 public:
  virtual ~Forwarder() = default;
  // A record just written as `line` into the results file `file` (whose
  // header and line count it reads), which the district's report names
  // `source`. Called with the file's writer lock held.
  virtual void Written(const std::filesystem::path& file, const std::string& line,
                       const std::string& source) = 0;
  // The records that wait for the district.
  virtual size_t Waiting() const = 0;
};

// Starts forwarding to the database `url` for the school `school`, the
// records waiting kept in `queueFolder`; null with `problem` when the URL
// is refused (or this build has no PostgreSQL). The database need not be
// reachable yet.
std::unique_ptr<Forwarder> StartForwarding(const std::string& url, const std::string& school,
                                           const std::filesystem::path& queueFolder,
                                           const std::function<void(const std::string&)>& log,
                                           std::string& problem);

}  // namespace lab
