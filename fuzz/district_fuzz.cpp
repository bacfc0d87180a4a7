/*
 * Hands each libFuzzer input to FuzzDistrict, where a failed check aborts the process.
 */
#include "district_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzsupport::FuzzDistrict(data, size);
}
