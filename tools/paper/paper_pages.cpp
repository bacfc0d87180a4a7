/*
 * Draws a test's booklet and answer sheets with Cairo and Pango, in millimetres, and turns such
 * drawings into a PDF or into grey pixels. The small helpers at the top lay out, measure and place
 * text and circles; DrawAnswerSheet and DrawBooklet build whole pages from them on a context the
 * caller has scaled. WritePdf scales a PDF context and hands it to a drawing function, while
 * RenderSheet draws one sheet on an image and copies it out as grey. The helpers share the Cairo
 * context, so colour, line width and current point carry over from one call to the next, and code
 * that depends on them sets them again.
 */
#include "paper_pages.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "figure/question_picture.h"
#include "paper/sheet_layout.h"
#include "paper/version_orders.h"
#include "platform/files.h"
#include "screen/displaycode.h"
#include "testengine/question_pictures.h"
#include "testengine/questionpage.h"

namespace paperprint {

using paper::kOriginX;
using paper::kOriginY;
using paper::Point;

namespace {

// A TLWG font, which every Thai desktop of Debian has (fonts-thai-tlwg).
constexpr const char* kFont = "Loma";
// One point in millimetres.
constexpr double kPt = 25.4 / 72;
constexpr double kPageCentre = paper::kPageWidth / 2;

enum class Align { kLeft, kCentre, kRight };

// Owns one reference to a Pango layout and drops it at the end. Copying is forbidden because two
// owners would drop the same reference twice.
struct Layout {
  explicit Layout(PangoLayout* l) : layout(l) {}
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;
  ~Layout() { g_object_unref(layout); }
  PangoLayout* layout;
};

// Lays the text out without drawing it, so that callers can measure first and place afterwards. A
// width of zero or less means no wrapping.
std::unique_ptr<Layout> MakeLayout(cairo_t* cr, const std::string& text, double sizePt, bool bold,
                                   double width) {
  auto l = std::make_unique<Layout>(pango_cairo_create_layout(cr));
  PangoFontDescription* font = pango_font_description_from_string(kFont);
  // The context's unit is the millimetre, so the size is given as an absolute one and not in
  // points, which Pango would convert by a screen resolution. 12 pt is 12 x 0.3528 = 4.23 mm, or
  // about 4335 Pango units.
  pango_font_description_set_absolute_size(font, sizePt * kPt * PANGO_SCALE);
  if (bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  pango_layout_set_font_description(l->layout, font);
  // The layout keeps its own copy of the description, so this one can go at once.
  pango_font_description_free(font);
  if (width > 0) {
    pango_layout_set_width(l->layout, static_cast<int>(width * PANGO_SCALE));
    // Breaks between words, and inside a word only when it is too long for a line of its own.
    pango_layout_set_wrap(l->layout, PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_text(l->layout, text.c_str(), -1);
  return l;
}

// Height in millimetres of all the lines after wrapping; Pango measures in 1/1024 of a unit.
double HeightOf(const Layout& l) {
  int w = 0, h = 0;
  pango_layout_get_size(l.layout, &w, &h);
  return static_cast<double>(h) / PANGO_SCALE;
}

double WidthOf(const Layout& l) {
  int w = 0, h = 0;
  pango_layout_get_size(l.layout, &w, &h);
  return static_cast<double>(w) / PANGO_SCALE;
}

// Text with its top at y; x is its left edge, centre or right edge.
double Text(cairo_t* cr, const std::string& text, double x, double y, double sizePt,
            Align align = Align::kLeft, bool bold = false, double grey = 0, double width = -1) {
  auto l = MakeLayout(cr, text, sizePt, bold, width);
  const double w = WidthOf(*l), h = HeightOf(*l);
  // Pango draws from the left edge, so the other alignments move x by the measured width: a text
  // 40 mm wide centred on 105 starts at 85.
  if (align == Align::kCentre) x -= w / 2;
  if (align == Align::kRight) x -= w;
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, l->layout);
  // The height lets a caller stack lines by adding it to y, as HeaderLines does.
  return h;
}

// Text centred on a point, both ways (a label inside a circle).
void TextAround(cairo_t* cr, const std::string& text, Point c, double sizePt, double grey) {
  auto l = MakeLayout(cr, text, sizePt, false, -1);
  PangoRectangle ink, logical;
  // The logical box is used for centring, not the ink: it depends on the font's line and not on
  // the letter's shape, so labels in a row of circles keep one baseline.
  pango_layout_get_extents(l->layout, &ink, &logical);
  const double w = static_cast<double>(logical.width) / PANGO_SCALE;
  const double h = static_cast<double>(logical.height) / PANGO_SCALE;
  cairo_set_source_rgb(cr, grey, grey, grey);
  cairo_move_to(cr, c.x - w / 2, c.y - h / 2);
  pango_cairo_show_layout(cr, l->layout);
}

// The sheet's layout counts from its own origin; this moves a point of it to the page's
// coordinates. Each position taken from the layout functions needs this step once.
Point OnPage(Point p) {
  return {p.x + kOriginX, p.y + kOriginY};
}

// Takes the centre in the sheet's coordinates, not the page's. A filled circle carries no label.
void Circle(cairo_t* cr, Point c, const std::string& label, bool filled) {
  const Point p = OnPage(c);
  // Text drawn earlier leaves a current point, and cairo_arc would join it to the circle with a
  // line; a new path prevents that.
  cairo_new_path(cr);
  cairo_arc(cr, p.x, p.y, paper::kCircleRadius, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0, 0, 0);
  if (filled) {
    cairo_fill(cr);
    return;
  }
  cairo_set_line_width(cr, 0.25);
  cairo_stroke(cr);
  // The label in a light grey, which the reader sees as paper.
  TextAround(cr, label, p, 6.5, 0.72);
}

// Removes blanks at both ends only; blanks inside stay, and a text of nothing but blanks becomes
// empty.
std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t a = 0;
  while (a < s.size() && s[a] == ' ') ++a;
  return s.substr(a);
}

// Writes up to three lines downwards from y, each starting where the one before ended, so an empty
// school or an empty second line leaves no gap.
void HeaderLines(cairo_t* cr, const PageHeader& h, double x, double y, double width,
                 const std::string& version) {
  if (!h.school.empty()) y += Text(cr, h.school, x, y, 13, Align::kLeft, true, 0, width);
  std::string line;
  // Empty parts are skipped together with their separator: a subject and a teacher without a class
  // give "subject   teacher".
  for (const std::string* part : {&h.subject, &h.className, &h.teacher})
    if (!part->empty()) line += (line.empty() ? "" : "   ") + *part;
  if (!line.empty()) y += Text(cr, line, x, y, 10.5, Align::kLeft, false, 0, width);
  Text(cr, h.testName + "   ชุด " + version, x, y, 10.5, Align::kLeft, true, 0, width);
}

}  // namespace

std::vector<std::string> CircleLabels(const QuestionRecord& record) {
  return paper::CircleLabels(record);
}

void DrawAnswerSheet(cairo_t* cr, const PageHeader& header, const SheetFace& face) {
  // A new RGB24 image surface is black, so the paper has to be painted white before anything else.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // The four black squares at the corners; the layout gives their centres, hence the half side
  // taken off.
  for (int c = 0; c < 4; ++c) {
    const Point m = OnPage(paper::MarkCentre(static_cast<paper::Corner>(c)));
    cairo_rectangle(cr, m.x - paper::kMarkSide / 2, m.y - paper::kMarkSide / 2, paper::kMarkSide,
                    paper::kMarkSide);
    cairo_fill(cr);
  }
  // Header and student lines share this left edge and wrap at 88 mm.
  const double left = kOriginX + 9;
  HeaderLines(cr, header, left, kOriginY - 4, 88, paper::VersionName(face.version));
  // The student: the roster's name, or lines to write it on.
  if (!face.name.empty()) {
    Text(cr, "ชื่อ  " + face.name, left, kOriginY + 24, 11, Align::kLeft, true, 0, 88);
    Text(cr, "ชั้น  " + face.className + "   เลขประจำตัว  " + face.studentId, left, kOriginY + 32,
         10.5, Align::kLeft, false, 0, 88);
  } else {
    Text(cr, "ชื่อ ..................................................", left, kOriginY + 24, 11);
    Text(cr, "ชั้น ....................  เลขที่ ..........", left, kOriginY + 32, 11);
  }
  Text(cr, "ชุด", kOriginX + 9, kOriginY + paper::VersionCircle(0).y - 2.6, 11, Align::kLeft, true);
  // At least one circle is drawn, even for a count of zero. With two versions and version 0, the
  // first circle is filled and the second stays open.
  for (int v = 0; v < std::max(face.versions, 1); ++v)
    Circle(cr, paper::VersionCircle(v), paper::VersionName(v), v == face.version);

  // The student number: a box per digit to write in, a column of circles.
  const Point first = OnPage(paper::IdBox(0));
  Text(cr, "เลขประจำตัวนักเรียน", first.x - 3, first.y - 10.5, 10, Align::kLeft, true);
  for (int c = 0; c < paper::kIdDigits; ++c) {
    const Point box = OnPage(paper::IdBox(c));
    // The circles of the column before left the light grey of their labels as the colour, so black
    // is set again for each box.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 0.25);
    cairo_rectangle(cr, box.x - 2.9, box.y - 3.2, 5.8, 6.4);
    cairo_stroke(cr);
    // Column c shows character c of the number, from the left. For "205" the first three columns
    // fill 2, 0 and 5; in later columns, or with no number at all, digit is -1, which matches no
    // circle, and the box stays empty for writing.
    const int digit = c < static_cast<int>(face.studentId.size()) ? face.studentId[c] - '0' : -1;
    if (digit >= 0) TextAround(cr, std::string(1, face.studentId[c]), box, 11, 0);
    for (int d = 0; d <= 9; ++d)
      Circle(cr, paper::IdCircle(c, d), std::string(1, static_cast<char>('0' + d)), d == digit);
  }

  // One row per question.
  for (size_t r = 0; r < face.labels.size() && r < static_cast<size_t>(paper::kMaxRows); ++r) {
    // The layout counts rows and answers from 1, the vectors from 0.
    const int row = static_cast<int>(r) + 1;
    const Point end = OnPage(paper::RowNumberEnd(row));
    auto l = MakeLayout(cr, std::to_string(row), 10, true, -1);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The number ends at the given point and is centred on it in height, so 9 and 10 line up on
    // their last digit. Text() places by the top edge, so the layout is placed here directly.
    cairo_move_to(cr, end.x - WidthOf(*l), end.y - HeightOf(*l) / 2);
    pango_cairo_show_layout(cr, l->layout);
    for (size_t a = 0; a < face.labels[r].size(); ++a)
      Circle(cr, paper::AnswerCircle(row, static_cast<int>(a) + 1), face.labels[r][a], false);
  }
  Text(cr, "ระบายวงกลมให้เต็มวงด้วยดินสอดำ ข้อละหนึ่งวง หากเปลี่ยนคำตอบให้ลบรอยเดิมให้สะอาด", kPageCentre,
       kOriginY + paper::kMarkSpanY - 3, 9, Align::kCentre, false, 0.25);
}

// A question picture on paper: colour 0 (the screen's background) is the
// paper; a picture of one colour alone is drawn in black.
static cairo_surface_t* PictureSurface(const std::string& folder, const char* name) {
  // An empty folder must not leave a leading slash, which would make the path start at the root.
  std::string path = ResolveName((folder.empty() ? std::string() : folder + "/") + name + ".VUD");
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  QuestionPicture picture;
  // A damaged picture is handled like a missing one: the caller gets null and prints the line's
  // text instead.
  if (ReadQuestionPicture(bytes.data(), bytes.size(), picture) != PictureDamage::kNone)
    return nullptr;
  const IndexedPicture& p = picture.colour;
  bool oneColour = true;
  // True while the pixels hold nothing but 0 and 15. A single other value makes the whole picture
  // use the palette.
  for (uint8_t v : p.pixels) oneColour = oneColour && (v == 0 || v == 15);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height);
  // Cairo must be flushed before its pixels are written directly and told afterwards by
  // mark_dirty, or it may go on with stale contents.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  // Rows can be longer than width x 4 bytes, so they are stepped by the stride.
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t v = p.pixels[static_cast<size_t>(y) * p.width + x];
      // With only 0 and 15 present, 15 prints black; in a picture that also has a 4, both 4 and 15
      // take their palette colours. The mask keeps the index within 16 entries.
      const uint32_t rgb = v == 0 ? 0xFFFFFF : oneColour ? 0x000000 : kPicturePalette[v & 15];
      *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = rgb;
    }
  cairo_surface_mark_dirty(s);
  // The caller owns the surface and must destroy it.
  return s;
}

