// Writing a whole file so that a failure costs the user no file: the
// screenshots and text dumps, the print-outs, the pictures, names lists and
// counter files of the DOS file services, and the PNGs of the picture viewer
// and of velmora-plot all go through here.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace vpc {

// How a finished file takes its name: over a file of that name, or only
// while the name is free (DOS's "create new file").
enum class Placing { kReplace, kOnlyIfFree };

// Writes the bytes of a file to the open descriptor: 0, or the errno value
// of what failed.
using FileBytes = std::function<int(int fd)>;

// The one writer under every whole file of the programs. The bytes go to a
// temporary file beside `target` named ".velmora-", the writer's process id,
// "-" and six characters, which the writer holds locked (flock) while it
// lives; it gets the permissions of the file it replaces, or those of a file
// created under the current umask. It is flushed to the disk (fsync), put in
// place with one rename (or one hard link, for kOnlyIfFree), and the
// directory is flushed after the rename. After a failure the old file is as
// it was and the temporary file is gone. SIGTERM, SIGINT, SIGHUP or SIGPIPE
// while it exists, when the signal ends the program (its action is the
// default one), removes it first; a program that handles or ignores the
// signal goes on, and so does the write. Before it starts, the writer
// removes the temporary files beside `target` whose writer is gone (no
// process has its id, and no one holds its lock): those of programs killed
// outright. Returns 0, or the errno value of what failed (EEXIST for
// kOnlyIfFree when the name is taken).
int WriteThroughTemporary(const std::string& target, Placing placing, const FileBytes& bytes);

// Whether `name` (without a directory) is a temporary file of this writer.
bool IsWholeFileTemporaryName(const std::string& name);

// Writes the contents to `file`, a stream open for writing; false, with a
// one-line reason in `error`, when they cannot be written.
using FileContents = std::function<bool(std::FILE* file, std::string& error)>;

// Writes the file `path` with `contents`. A regular file under that name, or
// a name not yet taken, is written through WriteThroughTemporary. A symbolic
// link to a regular file stays a link, and the file it leads to is the one
// replaced. Anything else that exists under the name (a device, a pipe) is
// written directly, never replaced or removed. False, with a one-line
// reason starting with the path in `error`, when the file cannot be written.
bool WriteWholeFile(const std::string& path, const FileContents& contents, std::string& error);

}  // namespace vpc
