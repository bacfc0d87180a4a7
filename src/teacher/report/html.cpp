// The report as one page to open in a browser and print on A4: every style
// and chart inside the file (CSS and SVG), nothing fetched, no script. Thai
// in the fonts that Windows, ChromeOS and Debian machines have.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "figure/png_write.h"
#include "teacher/report/indicators.h"
#include "teacher/report/report.h"
#include "teacher/report/rescore_form.h"

namespace tst {

namespace {

// One pass over the bytes, so an ampersand it writes is not escaped again; calling it twice on a
// text would show "&amp;" to the reader. Thai passes unchanged, since the bytes of a multibyte
// UTF-8 character are all above the ASCII range. The quotes are included so that the result also
// fits in an attribute.
std::string Esc(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// One decimal is enough for coordinates and widths and keeps the SVG short. Figures meant for the
// reader go through Fixed2 or Short2 instead.
std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// Print rules matter as much as looks here: `print-color-adjust` keeps the cell colours that mark
// keys and doubtful items, `table-header-group` repeats headings on each printed page, and
// `break-inside: avoid` keeps rows and charts whole. The class names are used by the markup below,
// and the SVG code repeats some of the colours as literals.
const char kStyle[] = R"(
@page { size: A4; margin: 14mm 13mm 15mm;
  @bottom-right { content: "หน้า " counter(page) " / " counter(pages); font-size: 8pt; color: #6b7483; } }
* { box-sizing: border-box; }
html { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { margin: 0 auto; max-width: 184mm; padding: 8mm 0; color: #1d2433; background: #fff;
  font-family: "Sarabun", "Leelawadee UI", "Leelawadee", "Noto Sans Thai", "Noto Sans Thai UI",
    "Loma", "Garuda", "Tahoma", "Arial Unicode MS", sans-serif;
  font-size: 10.5pt; line-height: 1.45; }
@media print { body { padding: 0; max-width: none; } }
h1 { font-size: 17pt; margin: 0; color: #173f73; line-height: 1.25; }
h2 { font-size: 12.5pt; margin: 16pt 0 5pt; color: #173f73; border-bottom: 1.5pt solid #173f73;
  padding-bottom: 2pt; break-after: avoid; }
.sub { color: #4a5466; margin: 3pt 0 0; }
.head { border-bottom: 3pt solid #173f73; padding-bottom: 6pt; margin-bottom: 10pt; }
.note { background: #fff6e0; border-left: 3pt solid #c77700; padding: 4pt 8pt; margin: 6pt 0; }
.cards { display: grid; grid-template-columns: repeat(4, 1fr); gap: 6pt; margin: 8pt 0; }
.card { border: 0.75pt solid #c9d1de; border-radius: 4pt; padding: 5pt 8pt; background: #f5f8fc; }
.card b { display: block; font-size: 16pt; color: #173f73; line-height: 1.2; }
.card span { color: #4a5466; font-size: 9pt; }
.row { display: grid; grid-template-columns: 1fr 1fr; gap: 10pt; align-items: start; }
table { border-collapse: collapse; width: 100%; font-size: 9.5pt; }
th, td { border: 0.5pt solid #c9d1de; padding: 2pt 5pt; }
th { background: #e4ebf5; font-weight: 600; text-align: center; }
thead { display: table-header-group; }
tr { break-inside: avoid; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
td.c { text-align: center; }
td.key { background: #dff0df; font-weight: 700; }
tr.bad td { background: #fde8e6; }
tr.bad td.key { background: #f5cfcb; }
tr.warn td.note-cell { color: #8a5200; }
tr.bad td.note-cell { color: #a3211a; font-weight: 600; }
.bands td:first-child { white-space: nowrap; }
.bar { display: inline-block; height: 8pt; background: #4d7cc0; vertical-align: middle; }
svg { display: block; width: 100%; height: auto; break-inside: avoid; }
svg text { font-family: inherit; }
.chart { break-inside: avoid; margin: 4pt 0; }
.legend { font-size: 9pt; color: #4a5466; margin: 2pt 0 0; }
.sw { display: inline-block; width: 9pt; height: 9pt; vertical-align: -1pt; margin: 0 2pt 0 8pt; }
h3 { font-size: 10.5pt; margin: 10pt 0 3pt; color: #173f73; break-after: avoid; }
.explain { font-size: 9.5pt; columns: 2; column-gap: 12pt; }
.explain p { margin: 0 0 5pt; break-inside: avoid; }
tr.pic img { display: block; max-width: 100%; image-rendering: pixelated; }
.skipped { font-size: 8.5pt; color: #4a5466; font-family: monospace; white-space: pre-wrap; }
.list { break-before: page; }
.foot { margin-top: 14pt; font-size: 8.5pt; color: #6b7483; border-top: 0.5pt solid #c9d1de;
  padding-top: 3pt; }
)";

// Indexed by band, with slot 0 unused. The ranges are typed by hand and must agree with BandOf,
// from which BandScaleText reads its bounds.
const char* const kBandRanges[] = {
    "", "ร้อยละ 90 ขึ้นไป", "ร้อยละ 80-89", "ร้อยละ 70-79", "ร้อยละ 60-69", "ต่ำกว่าร้อยละ 60"};

bool Flagged(const ItemAnalysis& item, ItemFlag flag) {
  for (const ItemNote& n : item.notes)
    if (n.flag == flag) return true;
  return false;
}

// Judged by the figures as the page prints them; r only where it is given.
bool OutOfBounds(const ItemAnalysis& item) {
  // An item without figures counts as out of bounds, so it is not added to the good ones. The list
  // of questions to revise tests `hasFigures` itself, to keep such items off it.
  if (!item.hasFigures) return true;
  // Comparing hundredths keeps the verdict in step with the printed figure: a p of 0.804 prints as
  // 0.80 and is not over a bound of 0.80.
  const long long p = Hundredths(item.p);
  return p < Hundredths(kHardBelow) || p > Hundredths(kEasyAbove) ||
         (item.hasR && Hundredths(item.r) < Hundredths(kWeakBelow));
}

// The histogram of the scores: one bar for each score (or each tenth of the
// percent when the records count different numbers of questions).
std::string Histogram(const TestAnalysis& t) {
  const bool percent = t.questionsEach == 0;
  // Scores run from 0 to the number of questions, so 20 questions need 21 bars. In percent there
  // are ten bars of ten points.
  const int bins = percent ? 10 : t.questionsEach + 1;
  std::vector<int> counts(bins, 0);
  for (const ResultRecord* r : t.ranking) {
    // 7 right of 9 gives 70 / 9 = 7, the bar from 70. A full score gives 10 and is pulled back to
    // 9, so the last bar holds 90 to 100. The divisor is at least 1, for a record that counts no
    // questions.
    int bin = percent
                  ? std::min(9, static_cast<int>(10 * r->right / std::max<int>(1, r->questions)))
                  : r->right;
    // The clamp keeps a score outside the expected range from writing outside `counts`.
    counts[std::clamp(bin, 0, bins - 1)]++;
  }
  // At least 1, because the axis built from it is a divisor below.
  const int top = std::max(1, *std::max_element(counts.begin(), counts.end()));
  // A round step for the count axis.
  int step = 1;
  // Takes the first step that fits at most five times into the tallest bar. With 23 at the top, 23
  // / 2 = 11 is too many and 23 / 5 = 4 will do, so the step is 5 and the axis is rounded up to
  // 25.
  for (int s : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000})
    if (top / s <= 5) {
      step = s;
      break;
    }
  const int axisTop = ((top + step - 1) / step) * step;
  // The plot area within the 360 by 210 view box. SVG's y grows downwards, so y0 is the base line
  // and y1 the top; heights are subtracted from y0.
  const double x0 = 38, x1 = 356, y0 = 178, y1 = 12;
  const double bw = (x1 - x0) / bins;
  std::string s = "<svg viewBox=\"0 0 360 210\" role=\"img\" aria-label=\"ฮิสโทแกรมของคะแนน\">";
  for (int v = 0; v <= axisTop; v += step) {
    const double y = y0 - (y0 - y1) * v / axisTop;
    s += "<line x1=\"" + Num(x0) + "\" x2=\"" + Num(x1) + "\" y1=\"" + Num(y) + "\" y2=\"" +
         Num(y) + "\" stroke=\"#dde3ec\" stroke-width=\"0.6\"/>";
    s += "<text x=\"" + Num(x0 - 4) + "\" y=\"" + Num(y + 3) +
         "\" font-size=\"8\" text-anchor=\"end\" fill=\"#4a5466\">" + std::to_string(v) + "</text>";
  }
  // Thins the labels under the bars: 40 questions make 41 bars, and each fifth one is labelled.
  const int labelEvery = bins > 26 ? 5 : bins > 13 ? 2 : 1;
  for (int b = 0; b < bins; ++b) {
    const double h = (y0 - y1) * counts[b] / axisTop;
    const double x = x0 + b * bw;
    if (counts[b] > 0) {
      s += "<rect x=\"" + Num(x + bw * 0.1) + "\" y=\"" + Num(y0 - h) + "\" width=\"" +
           Num(bw * 0.8) + "\" height=\"" + Num(h) + "\" fill=\"#4d7cc0\"/>";
      // With more bars than this the counts above them would run into one another, so the axis
      // alone has to serve.
      if (bins <= 26)
        s += "<text x=\"" + Num(x + bw / 2) + "\" y=\"" + Num(y0 - h - 2) +
             "\" font-size=\"7\" text-anchor=\"middle\" fill=\"#173f73\">" +
             std::to_string(counts[b]) + "</text>";
    }
    // The full score is labelled even when it falls between two steps; in percent there is no such
    // extra label.
    if (b % labelEvery == 0 || (!percent && b == bins - 1)) {
      const std::string label = percent ? std::to_string(b * 10) : std::to_string(b);
      // A percent label marks the left edge, where its range begins; a score label stands under
      // the middle of its own bar.
      s += "<text x=\"" + Num(percent ? x : x + bw / 2) + "\" y=\"" + Num(y0 + 11) +
           "\" font-size=\"8\" text-anchor=\"middle\" fill=\"#4a5466\">" + label + "</text>";
    }
  }
  s += "<line x1=\"" + Num(x0) + "\" x2=\"" + Num(x1) + "\" y1=\"" + Num(y0) + "\" y2=\"" +
       Num(y0) + "\" stroke=\"#1d2433\" stroke-width=\"0.8\"/>";
  s += "<text x=\"" + Num((x0 + x1) / 2) +
       "\" y=\"204\" font-size=\"8.5\" text-anchor=\"middle\" fill=\"#1d2433\">" +
       std::string(percent ? "คะแนน (ร้อยละ)" : "คะแนน (ข้อที่ตอบถูก)") + "</text>";
  s += "<text x=\"9\" y=\"" + Num((y0 + y1) / 2) +
       "\" font-size=\"8.5\" text-anchor=\"middle\" fill=\"#1d2433\" transform=\"rotate(-90 9 " +
       Num((y0 + y1) / 2) + ")\">จำนวนคน</text>";
  return s + "</svg>";
}

// One panel of the item chart: a bar per question from 0, the bounds as
// dashed lines, the good range shaded.
std::string ItemPanel(const TestAnalysis& t, bool discrimination, double top, double height) {
  const double low = discrimination ? -1.0 : 0.0;
  double lowest = 0;
  if (discrimination) {
    // Only items that have r may stretch the axis downwards.
    for (const ItemAnalysis& item : t.items)
      if (item.hasR) lowest = std::min(lowest, item.r);
  }
  // The r axis starts at -0.2 or at the next lower fifth, but not below -1. A lowest r of -0.33
  // gives -1.65, floored to -2, so the axis starts at -0.4. Whole fifths put a grid line on zero.
  const double axisLow =
      discrimination ? std::max(low, std::floor(std::min(-0.2, lowest) * 5) / 5) : 0.0;
  const double x0 = 40, x1 = 676, y0 = top + height, y1 = top;
  // Maps `axisLow` to the bottom and 1.0 to the top. In the p panel, with top 8 and height 110, a
  // value of 0.5 lands at 118 - 55 = 63.
  auto Y = [&](double v) { return y0 - (y0 - y1) * (v - axisLow) / (1.0 - axisLow); };
  const int n = static_cast<int>(t.items.size());
  // The divisor is at least 1, for a test without items.
  const double bw = (x1 - x0) / std::max(1, n);
  std::string s;
  // The good range.
  const double goodLow = discrimination ? kWeakBelow : kHardBelow;
  const double goodHigh = discrimination ? 1.0 : kEasyAbove;
  // SVG paints in document order, so the shading goes first and the grid, bars and bounds lie over
  // it.
  s += "<rect x=\"" + Num(x0) + "\" y=\"" + Num(Y(goodHigh)) + "\" width=\"" + Num(x1 - x0) +
       "\" height=\"" + Num(Y(goodLow) - Y(goodHigh)) + "\" fill=\"#e7f3e7\"/>";
  // Adding 0.2 again and again may end a hair above 1.0; the slack makes sure the top line is
  // still drawn.
  for (double v = axisLow; v <= 1.0001; v += 0.2) {
    const double y = Y(v);
    s += "<line x1=\"" + Num(x0) + "\" x2=\"" + Num(x1) + "\" y1=\"" + Num(y) + "\" y2=\"" +
         Num(y) + "\" stroke=\"#dde3ec\" stroke-width=\"0.5\"/>";
    s += "<text x=\"" + Num(x0 - 4) + "\" y=\"" + Num(y + 3) +
         "\" font-size=\"8\" text-anchor=\"end\" fill=\"#4a5466\">" + Fixed2(v) + "</text>";
  }
  for (int i = 0; i < n; ++i) {
    const ItemAnalysis& item = t.items[i];
    const double x = x0 + i * bw;
    // An item without the figure leaves its place empty, so the later questions still stand above
    // their numbers.
    if (discrimination ? item.hasR : item.hasFigures) {
      const double v = discrimination ? item.r : item.p;
      // The bar spans from zero to the value. For r = -0.3, `ya` is at zero and `yb` at -0.3, so
      // it hangs below the zero line; a positive value rises from it.
      const double ya = Y(std::max(0.0, v)), yb = Y(std::min(0.0, v));
      const bool bad = Flagged(item, ItemFlag::kCheckKey) || Flagged(item, ItemFlag::kNegativeR);
      const long long shown = Hundredths(v);
      const bool outside = discrimination
                               ? shown < Hundredths(kWeakBelow)
                               : (shown < Hundredths(kHardBelow) || shown > Hundredths(kEasyAbove));
      // A key to check or a negative r outranks being out of bounds. The three colours are
      // explained in the legend that HtmlReport writes under the chart.
      const char* fill = bad ? "#b3261e" : outside ? "#e09a2c" : "#4d7cc0";
      // The least height of 0.6 leaves a thin mark for a value of 0, which would otherwise look
      // like a missing figure. Browsers show the title when the pointer rests on the bar.
      s += "<rect x=\"" + Num(x + bw * 0.15) + "\" y=\"" + Num(ya) + "\" width=\"" + Num(bw * 0.7) +
           "\" height=\"" + Num(std::max(0.6, yb - ya)) + "\" fill=\"" + fill + "\"><title>ข้อ " +
           std::to_string(item.question) + (discrimination ? " r " : " p ") + Fixed2(v) +
           "</title></rect>";
    }
    const int every = n > 30 ? 5 : n > 15 ? 2 : 1;
    // Only the lower panel carries question numbers. Both panels use the same x0, x1 and bar
    // width, so the numbers serve the bars above as well.
    if (discrimination && ((i + 1) % every == 0 || i == 0))
      s += "<text x=\"" + Num(x + bw / 2) + "\" y=\"" + Num(y0 + 11) +
           "\" font-size=\"8\" text-anchor=\"middle\" fill=\"#4a5466\">" +
           std::to_string(item.question) + "</text>";
  }
  // The bounds, and the zero line of r.
  auto Dashed = [&](double v, const char* label) {
    s += "<line x1=\"" + Num(x0) + "\" x2=\"" + Num(x1) + "\" y1=\"" + Num(Y(v)) + "\" y2=\"" +
         Num(Y(v)) + "\" stroke=\"#2e7d32\" stroke-width=\"0.9\" stroke-dasharray=\"4 3\"/>";
    s += "<text x=\"" + Num(x1 + 2) + "\" y=\"" + Num(Y(v) + 3) +
         "\" font-size=\"7.5\" fill=\"#2e7d32\">" + label + "</text>";
  };
  if (discrimination) {
    // The labels are literals while the lines follow the constants, so a changed bound needs its
    // label changed too.
    Dashed(kWeakBelow, "0.20");
    s += "<line x1=\"" + Num(x0) + "\" x2=\"" + Num(x1) + "\" y1=\"" + Num(Y(0)) + "\" y2=\"" +
         Num(Y(0)) + "\" stroke=\"#1d2433\" stroke-width=\"0.8\"/>";
  } else {
    Dashed(kHardBelow, "0.20");
    Dashed(kEasyAbove, "0.80");
    s += "<line x1=\"" + Num(x0) + "\" x2=\"" + Num(x1) + "\" y1=\"" + Num(y0) + "\" y2=\"" +
         Num(y0) + "\" stroke=\"#1d2433\" stroke-width=\"0.8\"/>";
  }
  const double mid = (y0 + y1) / 2;
  s += "<text x=\"10\" y=\"" + Num(mid) +
       "\" font-size=\"9\" font-weight=\"600\" text-anchor=\"middle\" fill=\"#173f73\" "
       "transform=\"rotate(-90 10 " +
       Num(mid) + ")\">" + (discrimination ? "r อำนาจจำแนก" : "p ความยากง่าย") + "</text>";
  return s;
}

// The p panel takes y 8 to 118 and the r panel 140 to 270, with its question numbers at 281 and
// the axis title at 297 of 300. A taller panel needs the others moved and the view box enlarged.
std::string ItemChart(const TestAnalysis& t) {
  std::string s = "<svg viewBox=\"0 0 700 300\" role=\"img\" aria-label=\"ค่า p และ r รายข้อ\">";
  s += ItemPanel(t, false, 8, 110);
  s += ItemPanel(t, true, 140, 130);
  s += "<text x=\"358\" y=\"297\" font-size=\"8.5\" text-anchor=\"middle\" fill=\"#1d2433\">ข้อที่"
       "</text>";
  return s + "</svg>";
}

// Puts both texts in as they are; callers pass formatted figures and fixed words. Text from a file
// would need Esc first.
std::string Card(const std::string& value, const std::string& label) {
  return "<div class=\"card\"><b>" + value + "</b><span>" + label + "</span></div>";
}

// When test takers had different numbers of questions the scores are percentages, and the sign
// says so.
std::string ScoreText(double v, const TestAnalysis& t) {
  return t.questionsEach > 0 ? Short2(v) : Short2(v) + "%";
}

std::string QuestionList(const std::vector<int>& questions) {
  std::string s;
  for (int q : questions) s += (s.empty() ? "" : ", ") + std::to_string(q);
  return s;
}

}  // namespace

// For callers without facts about the school or test: the defaults of ReportFacts then decide the
// titles, the grade scale and the limit of the class list.
std::string HtmlReport(const TestAnalysis& t, const Roster& roster,
                       const std::vector<std::string>& skipped) {
  return HtmlReport(t, roster, ReportFacts{}, skipped);
}

// Builds the page from top to bottom by appending to `h`. The test must hold at least one record:
// SessionSpan reads the first and last, and the percentages divide by `t.records`. Text that comes
// from a test, roster or result file has to pass through Esc before it is added; figures and the
// fixed Thai words do not need it.
std::string HtmlReport(const TestAnalysis& t, const Roster& roster, const ReportFacts& facts,
                       const std::vector<std::string>& skipped) {
  std::string h;
  // Room set aside to spare repeated regrowth, not a limit; a long class list or pictures make the
  // string grow beyond it.
  h.reserve(200000);
  h += "<!DOCTYPE html>\n<html lang=\"th\">\n<head>\n<meta charset=\"utf-8\">\n";
  h += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  // A title of the user's own serves both the browser tab and the heading. Without one the tab
  // names the test file, while the heading uses a general title, as the file is named just below
  // it.
  h += "<title>" + Esc(facts.title.empty() ? "รายงานผลการสอบ " + t.testFile : facts.title) +
       "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n";

  h += "<div class=\"head\"><h1>" +
       Esc(facts.title.empty() ? "รายงานผลการสอบและการวิเคราะห์ข้อสอบรายข้อ" : facts.title) + "</h1>";
  const std::string school = SchoolLine(facts);
  if (!school.empty()) h += "<p class=\"sub school\">" + Esc(school) + "</p>";
  h += "<p class=\"sub\">ไฟล์ข้อสอบ <b>" + Esc(t.testFile) + "</b> &nbsp;·&nbsp; สอบระหว่าง " +
       Esc(SessionSpan(t)) + " &nbsp;·&nbsp; จาก " + std::to_string(t.computers) + " เครื่อง</p>";
  if (!facts.otherNames.empty()) h += "<p class=\"sub\">" + Esc(OtherNamesLine(facts)) + "</p>";
  if (facts.testFound)
    h += "<p class=\"sub\">ใช้อักษรนำหน้าคำตอบตามไฟล์ข้อสอบ " + Esc(facts.testUsed) +
         " (เนื้อหาตรงกับผลสอบ)</p>";
  h += "<p class=\"sub\" style=\"font-size:8.5pt\">ฉบับของไฟล์ (sha256) " + Esc(t.sha256) +
       "</p></div>\n";
  // Results of the other versions are only mentioned here, with their counts; none of the figures
  // further down include them.
  if (t.otherVersionRecords > 0)
    h += "<p class=\"note\">ผลสอบของไฟล์ข้อสอบนี้ฉบับอื่น " + std::to_string(t.otherVersions) +
         " ฉบับ รวม " + std::to_string(t.otherVersionRecords) +
         " รายการ แยกไว้ ไม่นำมารวมในรายงานนี้ เพราะเนื้อหาข้อสอบไม่เหมือนกัน: " +
         [&t] {
           std::string each;
           for (const OtherVersion& other : t.others)
             each += (each.empty() ? "" : "; ") + Esc(OtherVersionThai(other));
           return each;
         }() +
         "</p>\n";

  // What was changed after the test, before any figure it changes.
  const std::vector<std::string> changes = ChangeLines(t, facts);
  if (!changes.empty()) {
    // ChangeLines puts its headline first. Each line is escaped before the break is added, as
    // otherwise the tag would show up as text.
    h += "<p class=\"note\"><b>" + Esc(changes.front()) + "</b>";
    for (size_t k = 1; k < changes.size(); ++k) h += "<br>" + Esc(changes[k]);
    h += "</p>\n";
  }
  // The form for scoring again appears only when an action is given; an ordinary printed report
  // goes without it.
  if (!facts.rescoreAction.empty()) h += RescoreFormHtml(t, facts, facts.rescoreAction);

  // The figures.
  h += "<h2>สรุปผลการสอบ</h2>\n<div class=\"cards\">";
  // The style sets four cards to a row, so these eight fill two rows; one more would start a
  // third.
  h += Card(std::to_string(t.records), "จำนวนผู้สอบ (n) คน");
  h += Card(t.questionsEach > 0 ? std::to_string(t.questionsEach) : "-", "จำนวนข้อสอบ (ข้อ)");
  h += Card(Fixed2(t.mean), "คะแนนเฉลี่ย (mean)");
  h += Card(Fixed2(t.sd), "ส่วนเบี่ยงเบนมาตรฐาน (SD)");
  h += Card(ScoreText(t.median, t), "มัธยฐาน (median)");
  h += Card(ScoreText(t.lowest, t), "คะแนนต่ำสุด (min)");
  h += Card(ScoreText(t.highest, t), "คะแนนสูงสุด (max)");
  // The dash goes with a note below the cards that gives the reason, so both test the same gap.
  h += Card(t.kr20Gap == Kr20Gap::kNone ? Fixed2(t.kr20) : "-", "ความเชื่อมั่น KR-20");
  h += "</div>\n";
  if (t.questionsEach == 0)
    h += "<p class=\"note\">ผู้สอบแต่ละคนได้จำนวนข้อไม่เท่ากัน คะแนนทั้งหมดจึงคิดเป็นร้อยละ</p>\n";
  if (t.kr20Gap != Kr20Gap::kNone) h += "<p class=\"note\">" + Kr20GapThai(t.kr20Gap) + "</p>\n";

  h += "<div class=\"row\"><div><table class=\"bands\"><thead><tr><th>ผลการสอบ</th><th>เกณฑ์</th>"
       "<th>คน</th><th>ร้อยละ</th></tr></thead><tbody>";
  // The fullest band sets the scale of the small bars and gets 40pt. With 12 there, a band of 6
  // gets 20pt. Starting at 1 keeps the divisor above zero.
  int bandTop = 1;
  for (int b = 1; b <= 5; ++b) bandTop = std::max(bandTop, t.bands[b]);
  for (int b = 1; b <= 5; ++b) {
    h += std::string("<tr><td>") + BandWord(b) + "</td><td>" + kBandRanges[b] +
         "</td><td class=\"n\">" + std::to_string(t.bands[b]) + "</td><td class=\"n\">" +
         Short2(100.0 * t.bands[b] / t.records) +
         " <span class=\"bar\" style=\"width:" + Num(40.0 * t.bands[b] / bandTop) +
         "pt\"></span></td></tr>";
  }
  h += "</tbody></table>\n";
  // The Thai school grades beside the bands.
  const std::vector<int> grades = GradeCounts(t, facts.grades);
  h +=
      "<table class=\"bands grades\"><thead><tr><th>เกรด</th><th>เกณฑ์</th><th>คน</th><th>ร้อยละ</th>"
      "</tr></thead><tbody>";
  for (int g = 0; g < 8; ++g) {
    // The first row is open upwards and the last downwards; between them a range ends one below
    // the next higher bound. Bounds of 80 and 75 give "75-79" for the second row.
    const std::string range = g == 0 ? "ร้อยละ " + std::to_string(facts.grades.bounds[0]) + " ขึ้นไป"
                              : g == 7 ? "ต่ำกว่าร้อยละ " + std::to_string(facts.grades.bounds[6])
                                       : "ร้อยละ " + std::to_string(facts.grades.bounds[g]) + "-" +
                                             std::to_string(facts.grades.bounds[g - 1] - 1);
    h += std::string("<tr><td class=\"c\">") + kGradeTexts[g] + "</td><td>" + range +
         "</td><td class=\"n\">" + std::to_string(grades[g]) + "</td><td class=\"n\">" +
         Short2(100.0 * grades[g] / t.records) + "</td></tr>";
  }
  h += "</tbody></table></div>\n<div class=\"chart\">" + Histogram(t) + "</div></div>\n";
  h += "<p class=\"note\">" + Esc(ScalesThai(facts.grades)) + "</p>\n";

  // The questions to look at.
  std::vector<int> checkKey, revise, unchosen;
  // A question whose key is doubtful is listed for that alone, not for revision too, since its p
  // and r rest on that key. Unchosen distractors are a separate remark and may name the same
  // question again.
  for (const ItemAnalysis& item : t.items) {
    if (Flagged(item, ItemFlag::kCheckKey))
      checkKey.push_back(item.question);
    else if (item.hasFigures && OutOfBounds(item))
      revise.push_back(item.question);
    if (Flagged(item, ItemFlag::kUnchosen)) unchosen.push_back(item.question);
  }
  h += "<h2>การวิเคราะห์ข้อสอบรายข้อ</h2>\n";
  // Without r for any item, the sound ones are counted by p alone.
  const bool anyR = CommonGroup(t) >= 0;
  int good = 0;
  // When some items have r, an item without it is not counted as good, even with a sound p. A
  // doubtful key rules an item out whatever its figures are.
  for (const ItemAnalysis& item : t.items)
    if ((anyR ? item.hasR : item.hasFigures) && !OutOfBounds(item) &&
        !Flagged(item, ItemFlag::kCheckKey))
      ++good;
  // The 0.20 and 0.80 here and in the explanations below are typed into the text; OutOfBounds uses
  // the constants, so the two must be changed together.
  h += std::string("<p>ข้อสอบที่มีค่า p อยู่ระหว่าง 0.20 ถึง 0.80") +
       (anyR ? " และค่า r ตั้งแต่ 0.20 ขึ้นไป" : "") + " <b>" + std::to_string(good) + "</b> ข้อ จาก " +
       std::to_string(t.items.size()) + " ข้อ</p>";
  if (!checkKey.empty())
    h += "<p class=\"note\"><b>ควรตรวจเฉลยข้อ " + QuestionList(checkKey) +
         "</b>: กลุ่มสูงเลือกคำตอบอื่นมากกว่าคำตอบที่เฉลยไว้</p>";
  if (!revise.empty())
    h += "<p class=\"note\">ควรปรับปรุงข้อ " + QuestionList(revise) +
         ": ยากหรือง่ายเกินไป หรือจำแนกผู้เก่งกับผู้อ่อนได้น้อย</p>";
  if (!unchosen.empty())
    h += "<p class=\"note\">ข้อที่มีตัวลวงซึ่งไม่มีผู้ใดเลือก: " + QuestionList(unchosen) + "</p>";
  // Fixed help for the reader. Of its limits only kFewestForR is filled in from the code; the
  // share of 27 percent and the good ranges are plain text.
  h += "<h3>อ่านค่าอย่างไร</h3>\n<div class=\"explain\">";
  h += "<p><b>p ค่าความยากง่าย</b> คือสัดส่วนของผู้สอบที่ตอบข้อนั้นถูก ข้อที่ดีมีค่า p ระหว่าง 0.20 "
       "ถึง 0.80 ต่ำกว่า 0.20 คือยากเกินไป สูงกว่า 0.80 คือง่ายเกินไป</p>";
  h += "<p><b>r ค่าอำนาจจำแนก</b> คือ p ของกลุ่มสูงลบด้วย p ของกลุ่มต่ำ (ผู้ได้คะแนนรวมสูงสุดและต่ำสุด"
       "อย่างละร้อยละ 27) ข้อที่ดีมีค่า r ตั้งแต่ 0.20 ขึ้นไป ค่าติดลบแปลว่าผู้อ่อนตอบถูกมากกว่าผู้เก่ง "
       "ให้ตรวจเฉลยและถ้อยคำของข้อนั้น ค่า r ให้เฉพาะข้อที่มีผู้ได้ทำตั้งแต่ " +
       std::to_string(kFewestForR) + " คนขึ้นไปซึ่งได้คะแนนรวมไม่เท่ากันทุกคน</p>";
  h += "<p><b>ตัวลวง</b> คือคำตอบที่ผิด ตัวลวงที่ดีมีผู้เลือกบ้าง และกลุ่มต่ำเลือกมากกว่ากลุ่มสูง "
       "ถ้ากลุ่มสูงเลือกตัวลวงใดมากกว่าเฉลย เฉลยอาจผิด</p>";
  h += "<p><b>KR-20 ค่าความเชื่อมั่น</b> บอกว่าข้อสอบทั้งฉบับวัดได้คงเส้นคงวาเพียงใด ตั้งแต่ 0 ถึง 1 "
       "ยิ่งสูงยิ่งดี ข้อสอบในชั้นเรียนมักได้ 0.60 ถึง 0.80 ข้อที่ไม่มีเฉลยไม่นับ</p>";
  h += "<p><b>ผู้ที่ได้คะแนนเท่ากัน</b> ที่เส้นแบ่งกลุ่ม เรียงตามเวลาที่ส่งคำตอบ ผู้ที่ส่งก่อนอยู่ก่อน "
       "กลุ่มสูงจึงรับผู้ที่ส่งก่อน กลุ่มต่ำรับผู้ที่ส่งทีหลัง รายงานจึงได้กลุ่มเดิมทุกครั้ง</p>";
  h += "</div>\n";

  h += "<div class=\"chart\"><h3>ค่า p และ r ของแต่ละข้อ เทียบกับเกณฑ์</h3>" + ItemChart(t) + "</div>\n";
  h += "<p class=\"legend\"><span class=\"sw\" style=\"background:#e7f3e7\"></span>ช่วงที่ดี"
       "<span class=\"sw\" style=\"background:#4d7cc0\"></span>อยู่ในเกณฑ์"
       "<span class=\"sw\" style=\"background:#e09a2c\"></span>นอกเกณฑ์"
       "<span class=\"sw\" style=\"background:#b3261e\"></span>ควรตรวจเฉลย หรือ r ติดลบ</p>\n";

  const int group = CommonGroup(t);
  h += "<h3>ตารางวิเคราะห์รายข้อ: จำนวนผู้เลือกแต่ละคำตอบ</h3>\n";
  const int columns = AnswerColumns(t);
  // The headings use the commonest label style, while the key column uses each question's own, so
  // the two can differ in a test of mixed styles.
  const int headQuestion = CommonLabelQuestion(facts);
  // All but the first, the question's number.
  const int pictureColumns = columns + 5 + (group == 0 ? 1 : 0) + (facts.criterion ? 1 : 0);
  h += "<table><thead><tr><th>ข้อ</th><th>เฉลย</th><th>p</th><th>r</th>";
  // B comes before the group column both here and in the rows; the two places have to keep the
  // same order and the same conditions.
  if (facts.criterion) h += "<th>B</th>";
  if (group == 0) h += "<th>กลุ่ม</th>";
  for (int c = 1; c <= columns; ++c) h += "<th>" + AnswerLabel(facts, headQuestion, c) + "</th>";
  h += "<th>ไม่ตอบ</th><th>หมายเหตุ</th></tr></thead><tbody>\n";
  for (const ItemAnalysis& item : t.items) {
    const bool bad = Flagged(item, ItemFlag::kCheckKey) || Flagged(item, ItemFlag::kNegativeR);
    // Red for a doubtful key or a negative r, otherwise the milder mark for an item with some
    // remark, otherwise none.
    const char* cls = bad ? " class=\"bad\"" : !item.notes.empty() ? " class=\"warn\"" : "";
    h += std::string("<tr") + cls + "><td class=\"c\">" + std::to_string(item.question) +
         "</td><td class=\"c\">" + KeyLabel(facts, item) + "</td><td class=\"n\">" +
         (item.hasFigures ? Fixed2(item.p) : "-") + "</td><td class=\"n\">" +
         (item.hasR ? Fixed2(item.r) : "-") + "</td>";
    if (facts.criterion) h += "<td class=\"n\">" + (item.hasB ? Fixed2(item.b) : "-") + "</td>";
    if (group == 0)
      h += "<td class=\"n\">" + (item.hasR ? std::to_string(item.group) : "-") + "</td>";
    for (int c = 1; c <= columns; ++c) {
      // After a change of key the mask decides and may mark several cells. Otherwise the key
      // character is compared as a digit; '-' gives -3 and so marks no cell.
      const bool key = item.keys != 0 ? (item.keys & (1u << c)) != 0 : item.key - '0' == c;
      // An answer that was not offered stays blank, while an offered one nobody chose shows 0. A
      // count above zero is shown in either case, so no recorded answer is hidden.
      const bool offered = c <= std::max(item.answersOffered, 1) || item.choices[c] > 0;
      h += std::string("<td class=\"n") + (key ? " key" : "") + "\">" +
           (offered ? std::to_string(item.choices[c]) : "") + "</td>";
    }
    h += "<td class=\"n\">" + std::to_string(item.unanswered) + "</td><td class=\"note-cell\">" +
         Esc(NotesThai(item, facts)) + "</td></tr>\n";
    // The question's picture, as its page shows it, in a row of its own.
    const size_t q = static_cast<size_t>(item.question) - 1;
    // `pictures` may be shorter than the test or hold empty entries, and both mean no picture row.
    // The image is written into the page as base64, so the page needs no file beside it.
    if (item.question >= 1 && q < facts.pictures.size() && !facts.pictures[q].empty())
      h += "<tr class=\"pic\"><td></td><td colspan=\"" + std::to_string(pictureColumns) +
           "\"><img alt=\"รูปภาพของข้อ " + std::to_string(item.question) +
           "\" src=\"data:image/png;base64," + Base64(facts.pictures[q]) + "\"></td></tr>\n";
  }
  h += "</tbody></table>\n";
  // The share of 27 percent is added only when all items with r have the same group size; for
  // mixed sizes GroupsThai already says it.
  h += "<p class=\"legend\">ช่องสีเขียวคือจำนวนผู้ที่เลือกคำตอบที่เฉลยไว้ " + GroupsThai(t) +
       (group > 0 ? " (ร้อยละ 27 ของผู้สอบ)" : "") + "</p>\n";
  if (facts.criterion)
    h += "<p class=\"legend\">" + Esc(BIndexRule(facts.indicatorPass)) + "</p>\n";
  // Worked out once, outside the block below, because the class list further down adds a column
  // for each indicator.
  const IndicatorReport indicators =
      AnalyseIndicators(t, facts.indicatorCodes, facts.indicatorPass);
  if (!indicators.indicators.empty()) {
    h += "<h2>ผลตามตัวชี้วัด</h2>\n<p class=\"legend\">ผ่านเมื่อตอบถูกอย่างน้อยร้อยละ " +
         std::to_string(indicators.passPercent) + " ของข้อในตัวชี้วัดที่ได้ทำ</p>\n";
    h += "<table><thead><tr><th>ตัวชี้วัด</th><th>ข้อ</th><th>ร้อยละเฉลี่ย</th><th>ผ่าน (คน)</th>"
         "<th>ผู้ทำ (คน)</th></tr></thead><tbody>\n";
    for (const IndicatorFigures& f : indicators.indicators) {
      std::string questions;
      for (int q : f.questions) questions += (questions.empty() ? "" : ", ") + std::to_string(q);
      // An indicator that nobody had questions for shows a dash, since there is no mean to give.
      h += "<tr><td>" + Esc(f.code) + "</td><td>" + questions + "</td><td class=\"n\">" +
           (f.students > 0 ? Fixed2(f.meanPercent) : "-") + "</td><td class=\"n\">" +
           std::to_string(f.reached) + "</td><td class=\"n\">" + std::to_string(f.students) +
           "</td></tr>\n";
    }
    h += "</tbody></table>\n";
  }

  // The class list: on the page for a class, in a CSV of its own for a
  // school's or a district's thousands.
  h += "<div class=\"list\"><h2>รายชื่อผู้สอบและคะแนน</h2>\n";
  // A class of exactly the limit is still printed; only one more sends the names to the CSV.
  if (t.records > facts.pageListLimit) {
    const size_t slash = facts.classListCsv.rfind('/');
    // Only the name after the last slash is shown, so "out/list.csv" becomes "list.csv"; a path
    // without a slash is used whole. When no CSV was named, the text below points to the text
    // report instead.
    const std::string csvName =
        slash == std::string::npos ? facts.classListCsv : facts.classListCsv.substr(slash + 1);
    h += "<p class=\"note\">ผู้สอบ " + std::to_string(t.records) + " คน มากเกินกว่าจะพิมพ์ในหน้านี้ (เกิน " +
         std::to_string(facts.pageListLimit) + " คน) ";
    h += csvName.empty() ? std::string("ดูรายชื่อได้จากรายงานแบบข้อความของ khosob-tst report")
                         : "รายชื่อพร้อมคะแนนอยู่ในไฟล์ <b>" + Esc(csvName) +
                               "</b> ข้างหน้านี้ เปิดได้ด้วยโปรแกรมตารางคำนวณ";
    h += "</p>\n";
  } else {
    const std::vector<ClassRow> list = ClassList(t, roster);
    // Decides for the heading and for each row alike whether the column for leaving the test page
    // exists, so the cells stay under their headings.
    const bool anyLeft = AnyLeft(list);
    h += "<table><thead><tr><th>ที่</th><th>เลขประจำตัวนักเรียน</th><th>ชื่อ</th><th>ชั้น</th><th>คะแนน</th>"
         "<th>ร้อยละ</th><th>ผลการสอบ</th><th>เกรด</th><th>เวลาที่ใช้</th>";
    if (anyLeft) h += "<th>ออกจากหน้าสอบ</th>";
    if (!t.changes.empty()) h += "<th>คะแนนที่เห็น</th>";
    // One heading for each indicator, in the order in which the rows add their cells: the score
    // seen first, then the indicators.
    for (const IndicatorFigures& f : indicators.indicators) h += "<th>" + Esc(f.code) + "</th>";
    h += "</tr></thead><tbody>\n";
    int place = 0;
    for (const ClassRow& row : list) {
      const ResultRecord& r = *row.record;
      // The score seen on the results screen, where scoring again changed
      // it, and the indicators reached.
      std::string after;
      if (!t.changes.empty()) after += "<td class=\"n\">" + SeenScoreText(t, r) + "</td>";
      // `place` is still the row's index from 0 here and is raised only when the row is written,
      // so this must stay above that line. ByStudent is thus read in the order of the class list.
      // The check against `students` keeps the index in range.
      if (static_cast<size_t>(place) < indicators.students)
        for (Reached reached : indicators.ByStudent(place))
          after += std::string("<td class=\"c\">") + ReachedWord(reached) + "</td>";
      // Prints the place counted from 1 and raises it for the next row. A student missing from the
      // roster gets empty name and class cells, and results from paper show a word in place of the
      // time used.
      h += "<tr><td class=\"n\">" + std::to_string(++place) + "</td><td>" +
           Esc(r.studentId.empty() ? "-" : std::string(r.studentId)) + "</td><td>" +
           Esc(row.entry ? row.entry->name : "") + "</td><td class=\"c\">" +
           Esc(row.entry ? row.entry->className : "") + "</td><td class=\"n\">" +
           std::to_string(r.right) + "/" + std::to_string(r.questions) + "</td><td class=\"n\">" +
           std::to_string(r.percent) + "</td><td class=\"c\">" + BandWord(r.band) +
           "</td><td class=\"c\">" + kGradeTexts[facts.grades.Of(r.percent)] +
           "</td><td class=\"n\">" +
           (r.computer == "paper" ? std::string("กระดาษ") : Duration(r.seconds)) +
           (r.resumed > 0 ? "<br><small>" + Esc(ResumeNote(r)) + "</small>" : "") + "</td>" +
           (anyLeft ? "<td class=\"n\">" + LeftText(r) + "</td>" : std::string()) + after +
           "</tr>\n";
    }
    h += "</tbody></table>\n";
  }
  h += "</div>\n";

  // The roster's verdicts and the repeats left out.
  if (roster.given) {
    const std::vector<const RosterEntry*> absent = Absentees(t, roster);
    // The count is printed even when it is 0, which tells the reader that the roster was checked
    // and nobody was absent.
    h += "<h2>ขาดสอบ</h2>\n<p>มีในรายชื่อ " + Esc(facts.rosterName) +
         (roster.fromTis620 ? " (อ่านเป็น TIS-620)" : "") + " แต่ไม่มีผลสอบ <b>" +
         std::to_string(absent.size()) + "</b> คน</p>\n";
    if (!absent.empty()) {
      h +=
          "<table><thead><tr><th>เลขประจำตัวนักเรียน</th><th>ชื่อ</th><th>ชั้น</th></tr></thead><tbody>\n";
      for (const RosterEntry* e : absent)
        h += "<tr><td>" + Esc(e->id) + "</td><td>" + Esc(e->name) + "</td><td class=\"c\">" +
             Esc(e->className) + "</td></tr>\n";
      h += "</tbody></table>\n";
    }
    const std::vector<std::string> unknown = NotOnRoster(t, roster);
    if (!unknown.empty()) {
      std::string ids;
      // The ids are joined first and escaped as one text when the note is written.
      for (const std::string& id : unknown) ids += (ids.empty() ? "" : ", ") + id;
      h += "<p class=\"note\">เลขประจำตัวนักเรียนที่ไม่มีในรายชื่อ " + std::to_string(unknown.size()) +
           " คน: " + Esc(ids) + "</p>\n";
    }
  }
  if (!facts.repeats.empty()) {
    h += "<h2>ผลสอบซ้ำที่ไม่นับ</h2>\n<p>ผู้สอบคนหนึ่งนับครั้งเดียว จากผลแรกที่เริ่มสอบ ผลอื่นของคนเดียวกัน " +
         std::string("และผลที่บันทึกซ้ำทุกช่อง (เช่น ส่งซ้ำหลังเครื่องดับ) ไม่นับ <b>") +
         std::to_string(facts.repeats.size()) + "</b> รายการ</p>\n<div class=\"skipped\">";
    // At most 200 repeats are listed and the rest are given as a number: 250 repeats show 200
    // lines and then "50" more. The heading above still gives the full count.
    const size_t shown = std::min<size_t>(facts.repeats.size(), 200);
    // The line feeds show as line breaks because the "skipped" class keeps white space.
    for (size_t i = 0; i < shown; ++i) h += Esc(RepeatText(facts.repeats[i])) + "\n";
    if (facts.repeats.size() > shown)
      h += "และอีก " + std::to_string(facts.repeats.size() - shown) + " รายการ\n";
    h += "</div>\n";
  }

  if (!skipped.empty()) {
    h += "<h2>บรรทัดที่ข้ามไป</h2>\n<p>บรรทัดเหล่านี้ในไฟล์ผลสอบเสียหายหรืออ่านไม่ได้ จึงไม่นับรวม</p>"
         "<div class=\"skipped\">";
    // The same limit of 200 as for the repeats, so a badly damaged file cannot swell the page.
    const size_t shown = std::min<size_t>(skipped.size(), 200);
    for (size_t i = 0; i < shown; ++i) h += Esc(skipped[i]) + "\n";
    if (skipped.size() > shown) h += "และอีก " + std::to_string(skipped.size() - shown) + " บรรทัด\n";
    h += "</div>\n";
  }
  // The time is taken from `madeAt` and left out when that is empty; nothing here reads the clock,
  // so equal input gives an equal foot.
  h += "<p class=\"foot\">จัดทำด้วย khosob-tst report" +
       (facts.madeAt.empty() ? std::string() : " เมื่อ " + Esc(facts.madeAt)) + "</p>\n";
  h += "</body>\n</html>\n";
  return h;
}

}  // namespace tst
