// Pictures of any bytes for the sheet reader: a PNG or JPEG file through
// the decoder, anything else as raw grey pixels of a size its first bytes
// give; and any text as a versions file.
#pragma once

#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "image_decode.h"
#include "paper/sheet_reader.h"
#include "paper/sheet_score.h"
#include "paper/versions_file.h"

namespace fuzzsupport {

inline void ReadAndCheck(const paper::GrayImage& image) {
  paper::SheetShape shape;
  shape.versions = 8;
  shape.circles.assign(50, 5);
  const paper::SheetReading reading = paper::ReadSheet(image, shape);
  if (!reading.marksFound) {
    FUZZ_CHECK(!reading.whyNotFound.empty());
    return;
  }
  FUZZ_CHECK(reading.rows.size() == 50);
  for (const paper::RowReading& row : reading.rows) {
    FUZZ_CHECK(row.darkness.size() == 5);
    FUZZ_CHECK((row.state == paper::RowState::kOne) == (row.choice >= 1 && row.choice <= 5));
    for (double d : row.darkness) FUZZ_CHECK(d >= 0 && d <= 1);
  }
  FUZZ_CHECK(reading.studentId.size() <= static_cast<size_t>(paper::kIdDigits));
}

inline int FuzzPaperSheet(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  paper::GrayImage image;
  std::string why;
  if (bytes.substr(0, 1) == "\x89" || bytes.substr(0, 1) == "\xFF") {
    if (paperprint::DecodeImage(bytes, image, why)) {
      FUZZ_CHECK(image.pixels.size() == static_cast<size_t>(image.width) * image.height);
      // The reader's own time on a huge picture is no fault: left out.
      if (static_cast<long>(image.width) * image.height <= 4000000) ReadAndCheck(image);
    } else {
      FUZZ_CHECK(image.pixels.empty() && !why.empty());
    }
    return 0;
  }
  if (size < 2) return 0;
  image.width = 8 + data[0] * 4;
  image.height = 8 + data[1] * 4;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = size > 2 ? data[2 + i % (size - 2)] : 255;
  ReadAndCheck(image);
  return 0;
}

inline int FuzzPaperVersions(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  paper::VersionsFile file;
  std::string why;
  if (!paper::ReadVersions(text, file, why)) {
    FUZZ_CHECK(!why.empty());
    return 0;
  }
  // What was read is written and read back the same.
  paper::VersionsFile again;
  FUZZ_CHECK(paper::ReadVersions(paper::VersionsText(file), again, why));
  FUZZ_CHECK(paper::VersionsText(again) == paper::VersionsText(file));
  // Any sheet scored by it stays inside its answers.
  const paper::ScoredSheet s =
      paper::ScoreSheet(paper::SheetReading{}, {file, "", "T.TST"}, "x", {});
  FUZZ_CHECK(!s.recorded);
  return 0;
}

}  // namespace fuzzsupport
