#include "hosts/sdl/sdl_speaker.h"

#include "hosts/sdl/quiet_stderr.h"

namespace {

constexpr int kSampleRate = 48000;  // 48 frames a millisecond, exactly
// A power of two: SDL 2.26 rounds other block sizes up for some drivers and
// then hands the callback more bytes than its buffer holds.
constexpr int kBlockFrames = 512;
constexpr int16_t kAmplitude = 3000;  // about a tenth of full scale
constexpr uint64_t kCloseAfterMs = 3000;

}  // namespace

void SdlSpeaker::Fill(void* speaker, Uint8* stream, int bytes) {
  static_cast<SdlSpeaker*>(speaker)->schedule_->Render(reinterpret_cast<int16_t*>(stream),
                                                       bytes / static_cast<int>(sizeof(int16_t)));
}

bool SdlSpeaker::Open() {
  if (device_) return true;
  if (unavailable_) return false;
  QuietStderr quiet;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    unavailable_ = true;
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBlockFrames;
  want.callback = &SdlSpeaker::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Rate, format and channels as asked (SDL converts for the device), so
  // that frames and milliseconds keep their exact ratio; the block size may
  // differ.
  SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (!device) {
    unavailable_ = true;
    return false;
  }
  // The device opens paused and does not call back before it is resumed.
  // Changes are placed three blocks ahead of what has been rendered.
  int block = have.samples > 0 ? have.samples : kBlockFrames;
  schedule_ = std::make_unique<ToneSchedule>(kSampleRate, 3 * block, kAmplitude);
  device_ = device;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSpeaker::Set(uint64_t nowMs, int hz) {
  if (hz < 0) hz = 0;
  if (hz == hz_) return;
  hz_ = hz;
  if (hz == 0) silentSince_ = nowMs;
  if (!device_ && (hz == 0 || !Open())) return;
  SDL_LockAudioDevice(device_);
  schedule_->Change(nowMs, hz);
  SDL_UnlockAudioDevice(device_);
}

std::optional<uint64_t> SdlSpeaker::CloseWhenIdle(uint64_t nowMs) {
  if (!device_ || hz_ != 0) return std::nullopt;
  uint64_t at = silentSince_ + kCloseAfterMs;
  if (nowMs < at) return at;
  SDL_LockAudioDevice(device_);
  bool silent = schedule_->Silent();
  SDL_UnlockAudioDevice(device_);
  if (!silent) return nowMs + 100;  // the last change is still on its way
  Close();
  return std::nullopt;
}

void SdlSpeaker::Close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  schedule_.reset();
}
