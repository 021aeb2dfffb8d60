// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the graphics screen as a picture file, the names list and the
// counter file of default names.
#pragma once

#include <cstdint>
#include <string>

namespace velmora::program {

struct SaveContext {
  std::string Ext;          // at most 2 characters
  std::string Dir;          // at most 80
  std::string PictureName;  // at most 12
  std::string NamesFile;    // at most 12
  uint16_t ImageBytes = 0;
  // The drive answer cannot name a place: it does not fit its field with
  // the closing "\", or it has two characters and no ":" or "\" at the end.
  bool DirRefused = false;
};

// Saves the whole graphics screen as it is (the plot screen clears its side
// menu first) under the answers to three questions, or shows why this screen
// cannot be saved. Failures are shown on the screen and lose no file. On
// return the screen is back as it was.
void SavePicture(const std::string& ext);
// Why this screen cannot be saved, in a band over the picture; after one key
// press the band is put back as it was.
void ShowSaveRefused(SaveContext& save);
// Keeps the whole screen, asks the three questions over it, writes the
// picture file and records its name; a failure shows its message and is
// reported to the machine (ReportFailedSave). The screen is put back at the
// end.
void WritePictureFile(SaveContext& save);
// The drive or directory; an empty answer keeps the remembered SaveDir, and
// the answer is remembered. A single letter gets ":", an answer longer than
// two characters a closing "\" unless it ends in "\" or "/". An answer that
// fills its field of 80 characters (what was typed beyond it is lost, or
// the closing "\" would be) or a two-character answer that ends in none of
// ":", "\" and "/" ("AB") would become part of the file name: it sets
// DirRefused, and the save ends with the path error.
void AskDrive(SaveContext& save);
// The picture name, or for an empty answer the next default name, followed
// by save.Ext and the first digits of the driver and mode. Leaves
// PictureName empty when no default name could be taken.
void AskPictureName(SaveContext& save);
// The base name of the names list; an empty answer keeps the remembered
// NamesFileBase, and the answer is remembered. NamesFile is the base + ".fil".
void AskNamesFile(SaveContext& save);
// Appends PictureName as a line to the names list in Dir, creating the list
// when it is missing (and appending after all when another program creates
// it first); a failure shows the path or the write error and is reported to
// the machine.
void RecordPictureName(SaveContext& save);
// The next default picture name, counted in "Default.NM" of the current
// directory (a file shorter than the 4-byte counter counts as none: the name
// is "0"), which stays locked against other programs from reading to
// rewriting; empty, with the counter unchanged, when that file cannot be read
// or written.
std::string NextDefaultName();
// Each clears the screen, shows its message and waits for a key.
void ShowWriteError();
void ShowPathError();
// Line input on the graphics screen at (x, y); a to z come in as capitals.
void ReadGraphText(int16_t x, int16_t y, std::string& text);
// Clears the rectangle and leaves the viewport as it was.
void ClearArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

}  // namespace velmora::program
