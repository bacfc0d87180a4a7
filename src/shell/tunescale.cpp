#include "shell/tunescale.h"

#include "platform/dos.h"
#include "platform/system.h"

int16_t TuneScaleOf(std::string_view param) {
  int16_t n = 0;
  int code = 0;
  Val(param, n, code);
  if (code != 0) n = 0;
  if (n > 6) n = 6;
  return static_cast<int16_t>(1 + n);
}

int16_t TuneScaleFromCommandLine() {
  if (ParamCount() < 1) return 1;
  return TuneScaleOf(ParamStr(1));
}
