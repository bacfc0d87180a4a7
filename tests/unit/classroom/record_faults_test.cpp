// The records writer where a lab meets trouble: a results file that is a
// link, a pipe or a drop box, a lock that is never let go, a share that went
// away between start-up and hand-in; and the records kept on this computer
// meanwhile, delivered later, even across a kill in the middle.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "classroom/records.h"

namespace {

namespace fs = std::filesystem;

const std::string kBom = "\xEF\xBB\xBF";
const std::string kHeader = std::string(kResultsHeader) + "\r\n";

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The student numbers of the records in a results file's text, one entry
// per record (the records of these tests have no quoted fields).
std::multiset<std::string> IdsIn(const std::string& text) {
  std::multiset<std::string> ids;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(std::to_string(kResultsFormat) + ",", 0) != 0) continue;
    std::stringstream fields(line);
    std::string field;
    for (int i = 0; i < 6; ++i) std::getline(fields, field, ',');
    ids.insert(field);
  }
  return ids;
}

ResultRecord RecordOf(const std::string& studentId) {
  ResultRecord r;
  r.computer = "LAB-07";
  r.user = "nid";
  r.studentId = studentId;
  r.testFile = "MAIN.TST";
  r.testSha256 = std::string(64, 'a');
  r.questions = 2;
  r.right = 1;
  r.percent = 50;
  r.answers = "1-";
  r.keys = "12";
  return r;
}

class RecordFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("khosob-faults-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    folder_ = (dir_ / "RESULTS").string();
    // Nothing of a test reaches the user's own data folder.
    how_.pendingFolders = {(dir_ / "pending").string(), (dir_ / "data" / "pending").string()};
    how_.pause = [this](int ms) { waitedMs_ += ms; };
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  // The pending file of the records kept for the results folder.
  fs::path PendingFile(const fs::path& pending) const {
    return fs::path(KeptFolderFor(pending.string(), folder_)) / "LAB-07.csv";
  }
  std::string Pending() const { return Read(PendingFile(dir_ / "pending")); }
  std::string Results() const { return Read(fs::path(folder_) / "LAB-07.csv"); }

  fs::path dir_;
  std::string folder_;
  RecordWriting how_;
  long waitedMs_ = 0;
};

// A results file that is not a regular file: nothing is written through it
// or beside it, the program does not hang, and the record is kept here.
TEST_F(RecordFaultTest, AResultsFileThatIsNoRegularFileIsRefused) {
  const struct {
    const char* what;
    void (*make)(const fs::path& file, const fs::path& dir);
  } cases[] = {
      {"a link to another file",
       [](const fs::path& file, const fs::path& dir) {
         Write(dir / "elsewhere.txt", "precious\n");
         fs::create_symlink(dir / "elsewhere.txt", file);
       }},
      {"a dangling link",
       [](const fs::path& file, const fs::path& dir) {
         fs::create_symlink(dir / "nothing-here.csv", file);
       }},
      {"a pipe without a reader",
       [](const fs::path& file, const fs::path&) { ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0); }},
      // Only a plain user meets this one: it cannot be opened for reading,
      // and the open for writing alone would wait for a reader.
      {"a write-only pipe",
       [](const fs::path& file, const fs::path&) { ASSERT_EQ(::mkfifo(file.c_str(), 0222), 0); }},
      {"a folder", [](const fs::path& file, const fs::path&) { fs::create_directory(file); }},
  };
  for (const auto& c : cases) {
    fs::remove_all(folder_);
    fs::remove_all(dir_ / "pending");
    fs::remove(dir_ / "elsewhere.txt");
    fs::create_directory(folder_);
    const fs::path file = fs::path(folder_) / "LAB-07.csv";
    c.make(file, dir_);
    const bool linkedFile = fs::exists(dir_ / "elsewhere.txt");
    // A pipe with no reader made the old writer block for ever: the alarm
    // ends the test instead.
    ::alarm(20);
    const RecordOutcome outcome = WriteRecord(RecordOf("S1"), FindResultsFolder(folder_), how_);
    ::alarm(0);
    EXPECT_EQ(outcome.fate, RecordFate::kPending) << c.what;
    EXPECT_EQ(Pending(), kBom + kHeader + RecordLine(RecordOf("S1"))) << c.what;
    EXPECT_FALSE(fs::exists(dir_ / "nothing-here.csv")) << c.what;
    // The file a link led to is still there, untouched.
    if (linkedFile) {
      EXPECT_TRUE(fs::is_regular_file(dir_ / "elsewhere.txt")) << c.what;
      EXPECT_EQ(Read(dir_ / "elsewhere.txt"), "precious\n") << c.what;
    }
    std::error_code ec;
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(file, ec))) << c.what;
  }
}

