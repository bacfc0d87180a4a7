#include "testengine/blankline.h"

#include "platform/system.h"
#include "screen/displaycode.h"
#include "screen/textcells.h"
#include "testengine/testfile.h"

namespace {

constexpr auto kAdviceLead = "มีบรรทัดว่างที่บรรทัด "_dc;
constexpr auto kAdviceTail = " โปรดลบออก"_dc;
// With the five digits of the last line a blank can stand on (a bank of
// 1,000 records of ten lines), the advice fits the boxes' panel, 35 cells
// wide.
static_assert(CountedCells(kAdviceLead) + 5 + CountedCells(kAdviceTail) <= 33);

struct BlankLineWatch : LoadObserver {
  int line = 0;
  void EmptyRecordStart(int physicalLine, int question) override {
    if (question > 1) line = physicalLine;
  }
};

}  // namespace

void LoadTestNamingBlankLine(TextFile& f, const LenString<120>& name, int16_t& count,
                             int& blankLine) {
  BlankLineWatch watch;
  LoadTestObserved(f, name, count, &watch);
  blankLine = watch.line;
}

LenString<160> BlankLineAdvice(int blankLine) {
  return kAdviceLead + LenString<160>(Str(blankLine)) + kAdviceTail;
}
