// The records writer: appends whole records to a results file, keeps them
// on this computer when their folder cannot take them, and delivers what
// was kept. The system calls are record_io.h's.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "classroom/ascii_case.h"
#include "classroom/record_io.h"
#include "classroom/records.h"
#include "classroom/sha256.h"
#include "platform/utf8_path.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

// The file of a destination's pending folder that names the results folder
// its records are kept for, for whoever looks into it; the folder's own name
// is what delivery goes by.
constexpr const char* kDestinationFile = "destination.txt";

// True for a path that names a place from the current folder.
bool IsRelative(const std::string& path) {
  return Utf8Path(path).is_relative() && !path.empty() && path[0] != '/' && path[0] != '\\';
}

// A results folder as one spelling, "/" between its parts, "." and ".."
// resolved, no separator at its end. When the pending folder too is named
// from the current folder (the program's own "pending"), the results
// folder keeps its spelling from there, the same on every system; a pending
// folder elsewhere (the user's data folder, which runs in any folder share)
// gets the results folder's absolute spelling.
std::string DestinationSpelling(const std::string& pendingFolder, const std::string& path) {
  std::error_code ec;
  fs::path place = Utf8Path(path);
  if (!(IsRelative(pendingFolder) && IsRelative(path))) {
    place = fs::absolute(place, ec);
    if (ec) place = Utf8Path(path);
  }
  std::string spelled = Utf8Name(place.lexically_normal());
  std::replace(spelled.begin(), spelled.end(), '\\', '/');
  while (spelled.size() > 1 && spelled.back() == '/' && !(spelled.size() == 3 && spelled[1] == ':'))
    spelled.pop_back();
  return spelled;
}

// The folder, within a pending folder, of the records kept for the results
// folder `path`: named by the digest of its spelling above, in one case (as
// the program finds folders without regard to case), so that each
// destination has its own, and a record goes to the folder it was meant for
// whatever folder a later run starts in.
std::string DestinationFolderName(const std::string& pendingFolder, const std::string& path) {
  std::string key = DestinationSpelling(pendingFolder, path);
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return "to-" + Sha256Hex(key).substr(0, 16);
}