TEST_F(RecordFaultTest, AFolderThatIsALinkStaysAllowed) {
  fs::create_directory(dir_ / "share");
  fs::create_directory_symlink(dir_ / "share", folder_);
  const RecordOutcome outcome = WriteRecord(RecordOf("S1"), FindResultsFolder(folder_), how_);
  EXPECT_EQ(outcome.fate, RecordFate::kSaved);
  EXPECT_EQ(Read(dir_ / "share" / "LAB-07.csv"), kBom + kHeader + RecordLine(RecordOf("S1")));
}

// A drop box: the file may be written but not read, so its last line cannot
// be looked at; a line end goes first, so that a line cut short there does
// not swallow the record.
TEST_F(RecordFaultTest, ADropBoxGetsALineEndBeforeTheRecord) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file: run as a plain user";
  fs::create_directory(folder_);
  const std::string path = folder_ + "/LAB-07.csv";
  Write(path, kBom + kHeader + "1,2026-01-0");
  ::chmod(path.c_str(), 0222);
  EXPECT_TRUE(AppendResultLine(folder_, "LAB-07", "whole\r\n"));
  ::chmod(path.c_str(), 0644);
  EXPECT_EQ(Read(path), kBom + kHeader + "1,2026-01-0\r\nwhole\r\n");
}

// Another computer holds the lock and never lets go: the writer tries for
// ten seconds of its clock, pausing between tries, then keeps the record.
TEST_F(RecordFaultTest, ALockNeverLetGoIsWaitedForTenSecondsThenTheRecordIsKept) {
  fs::create_directory(folder_);
  const std::string path = folder_ + "/LAB-07.csv";
  Write(path, kBom + kHeader);
  const int holder = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  int tries = 0;
  how_.pause = [&](int ms) {
    waitedMs_ += ms;
    ++tries;
  };
  const auto began = std::chrono::steady_clock::now();
  const RecordOutcome outcome = WriteRecord(RecordOf("S1"), FindResultsFolder(folder_), how_);
  const auto took = std::chrono::steady_clock::now() - began;
  EXPECT_EQ(outcome.fate, RecordFate::kPending);
  EXPECT_EQ(waitedMs_, 10000);
  EXPECT_GE(tries, 10);  // pauses, not one long block
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_EQ(Results(), kBom + kHeader);
  EXPECT_EQ(Pending(), kBom + kHeader + RecordLine(RecordOf("S1")));
  // The holder lets go at last: the next hand-in delivers.
  ::close(holder);
  EXPECT_EQ(DeliverPending(FindResultsFolder(folder_), how_), 0);
  EXPECT_EQ(Results(), kBom + kHeader + RecordLine(RecordOf("S1")));
}

