// SPDX-License-Identifier: GPL-3.0-or-later
// The three questions of a save, asked in bands over the picture: drive or
// directory, picture name (or the next default name from "Default.NM"), and
// names list. Leans on the graphics library, the DOS file services, the
// current driver and mode, and the remembered answers in the program state.
#include <string>

#include "platform/dos/dos.h"
#include "platform/graph/graph.h"
#include "program/graphics/graph_config.h"
#include "program/output/field_cut.h"
#include "program/output/save_picture.h"
#include "program/state/program_state.h"

namespace velmora::program {

namespace {

constexpr size_t kDirChars = 80;
constexpr size_t kFileNameChars = 12;
constexpr size_t kNameChars = 8;
constexpr const char* kDrivePrompt = "Su quale drive? ";
constexpr const char* kEightCharsHint = "(Max 8 caratteri, senza estensione)";
constexpr const char* kCounterFile = "Default.NM";

// The first character of the number's decimal text.
char FirstDigit(int16_t number) { return std::to_string(number).front(); }

// Asks `question` in the band of rows first_row to first_row + 3 (in TH),
// with the eight-characters hint below it, and reads the answer under both.
std::string AskInBand(int32_t first_row, const char* question) {
  const int32_t th = PlotTextHeight();
  ClearArea(0, th * first_row, GetMaxX(), th * (first_row + 3));
  OutTextXY(0, th * first_row, question);
  OutTextXY(0, th * (first_row + 1), kEightCharsHint);
  std::string answer;
  ReadGraphText(0, th * (first_row + 2), answer);
  return answer;
}

}  // namespace

void AskDrive(SaveContext& save) {
  const int32_t th = PlotTextHeight();
  ClearArea(0, th * 9, GetMaxX(), th * 10);
  OutTextXY(0, th * 9, kDrivePrompt);
  ReadGraphText(TextWidth(kDrivePrompt), th * 9, save.Dir);
  if (save.Dir.empty()) save.Dir = State().SaveDir;
  State().SaveDir = save.Dir;
  // A full field may have lost what was typed beyond it, and a cut would
  // lose the closing "\\": either way the picture would land elsewhere.
  if (save.Dir.size() >= kDirChars) {
    save.DirRefused = true;
    return;
  }
  if (save.Dir.size() == 1) save.Dir += ":";
  if (save.Dir.size() < 2) return;
  // "/" separates directories as "\\" does.
  const bool ends_in_separator = save.Dir.back() == '\\' || save.Dir.back() == '/';
  // Two characters that end in no separator ("AB") name no drive.
  if (save.Dir.size() == 2 && save.Dir.back() != ':' && !ends_in_separator) save.DirRefused = true;
  if (save.Dir.size() > 2 && !ends_in_separator) save.Dir += "\\";
}

void AskPictureName(SaveContext& save) {
  const GraphicsSettings& graphics = State().Graphics;
  const std::string answer = AskInBand(11, "Con che nome? ");
  const std::string name = answer.empty() ? NextDefaultName() : Cut(answer, kNameChars);
  // No default name could be taken: the save cannot go on.
  if (name.empty()) {
    save.PictureName.clear();
    return;
  }
  save.PictureName =
      Cut(name + save.Ext + FirstDigit(graphics.GraphDriver) + FirstDigit(graphics.GraphMode),
          kFileNameChars);
}

namespace {

// The number after the one in the counter file: 0 when there is no counter
// (no file, or one shorter than a record); false when the file cannot be read.
bool NextCounterValue(int32_t& value) {
  value = 0;
  SearchRec found;
  if (FindFirst(kCounterFile, Archive, found) != dosOk) return true;
  unsigned char record[4];
  const uint16_t error = ReadFirstRecord(kCounterFile, record, sizeof record);
  if (error == dosHandleEof) return true;
  if (error != dosOk) return false;
  const uint32_t last =
      record[0] | record[1] << 8 | record[2] << 16 | static_cast<uint32_t>(record[3]) << 24;
  // The counter wraps around as a 32-bit integer does.
  value = static_cast<int32_t>(last + 1);
  return true;
}

}  // namespace

std::string NextDefaultName() {
  // Another program saving in this directory takes its numbers one at a
  // time too: the counter file stays locked from reading to rewriting. A
  // lock that cannot be had leaves the counter to this program alone.
  FileLock lock;
  const bool locked = LockFile(kCounterFile, lock) == dosOk;
  int32_t value = 0;
  bool written = NextCounterValue(value);
  if (written) {
    const uint32_t bits = static_cast<uint32_t>(value);
    const unsigned char record[4] = {
        static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
        static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
    written = CreateFile(kCounterFile, record, sizeof record) == dosOk;
  }
  if (locked) UnlockFile(lock);
  if (!written) return {};
  return Cut(std::to_string(value), kNameChars);
}

void AskNamesFile(SaveContext& save) {
  std::string base = AskInBand(15, "Nome del FILE dei nomi?");
  if (base.empty()) base = State().NamesFileBase;
  State().NamesFileBase = base;
  save.NamesFile = Cut(base + ".fil", kFileNameChars);
}

}  // namespace velmora::program
