/*
 * Gives libFuzzer the C-linkage entry point it calls, forwarding each input to FuzzPaperVersions.
 */
#include "paper_sheet_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzsupport::FuzzPaperVersions(data, size);
}
