// The system calls of the records writer, one system's form per source file
// (record_io_posix.cpp here; a Windows form beside it).
//
// The writer (records.cpp) decides what is written where and when; these
// calls only reach the file system. Each one answers at once: none of them
// waits for another computer (a lock held elsewhere is reported as busy, and
// the writer waits between tries), so that the program's screen and clock go
// on while a record waits. A failure is reported, never shown: these calls
// reach no critical-error handler and print nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One results file opened for appending.
struct RecordFile {
  // The system's handle: a file descriptor, or a Windows HANDLE as an
  // integer; -1 when nothing is open.
  std::intptr_t handle = -1;
  // The file could be opened for reading as well: its last byte can be
  // looked at. A file this user may write but not read (a drop box on a
  // share) is opened for writing only.
  bool readable = false;
};

enum class RecordOpen {
  kOpened,      // `file` is open, for appending, on a regular file
  kNotRegular,  // the name is a link, a folder, a pipe or a device: nothing opened
  kFailed,      // it cannot be opened or made (no right, no room, no folder)
};

// Opens `path` for appending, making it (empty) when it is missing. The last
// part of the path is never followed when it is a link, not even a dangling
// one; the open never blocks (a pipe with no reader, a device); anything but
// a regular file is closed again and refused. Read and write access are
// asked for first, write access alone when reading is refused. Once opened,
// writes to the file block as they normally would, and every write goes to
// its end.
RecordOpen OpenRecordFile(const std::string& path, RecordFile& file);

enum class RecordLock {
  kHeld,         // the exclusive lock on the whole file is ours until unlocked or closed
  kBusy,         // another program (or computer) holds a lock on it: try again later
  kUnsupported,  // the file system keeps no locks (some shares)
  kFailed,       // any other failure
};

// One try for the exclusive lock of the whole file, without waiting.
RecordLock TryLockRecordFile(RecordFile& file);

// The file's size in bytes; false when it cannot be known, or when the open
// file is no longer a regular file.
bool RecordFileSize(const RecordFile& file, std::uint64_t& size);

// Reads the byte at `offset` without moving the point where writes go; false
// when it cannot be read (the file is not readable, or is shorter).
bool ReadRecordByte(const RecordFile& file, std::uint64_t offset, char& byte);

// Reads the whole file from its start (used on files of this computer only,
// which stay small); false on any failure.
bool ReadRecordFile(const RecordFile& file, std::string& bytes);

// Writes all of `bytes` at the end of the file, as many writes as it takes;
// false on any failure (a full disk), with part of them perhaps written.
bool AppendRecordBytes(RecordFile& file, std::string_view bytes);

// Brings the file's data to the disk (or the share's server); false when the
// system says it could not.
bool SyncRecordFile(RecordFile& file);

// Cuts the file back to `size` bytes: a part written before a failure is
// taken back, under the lock.
bool TruncateRecordFile(RecordFile& file, std::uint64_t size);

// Releases the lock (closing the file releases it too).
void UnlockRecordFile(RecordFile& file);

// Closes the file (releasing its lock); false when the system reports that
// data written could not be kept. `file` is left with nothing open.
bool CloseRecordFile(RecordFile& file);

// True when `path` still names the open file: no one has taken the name
// away, or given it to another file, since the file was opened.
bool RecordFileIsAt(const RecordFile& file, const std::string& path);

// Takes the name `path` away; the file itself goes once no one has it open.
bool RemoveRecordFile(const std::string& path);

// Brings a folder's list of names to the disk, where the system allows it,
// so that a file made in it is found after a power failure. No result: a
// system that cannot do it keeps the names its own way.
void SyncRecordFolder(const std::string& folder);

// The file system (device, volume) that `path` lies on, following links; false
// when `path` does not exist. Two paths on one file system give the same
// number; a share mounted over a folder gives another number than the folder
// beneath it.
bool RecordFolderDevice(const std::string& path, std::uint64_t& device);
