// Files with DOS rules, in the current directory of the process.
//
// Names are matched without regard to case: Reset of "MAIN.TST" opens a
// main.tst on disk. A file that is created gets exactly the name given.
// Every operation sets an I/O result (0 success, else a DOS/run-time code).
// With IOChecking off the caller reads it with IOResult(); with it on, a
// failure ends the program through RunError, as the old run time did.
// Device failures (a read-only medium, an I/O error, a missing device) first
// reach the critical-error slot (dos.h); a plain permission refusal does not.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// I/O result codes.
constexpr int kIoFileNotFound = 2;
constexpr int kIoPathNotFound = 3;
constexpr int kIoTooManyFiles = 4;
constexpr int kIoAccessDenied = 5;
constexpr int kIoDiskRead = 100;
constexpr int kIoDiskWrite = 101;
constexpr int kIoNotAssigned = 102;
constexpr int kIoNotOpen = 103;
constexpr int kIoNotOpenInput = 104;
constexpr int kIoNotOpenOutput = 105;
// 150 + the critical-error code: 150 write-protected, 152 drive not ready,
// 160 write fault, 161 read fault, 162 general failure.
constexpr int kIoCriticalBase = 150;

extern bool IOChecking;
// The result of the last file operation, cleared by reading it.
int IOResult();

// A text file, read one byte at a time without any line-end translation.
struct TextFile {
  std::string name;  // as assigned
  std::FILE* fp = nullptr;
  bool reading = false;
  int peeked = -1;  // a byte read ahead by Eof
};

void Assign(TextFile& f, std::string_view name);
// Opens for reading. Only a regular file opens (a symbolic link is followed
// to one); a folder, a pipe or a device by that name is refused with
// kIoAccessDenied, without waiting.
void Reset(TextFile& f);
// Creates the file, emptying an existing regular file of that name. A
// symbolic link is never followed, and anything but a regular file by that
// name is refused with kIoAccessDenied; so is a file without write
// permission (the read-only attribute).
void Rewrite(TextFile& f);
// Creates the file empty only when nothing of that name, in any spelling of
// its case, is there: an existing file is never emptied (kIoAccessDenied).
void CreateNew(TextFile& f);
void Close(TextFile& f);
// The next byte, unchanged (0x1A included); at the physical end 0x1A, again
// and again.
uint8_t ReadByte(TextFile& f);
// True at the physical end and in front of a byte 0x1A.
bool Eof(TextFile& f);

// An untyped file with record size 1.
struct ByteFile {
  std::string name;
  std::FILE* fp = nullptr;
};

void Assign(ByteFile& f, std::string_view name);
void Reset(ByteFile& f);
void Close(ByteFile& f);
// Reads up to `count` bytes; `got` receives how many came.
void BlockRead(ByteFile& f, void* buffer, uint32_t count, uint32_t& got);
int64_t FileSize(ByteFile& f);

// The name on disk that `name` stands for in its directory: the name itself
// when it exists as given, else the first entry equal to it without regard
// to case, else the name unchanged (for a file still to be created).
std::string ResolveName(std::string_view name);

// The folder of the program's own files (TITLE.VUD and HELP.TXT), where they
// are read from when the current folder has none of that name: a program
// started from a shortcut that names another folder, or on a test of
// another folder, still finds them. Empty (as it starts): the current
// folder alone.
void SetProgramFolder(std::string folder);

// The run time's error stop: leaves graphics mode, writes
// "Runtime error CODE" with the meaning of the code, and ends the program.
[[noreturn]] void RunError(int code);
