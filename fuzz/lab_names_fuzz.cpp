/*
 * Passes libFuzzer's bytes to FuzzLabNames, which returns 0 unless a check aborts.
 */
#include "lab_names_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzsupport::FuzzLabNames(data, size);
}