// The results folder must stand on the file system it was found on at
// start-up: a folder that stands elsewhere now is the local disk under a
// share that went away.
TEST_F(RecordFaultTest, AFolderOnAnotherFileSystemThanAtStartUpTakesNoRecord) {
  struct Case {
    const char* what;
    bool folderThere;
  };
  for (const Case c : {Case{"the folder itself", true}, Case{"the folder to be made", false}}) {
    fs::remove_all(folder_);
    fs::remove_all(dir_ / "pending");
    if (c.folderThere) fs::create_directory(folder_);
    ResultsFolder seen = FindResultsFolder(folder_);
    ASSERT_TRUE(seen.found) << c.what;
    seen.device += 1;  // as if it had been found on another device
    const RecordOutcome outcome = WriteRecord(RecordOf("S1"), seen, how_);
    EXPECT_EQ(outcome.fate, RecordFate::kPending) << c.what;
    EXPECT_EQ(fs::exists(folder_), c.folderThere) << c.what;
    EXPECT_FALSE(fs::exists(folder_ + "/LAB-07.csv")) << c.what;
    // Found again as it is, the folder takes the record kept.
    EXPECT_EQ(DeliverPending(FindResultsFolder(folder_), how_), 0) << c.what;
    EXPECT_EQ(Results(), kBom + kHeader + RecordLine(RecordOf("S1"))) << c.what;
  }
}

