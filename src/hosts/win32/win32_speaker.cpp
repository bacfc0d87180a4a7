/*
 * Keeps a small ring of sound blocks moving between the program and waveOut. Set opens the device
 * at the first tone and queues every block, Refill renders the finished ones again, and
 * CloseWhenIdle lets the device go after a silence. Tone changes pass through schedule_, so they
 * are heard once the blocks queued before them have played.
 */
#include "hosts/win32/win32_speaker.h"

namespace {

constexpr int kSampleRate = 48000;    // 48 frames a millisecond, exactly
constexpr int kBlockFrames = 1024;    // about 21 ms a block
constexpr int16_t kAmplitude = 3000;  // about a tenth of full scale
constexpr uint64_t kCloseAfterMs = 3000;

}  // namespace

bool Win32Speaker::Open() {
  if (device_) return true;
  // A failed opening is remembered, so later tones do not try the device again.
  if (unavailable_) return false;
  if (::waveOutGetNumDevs() == 0) {
    unavailable_ = true;
    return false;
  }
  // The event resets itself after one wait, and one signal may stand for several finished blocks,
  // which is why Refill looks at every header.
  event_ = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = kSampleRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = kSampleRate * 2;
  if (event_ == nullptr ||
      ::waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(event_), 0,
                    CALLBACK_EVENT) != MMSYSERR_NOERROR) {
    device_ = nullptr;
    if (event_) ::CloseHandle(event_);
    event_ = nullptr;
    unavailable_ = true;
    return false;
  }
  // Changes are placed three blocks ahead of what has been rendered: the
  // blocks queued in front of them.
  schedule_ = std::make_unique<ToneSchedule>(kSampleRate, 3 * kBlockFrames, kAmplitude);
  for (int i = 0; i < kBlocks; ++i) {
    // The header keeps a raw pointer into this vector, so it must not be resized while the device
    // is open.
    blocks_[i].assign(kBlockFrames, 0);
    headers_[i] = WAVEHDR{};
    headers_[i].lpData = reinterpret_cast<LPSTR>(blocks_[i].data());
    headers_[i].dwBufferLength = kBlockFrames * sizeof(int16_t);
    ::waveOutPrepareHeader(device_, &headers_[i], sizeof(WAVEHDR));
  }
  return true;
}

void Win32Speaker::Queue(int index) {
  schedule_->Render(blocks_[index].data(), kBlockFrames);
  ::waveOutWrite(device_, &headers_[index], sizeof(WAVEHDR));
}

void Win32Speaker::Set(uint64_t nowMs, int hz) {
  if (hz < 0) hz = 0;
  // Asking for silence again returns here and leaves silentSince_ at the moment the silence began.
  if (hz == hz_) return;
  hz_ = hz;
  if (hz == 0) silentSince_ = nowMs;
  const bool opening = device_ == nullptr;
  if (opening && (hz == 0 || !Open())) return;
  schedule_->Change(nowMs, hz);
  if (opening) {
    for (int i = 0; i < kBlocks; ++i) Queue(i);
  }
}

void Win32Speaker::Refill() {
  if (!device_) return;
  for (int i = 0; i < kBlocks; ++i) {
    if (headers_[i].dwFlags & WHDR_DONE) {
      headers_[i].dwFlags &= ~WHDR_DONE;
      Queue(i);
    }
  }
}

std::optional<uint64_t> Win32Speaker::CloseWhenIdle(uint64_t nowMs) {
  if (!device_ || hz_ != 0) return std::nullopt;
  const uint64_t at = silentSince_ + kCloseAfterMs;
  if (nowMs < at) return at;
  if (!schedule_->Silent()) return nowMs + 100;  // the last change is still on its way
  Close();
  return std::nullopt;
}

void Win32Speaker::Close() {
  if (!device_) return;
  ::waveOutReset(device_);
  // The reset above hands back blocks still queued, and a queued block cannot be unprepared.
  for (WAVEHDR& header : headers_) ::waveOutUnprepareHeader(device_, &header, sizeof(WAVEHDR));
  ::waveOutClose(device_);
  ::CloseHandle(event_);
  device_ = nullptr;
  event_ = nullptr;
  schedule_.reset();
}
