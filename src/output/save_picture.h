// Saving the graphics screen as a picture file, the names list and the
// counter file of default names.
#pragma once

#include <cstdint>
#include <string>

struct SaveContext {
  std::string Ext;          // at most 2 characters
  std::string Dir;          // at most 80
  std::string PictureName;  // at most 12
  std::string NamesFile;    // at most 12
  uint16_t ImageBytes = 0;
};

// Saves the plot screen (without its side menu) under the answers to three
// questions, or shows why this screen cannot be saved. Failures are shown on
// the screen and lose no file. On return the picture and the side menu are
// back and the viewport is the whole screen, unclipped.
void SavePicture(const std::string& ext);
void ShowSaveRefused(SaveContext& save);
void WritePictureFile(SaveContext& save);
void AskDrive(SaveContext& save);
// Leaves PictureName empty when no default name could be taken.
void AskPictureName(SaveContext& save);
void AskNamesFile(SaveContext& save);
void RecordPictureName(SaveContext& save);
// The next default picture name, counted in "Default.NM" of the current
// directory; empty, with the counter unchanged, when that file cannot be read
// or written.
std::string NextDefaultName();
void ShowWriteError();
void ShowPathError();
// Line input on the graphics screen at (x, y); a to z come in as capitals.
void ReadGraphText(int16_t x, int16_t y, std::string& text);
// Clears the rectangle and leaves the viewport as it was.
void ClearArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
