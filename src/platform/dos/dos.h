// SPDX-License-Identifier: GPL-3.0-or-later
// DOS file services of the virtual PC, mapped onto the host file system.
//
// A DOS path is an optional drive letter and colon, then names separated by
// "\" or "/", with "." and ".." as in DOS. Drive C: is the current drive: its
// root is the host's root directory and its current directory is the
// directory the program was started in. Other letters exist only when the
// machine maps them to a host directory (--drive X=DIR); their current
// directory is their root. Names are code page 437 bytes, spelled in UTF-8 on
// the host; they are matched without regard to case, and a file that does
// not exist yet is created with its name as given.
//
// A drive's root is never left: a path whose real location on the host (after
// symbolic links) lies outside the root of a mapped drive is not found, as
// DOS could not name it. C:'s root is the host's root.
//
// Every operation returns a DOS error number (dosOk when it worked) and never
// ends the program. Nothing is lost when one fails: whole files are written
// by the one whole-file writer (whole_host_file.h: a temporary
// file ".velmora-PID-XXXXXX" in the same directory, flushed and renamed over
// the old one, removed by a signal that ends the program, and removed by a
// later write once its writer is gone), and a line is appended with one
// write that is undone if it falls short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// DOS error numbers.
constexpr uint16_t dosOk = 0;
constexpr uint16_t dosFileNotFound = 2;
constexpr uint16_t dosPathNotFound = 3;
constexpr uint16_t dosTooManyOpenFiles = 4;
constexpr uint16_t dosAccessDenied = 5;
constexpr uint16_t dosNoMoreFiles = 18;
constexpr uint16_t dosWriteFault = 29;
constexpr uint16_t dosReadFault = 30;
constexpr uint16_t dosGeneralFailure = 31;
constexpr uint16_t dosHandleEof = 38;
constexpr uint16_t dosDiskFull = 39;
constexpr uint16_t dosFileExists = 80;

// What a DOS error number means, in a few words ("path not found"), for
// messages on the host.
std::string DosErrorText(uint16_t error);

// File attributes of a directory search.
constexpr uint8_t ReadOnly = 0x01;
constexpr uint8_t Hidden = 0x02;
constexpr uint8_t SysFile = 0x04;
constexpr uint8_t VolumeID = 0x08;
constexpr uint8_t Directory = 0x10;
constexpr uint8_t Archive = 0x20;
constexpr uint8_t AnyFile = 0x3F;

struct SearchRec {
  uint8_t Attr = 0;
  uint32_t Size = 0;
  std::string Name;  // the name as the directory holds it
};

// Searches for the one file that `path` names. Ordinary files are always
// found; directories only when `attr` holds Directory. Returns dosOk and fills
// `found`, dosFileNotFound when the directory exists but holds no such entry,
// dosPathNotFound when a directory or the drive does not exist, the path
// leads outside its drive, or the path holds a name DOS could not hold (a
// control character, one of " * + , : ; < = > ? [ ] |, more than one ".", or
// nothing but blanks before the "."), another number for other failures.
[[nodiscard]] uint16_t FindFirst(const std::string& path, uint8_t attr, SearchRec& found);

// Creates the file, or replaces the file of that name, with exactly
// `size_bytes` bytes. On failure the old file, if any, is left unchanged;
// a read-only file (ReadOnly in its search record) is not replaced, nor is a
// directory, a device or a pipe of that name: dosAccessDenied.
[[nodiscard]] uint16_t CreateFile(const std::string& path, const void* data, size_t size_bytes);

// The line ending of DOS text files.
inline constexpr const char* kDosLineEnd = "\r\n";

// Creates or replaces a text file holding the one line `line`.
[[nodiscard]] uint16_t CreateTextFile(const std::string& path, const std::string& line);

// Creates a text file holding the one line `line` only if no file of that
// name exists (DOS's "create new file"): dosFileExists when one does, also
// when another program has created it meanwhile.
[[nodiscard]] uint16_t CreateNewTextFile(const std::string& path, const std::string& line);

// Appends `line` and a line ending to an existing text file in one write.
// dosFileNotFound when the file does not exist, dosAccessDenied when it is
// read-only or no ordinary file (a device, a pipe). On failure the file is
// left as it was.
[[nodiscard]] uint16_t AppendToTextFile(const std::string& path, const std::string& line);

// Reads the first `record_bytes` bytes of the file into `record`.
// dosHandleEof when the file is shorter than one record.
[[nodiscard]] uint16_t ReadFirstRecord(const std::string& path, void* record, size_t record_bytes);

// Exclusive use of one file among all the programs on the host, as DOS's file
// sharing lock gives it: LockFile waits until no other program holds the lock
// of the file that `path` names, then holds it until UnlockFile. A file that
// does not exist is created empty to carry the lock, and UnlockFile removes
// it again if it is still that empty file. The lock goes with the name: the
// file may be replaced (CreateFile) while it is held, and a program waiting
// for it then gets the lock of the new file.
struct FileLock {
  int handle = -1;
  bool created = false;   // the file was created to carry the lock
  std::string host_path;  // where the locked file is on the host
};
[[nodiscard]] uint16_t LockFile(const std::string& path, FileLock& lock);
void UnlockFile(FileLock& lock);

namespace vpc {

// Sets up the drives for a run: `mapped` gives drive letters and host
// directories besides C:, `start_dir` is the host directory that is C:'s
// current directory. Clears every disk fault. Every run of the machine
// starts with its own --drive mappings and the host's current directory.
void ResetDos(const std::map<char, std::string>& mapped, const std::string& start_dir);

// Conditions of a drive's disk that tests need and a host cannot produce on
// demand (a test running as root can write anywhere).
struct DiskFaults {
  // Creating, replacing and appending fail with dosAccessDenied.
  bool write_protected = false;
  // Reading a file's contents fails with dosReadFault.
  bool read_fault = false;
  // When not negative, the disk takes only this many more bytes; a write
  // that needs more stores what fits and fails with dosDiskFull.
  int64_t free_bytes = -1;
  // When not 0, this signal arrives while a whole file is being written (half
  // of its bytes written), as it may when the user ends the program.
  int signal_during_write = 0;
};

// Gives drive `drive` (a letter, either case) these conditions until the
// next ResetDos.
void SetDiskFaults(char drive, const DiskFaults& faults);

}  // namespace vpc
