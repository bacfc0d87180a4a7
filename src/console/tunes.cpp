// Tones, beeps and the tune player of the opening tune.
//
// A tune is text in a small music-macro notation: T tempo, L default length,
// O octave, S octave shift, M articulation (MS, MN, ML), P rest, the notes
// A to G with "#", "+" or "-", a length and dots, and "$" to end. The player
// blocks while it plays; a waiting key ends a tune after the current note.
#include "console/tunes.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/bioskeys.h"
#include "platform/crt.h"
#include "platform/keyregions.h"

uint8_t tuneOctaveShift = 0;
uint8_t tuneOctave = 3;
uint8_t tuneDefaultLength = 4;
uint8_t tuneTempo = 120;
uint8_t tuneArticulation = 7;
int16_t tuneBaseMs = 1000;
uint16_t noteFrequency[117] = {};

namespace {

constexpr int kFirstSharp = 60;  // a natural note's index + 60: the semitone above
constexpr int kLastNote = 116;

// The opening tune: the tempo once, then A, B, A again and C.
constexpr std::string_view kTempo = "T180";
constexpr std::string_view kTuneA = "L4O3BO4EO3BG#L8EG#L4BL8BO4C#O3BP8";
constexpr std::string_view kTuneB = "L8BBO4L4EL8F#L4G#AL2G#L8F#P8";
constexpr std::string_view kTuneC = "L8O3BBO4L4G#L8EL4F#L8D#L2EP8";

// The note base (scale x 1000 ms) and a base with its dots stay within the
// 16 bits of the player's lengths.
constexpr int kMaxScale = 32;
constexpr int kMaxDuration = 32767;

int RoundHalfAway(double v) {
  return static_cast<int>(std::lround(v));
}

uint8_t Upper(uint8_t c) {
  return (c >= 'a' && c <= 'z') ? uint8_t(c - 'a' + 'A') : c;
}
bool IsDigit(uint8_t c) {
  return c >= '0' && c <= '9';
}

// Reads the tune one character at a time; past the end it reads "$", so that
// a tune cut anywhere, even where the appended "$$" no longer fits, ends.
struct TuneReader {
  LenString<255> s;
  int p = 0;  // 0-based position

  uint8_t At(int i) const { return i < s.length() ? s[i] : uint8_t('$'); }
  uint8_t Here() const { return At(p); }

  // The digits starting at p, as an 8-bit number (0 when there are none); p
  // moves past them. `found` tells whether there was a digit.
  uint8_t Digits(bool& found) {
    found = false;
    uint8_t value = 0;
    while (p < s.length() && IsDigit(s[p])) {
      value = static_cast<uint8_t>(value * 10 + (s[p] - '0'));
      found = true;
      ++p;
    }
    return value;
  }
  // The number after the command letter or sign at p; a missing one is 0.
  uint8_t NumberAfter(bool& found) {
    ++p;
    return Digits(found);
  }
  uint8_t NumberAfter() {
    bool found;
    return NumberAfter(found);
  }
  // Each "." makes the note or rest half as long again.
  void Dots(int& dur) {
    while (p < s.length() && s[p] == '.') {
      dur = std::min(dur * 3 / 2, kMaxDuration);
      ++p;
    }
  }
};

// The frequency of a note index; an index outside the filled table plays
// as silence.
int FrequencyOf(int k) {
  if (k < 1 || k > kLastNote) return 0;
  return noteFrequency[k];
}

// Whole milliseconds of a note of length `len` (4 a quarter) lasting `dur`
// at the base; no length or tempo gives no time rather than a division by 0.
int NoteMs(int dur, int len) {
  if (tuneTempo == 0 || len == 0) return 0;
  return RoundHalfAway(double(dur) / tuneTempo / len * 240.0);
}

// A note starting with its letter at p: an optional sign (with its own
// length), or a length, or dots; then it sounds for the articulated part of
// its length and keeps silent for the rest. A note of no length does not
// switch the speaker on; a note past the table keeps silent for its length.
void PlayNote(TuneReader& r, uint8_t letter) {
  int len = tuneDefaultLength;
  int dur = tuneBaseMs;
  int k = 7 * tuneOctave + (letter - 'A' + 1);
  if (letter == 'A' || letter == 'B') k += 7;
  ++r.p;
  const uint8_t next = r.Here();
  if (next == '#' || next == '+' || next == '-') {
    k += next == '-' ? kFirstSharp - 1 : kFirstSharp;
    bool found;
    const uint8_t n = r.NumberAfter(found);
    if (found) len = n;
    r.Dots(dur);
  } else if (IsDigit(next)) {
    bool found;
    len = r.Digits(found);
    r.Dots(dur);
  } else if (next == '.') {
    r.Dots(dur);
  }
  const int full = NoteMs(dur, len);
  const int on = RoundHalfAway(double(tuneArticulation) * full / 8.0);
  const int off = full - on;
  const int hz = FrequencyOf(k);
  if (on > 0 && hz > 0) Sound(hz);
  Delay(on);
  NoSound();
  Delay(off);
}

// A rest: P and its length, then dots; whole numbers, truncating.
void PlayRest(TuneReader& r) {
  int dur = tuneBaseMs;
  const int len = r.NumberAfter();
  r.Dots(dur);
  if (len == 0 || tuneTempo == 0) return;
  Delay((240 / len) * (dur / tuneTempo));
}

void SetArticulation(TuneReader& r) {
  switch (r.At(r.p + 1)) {
    case 'S':
      tuneArticulation = 6;
      break;
    case 'N':
      tuneArticulation = 7;
      break;
    case 'L':
      tuneArticulation = 8;
      break;
    default:
      break;
  }
  r.p += 2;
}

// Reads a key whole: an extended key with its scan code too.
void ConsumeKey() {
  if (ReadKey() == 0) ReadKey();
}

// Plays one of the tunes that a key may cut short; true when a key did, and
// has been read.
bool PlayUntilKey(std::string_view tune) {
  PlayTune(LenString<255>(tune));
  if (!KeyPressed()) return false;
  ConsumeKey();
  return true;
}

}  // namespace

