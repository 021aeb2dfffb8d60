// SPDX-License-Identifier: GPL-3.0-or-later
// The framed credits page of the title screen: a double-line frame over rows
// 1 to 24 and the centred title, version and author lines inside it.
#include "platform/console/crt.h"
#include "program/screen/screen_kit.h"

namespace velmora::program {

namespace {

constexpr std::size_t kMaxTextLength = 80;

// Code page 437 double-line box characters.
constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8', kBottomRight = '\xBC';
constexpr char kHorizontal = '\xCD', kVertical = '\xBA';

const std::string kAuthorName = "Prof. Ardelio Cantalamessa";
// A fictional author at a fictional institute.
const std::string kAuthorDepartment = "Istituto di Geometria, Facolt\x85 di Scienze";
const std::string kAuthorStreet = "Via dei Tigli 14, 06100 Perugia";

// A full-width frame row: corner, 78 horizontal bars, corner.
void WriteFrameRow(int row, char left, char right) {
  GotoXY(1, row);
  Write(left + std::string(78, kHorizontal) + right);
}

// Writes the text (cut to 80 characters) centred on the row, without a line end.
void WriteCenteredInFrame(int row, const std::string& text) {
  const std::string line = text.substr(0, kMaxTextLength);
  GotoXY(CenterColumn(line), row);
  Write(line);
}

}  // namespace

void CreditsBox(const std::string& title, const std::string& version, const std::string& year) {
  const std::string cut_title = title.substr(0, kMaxTextLength);
  const std::string cut_version = version.substr(0, kMaxTextLength);
  const std::string cut_year = year.substr(0, kMaxTextLength);

  ClrScr();
  WriteFrameRow(1, kTopLeft, kTopRight);
  for (int row = 2; row <= 23; ++row) {
    GotoXY(1, row);
    Write(std::string(1, kVertical));
    GotoXY(80, row);
    Write(std::string(1, kVertical));
  }
  WriteFrameRow(24, kBottomLeft, kBottomRight);

  WriteCenteredInFrame(10, cut_title);
  WriteCenteredInFrame(11, "vers. " + cut_version + " (" + cut_year + ") by Ardelio");
  WriteCenteredInFrame(14, "Indirizzo dell'autore:");
  WriteCenteredInFrame(15, kAuthorName);
  WriteCenteredInFrame(16, kAuthorDepartment);
  WriteCenteredInFrame(17, kAuthorStreet);
}

}  // namespace velmora::program
