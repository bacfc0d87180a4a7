// The directory list of test files: found entries on the heap, each in a
// block of exactly the bytes it needs, sorted by a quicksort on the slots.
#include "testengine/filelist.h"

#include <algorithm>
#include <vector>

#include "platform/bioskeys.h"
#include "platform/keyregions.h"
#include "platform/system.h"
#include "screen/text.h"

FileListEntry* fileList[kFileListSlots] = {};
int16_t fileCount = 0;
std::string searchPattern;
FileListCompare fileListCompare = nullptr;

namespace {

// Read-only, directory and archive: plain files and folders, never hidden
// or system entries.
constexpr uint8_t kListedAttributes = ReadOnly | Directory | Archive;

// Where the fields lie in an entry's block.
constexpr size_t kAttrAt = 0;
constexpr size_t kTimeAt = 1;
constexpr size_t kSizeAt = 5;
constexpr size_t kNameAt = 9;  // the length byte, then the name
constexpr size_t kFixedBytes = 10;

constexpr int kShownChars = 8;

// The list draws five columns 126 pixels apart, rows 15 pixels apart.
constexpr int kFirstX = -106;
constexpr int kFirstY = 177;
constexpr int kColumnStep = 126;
constexpr int kLastColumnX = 540;
constexpr int kRowStart = 20;
constexpr int kRowStep = 15;

uint8_t* Bytes(FileListEntry* e) {
  return reinterpret_cast<uint8_t*>(e);
}
const uint8_t* Bytes(const FileListEntry& e) {
  return reinterpret_cast<const uint8_t*>(&e);
}

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

uint8_t Capital(uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}

}  // namespace

FileListEntry* NewFileListEntry(const SearchRec& rec) {
  const int length = rec.name.length();
  auto* block = static_cast<uint8_t*>(GetMem(length + kFixedBytes));
  block[kAttrAt] = rec.attr;
  Put32(block + kTimeAt, rec.time);
  Put32(block + kSizeAt, rec.size);
  block[kNameAt] = static_cast<uint8_t>(length);
  for (int i = 0; i < length; ++i) block[kNameAt + 1 + i] = Capital(rec.name[i]);
  return reinterpret_cast<FileListEntry*>(block);
}

size_t FileListEntryBytes(const FileListEntry& entry) {
  return Bytes(entry)[kNameAt] + kFixedBytes;
}

void FreeFileListEntry(FileListEntry* entry) {
  if (entry != nullptr) FreeMem(Bytes(entry), FileListEntryBytes(*entry));
}

uint8_t EntryAttr(const FileListEntry& entry) {
  return Bytes(entry)[kAttrAt];
}
uint32_t EntryTime(const FileListEntry& entry) {
  return Get32(Bytes(entry) + kTimeAt);
}
uint32_t EntrySize(const FileListEntry& entry) {
  return Get32(Bytes(entry) + kSizeAt);
}

LenString<12> EntryName(const FileListEntry& entry) {
  const uint8_t* p = Bytes(entry) + kNameAt;
  return LenString<12>(std::string_view(reinterpret_cast<const char*>(p + 1), p[0]));
}

LenString<12> ShownName(const FileListEntry& entry) {
  LenString<12> name = EntryName(entry);
  const size_t dot = name.view().find('.');
  if (dot != std::string_view::npos && dot >= 1) name.Truncate(static_cast<int>(dot));
  name.Truncate(kShownChars);
  return name;
}

bool NameLess(const FileListEntry& a, const FileListEntry& b) {
  // string_view compares bytes as unsigned characters, the shorter first
  // when it is a prefix of the other.
  return EntryName(a).view() < EntryName(b).view();
}

void SortFileList(int16_t L, int16_t R) {
  if (fileListCompare == nullptr) return;
  int16_t i = L, j = R;
  // The pivot is the entry itself, not its slot: the slots move under it.
  const FileListEntry& pivot = *fileList[(L + R) / 2];
  do {
    while (fileListCompare(*fileList[i], pivot)) ++i;
    while (fileListCompare(pivot, *fileList[j])) --j;
    if (i <= j) {
      std::swap(fileList[i], fileList[j]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (L < j) SortFileList(L, j);
  if (i < R) SortFileList(i, R);
}

void ReleaseFileList() {
  for (int k = 0; k < fileCount; ++k) {
    FreeFileListEntry(fileList[k]);
    fileList[k] = nullptr;
  }
  fileCount = 0;
}

void PrepareFileSearch(const LenString<12>& extension) {
  fileListCompare = NameLess;
  std::string dir, name, ext;
  FSplit(FExpand(""), dir, name, ext);
  LenString<4> wanted(extension);
  searchPattern = dir + "*" + wanted.str();
}

void CollectFileList() {
  ReleaseFileList();
  SearchRec rec;
  FindFirst(searchPattern, kListedAttributes, rec);
  while (DosError == 0 && fileCount < kFileListSlots) {
    fileList[fileCount] = NewFileListEntry(rec);
    ++fileCount;
    FindNext(rec);
  }
}

// A click on a name that the field can take types it and Enter.
void NameEntryPlace(int x, int y, const LenString<12>& shown) {
  std::vector<BiosKey> keys;
  for (int i = 0; i < shown.length(); ++i) {
    const uint8_t c = shown[i];
    if (c == '.') break;
    BiosKey key;
    const bool letterOrDigit =
        (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letterOrDigit || !bioskeys::AsciiKey(static_cast<char>(c), key)) return;
    keys.push_back(key);
  }
  if (keys.size() < 2 || keys.size() > 8) return;
  keys.push_back(BiosKey{13, bioskeys::kScanEnter});
  NameFieldRegion(x - 2, y - 3, x + kColumnStep - 8, y + kRowStep - 4, keys);
}

void DrawFileList() {
  int x = kFirstX, y = kFirstY;
  for (int k = 0; k < fileCount; ++k) {
    x += kColumnStep;
    if (x > kLastColumnX) {
      x = kRowStart;
      y += kRowStep;
    }
    DrawText(x, y, ShownName(*fileList[k]));
    NameEntryPlace(x, y, ShownName(*fileList[k]));
  }
}

void BuildFileList(LenString<12> extension) {
  PrepareFileSearch(extension);
  CollectFileList();
  if (fileCount != 0 && fileListCompare != nullptr) SortFileList(0, fileCount - 1);
  DrawFileList();
}
