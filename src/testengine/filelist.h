// The directory list: the entries of the current directory with a given
// extension, collected on the heap, sorted by name and drawn in five columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos.h"
#include "platform/lenstring.h"

// One found directory entry, in a heap block of exactly name length + 10
// bytes: the attribute byte, the packed DOS date and time (32 bits, little
// endian), the size (32 bits, little endian), then the name as a length byte
// and its bytes. Read it only through the functions below.
struct FileListEntry;

constexpr int kFileListSlots = 44;
extern FileListEntry* fileList[kFileListSlots];
extern int16_t fileCount;
// The directory of the search, "*" and the extension. Not cut to a DOS path
// length: today's folders are deeper than 79 characters.
extern std::string searchPattern;

using FileListCompare = bool (*)(const FileListEntry& a, const FileListEntry& b);
// Set when the pattern is prepared; no sorting while it is unset.
extern FileListCompare fileListCompare;

// Prepares the pattern for `extension` (cut to 4 characters), collects the
// matching entries, sorts and draws them in the current drawing colour.
void BuildFileList(LenString<12> extension);

// The steps of BuildFileList.
void PrepareFileSearch(const LenString<12>& extension);
void CollectFileList();
void DrawFileList();

// Releases every entry of the list; fileCount becomes 0.
void ReleaseFileList();

// A new entry from a search record. The name is kept in capitals, as DOS
// keeps the names of its directory entries.
FileListEntry* NewFileListEntry(const SearchRec& rec);
void FreeFileListEntry(FileListEntry* entry);
// The bytes the entry occupies: its name length + 10.
size_t FileListEntryBytes(const FileListEntry& entry);

uint8_t EntryAttr(const FileListEntry& entry);
uint32_t EntryTime(const FileListEntry& entry);
uint32_t EntrySize(const FileListEntry& entry);
LenString<12> EntryName(const FileListEntry& entry);
// What the list shows of the name: the part before its first full stop (when
// that stands at the second place or later), cut to 8 characters.
LenString<12> ShownName(const FileListEntry& entry);

// Byte by byte, a prefix before the longer name.
bool NameLess(const FileListEntry& a, const FileListEntry& b);
// Sorts the slots L to R by fileListCompare.
void SortFileList(int16_t L, int16_t R);
