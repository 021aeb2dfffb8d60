// SPDX-License-Identifier: GPL-3.0-or-later
// The one whole-file writer of the programs, on the host's file system:
// every file that velmora, velmora-view and velmora-plot write (the DOS file
// services' pictures, names lists and counter file; the screenshots, text
// dumps, print-outs and PNGs of display/whole_file.h) is written through it.
#pragma once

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
// it was and the temporary file is gone. SIGTERM, SIGINT, SIGHUP, SIGPIPE or
// SIGALRM while it exists, when the signal ends the program (its action is
// the default one), removes it first; a program that handles or ignores the
// signal goes on, and so does the write. Before it starts, the writer
// removes the temporary files beside `target` whose writer is gone (no
// process has its id, and no one holds its lock): those of programs killed
// outright. Returns 0, or the errno value of what failed (EEXIST for
// kOnlyIfFree when the name is taken).
[[nodiscard]] int WriteThroughTemporary(const std::string& target, Placing placing,
                                        const FileBytes& bytes);

}  // namespace vpc
