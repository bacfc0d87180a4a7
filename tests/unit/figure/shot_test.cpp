// The pictures as the program shows them: the shots of khosob-headless at a
// picture's place hold exactly the pixels that `khosob-vud show` reads back
// from its file, in colour and on the monochrome screen, and the page around
// it is the page without the picture.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // 3 bytes a pixel
  uint32_t At(int x, int y) const {
    const uint8_t* p = &pixels[(size_t(y) * width + x) * 3];
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }
};

Rgb ReadPng(const fs::path& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  Rgb out;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << "cannot read " << path;
    return out;
  }
  image.format = PNG_FORMAT_RGB;
  out.width = int(image.width);
  out.height = int(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) << path;
  return out;
}

void WritePng(const fs::path& path, int width, int height, const std::vector<uint8_t>& rgb) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGB;
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr));
}

int RunCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PictureShots : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("khosob-shots-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "run");
    fs::copy_file(fs::path(KHOSOB_SOURCE_DIR) / "data/TITLE.VUD", dir_ / "run/TITLE.VUD");
    // A photograph-like picture of shades (diffused) and a line drawing.
    std::vector<uint8_t> shades, lines;
    for (int y = 0; y < 75; ++y)
      for (int x = 0; x < 160; ++x) {
        shades.push_back(uint8_t(x * 255 / 159));
        shades.push_back(uint8_t(y * 255 / 74));
        shades.push_back(uint8_t(128 + (x ^ y) % 64));
      }
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 200; ++x) {
        const bool ink =
            x == y || x == 0 || y == 119 || (x - 100) * (x - 100) + (y - 50) * (y - 50) < 400;
        for (int k = 0; k < 3; ++k) lines.push_back(ink ? (k == 0 ? 255 : 0) : 255);
      }
    WritePng(dir_ / "shades.png", 160, 75, shades);
    WritePng(dir_ / "lines.png", 200, 120, lines);
    ASSERT_EQ(
        RunCommand(Vud() + " make " + Q(dir_ / "shades.png") + " " + Q(dir_ / "run/SHADES.VUD")),
        0);
    ASSERT_EQ(RunCommand(Vud() + " make --no-dither " + Q(dir_ / "lines.png") + " " +
                         Q(dir_ / "run/LINES.VUD")),
              0);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Q(const fs::path& p) { return "'" + p.string() + "'"; }
  static std::string Vud() { return std::string(KHOSOB_BUILD_DIR) + "/khosob-vud"; }

  // The shot of the one question of MAIN.TST, as `lines` (nine lines and a key).
  Rgb Shot(const std::vector<std::string>& lines, bool mono, const std::string& name) {
    std::ofstream test(dir_ / "run/MAIN.TST", std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) test << line << "\r\n";
    test.close();
    const fs::path shots = dir_ / name;
    // Each run ends in the middle of its test, which leaves the attempt's
    // journal: a data folder of its own keeps it from the next run.
    const std::string command = "XDG_DATA_HOME=" + Q(dir_ / (name + "-data")) + " " +
                                std::string(KHOSOB_BUILD_DIR) + "/khosob-headless " +
                                (mono ? "--mono " : "") + "--dir " + Q(dir_ / "run") + " --shots " +
                                Q(shots) + " --keys 'Enter shot:page' 2>/dev/null";
    EXPECT_EQ(RunCommand(command), 3);
    return ReadPng(shots / "page.png");
  }

  Rgb Show(const std::string& file, bool mono) {
    const fs::path out = dir_ / (file + (mono ? "-mono.png" : ".png"));
    EXPECT_EQ(RunCommand(Vud() + " show " + (mono ? "--mono " : "") + Q(dir_ / "run" / file) + " " +
                         Q(out)),
              0);
    return ReadPng(out);
  }

  fs::path dir_;
};

TEST_F(PictureShots, AtTheLeftAndAtTheRightInColourAndMono) {
  struct Case {
    std::vector<std::string> with, without;
    const char* file;
    int x, y;  // the picture's top-left corner on the page
  };
  const Case cases[] = {
      {{"Which colour is brightest?", "@shades", "", "", "A. red", "B. green", "C. blue", "", "",
        "B"},
       {"Which colour is brightest?", "", "", "", "A. red", "B. green", "C. blue", "", "", "B"},
       "SHADES.VUD",
       18,
       73},
      {{"How many lines meet the circle?", "", "@>LINES", "A. one", "B. two", "C. three", "D. four",
        "", "", "B"},
       {"How many lines meet the circle?", "", "", "A. one", "B. two", "C. three", "D. four", "",
        "", "B"},
       "LINES.VUD",
       422,
       101},
  };
  int n = 0;
  for (bool mono : {false, true}) {
    const int offset = mono ? 40 : 0;  // the layout's place on the wider screen
    for (const Case& c : cases) {
      const Rgb picture = Show(c.file, mono);
      const Rgb shown = Shot(c.with, mono, "with" + std::to_string(n));
      const Rgb plain = Shot(c.without, mono, "without" + std::to_string(n++));
      ASSERT_EQ(shown.width, mono ? 720 : 640);
      ASSERT_EQ(plain.width, shown.width);
      int wrongInside = 0, wrongAround = 0;
      for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
          const int px = x - offset - c.x, py = y - c.y;
          if (px >= 0 && px < picture.width && py >= 0 && py < picture.height)
            wrongInside += shown.At(x, y) != picture.At(px, py);
          else
            wrongAround += shown.At(x, y) != plain.At(x, y);
        }
      EXPECT_EQ(wrongInside, 0) << c.file << (mono ? " mono" : " colour");
      EXPECT_EQ(wrongAround, 0) << c.file << (mono ? " mono" : " colour");
    }
  }
}

}  // namespace