void DrawBooklet(cairo_t* cr, const PageHeader& header, int version,
                 const std::vector<QuestionRecord>& shown, const std::string& pictureFolder) {
  constexpr double kLeft = 18, kWidth = 174, kTop = 16, kBottom = 282;
  // A screen pixel on paper: the page's 640 x 350 are 4:3 on the screen.
  constexpr double kPixelW = 0.26, kPixelH = 0.26 * (480.0 / 350.0);
  int page = 1;
  double y = kTop;
  auto footer = [&] {
    Text(cr,
         header.testName + "  ชุด " + paper::VersionName(version) + "  หน้า " + std::to_string(page),
         kPageCentre, 287, 9, Align::kCentre, false, 0.3);
  };
  // The footer goes first, since it belongs to the page being ended and must show its number
  // before that is raised.
  auto newPage = [&] {
    footer();
    cairo_show_page(cr);
    ++page;
    y = kTop;
  };
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  HeaderLines(cr, header, kLeft, y, kWidth, paper::VersionName(version));
  // The header's height is not measured: 22 mm are kept for it, so the first question starts at 38
  // mm.
  y += 22;
  for (size_t q = 0; q < shown.size(); ++q) {
    // The question's parts, each with its height, laid out before it is
    // placed so that a question does not break across pages.
    struct Part {
      // A part is either text or a picture, never both. The picture is a plain pointer that Part
      // does not free; the drawing loop below destroys it.
      std::unique_ptr<Layout> text;
      cairo_surface_t* picture = nullptr;
      bool right = false;
      double indent = 0, height = 0;
    };
    std::vector<Part> parts;
    bool first = true;
    for (int k = 1; k <= kTextLines; ++k) {
      const LenString<kLineBytes>& line = shown[q].Lines[k];
      PictureLine at;
      Part part;
      if ((k == 1 || !IsAnswerLine(line)) && IsPictureLine(line, &at)) {
        part.picture = PictureSurface(pictureFolder, at.name);
        if (part.picture) {
          part.right = at.right;
          // The extra 2 mm are one above and one below; drawing at y + 1 relies on this. A picture
          // 100 pixels high takes 35.7 + 2 = 37.7 mm.
          part.height = cairo_image_surface_get_height(part.picture) * kPixelH + 2;
          parts.push_back(std::move(part));
          continue;
        }
      }
      std::string text = Trimmed(displaycode::DecodeToUtf8(line.view()));
      if (text.empty()) continue;
      const bool answer = k >= 2 && IsAnswerLine(line);
      // The number goes to the first line that prints as text, so below a picture when the
      // question begins with one.
      if (first) text = std::to_string(q + 1) + ".  " + text;
      part.indent = first ? 0 : answer ? 10 : 7;
      first = false;
      // The indent is taken from the width so that every line ends at the same right edge: an
      // answer indented 10 mm wraps at 164.
      part.text = MakeLayout(cr, text, 12, false, kWidth - part.indent);
      part.height = HeightOf(*part.text) + 0.6;
      parts.push_back(std::move(part));
    }
    // Starts with the 3 mm gap that is added after the question below; the two must stay equal.
    double height = 3;
    for (const Part& p : parts) height += p.height;
    // At y = 270 a question of 15 mm would reach 285, past 282, and moves to the next page. The
    // second test keeps a question higher than a page from ending an empty page first.
    if (y + height > kBottom && y > kTop) newPage();
    for (Part& p : parts) {
      if (p.picture) {
        const double w = cairo_image_surface_get_width(p.picture) * kPixelW;
        const double x = p.right ? kLeft + kWidth - w : kLeft + 7;
        // Save and restore confine the pixel scale to the picture; without them the text after it
        // would be drawn at that scale.
        cairo_save(cr);
        // The move comes before the scaling, so x and y are still millimetres.
        cairo_translate(cr, x, y + 1);
        cairo_scale(cr, kPixelW, kPixelH);
        cairo_set_source_surface(cr, p.picture, 0, 0);
        // The filter belongs to the source pattern, so it is set after the source. Nearest keeps
        // the pixels' edges sharp when enlarged.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(p.picture);
      } else {
        // A page break just before leaves the footer's grey as the colour.
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, kLeft + p.indent, y);
        pango_cairo_show_layout(cr, p.text->layout);
      }
      y += p.height;
    }
    y += 3;
  }
  // The last page is ended like the others; with no questions it is the only one and holds just
  // header and footer.
  footer();
  cairo_show_page(cr);
}

