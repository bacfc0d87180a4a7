#include "shell/tunescale.h"

#include "platform/dos.h"
#include "platform/system.h"

namespace {

constexpr int16_t kLargestNumber = 6;

// True for a whole number above zero, leading blanks and a plus sign
// allowed, whatever its length: the numbers that no 16-bit value holds
// but that are still larger than 6.
bool IsLargePositiveNumber(std::string_view param) {
  size_t i = param.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  if (param[i] == '+') ++i;
  if (i == param.size()) return false;
  for (; i < param.size(); ++i)
    if (param[i] < '0' || param[i] > '9') return false;
  return true;
}

}  // namespace

int16_t TuneScaleOf(std::string_view param) {
  int16_t n = 0;
  int code = 0;
  Val(param, n, code);
  if (code != 0) n = IsLargePositiveNumber(param) ? kLargestNumber : 0;
  if (n > kLargestNumber) n = kLargestNumber;
  return static_cast<int16_t>(1 + n);
}

int16_t TuneScaleFromCommandLine() {
  if (ParamCount() < 1) return 1;
  return TuneScaleOf(ParamStr(1));
}
