/*
 * Forwards each libFuzzer input to FuzzTstKeys, which returns 0 even when it stops early.
 */
#include "tst_keys_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzsupport::FuzzTstKeys(data, size);
}