bool WritePdf(const std::string& path, const std::function<void(cairo_t*)>& draw,
              std::string& why) {
  cairo_surface_t* pdf =
      cairo_pdf_surface_create(path.c_str(), paper::kPageWidth / kPt, paper::kPageHeight / kPt);
  cairo_t* cr = cairo_create(pdf);
  // PDF surfaces measure in points. One millimetre becomes 2.83 of them, and the drawing functions
  // can work in millimetres.
  cairo_scale(cr, 1 / kPt, 1 / kPt);
  // Page breaks are left to `draw`: DrawBooklet ends its own pages, DrawAnswerSheet does not, so
  // several sheets in one PDF need cairo_show_page between them.
  draw(cr);
  cairo_destroy(cr);
  // Finishing writes out the rest of the file, so the status is read only after it. Cairo keeps
  // the first error of a surface, which makes one check at the end enough.
  cairo_surface_finish(pdf);
  const cairo_status_t status = cairo_surface_status(pdf);
  cairo_surface_destroy(pdf);
  if (status != CAIRO_STATUS_SUCCESS) {
    why = cairo_status_to_string(status);
    return false;
  }
  return true;
}

paper::GrayImage RenderSheet(const PageHeader& header, const SheetFace& face, double dpi) {
  // Pixels per millimetre: at 200 dpi 7.874, so a width of 210 mm gives 1653.5, rounded to 1654
  // pixels.
  const double scale = dpi / 25.4;
  const int w = static_cast<int>(std::lround(paper::kPageWidth * scale));
  const int h = static_cast<int>(std::lround(paper::kPageHeight * scale));
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_scale(cr, scale, scale);
  DrawAnswerSheet(cr, header, face);
  cairo_destroy(cr);
  // Drawing may still be pending; the pixels are complete only after the flush.
  cairo_surface_flush(s);
  paper::GrayImage image;
  image.width = w;
  image.height = h;
  image.pixels.resize(static_cast<size_t>(w) * h);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // RGB24 keeps each pixel as one 32-bit word in the machine's byte order, red in bits 16 to
      // 23, so it is read as a word and not byte by byte. The grey image has no padding between
      // rows, unlike the stride here.
      const uint32_t v = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      image.pixels[static_cast<size_t>(y) * w + x] =
          paper::GrayOf(v >> 16 & 255, v >> 8 & 255, v & 255);
    }
  cairo_surface_destroy(s);
  return image;
}

}  // namespace paperprint

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, Pango and Cairo keep their caches of fonts until the process
// ends; under the leak checker of a sanitizer build those are no leak of
// ours.
extern "C" const char* __lsan_default_suppressions() {
  // The leak checker finds this function by its exact name, hence extern "C". Each line of the
  // string is one pattern, matched against the stack of a leak.
  return "leak:libfontconfig\nleak:libpango\nleak:libpangoft2\nleak:libcairo\nleak:libharfbuzz\n"
         "leak:libglib\nleak:libgobject\nleak:libfreetype\n";
}
#endif
