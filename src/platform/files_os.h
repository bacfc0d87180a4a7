// What the file services ask of the operating system, in one form for POSIX
// (files_posix.cpp) and one for Windows (files_win32.cpp). Paths are UTF-8
// and already resolved to the name on disk; results are the I/O result
// codes of files.h, a device failure reported on the way by DeviceFailure.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// What an operation was doing when the host refused it.
enum class Access { kOpen, kCreate, kRead, kWrite };

// Whether a creation may empty a file that is already there.
enum class Creation { kEmptyExisting, kOnlyNew };

// Critical-error codes of the device failures the host can report.
constexpr uint8_t kWriteProtected = 0;
constexpr uint8_t kDriveNotReady = 2;
constexpr uint8_t kWriteFault = 10;
constexpr uint8_t kReadFault = 11;
constexpr uint8_t kGeneralFailure = 12;

// The handler in the critical-error slot hears of the failure; the result
// is 150 + the code.
int DeviceFailure(uint8_t code);

// The I/O result for an error of the C run time (errno) during `access`.
int ResultOfErrno(int error, Access access, const std::string& path);

// Whether `path` names a folder (following links).
bool IsFolder(const std::string& path);

// Whether an entry of that name is there, of any kind (a link not followed).
bool EntryExists(const std::string& path);

// Opens a regular file for reading in binary mode (a symbolic link is
// followed to one). A folder, a pipe or a device is refused with
// kIoAccessDenied, without ever waiting on it. Null and `result` set on
// failure.
std::FILE* OpenRegularForReading(const std::string& path, int& result);

// Creates a regular file for writing in binary mode. An existing entry is
// emptied only when it is a regular file of its own, with write permission,
// and only with kEmptyExisting: a symbolic link is never followed, and a
// folder, a pipe or a device by that name is refused with kIoAccessDenied.
std::FILE* CreateRegular(const std::string& path, Creation creation, int& result);

// The size of an open file; false (errno set) when the host cannot tell.
bool SizeOfOpenFile(std::FILE* fp, int64_t& size);
