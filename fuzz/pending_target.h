// The delivery of a pending file on any bytes (a file of this computer that a
// power failure or a hand may have damaged). Besides not crashing, it keeps
// its promises: the count of records is the count that arrives; every byte
// after the header reaches the results file, in order, after the results
// file's own header; the pending file is taken away; and a
// second delivery moves nothing.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "classroom/records.h"
#include "fuzz_support.h"

namespace fuzzsupport {

inline std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline int FuzzPendingDelivery(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  ScratchFolder scratch;
  std::error_code ec;
  fs::remove_all("pending", ec);
  fs::remove_all("RESULTS", ec);
  fs::create_directory("pending");
  const std::string input(Bytes(data, size));
  WriteInputFile("pending/LAB.csv", input);
  RecordWriting how;
  how.pendingFolders = {"pending"};
  how.pause = [](int) { std::abort(); };  // nothing else holds a lock here
  const int before = CountPending(how.pendingFolders);
  FUZZ_CHECK(before >= 0);
  const ResultsFolder folder = FindResultsFolder("RESULTS");
  FUZZ_CHECK(DeliverPending(folder, how) == 0);
  FUZZ_CHECK(CountPending(how.pendingFolders) == 0);

  const std::string bom = "\xEF\xBB\xBF";
  const std::string header = bom + std::string(kResultsHeader) + "\r\n";
  // The file is taken away once delivered (or holding no record): what
  // moved is what follows its mark and its header.
  FUZZ_CHECK(!fs::exists("pending/LAB.csv"));
  std::string_view rest = input;
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  const size_t end = rest.find('\n');
  std::string_view first = rest.substr(0, end);
  if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
  // A pending file kept before format 2 begins with the header of format 1.
  if (first == kResultsHeader || first == kResultsHeaderFormat1)
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  const std::string moved(rest);
  if (before == 0) {
    FUZZ_CHECK(!fs::exists("RESULTS/LAB.csv"));
  } else {
    const std::string results = ReadWhole("RESULTS/LAB.csv");
    FUZZ_CHECK(results.compare(0, header.size(), header) == 0);
    std::string expected = header + moved;
    if (expected.back() != '\n') expected += "\r\n";
    FUZZ_CHECK(results == expected);
    // What the results file holds now counts as many records.
    fs::create_directory("again");
    WriteInputFile("again/LAB.csv", results);
    FUZZ_CHECK(CountPending({"again"}) == before);
    fs::remove_all("again", ec);
  }
  // Nothing is delivered twice.
  const std::string once = ReadWhole("RESULTS/LAB.csv");
  FUZZ_CHECK(DeliverPending(folder, how) == 0);
  FUZZ_CHECK(ReadWhole("RESULTS/LAB.csv") == once);
  return 0;
}

}  // namespace fuzzsupport
