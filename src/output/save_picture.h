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

void SavePicture(const std::string& ext);
void ShowSaveRefused(SaveContext& save);
void WritePictureFile(SaveContext& save);
void AskDrive(SaveContext& save);
void AskPictureName(SaveContext& save);
void AskNamesFile(SaveContext& save);
void RecordPictureName(SaveContext& save);
std::string NextDefaultName();
void ShowWriteError();
void ShowPathError();
// Line input on the graphics screen at (x, y); a to z come in as capitals.
void ReadGraphText(int16_t x, int16_t y, std::string& text);
// Clears the rectangle and leaves the viewport as it was.
void ClearArea(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
