// khosob-vud: the program's picture files to and from PNG.
//
//   khosob-vud make [--no-dither] IN.png NAME.VUD   a question picture (any
//                                        name but TITLE.VUD) or the title
//   khosob-vud show [--mono] IN.VUD OUT.png         either kind as a picture
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "figure/make_picture.h"
#include "figure/question_picture.h"
#include "png_io.h"
#include "shell/screenimage.h"
#include "testengine/question_pictures.h"
#include "vud_format.h"

namespace {

const char kUsage[] =
    "usage: khosob-vud make [--no-dither] IN.png NAME.VUD\n"
    "           a question picture, up to 604 x 245 pixels: every pixel in the nearest\n"
    "           of the page's colours with error diffusion (--no-dither: without, for\n"
    "           line drawings), and the monochrome screen's form beside it\n"
    "       khosob-vud make IN.png TITLE.VUD\n"
    "           the title picture (340 x 173 pixels: 30,144 bytes), every pixel in its\n"
    "           nearest EGA colour\n"
    "       khosob-vud show [--mono] IN.VUD OUT.png\n"
    "           a picture file as PNG (--mono: a question picture's monochrome form)\n";

// The page's background, which colour 0 of a question picture shows.
constexpr uint32_t kPageBlue = kPagePalette[0];

// Gives exit code 1, for work that failed; main gives 2 for a wrong command line.
int Fail(const std::string& message) {
  std::fprintf(stderr, "khosob-vud: %s\n", message.c_str());
  return 1;
}

// Decides by the last part of the path, in any case of letters: "art/title.vud" is compared as
// "TITLE.VUD". Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole
// path is the name.
bool IsTitleName(const std::string& path) {
  std::string base = path.substr(path.find_last_of("/\\") + 1);
  // toupper is defined only for unsigned char values and EOF; a plain char above 0x7F may be
  // negative.
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return base == kTitleFileName;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Closing flushes what is still buffered, so a full disk shows in the stream's state only after
  // this. A failed open has set that state too, so the one test below covers opening, writing and
  // closing.
  file.close();
  return bool(file);
}

int MakeTitle(const std::string& in, const std::string& out) {
  IndexedPicture picture;
  std::string error;
  if (!ReadPngAsEga(in, picture, error)) return Fail(error);
  std::vector<uint8_t> bytes;
  if (!EncodeVud(picture, bytes, error)) return Fail(in + ": " + error);
  if (!WriteFile(out, bytes)) return Fail("cannot write " + out);
  // Another size is still a valid result: the file stays written and the exit code is 0, with only
  // a note on standard error.
  if (int64_t(bytes.size()) != kTitleFileBytes)
    std::fprintf(stderr,
                 "khosob-vud: note: %s is %zu bytes; the program takes a TITLE.VUD only of "
                 "%lld bytes (340 x 173 pixels)\n",
                 out.c_str(), bytes.size(), static_cast<long long>(kTitleFileBytes));
  return 0;
}

int MakeQuestion(const std::string& in, const std::string& out, bool dither) {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  std::string error;
  // The limits here are those of the question page, so a larger picture is refused rather than
  // scaled down.
  if (!ReadPngRgba(in, kPictureMaxPageWidth, kPictureMaxPageHeight, width, height, rgba, error))
    return Fail(error + " (the question page's room for a picture)");
  std::vector<uint8_t> bytes;
  if (!WriteQuestionPicture(MakeQuestionPicture(rgba, width, height, dither), bytes))
    return Fail(in + ": the picture is empty");
  if (!WriteFile(out, bytes)) return Fail("cannot write " + out);
  return 0;
}

bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  // istreambuf_iterator takes the raw bytes, where istream_iterator would skip white space. An
  // empty file gives no bytes and still counts as read; judging the content is left to the
  // callers.
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

// The switch has no default, so a compiler that checks enum switches can point out a new kind of
// damage without a text. Show calls this only for damage other than kNone.
const char* DamageText(PictureDamage d) {
  switch (d) {
    case PictureDamage::kTooShort:
      return "too short for a question picture";
    case PictureDamage::kNotAPicture:
      return "a form of the picture lacks the screen-image signature";
    case PictureDamage::kBadSize:
      return "its size words and the headers of its forms disagree";
    case PictureDamage::kWrongLength:
      return "its length is not what its size gives (cut short, or bytes after it)";
    case PictureDamage::kBadRowRecord:
      return "a row record does not hold the picture's width";
    case PictureDamage::kNone:
      break;
  }
  return "";
}

int Show(const std::string& in, const std::string& out, bool mono) {
  std::vector<uint8_t> bytes;
  if (!ReadWhole(in, bytes)) return Fail("cannot read " + in);
  std::string error, warning;
  // The content decides the kind, not the file's name. Whatever does not look like a question
  // picture is tried as a title picture, so DecodeVud gives the error for a file that is neither.
  if (LooksLikeQuestionPicture(bytes.data(), bytes.size())) {
    QuestionPicture picture;
    const PictureDamage damage = ReadQuestionPicture(bytes.data(), bytes.size(), picture);
    if (damage != PictureDamage::kNone) return Fail(in + ": " + DamageText(damage));
    // Colour 0 is the page's blue in the colour form but black in the monochrome one.
    if (!WriteEgaPng(out, mono ? picture.mono : picture.colour, error, mono ? 0 : kPageBlue))
      return Fail(error);
    return 0;
  }
  if (mono) return Fail(in + ": a title picture has no monochrome form");
  IndexedPicture picture;
  if (!DecodeVud(bytes, picture, error, warning)) return Fail(in + ": " + error);
  // A warning does not stop the work: the PNG is still written.
  if (!warning.empty()) std::fprintf(stderr, "khosob-vud: %s: %s\n", in.c_str(), warning.c_str());
  if (!WriteEgaPng(out, picture, error)) return Fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string command = args[0];
  args.erase(args.begin());
  // Each command has one option of its own. The other command's option is not recognised, stays
  // among the words and makes their count wrong: "show --no-dither A B" has three and gets the
  // usage text.
  const std::string option = command == "make" ? "--no-dither" : "--mono";
  const auto at = std::find(args.begin(), args.end(), option);
  const bool flagged = at != args.end();
  // The option may stand anywhere after the command. Only its first occurrence is removed, so
  // giving it twice also fails the count below. `at` is not used after this, as erasing
  // invalidates it.
  if (flagged) args.erase(at);
  // This must come before args[0] and args[1] are used below. An unknown command passes whatever
  // its count, to reach its own message at the end.
  if ((command == "make" || command == "show") && args.size() != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (command == "make") {
    if (IsTitleName(args[1])) {
      // Refused rather than ignored, since MakeTitle has no dithering to turn off.
      if (flagged) return Fail("the title is made without error diffusion: leave out --no-dither");
      return MakeTitle(args[0], args[1]);
    }
    // `flagged` means --no-dither here, hence the negation.
    return MakeQuestion(args[0], args[1], !flagged);
  }
  if (command == "show") return Show(args[0], args[1], flagged);
  std::fprintf(stderr, "khosob-vud: unknown command \"%s\"\n%s", command.c_str(), kUsage);
  return 2;
}