// The entry of `folder` equal to `name` without regard to case, else `name`.
std::string ExistingName(const std::string& folder, const std::string& name) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(Utf8Path(folder + "/" + name), ec))) return name;
  for (fs::directory_iterator it(Utf8Path(folder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = Utf8Name(it->path().filename());
    if (SameTextNoCase(entry, name)) return entry;
  }
  return name;
}

// Where a folder's last part stands on the disk, found as the program finds
// names (without regard to case), and the folder above it.
struct FolderPlace {
  std::string onDisk;
  std::string parent;
};

FolderPlace PlaceOf(std::string folder) {
#ifdef _WIN32
  // Windows parts names with "\" too; the folder above "C:\RESULTS" is the
  // drive's root "C:\", not the drive's current folder "C:".
  constexpr const char* kSeparators = "/\\";
#else
  constexpr const char* kSeparators = "/";
#endif
  while (folder.size() > 1 &&
         std::string_view(kSeparators).find(folder.back()) != std::string_view::npos)
    folder.pop_back();
  const size_t slash = folder.find_last_of(kSeparators);
  FolderPlace place;
  place.parent = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
#ifdef _WIN32
  if (slash == 2 && folder[1] == ':') place.parent = folder.substr(0, 3);
#endif
  const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
  place.onDisk = slash == std::string::npos
                     ? ExistingName(place.parent, name)
                     : folder.substr(0, slash + 1) + ExistingName(place.parent, name);
  return place;
}

// The folder as it stands on the disk, made when it is missing (with the
// folders above it when `makeParents`, else only itself). False when it is
// no folder then, or when it is not on the file system that `seen` found at
// start-up.
bool EnsureFolder(const std::string& folder, const ResultsFolder* seen, bool makeParents,
                  std::string& onDisk) {
  const FolderPlace place = PlaceOf(folder);
  onDisk = place.onDisk;
  const auto sameFileSystem = [seen](const std::string& path) {
    if (seen == nullptr || !seen->found) return true;
    std::uint64_t device = 0;
    return RecordFolderDevice(path, device) && device == seen->device;
  };
  std::error_code ec;
  const fs::path folderPath = Utf8Path(onDisk);
  if (fs::exists(folderPath, ec)) return fs::is_directory(folderPath, ec) && sameFileSystem(onDisk);
  if (!sameFileSystem(place.parent)) return false;
  if (makeParents ? fs::create_directories(folderPath, ec) : fs::create_directory(folderPath, ec))
    return true;
  // Another computer may have made it meanwhile.
  return fs::is_directory(folderPath, ec) && sameFileSystem(onDisk);
}

// What must stand in front of the record in a file of `size` bytes: the
// byte-order mark and the header in an empty one, a line end after a last
// line cut short. A file that this user may write but not read (a drop box
// on a share) cannot be looked into: a line end goes first all the same,
// which readers skip as a blank line when the last line was whole.
bool Prefix(const RecordFile& file, std::uint64_t size, std::string& prefix) {
  if (size == 0) {
    prefix = std::string(kByteOrderMark) + std::string(kResultsHeader) + std::string(kLineEnd);
    return true;
  }
  if (!file.readable) {
    prefix = std::string(kLineEnd);
    return true;
  }
  char last = 0;
  if (!ReadRecordByte(file, size - 1, last)) return false;
  if (last != '\n') prefix = std::string(kLineEnd);
  return true;
}

// The append itself, on an open file (under its lock when `locked`).
bool AppendLocked(RecordFile& file, bool locked, std::string_view lines, bool& begun) {
  std::uint64_t size = 0;
  if (!RecordFileSize(file, size)) return false;
  std::string whole;
  if (!Prefix(file, size, whole)) return false;
  begun = size == 0;
  whole += lines;
  if (!AppendRecordBytes(file, whole)) {
    // A full disk took part of it: under the lock these bytes are ours, so
    // they are taken back; without one, another computer's record may
    // already follow them, and the next writer's line end isolates them.
    if (locked && !TruncateRecordFile(file, size)) {
      // Nothing more can be done.
    }
    return false;
  }
  return SyncRecordFile(file);
}

void Pause(const RecordWriting& how, int ms) {
  if (how.pause)
    how.pause(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The lock of the file, tried again after a pause while another writer
// holds it, for at most the time `how` allows: then kBusy.
RecordLock LockWithin(RecordFile& file, const RecordWriting& how) {
  constexpr int kStepMs = 100;
  for (int waited = 0;; waited += kStepMs) {
    const RecordLock lock = TryLockRecordFile(file);
    if (lock != RecordLock::kBusy || waited >= how.lockWaitMs) return lock;
    Pause(how, kStepMs);
  }
}

// A folder whose file system keeps no locks (some shares) still gets the
// record in one append.
bool Usable(RecordLock lock) {
  return lock == RecordLock::kHeld || lock == RecordLock::kUnsupported;
}

// Appends `lines` (whole lines) to the file `fileName` of `folder`, both
// found without regard to case.
bool AppendInto(const std::string& folder, const ResultsFolder* seen, bool makeParents,
                const std::string& fileName, std::string_view lines, const RecordWriting& how,
                std::string* savedPath) {
  std::string onDisk;
  if (folder.empty() || !EnsureFolder(folder, seen, makeParents, onDisk)) return false;
  const std::string path = onDisk + "/" + ExistingName(onDisk, fileName);
  if (savedPath) *savedPath = path;
  RecordFile file;
  RecordLock lock = RecordLock::kFailed;
  // A pending file emptied by a delivery is taken away under its lock: a
  // writer that opened it before then finds the name gone once the lock is
  // its own, and opens the file again (a new one, or another writer's).
  for (int tries = 0;; ++tries) {
    if (OpenRecordFile(path, file) != RecordOpen::kOpened) return false;
    lock = LockWithin(file, how);
    if (lock != RecordLock::kHeld || RecordFileIsAt(file, path) || tries == 3) break;
    CloseRecordFile(file);
  }
  bool begun = false;
  bool saved = Usable(lock) && AppendLocked(file, lock == RecordLock::kHeld, lines, begun);
  if (!CloseRecordFile(file)) saved = false;
  if (saved && begun) SyncRecordFolder(onDisk);
  return saved;
}

// The lines of `text` without the byte-order mark and the header in front.
std::string_view RecordsPart(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  const size_t end = text.find('\n');
  std::string_view first = text.substr(0, end);
  if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
  if (first == kResultsHeader || first == kResultsHeaderFormat1)
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return text;
}

// The records in `text`: its lines that are neither blank (CRs alone count
// as blank) nor a header, a line end inside quotes belonging to its field.
int CountRecords(std::string_view text) {
  int count = 0;
  bool quoted = false;
  size_t begin = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size()) {
      if (text[i] == '"') quoted = !quoted;
      if (quoted || text[i] != '\n') continue;
    }
    std::string_view line = text.substr(begin, i - begin);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line != kResultsHeader && line != kResultsHeaderFormat1) ++count;
    begin = i + 1;
  }
  return count;
}

