// DOS services: date and time, directory search, names, the command line,
// the critical-error slot.
#pragma once

#include <cstdint>
#include <string>

#include "platform/lenstring.h"

void GetDate(uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& dayOfWeek);
// DOS function 2Ch.
void GetTime(uint16_t& hour, uint16_t& minute, uint16_t& second, uint16_t& hundredths);

// --- Directory search --------------------------------------------------------

constexpr uint8_t ReadOnly = 0x01;
constexpr uint8_t Hidden = 0x02;
constexpr uint8_t SysFile = 0x04;
constexpr uint8_t VolumeID = 0x08;
constexpr uint8_t Directory = 0x10;
constexpr uint8_t Archive = 0x20;
constexpr uint8_t AnyFile = 0x3F;

// The search record. attr, time, size and name are laid out in this order,
// as DOS filled them in; name holds the entry's name as found on disk,
// cut to 12 bytes... (see FindFirst).
struct SearchRec {
  uint8_t attr = 0;
  uint32_t time = 0;  // packed DOS date and time
  uint32_t size = 0;
  LenString<12> name;
  // The search state (not part of the DOS record).
  std::string dirPath;
  std::string pattern;
  uint8_t searchAttr = 0;
  size_t nextIndex = 0;
};

// Searches `path` (a directory part and a name pattern with * and ?, matched
// without regard to case) for entries that the attribute rules admit: plain
// files always; directories only when `attr` has Directory; read-only files
// (no write permission) and archive files as plain files; names beginning
// with "." count as hidden and are left out unless `attr` has Hidden. Sets
// DosError: 0 found, 18 no more files, 3 path not found. Entries come in name
// order of the host's directory listing. A name longer than 12 bytes is
// skipped (DOS could not have shown it).
void FindFirst(std::string_view path, uint8_t attr, SearchRec& rec);
void FindNext(SearchRec& rec);
extern int DosError;

// The full name of `name` in the current directory; FExpand("") gives the
// current directory with a trailing separator. No length limit.
std::string FExpand(std::string_view name);
// Splits a path into directory (with its trailing separator), name and
// extension (with its dot).
void FSplit(std::string_view path, std::string& dir, std::string& name, std::string& ext);

// --- Command line ------------------------------------------------------------

void SetCommandLine(int argc, const char* const* argv);
int ParamCount();
std::string ParamStr(int index);

// --- Critical errors -----------------------------------------------------------

// What DOS passed to the critical-error handler (INT 24h).
struct CritErrorRegs {
  uint8_t al = 0;   // the failing drive, 0 = A
  uint8_t ah = 0;   // bit 7 set: not a disk error
  uint16_t di = 0;  // low byte: the critical-error code
};
using CritErrorHandlerFn = void (*)(const CritErrorRegs&);

// The slot of INT 24h: a device failure inside a file operation calls the
// handler installed here before the operation returns its failure.
void SetIntVec24(CritErrorHandlerFn handler);
CritErrorHandlerFn GetIntVec24();

// Reports a device failure to the installed handler: a disk error on the
// current drive (drive 2, C) with the code, or (disk false) another failure.
void RaiseCriticalError(uint8_t code, bool disk = true);

// For tests: the next file operations that reach the disk fail as a device
// failure with this critical-error code (0 write-protected, 2 not ready,
// 10 write fault, 11 read fault, 12 general failure). `count` operations fail;
// then the disk works again.
void InjectDeviceFailure(uint8_t code, int count = 1);
// For tests: the next `count` file creations (Rewrite) fail with the plain
// I/O result `result` and no critical error, as a full disk (101) or a
// folder that takes no new files (5) refuses them; reading still works.
void InjectCreateFailure(int result, int count = 1);
// Both kinds.
void ClearInjectedFailures();
