// khosob-vud: screen-image files for the program's title picture.
//
//   khosob-vud make IN.png OUT.VUD   a picture into a screen-image file, each
//                                    pixel in its nearest EGA colour
//   khosob-vud show IN.VUD OUT.png   a screen-image file as a picture
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "png_io.h"
#include "shell/screenimage.h"
#include "vud_format.h"

namespace {

const char kUsage[] =
    "usage: khosob-vud make IN.png OUT.VUD   a picture into a screen-image file\n"
    "                                        (every pixel in its nearest EGA colour)\n"
    "       khosob-vud show IN.VUD OUT.png   a screen-image file as a picture\n"
    "The program's title picture TITLE.VUD is 340 x 173 pixels: 30,144 bytes.\n";

// Hands back exit status 1, so that a caller can report and leave in one return statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "khosob-vud: %s\n", message.c_str());
  return 1;
}

int Make(const std::string& in, const std::string& out) {
  IndexedPicture picture;
  std::string error;
  if (!ReadPngAsEga(in, picture, error)) return Fail(error);
  std::vector<uint8_t> bytes;
  // The encoder's messages name no file, so the path is put in front; those of ReadPngAsEga
  // already carry it.
  if (!EncodeVud(picture, bytes, error)) return Fail(in + ": " + error);
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Closing flushes what is still buffered, so the test after it also catches a disk that fills up
  // at the last moment.
  file.close();
  if (!file) return Fail("cannot write " + out);
  // Another size is still a valid screen image, so this is only a note and the status stays 0. For
  // 340 x 173, each row takes 4 + 170 = 174 bytes, and 173 rows with the 42-byte header make
  // 30,144.
  if (int64_t(bytes.size()) != kTitleFileBytes)
    std::fprintf(stderr,
                 "khosob-vud: note: %s is %zu bytes; the program takes a TITLE.VUD only of "
                 "%lld bytes (340 x 173 pixels)\n",
                 out.c_str(), bytes.size(), static_cast<long long>(kTitleFileBytes));
  return 0;
}

int Show(const std::string& in, const std::string& out) {
  std::ifstream file(in, std::ios::binary);
  if (!file) return Fail("cannot read " + in);
  // The extra parentheses keep this from being parsed as the declaration of a function.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
  if (file.bad()) return Fail("cannot read " + in);
  IndexedPicture picture;
  std::string error, warning;
  if (!DecodeVud(bytes, picture, error, warning)) return Fail(in + ": " + error);
  // A warning does not stop the work: the rows that were whole are still written as a picture.
  if (!warning.empty()) std::fprintf(stderr, "khosob-vud: %s: %s\n", in.c_str(), warning.c_str());
  if (!WriteEgaPng(out, picture, error)) return Fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // The program's own name counts, so 4 means a command and two paths. Wrong usage ends with 2,
  // while work that failed ends with 1.
  if (argc != 4) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string command = argv[1];
  if (command == "make") return Make(argv[2], argv[3]);
  if (command == "show") return Show(argv[2], argv[3]);
  std::fprintf(stderr, "khosob-vud: unknown command \"%s\"\n%s", command.c_str(), kUsage);
  return 2;
}