// The records of the file at `path`, read without its lock.
int RecordsInFile(const std::string& path) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return CountRecords(RecordsPart(text));
}

// The pending files of one folder (regular files named *.csv), in order.
std::vector<std::string> PendingFileNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(Utf8Path(folder), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = Utf8Name(it->path().filename());
    if (name.size() > 4 && SameTextNoCase(std::string_view(name).substr(name.size() - 4), ".csv") &&
        it->symlink_status(ec).type() == fs::file_type::regular)
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The destinations' folders within a pending folder.
std::vector<std::string> DestinationFolders(const std::string& pending) {
  std::vector<std::string> folders;
  std::error_code ec;
  for (fs::directory_iterator it(Utf8Path(pending), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = Utf8Name(it->path().filename());
    if (name.rfind("to-", 0) == 0 && it->symlink_status(ec).type() == fs::file_type::directory)
      folders.push_back(pending + "/" + name);
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

// Notes in a destination's pending folder which results folder its records
// are for, once. Only for the eye: nothing is lost when it cannot be written.
void NameDestination(const std::string& pending, const std::string& kept,
                     const std::string& resultsFolder) {
  const fs::path file = Utf8Path(kept + "/" + kDestinationFile);
  std::error_code ec;
  if (fs::exists(file, ec)) return;
  std::ofstream(file, std::ios::binary) << DestinationSpelling(pending, resultsFolder) << kLineEnd;
}

// A destination's pending folder that holds no pending file any more is
// taken away, its note with it; a folder that holds anything else stays.
void RemoveDestinationFolder(const std::string& kept) {
  std::error_code ec;
  fs::remove(Utf8Path(kept + "/" + kDestinationFile), ec);
  fs::remove(Utf8Path(kept), ec);
}

// Moves one pending file into the results file of its name; the number of
// its records still pending afterwards.
int DeliverFile(const std::string& path, const std::string& fileName, const ResultsFolder& folder,
                const RecordWriting& how, std::vector<std::string>* written) {
  // A pending file that holds no record (its header alone, as an older
  // version left it once delivered) is taken away only when its lock is
  // free at once: many programs may start at once on one user's data
  // folder, and none of them need wait for another then. A record appended
  // meanwhile goes with the next delivery.
  if (RecordsInFile(path) == 0) {
    RecordFile idle;
    if (OpenRecordFile(path, idle) != RecordOpen::kOpened) return 0;
    std::string bytes;
    if (TryLockRecordFile(idle) == RecordLock::kHeld && ReadRecordFile(idle, bytes) &&
        CountRecords(RecordsPart(bytes)) == 0)
      RemoveRecordFile(path);
    CloseRecordFile(idle);
    return 0;
  }
  RecordFile file;
  if (OpenRecordFile(path, file) != RecordOpen::kOpened) return 0;
  std::string bytes;
  const bool read = Usable(LockWithin(file, how)) && ReadRecordFile(file, bytes);
  std::string records(RecordsPart(bytes));
  // What stands before the records (the mark and the header) stays.
  const std::uint64_t head = bytes.size() - records.size();
  const int count = CountRecords(records);
  if (!read || count == 0) {
    CloseRecordFile(file);
    return read ? 0 : RecordsInFile(path);
  }
  if (records.back() != '\n') records += kLineEnd;
  std::string savedPath;
  if (!AppendInto(folder.path, &folder, false, fileName, records, how, &savedPath)) {
    CloseRecordFile(file);
    return count;
  }
  if (written) written->push_back(savedPath);
  // Only now, with the records on the results folder's disk, are they taken
  // from this one: the file is cut back to its header, and then, still
  // under its lock, taken away, so that nothing is left that looks like
  // records still waiting. A writer waiting for the lock meanwhile finds it
  // gone and makes the file again. Where the name cannot be taken away, the
  // file stays with its header alone, a results file without results.
  const bool emptied = TruncateRecordFile(file, head) && SyncRecordFile(file);
  if (emptied) RemoveRecordFile(path);
  CloseRecordFile(file);
  if (written) written->push_back(path);
  return emptied ? 0 : count;
}

}  // namespace

std::string KeptFolderFor(const std::string& pendingFolder, const std::string& resultsFolder) {
  return pendingFolder + "/" + DestinationFolderName(pendingFolder, resultsFolder);
}

std::vector<std::string> PendingFolders() {
  std::vector<std::string> folders = {"pending"};
#ifdef _WIN32
  if (const char* local = std::getenv("LOCALAPPDATA"); local != nullptr && local[0] != '\0')
    folders.push_back(std::string(local) + "/khosob/pending");
  return folders;
#endif
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (data != nullptr && data[0] == '/')
    folders.push_back(std::string(data) + "/khosob/pending");
  else if (home != nullptr && home[0] == '/')
    folders.push_back(std::string(home) + "/.local/share/khosob/pending");
  return folders;
}

ResultsFolder FindResultsFolder(const std::string& path) {
  ResultsFolder folder;
  folder.path = path;
  if (path.empty()) return folder;
  const FolderPlace place = PlaceOf(path);
  std::error_code ec;
  if (fs::is_directory(Utf8Path(place.onDisk), ec))
    folder.found = RecordFolderDevice(place.onDisk, folder.device);
  else if (!fs::exists(Utf8Path(place.onDisk), ec))
    folder.found = RecordFolderDevice(place.parent, folder.device);
  return folder;
}

bool AppendResultLine(const std::string& folder, std::string_view hostName, std::string_view line,
                      std::string* savedPath, const RecordWriting& how) {
  return AppendInto(folder, nullptr, false, ResultsFileName(hostName), line, how, savedPath);
}

RecordOutcome WriteRecord(const ResultRecord& record, const ResultsFolder& folder,
                          const RecordWriting& how) {
  RecordOutcome outcome;
  if (folder.path.empty()) return outcome;
  const std::string line = RecordLine(record);
  const std::string name = ResultsFileName(record.computer);
  if (AppendInto(folder.path, &folder, false, name, line, how, &outcome.path)) {
    outcome.fate = RecordFate::kSaved;
    return outcome;
  }
  for (const std::string& pending : how.pendingFolders) {
    const std::string kept = KeptFolderFor(pending, folder.path);
    // Twice: a delivery may take the emptied folder away just between its
    // making and the file's.
    std::error_code ec;
    if (AppendInto(kept, nullptr, true, name, line, how, &outcome.path) ||
        (!fs::exists(Utf8Path(kept), ec) &&
         AppendInto(kept, nullptr, true, name, line, how, &outcome.path))) {
      outcome.fate = RecordFate::kPending;
      NameDestination(pending, kept, folder.path);
      return outcome;
    }
  }
  outcome.path.clear();
  return outcome;
}

int DeliverPending(const ResultsFolder& folder, const RecordWriting& how,
                   std::vector<std::string>* written) {
  if (folder.path.empty()) return 0;
  int left = 0;
  for (const std::string& pending : how.pendingFolders) {
    // The records kept for this folder, and only those.
    const std::string kept = KeptFolderFor(pending, folder.path);
    for (const std::string& name : PendingFileNames(kept))
      left += DeliverFile(kept + "/" + name, name, folder, how, written);
    if (PendingFileNames(kept).empty()) RemoveDestinationFolder(kept);
    // Records kept by a version that did not note their folder: the first
    // folder that takes them, as that version delivered them.
    for (const std::string& name : PendingFileNames(pending))
      left += DeliverFile(pending + "/" + name, name, folder, how, written);
  }
  return left;
}

int CountPending(const std::vector<std::string>& pendingFolders) {
  int count = 0;
  for (const std::string& pending : pendingFolders) {
    for (const std::string& folder : DestinationFolders(pending))
      for (const std::string& name : PendingFileNames(folder))
        count += RecordsInFile(folder + "/" + name);
    for (const std::string& name : PendingFileNames(pending))
      count += RecordsInFile(pending + "/" + name);
  }
  return count;
}