void AlertBeep() {
  Tone(440, 2, 100);
  NoSound();
}

void Tone(int16_t base, int16_t factor, int16_t ms) {
  const int16_t product = static_cast<int16_t>(base * factor);
  Sound(product / 2);
  Delay(ms);
}

void LowBeep() {
  Sound(440);
  Delay(100);
  NoSound();
}

void HighBeep() {
  Sound(1500);
  Delay(50);
  NoSound();
}

void InitTunePlayer() {
  tuneOctaveShift = 0;
  tuneOctave = 3;
  tuneDefaultLength = 4;
  tuneTempo = 120;
  tuneArticulation = 7;
  // Semitone steps above the row's A of the natural notes A to G.
  constexpr int kSteps[7] = {0, 2, 3, 5, 7, 8, 10};
  std::fill(std::begin(noteFrequency), std::end(noteFrequency), uint16_t{0});
  // From the lowest A up, one semitone at a time: each row holds an A up to
  // the G above it, and 60 places on the semitone above each.
  const double semitone = std::pow(2.0, 1.0 / 12.0);
  double f = 27.5;
  for (int row = 0; row < 8; ++row) {
    for (int step = 0; step < 12; ++step, f *= semitone) {
      for (int j = 0; j < 7; ++j) {
        const auto hz = static_cast<uint16_t>(RoundHalfAway(f));
        if (step == kSteps[j]) noteFrequency[7 * row + j + 1] = hz;
        if (step == kSteps[j] + 1) noteFrequency[7 * row + j + 1 + kFirstSharp] = hz;
      }
    }
  }
}

void PlayTune(const LenString<255>& s) {
  TuneReader r;
  r.s = s;
  r.s.Append("$$");
  for (;;) {
    const uint8_t ch = Upper(r.Here());
    if (ch == '$') break;
    if (ch >= 'A' && ch <= 'G') {
      PlayNote(r, ch);
      if (KeyPressed()) return;  // the speaker is already off
      continue;
    }
    switch (ch) {
      case 'L':
        tuneDefaultLength = r.NumberAfter();
        break;
      case 'O':
        tuneOctave = static_cast<uint8_t>(r.NumberAfter() + tuneOctaveShift);
        break;
      case 'S':
        tuneOctaveShift = r.NumberAfter();
        break;
      case 'T':
        tuneTempo = r.NumberAfter();
        break;
      case 'M':
        SetArticulation(r);
        break;
      case 'P':
        PlayRest(r);
        break;
      default:
        ++r.p;
        break;
    }
  }
  NoSound();
}

namespace {

// The tunes themselves, which any key cuts short.
void PlayOpeningTunes() {
  PlayTune(LenString<255>(kTempo));
  if (PlayUntilKey(kTuneA)) return;
  if (PlayUntilKey(kTuneB)) return;
  if (PlayUntilKey(kTuneA)) return;
  // A key that ends the last tune stays waiting for the menu.
  PlayTune(LenString<255>(kTuneC));
}

}  // namespace

void PlayOpeningTune(int16_t scale) {
  // A scale below 1 plays the tune without any length, never a negative or
  // wrapped-around wait; above 32 the base would no longer fit 16 bits.
  tuneBaseMs = static_cast<int16_t>(std::clamp<int>(scale, 0, kMaxScale) * 1000);
  InitTunePlayer();
  // A click anywhere cuts the tune short as a key does: the blank, which
  // the menu after it passes over. A click on a place that stands for a key
  // (the menu's F1) gives that key, as pressing it would.
  SetClickAnywhereKey(BiosKey{' ', bioskeys::kScanSpace});
  PlayOpeningTunes();
  SetClickAnywhereKey(std::nullopt);
}
