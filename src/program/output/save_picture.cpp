// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the plot screen: the refusal for screens that one image block
// cannot hold, the picture file, the names list and the error screens.
// Leans on the graphics library, the DOS file services, the current driver
// and mode, the graphics text height, and WaitKey.
#include "program/output/save_picture.h"

#include <vector>

#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "platform/machine.h"
#include "program/graphics/graph_config.h"
#include "program/output/field_cut.h"
#include "program/output/screen_rows.h"
#include "program/screen/screen_kit.h"
#include "program/state/program_state.h"

namespace velmora::program {

namespace {

constexpr size_t kExtChars = 2;
constexpr size_t kLineChars = 80;

// EGA, EGA with 64 KB, monochrome EGA and VGA in their modes 1 and 2.
bool IsRefusedMode(int16_t driver, int16_t mode) {
  const bool ega_vga = driver == EGA || driver == EGA64 || driver == EGAMono || driver == VGA;
  return ega_vga && (mode == 1 || mode == 2);
}

void WriteCenteredAt(int32_t y, const std::string& line) {
  OutTextXY((GetMaxX() - static_cast<int32_t>(TextWidth(line))) / 2, y, line);
}

void ShowMessage(const char* first, const char* second) {
  const int32_t th = PlotTextHeight();
  ClearDevice();
  OutTextXY(0, th * 10, first);
  OutTextXY(0, th * 11, second);
  OutTextXY(0, th * 12, "Premi un tasto per riprovare.");
  WaitKey();
}

// The message for a file operation that failed with `dos_error`.
void ShowFileError(uint16_t dos_error) {
  if (dos_error == dosPathNotFound) {
    ShowPathError();
  } else {
    ShowWriteError();
  }
}

}  // namespace

void SavePicture(const std::string& ext) {
  const GraphicsSettings& graphics = State().Graphics;
  SaveContext save;
  save.Ext = Cut(ext, kExtChars);
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), false);
  save.ImageBytes = ImageSize(0, 0, GetMaxX(), GetMaxY());
  const bool size_failed = GraphResult() != grOk;
  if (size_failed || save.ImageBytes == 0 ||
      IsRefusedMode(graphics.GraphDriver, graphics.GraphMode)) {
    ShowSaveRefused(save);
  } else {
    WritePictureFile(save);
  }
}

void ShowSaveRefused(SaveContext& save) {
  const int32_t th = PlotTextHeight();
  save.ImageBytes = ImageSize(0, th * 12, GetMaxX(), th * 17);
  const SavedRows band = SaveRows(th * 12, th * 17);
  ClearArea(0, th * 12, GetMaxX(), th * 16);
  WriteCenteredAt(th * 12, "La procedura di salvataggio su disco");
  WriteCenteredAt(
      th * 13,
      Cut("non e` implementata per la risoluzione " + GetModeName(GetGraphMode()), kLineChars));
  WriteCenteredAt(th * 14, "Scegli l'emulazione CGA oppure McgaHi !");
  WriteCenteredAt(th * 15, "PREMI UN TASTO");
  WaitKey();
  RestoreRows(band);
}

void WritePictureFile(SaveContext& save) {
  std::vector<uint8_t> screen(save.ImageBytes);
  GetImage(0, 0, GetMaxX(), GetMaxY(), screen.data());
  AskDrive(save);
  AskPictureName(save);
  if (save.PictureName.empty()) {
    // "Default.NM" could not be read or written: nothing is saved.
    vpc::ReportFailedSave(
        "cannot save the picture: the counter file Default.NM of default "
        "names cannot be read or written");
    ShowWriteError();
  } else {
    AskNamesFile(save);
    const std::string picture = save.Dir + save.PictureName;
    const uint16_t error =
        save.DirRefused ? dosPathNotFound : CreateFile(picture, screen.data(), screen.size());
    if (error == dosOk) {
      RecordPictureName(save);
    } else {
      vpc::ReportFailedSave(
          save.DirRefused
              ? "cannot save the picture " + save.PictureName + ": the drive answer \"" + save.Dir +
                    "\" is too long or names no drive"
              : "cannot save the picture " + picture + ": " + DosErrorText(error));
      ShowFileError(error);
    }
  }
  PutImage(0, 0, screen.data(), NormalPut);
}

void RecordPictureName(SaveContext& save) {
  const std::string names_list = save.Dir + save.NamesFile;
  SearchRec found;
  uint16_t error = FindFirst(names_list, Archive, found);
  const bool searched_path_missing = error == dosPathNotFound;
  if (error == dosOk) {
    error = AppendToTextFile(names_list, save.PictureName);
  } else if (error == dosFileNotFound || error == dosNoMoreFiles) {
    // Another program saving here may create the names list first: then
    // the line goes after its line.
    error = CreateNewTextFile(names_list, save.PictureName);
    if (error == dosFileExists) error = AppendToTextFile(names_list, save.PictureName);
  }
  if (error == dosOk) return;
  vpc::ReportFailedSave("the picture " + save.Dir + save.PictureName +
                        " is saved but not listed in " + names_list + ": " + DosErrorText(error));
  // Only the search tells a missing path; a list that cannot be written
  // is a write error.
  if (searched_path_missing) {
    ShowPathError();
  } else {
    ShowWriteError();
  }
}

void ShowWriteError() {
  ShowMessage("Errore nella scrittura del file.", "Per favore, segnala le circostanze all'autore.");
}

void ShowPathError() { ShowMessage("Errore nell'indicazione del drive", "e/o della directory."); }

}  // namespace velmora::program