// The real thing: a share (a tmpfs) mounted at start-up, gone at hand-in.
TEST_F(RecordFaultTest, AShareUnmountedBeforeHandInDoesNotBecomeALocalFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
  const fs::path share = dir_ / "share";
  fs::create_directory(share);
  if (::mount("tmpfs", share.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
  // Whatever fails, no mount outlives the test.
  struct Unmounted {
    std::string path;
    ~Unmounted() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmounted{share.string()};
  const std::string folder = (share / "RESULTS").string();
  for (const bool made : {true, false}) {
    if (made) fs::create_directory(folder);
    const ResultsFolder seen = FindResultsFolder(folder);
    ASSERT_EQ(::umount(share.c_str()), 0);
    const RecordOutcome outcome = WriteRecord(RecordOf("S1"), seen, how_);
    EXPECT_EQ(outcome.fate, RecordFate::kPending) << made;
    EXPECT_FALSE(fs::exists(folder)) << "a local folder was made under the share";
    // The share comes back: the kept record goes there, and only there.
    ASSERT_EQ(::mount("tmpfs", share.c_str(), "tmpfs", 0, "size=256k"), 0);
    EXPECT_EQ(DeliverPending(FindResultsFolder(folder), how_), 0);
    EXPECT_EQ(Read(folder + "/LAB-07.csv"), kBom + kHeader + RecordLine(RecordOf("S1")));
    fs::remove_all(folder);
  }
  ::umount(share.c_str());
}

TEST_F(RecordFaultTest, ARecordIsKeptWhereThePendingFolderCanBeWritten) {
  Write(folder_, "a file where the folder should be");
  const ResultsFolder folder = FindResultsFolder(folder_);
  // The program's folder first.
  RecordOutcome outcome = WriteRecord(RecordOf("S1"), folder, how_);
  EXPECT_EQ(outcome.fate, RecordFate::kPending);
  EXPECT_EQ(outcome.path, PendingFile(dir_ / "pending").string());
  // When it cannot take them, the user's data folder (made with its parents).
  fs::remove_all(dir_ / "pending");
  Write(dir_ / "pending", "no folder");
  outcome = WriteRecord(RecordOf("S2"), folder, how_);
  EXPECT_EQ(outcome.fate, RecordFate::kPending);
  EXPECT_EQ(outcome.path, PendingFile(dir_ / "data" / "pending").string());
  EXPECT_EQ(Read(outcome.path), kBom + kHeader + RecordLine(RecordOf("S2")));
  EXPECT_EQ(CountPending(how_.pendingFolders), 1);
  // Neither: lost, and the screen says so.
  fs::remove_all(dir_ / "data");
  Write(dir_ / "data", "no folder either");
  outcome = WriteRecord(RecordOf("S3"), folder, how_);
  EXPECT_EQ(outcome.fate, RecordFate::kLost);
  EXPECT_EQ(outcome.path, "");
}

TEST_F(RecordFaultTest, PendingRecordsAreDeliveredOnceTheFolderTakesThem) {
  Write(folder_, "a file where the folder should be");
  for (const char* id : {"S1", "S2", "S3"})
    ASSERT_EQ(WriteRecord(RecordOf(id), FindResultsFolder(folder_), how_).fate,
              RecordFate::kPending);
  // A record whose field holds a line end counts once.
  ResultRecord twoLines = RecordOf("S4");
  twoLines.user = "two\r\nlines";
  ASSERT_EQ(WriteRecord(twoLines, FindResultsFolder(folder_), how_).fate, RecordFate::kPending);
  EXPECT_EQ(CountPending(how_.pendingFolders), 4);
  // The folder still cannot take them: they stay.
  EXPECT_EQ(DeliverPending(FindResultsFolder(folder_), how_), 4);
  EXPECT_EQ(CountPending(how_.pendingFolders), 4);

  fs::remove(folder_);
  fs::create_directory(folder_);
  // A record of its own stands there already, and its last line was cut
  // short by a power failure.
  Write(folder_ + "/LAB-07.csv", kBom + kHeader + RecordLine(RecordOf("S0")) + "1,2026");
  std::vector<std::string> written;
  EXPECT_EQ(DeliverPending(FindResultsFolder(folder_), how_, &written), 0);
  EXPECT_EQ(written, (std::vector<std::string>{folder_ + "/LAB-07.csv",
                                               PendingFile(dir_ / "pending").string()}));
  EXPECT_EQ(Results(), kBom + kHeader + RecordLine(RecordOf("S0")) + "1,2026\r\n" +
                           RecordLine(RecordOf("S1")) + RecordLine(RecordOf("S2")) +
                           RecordLine(RecordOf("S3")) + RecordLine(twoLines));
  EXPECT_EQ(CountPending(how_.pendingFolders), 0);
  // Nothing is delivered twice.
  EXPECT_EQ(DeliverPending(FindResultsFolder(folder_), how_), 0);
  const std::multiset<std::string> ids = IdsIn(Results());
  for (const char* id : {"S0", "S1", "S2", "S3"}) EXPECT_EQ(ids.count(id), 1u) << id;
  // The pending file, its header alone, is taken away, and the folder kept
  // for the results folder with it; the next record makes them again.
  EXPECT_FALSE(fs::exists(PendingFile(dir_ / "pending")));
  EXPECT_FALSE(fs::exists(PendingFile(dir_ / "pending").parent_path()));
  fs::remove_all(folder_);
  Write(folder_, "away again");
  ASSERT_EQ(WriteRecord(RecordOf("S5"), FindResultsFolder(folder_), how_).fate,
            RecordFate::kPending);
  EXPECT_EQ(Pending(), kBom + kHeader + RecordLine(RecordOf("S5")));
}

// A record kept while its folder could not take it goes to that folder and
// no other: a later run whose results folder is another (another folder of
// the lab, another class's settings), or the same one spelled otherwise,
// delivers nothing of it there; the folder it was meant for gets it.
TEST_F(RecordFaultTest, AKeptRecordGoesOnlyToTheFolderItWasMeantFor) {
  const std::string other = (dir_ / "other" / "RESULTS").string();
  fs::create_directories(other);
  Write(folder_, "read-only stick");
  ASSERT_EQ(WriteRecord(RecordOf("S1"), FindResultsFolder(folder_), how_).fate,
            RecordFate::kPending);
  // Kept for the folder it was meant for, in the second pending folder too.
  fs::remove_all(dir_ / "pending");
  Write(dir_ / "pending", "no folder");
  ASSERT_EQ(WriteRecord(RecordOf("S2"), FindResultsFolder(folder_), how_).fate,
            RecordFate::kPending);
  fs::remove(dir_ / "pending");
  EXPECT_EQ(Read(fs::path(KeptFolderFor((dir_ / "data" / "pending").string(), folder_)) /
                 "destination.txt"),
            folder_ + "\r\n");
  EXPECT_EQ(DeliverPending(FindResultsFolder(other), how_), 0);
  EXPECT_FALSE(fs::exists(fs::path(other) / "LAB-07.csv"));
  EXPECT_EQ(CountPending(how_.pendingFolders), 1);
  // Another test's records of another class's folder are delivered there.
  ResultRecord otherTest = RecordOf("T1");
  otherTest.testFile = "SCIENCE.TST";
  fs::remove_all(other);
  ASSERT_EQ(WriteRecord(otherTest, FindResultsFolder(other + "/"), how_).fate, RecordFate::kSaved);
  EXPECT_EQ(Read(fs::path(other) / "LAB-07.csv"), kBom + kHeader + RecordLine(otherTest));

  fs::remove(folder_);
  fs::create_directory(folder_);
  // The folder itself, spelled with "." and a separator at its end.
  EXPECT_EQ(DeliverPending(FindResultsFolder((dir_ / "." / "RESULTS").string() + "/"), how_), 0);
  EXPECT_EQ(Results(), kBom + kHeader + RecordLine(RecordOf("S2")));
  EXPECT_EQ(Read(fs::path(other) / "LAB-07.csv"), kBom + kHeader + RecordLine(otherTest));
  EXPECT_EQ(CountPending(how_.pendingFolders), 0);
}

// A delivery takes the pending file away while another program waits for
// its lock to keep a record there: that record is kept all the same, in the
// file made again, not in the one taken away.
TEST_F(RecordFaultTest, ARecordWaitingWhileItsPendingFileIsTakenAwayIsKept) {
  Write(folder_, "away");
  ASSERT_EQ(WriteRecord(RecordOf("S1"), FindResultsFolder(folder_), how_).fate,
            RecordFate::kPending);
  const fs::path file = PendingFile(dir_ / "pending");
  const int deliverer = ::open(file.c_str(), O_RDWR);
  ASSERT_GE(deliverer, 0);
  ASSERT_EQ(::flock(deliverer, LOCK_EX), 0);
  // While the writer waits, the delivery ends: the file taken away, the lock let go.
  bool delivered = false;
  how_.pause = [&](int ms) {
    waitedMs_ += ms;
    if (delivered) return;
    delivered = true;
    fs::remove(file);
    ::close(deliverer);
  };
  ASSERT_EQ(WriteRecord(RecordOf("S2"), FindResultsFolder(folder_), how_).fate,
            RecordFate::kPending);
  EXPECT_TRUE(delivered);
  EXPECT_EQ(Pending(), kBom + kHeader + RecordLine(RecordOf("S2")));
}

// The program's own pending folder, named from the current folder, keeps a
// results folder named from there by that spelling (the same on every
// system, in any case); the user's data folder, which runs in every folder
// share, keeps it by its absolute spelling.
TEST_F(RecordFaultTest, TheProgramsOwnPendingFolderKeepsTheResultsFolderAsNamed) {
  const fs::path saved = fs::current_path();
  fs::current_path(dir_);
  how_.pendingFolders = {"pending", (dir_ / "data" / "pending").string()};
  Write(dir_ / "RESULTS", "read-only stick");
  ASSERT_EQ(WriteRecord(RecordOf("S1"), FindResultsFolder("RESULTS"), how_).fate,
            RecordFate::kPending);
  EXPECT_EQ(KeptFolderFor("pending", "./RESULTS/"), KeptFolderFor("pending", "results"));
  EXPECT_NE(KeptFolderFor("pending", "RESULTS"), KeptFolderFor("pending", "OTHER"));
  EXPECT_EQ(Read(fs::path(KeptFolderFor("pending", "RESULTS")) / "destination.txt"), "RESULTS\r\n");
  fs::remove_all("pending");
  Write(dir_ / "pending", "no folder");
  ASSERT_EQ(WriteRecord(RecordOf("S2"), FindResultsFolder("RESULTS"), how_).fate,
            RecordFate::kPending);
  EXPECT_EQ(Read(fs::path(KeptFolderFor(how_.pendingFolders[1], "RESULTS")) / "destination.txt"),
            (fs::current_path() / "RESULTS").string() + "\r\n");
  // Another folder's run delivers neither there.
  fs::create_directories(dir_ / "other" / "RESULTS");
  fs::current_path(dir_ / "other");
  EXPECT_EQ(DeliverPending(FindResultsFolder("RESULTS"), how_), 0);
  EXPECT_FALSE(fs::exists(dir_ / "other" / "RESULTS" / "LAB-07.csv"));
  fs::current_path(dir_);
  fs::remove(dir_ / "RESULTS");
  fs::remove(dir_ / "pending");
  EXPECT_EQ(DeliverPending(FindResultsFolder("RESULTS"), how_), 0);
  EXPECT_EQ(Results(), kBom + kHeader + RecordLine(RecordOf("S2")));
  fs::current_path(saved);
}

// Records kept by a version that noted no folder (the pending folder's own
// files) are still delivered, into the first folder that takes them.
TEST_F(RecordFaultTest, RecordsKeptWithoutTheirFolderAreStillDelivered) {
  fs::create_directories(dir_ / "pending");
  Write(dir_ / "pending" / "LAB-07.csv", kBom + kHeader + RecordLine(RecordOf("S1")));
  // One that such a version left with its header alone, once delivered.
  Write(dir_ / "pending" / "LAB-08.csv", kBom + kHeader);
  EXPECT_EQ(CountPending(how_.pendingFolders), 1);
  EXPECT_EQ(DeliverPending(FindResultsFolder(folder_), how_), 0);
  EXPECT_EQ(Results(), kBom + kHeader + RecordLine(RecordOf("S1")));
  EXPECT_FALSE(fs::exists(folder_ + "/LAB-08.csv"));
  EXPECT_TRUE(fs::is_empty(dir_ / "pending"));
}

// Killed at any moment of a delivery, then started again: every record is
// in the results file at least once (twice when the kill fell between the
// append and the emptying of the pending file), and nothing is left pending.
TEST_F(RecordFaultTest, AKillDuringDeliveryLosesNoRecord) {
  constexpr int kRecords = 20000;
  std::string pending = kBom + kHeader;
  for (int i = 0; i < kRecords; ++i) {
    ResultRecord r = RecordOf("S" + std::to_string(i));
    r.answers = std::string(50, '1');
    pending += RecordLine(r);
  }
  const auto fresh = [&] {
    fs::remove_all(folder_);
    fs::create_directories(dir_ / "pending");
    Write(dir_ / "pending" / "LAB-07.csv", pending);
    fs::create_directory(folder_);
  };
  // How long one delivery takes here: the kills fall anywhere within it and
  // a little after.
  fresh();
  const auto began = std::chrono::steady_clock::now();
  ASSERT_EQ(DeliverPending(FindResultsFolder(folder_), how_), 0);
  const long spanUs = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - began)
                          .count() +
                      1;
  std::mt19937 random(12345);
  for (int round = 0; round < 16; ++round) {
    fresh();
    fs::create_directory(folder_);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      ::write(ready[1], "g", 1);
      for (;;) DeliverPending(FindResultsFolder(folder_), how_);
    }
    ::close(ready[1]);
    char go;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (spanUs * 3 / 2)));
    ::kill(child, SIGKILL);
    int status;
    ::waitpid(child, &status, 0);
    // The next start.
    EXPECT_EQ(DeliverPending(FindResultsFolder(folder_), how_), 0) << round;
    const std::multiset<std::string> ids = IdsIn(Results());
    int missing = 0;
    for (int i = 0; i < kRecords; ++i) missing += ids.count("S" + std::to_string(i)) == 0;
    EXPECT_EQ(missing, 0) << "round " << round;
    EXPECT_LE(ids.size(), 2u * kRecords) << round;
    EXPECT_EQ(CountPending(how_.pendingFolders), 0) << round;
  }
}

}  // namespace
