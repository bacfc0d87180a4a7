// The tune player on any tune text, in virtual time.
#pragma once

#include "console/tunes.h"
#include "fuzz_support.h"

namespace fuzzsupport {

inline int FuzzTune(const uint8_t* data, size_t size) {
  InputHost machine;
  tuneBaseMs = 1000;
  InitTunePlayer();
  PlayTune(LenString<255>(Bytes(data, size)));
  // Whatever the text, the speaker is silent when the player returns.
  bool sounding = false;
  for (const std::string& line : machine.host().Trace()) {
    const std::string_view event = std::string_view(line).substr(line.find('\t') + 1);
    if (event.starts_with("sound\t")) sounding = true;
    if (event == "nosound") sounding = false;
  }
  FUZZ_CHECK(!sounding);
  return 0;
}

}  // namespace fuzzsupport
