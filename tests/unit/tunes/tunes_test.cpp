// The beeps, the note table and the tune player, heard through a host that
// records every tone with its virtual time.
#include "console/tunes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../widgets/fake_host.h"

namespace {

// A note as heard: its frequency, when it began and how long it sounded.
struct Heard {
  int hz;
  uint64_t at;
  uint64_t ms;
  bool operator==(const Heard&) const = default;
};

// Lets a failed comparison print a note as 440Hz@100+100 instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const Heard& h) {
  return os << h.hz << "Hz@" << h.at << "+" << h.ms;
}

class TunesTest : public HostFixture {
 protected:
  // Sets the base after InitTunePlayer so that every test starts from a known scale: 1000 makes a
  // quarter at T180 last 60000 / 180 = 333 ms.
  void SetUp() override {
    HostFixture::SetUp();
    InitTunePlayer();
    tuneBaseMs = 1000;
  }
  std::vector<Heard> HeardNotes() const {
    std::vector<Heard> notes;
    for (size_t i = 0; i < host.tones.size(); ++i) {
      if (host.tones[i].hz == 0) continue;
      // A tone sounds until the next entry of host.tones, be it another note or a silence (hz 0),
      // and the last one until the present time. Silences are left out of the result, but they
      // still end the note before them.
      const uint64_t end = i + 1 < host.tones.size() ? host.tones[i + 1].atMs : host.now;
      notes.push_back({host.tones[i].hz, host.tones[i].atMs, end - host.tones[i].atMs});
    }
    return notes;
  }
  int FirstHz(const char* tune) {
    // The host keeps the tones of earlier tunes, so without this the first note of an earlier case
    // would be returned.
    host.tones.clear();
    PlayTune(tune);
    const std::vector<Heard> notes = HeardNotes();
    return notes.empty() ? 0 : notes[0].hz;
  }
};

TEST(NoteTable, EveryEntryIsTheRoundedFrequencyOfItsSemitone) {
  InitTunePlayer();
  // Semitones above A for the letters A to G. Row 3, letter C (j = 3) is semitone 36 + 3 = 39, so
  // index 24 holds 27.5 * 2^(39/12) = 262; its sharp stands 60 places on, at index 84, with 277.
  const int steps[7] = {0, 2, 3, 5, 7, 8, 10};
  for (int row = 0; row < 8; ++row) {
    for (int j = 1; j <= 7; ++j) {
      const int semitone = 12 * row + steps[j - 1];
      const auto natural = std::lround(27.5 * std::pow(2.0, semitone / 12.0));
      const auto sharp = std::lround(27.5 * std::pow(2.0, (semitone + 1) / 12.0));
      EXPECT_EQ(noteFrequency[7 * row + j], natural) << "index " << 7 * row + j;
      EXPECT_EQ(noteFrequency[7 * row + j + 60], sharp) << "index " << 7 * row + j + 60;
    }
  }
  EXPECT_EQ(noteFrequency[1], 28);
  // The gap between the naturals (1 to 56) and the sharps (from 61) must stay silent, because
  // notes above the table land in it, such as O7A at index 57.
  for (int k = 57; k <= 60; ++k) EXPECT_EQ(noteFrequency[k], 0) << k;
  const int row3[7] = {220, 247, 262, 294, 330, 349, 392};
  const int row4Sharps[7] = {466, 523, 554, 622, 698, 740, 831};
  for (int j = 0; j < 7; ++j) {
    EXPECT_EQ(noteFrequency[22 + j], row3[j]);
    EXPECT_EQ(noteFrequency[29 + j + 60], row4Sharps[j]);
  }
}

TEST_F(TunesTest, NotesOfTheOctavesAndTheirSharpsAndFlats) {
  struct Case {
    const char* tune;
    int hz;
  };
  // An octave of a tune runs from C to B while a row of the table runs from A to G, so O3A is 440,
  // from the row after the one that holds O3C. B# gives the C above. D- and B- sound as the sharp
  // of the letter below, but C- and F- stay at 262 and 349.
  const Case cases[] = {
      {"O3C", 262},  {"O3A", 440},  {"O3B", 494},  {"O4C", 523},  {"o3c", 262},
      {"O3B#", 523}, {"O3E#", 349}, {"O3C-", 262}, {"O3F-", 349}, {"O3F#", 370},
      {"O3F+", 370}, {"O3B-", 466}, {"O4G#", 831}, {"O3D-", 277},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstHz(c.tune), c.hz) << c.tune;
}

TEST_F(TunesTest, TimingAtScaleOneAndTwo) {
  struct Case {
    int base;
    const char* tune;
    uint64_t on, off;
  };
  // The note is rounded to whole milliseconds and then split, seven eighths sound and the
  // remainder silence. A quarter is 333 = 291 + 42, an eighth 167 = 146 + 21, a dotted quarter 500
  // = 438 + 62.
  const Case cases[] = {
      {1000, "T180L4C", 291, 42}, {1000, "T180L8C", 146, 21}, {1000, "T180L2C", 584, 83},
      {2000, "T180L4C", 584, 83}, {1000, "T180C8", 146, 21},  {1000, "T180L4C.", 438, 62},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tune);
    // State outlives a tune, so the L8 or L2 of one case would otherwise set the length in a later
    // one.
    InitTunePlayer();
    tuneBaseMs = c.base;
    host.tones.clear();
    const uint64_t start = host.now;
    PlayTune(c.tune);
    const std::vector<Heard> notes = HeardNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].ms, c.on);
    EXPECT_EQ(host.now - start, c.on + c.off);
  }
}

TEST_F(TunesTest, RestsAreWholeNumbersTruncated) {
  const struct {
    int base;
    const char* tune;
    uint64_t ms;
  } cases[] = {{1000, "T180P8", 150}, {2000, "T180P8", 330}, {1000, "T180P4.", 480}};
  // Rests come out shorter than notes of the same name: P8 waits 150 ms where an eighth note takes
  // 167. Doubling the base gives 330, not 300, so the loss happens inside the sum and one scale
  // can't be worked out from another.
  for (const auto& c : cases) {
    tuneBaseMs = c.base;
    const uint64_t start = host.now;
    PlayTune(c.tune);
    EXPECT_EQ(host.now - start, c.ms) << c.tune;
  }
  EXPECT_TRUE(host.tones.empty() || host.tones.back().hz == 0);
}

TEST_F(TunesTest, ALengthAfterTheSignIsThisNotesOnlyTheLCommandSetsTheDefault) {
  PlayTune("T180G#8");
  EXPECT_EQ(tuneDefaultLength, 4);
  // The note comes before the L8, so it still takes the default of 4; the new default holds from
  // the next note on.
  PlayTune("G#L8");
  EXPECT_EQ(tuneDefaultLength, 8);
  const std::vector<Heard> notes = HeardNotes();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].hz, 415);
  EXPECT_EQ(notes[0].ms, 146u);  // an eighth
  EXPECT_EQ(notes[1].ms, 291u);  // the default quarter
}

TEST_F(TunesTest, ArticulationTakesOnlyCapitalsAfterTheM) {
  // The number is the eighths of a note that sound: 7 normal, 6 for MS, 8 for ML. A small s
  // changes nothing, though the M itself may be small.
  PlayTune("Ms");
  EXPECT_EQ(tuneArticulation, 7);
  PlayTune("mS");
  EXPECT_EQ(tuneArticulation, 6);
  PlayTune("ML");
  EXPECT_EQ(tuneArticulation, 8);
  PlayTune("MN");
  EXPECT_EQ(tuneArticulation, 7);
  PlayTune("MsC");  // both characters skipped, then C plays
  EXPECT_EQ(HeardNotes().size(), 1u);
}

TEST_F(TunesTest, StateCarriesOverFromOneTuneToTheNext) {
  PlayTune("T180S1O3L8");
  EXPECT_EQ(tuneTempo, 180);
  // S1 raises O3 by one, which is why the C played next is 523 and not 262.
  EXPECT_EQ(tuneOctave, 4);
  EXPECT_EQ(tuneDefaultLength, 8);
  PlayTune("C");
  ASSERT_EQ(HeardNotes().size(), 1u);
  EXPECT_EQ(HeardNotes()[0].hz, 523);
  EXPECT_EQ(HeardNotes()[0].ms, 146u);
}

TEST_F(TunesTest, BadlyFormedTunesEndCleanlyWithoutLongWaits) {
  const char* tunes[] = {
      "T18",       "C#",  "L",   "L0C",    "T0C",         "P",    "P0",
      "T0P4",      "O7A", "O9C", "O255B#", "C..........", "L260", "T180C9999999999999",
      "S200O200C", "$C",  "M",
  };
  for (const char* t : tunes) {
    SCOPED_TRACE(t);
    // Starts afresh, so that a tempo or length of 0 or an octave of 255 left by one tune can't
    // decide how the next one ends.
    InitTunePlayer();
    const uint64_t start = host.now;
    PlayTune(t);
    EXPECT_LT(host.now - start, 60000u);
  }
  // A tune that fills the whole string: no room for the end marks.
  InitTunePlayer();
  // The L stands at position 255, where no digit can follow. In the tune after it the Ms pair off,
  // and the odd last one has no letter to read.
  PlayTune(LenString<255>(std::string(254, 'x') + "L"));
  PlayTune(LenString<255>(std::string(255, 'M')));
  // Notes past the table are silent.
  host.tones.clear();
  InitTunePlayer();
  const uint64_t start = host.now;
  PlayTune("T180O7A");
  EXPECT_TRUE(HeardNotes().empty());
  EXPECT_EQ(host.now - start, 333u);  // a quarter of silence
}

// The notes of the opening tune: tune A (10 notes), B (8), A again (10), C (7).
constexpr int kNotesBefore[4] = {0, 10, 18, 28};
// 10 + 8 + 10 + 7; the test of the tune's beginning asserts it, so a changed tune shows there
// before the key tests use the offsets.
constexpr size_t kOpeningNotes = 35;

// Plays the whole tune with no key pressed, on a clock that starts at 0, to give the times by
// which other tests place their keys. The attached host is a local that is gone on return, so the
// caller must attach its own again before anything sounds or waits.
std::vector<Heard> OpeningTuneAlone() {
  FakeHost quiet;
  AttachHost(&quiet);
  PlayOpeningTune(1);
  std::vector<Heard> notes;
  // Stops one entry short, since a note's length is read from the entry after it.
  for (size_t i = 0; i + 1 < quiet.tones.size(); ++i)
    if (quiet.tones[i].hz != 0)
      notes.push_back(
          {quiet.tones[i].hz, quiet.tones[i].atMs, quiet.tones[i + 1].atMs - quiet.tones[i].atMs});
  return notes;
}

TEST_F(TunesTest, OpeningTuneBeginsWithQuarterNotesOfTuneA) {
  const std::vector<Heard> all = OpeningTuneAlone();
  AttachHost(&host);
  ASSERT_EQ(all.size(), kOpeningNotes);
  const int first[4] = {494, 659, 494, 415};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(all[i].hz, first[i]);
    EXPECT_EQ(all[i].ms, 291u);
  }
  EXPECT_EQ(all[kNotesBefore[1]].hz, 494);     // tune B begins on B
  EXPECT_EQ(all[kOpeningNotes - 1].hz, 659);   // tune C ends on E
  EXPECT_EQ(all[kOpeningNotes - 1].ms, 584u);  // a half note
}

TEST_F(TunesTest, AKeyEndsTheTuneAfterTheCurrentNote) {
  const std::vector<Heard> all = OpeningTuneAlone();
  AttachHost(&host);
  const char* names[4] = {"tune A", "tune B", "tune A again", "tune C"};
  for (int tune = 0; tune < 4; ++tune) {
    SCOPED_TRACE(names[tune]);
    const int keyNote = kNotesBefore[tune] + 1;  // pressed during its second note
    // A new host puts the clock back to 0, so the times taken from the undisturbed run point at
    // the same notes here.
    host = FakeHost();
    AttachHost(&host);
    host.CharAt(all[keyNote].at + 10, 'k');
    PlayOpeningTune(1);
    const std::vector<Heard> heard = HeardNotes();
    ASSERT_EQ(heard.size(), size_t(keyNote + 1));
    // Comparing whole notes shows that the key doesn't shorten the one it falls in: the second
    // note keeps its full length, and nothing follows it.
    for (int i = 0; i <= keyNote; ++i) EXPECT_EQ(heard[i], all[i]);
    // Cut short in A, B or A again, the key is used up; in C it stays.
    EXPECT_EQ(KeyPressed(), tune == 3);
    if (tune == 3) {
      EXPECT_EQ(ReadKey(), 'k');
    }
  }
}

TEST_F(TunesTest, AnExtendedKeyIsReadWholeAndAKeyInARestIsNoticedBetweenTunes) {
  const std::vector<Heard> all = OpeningTuneAlone();
  AttachHost(&host);
  // Pressed in the fourth note of tune B, index 13, so 10 + 4 notes are heard. If part of the key
  // were left unread, KeyPressed would still be true below.
  host.KeyAt(all[kNotesBefore[1] + 3].at + 5, bioskeys::FunctionKey(1));
  PlayOpeningTune(1);
  EXPECT_EQ(HeardNotes().size(), size_t(kNotesBefore[1] + 4));
  EXPECT_FALSE(KeyPressed());

  // During the final rest of tune A: the rest runs out, tune B never starts.
  host = FakeHost();
  AttachHost(&host);
  const Heard& lastOfA = all[kNotesBefore[1] - 1];
  // 167 ms is the eighth with its own silence (146 + 21); 20 ms more puts the key inside the rest
  // that follows.
  host.CharAt(lastOfA.at + 167 + 20, 'k');  // an eighth, then the rest
  PlayOpeningTune(1);
  EXPECT_EQ(HeardNotes().size(), size_t(kNotesBefore[1]));
  // The clock stands where tune B would have begun, so the rest was waited out in full.
  EXPECT_EQ(host.now, all[kNotesBefore[1]].at);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(TunesTest, AScaleOfZeroOrBelowPlaysNothingLong) {
  for (int16_t scale : {0, -1, -5, -32768}) {
    SCOPED_TRACE(scale);
    host = FakeHost();
    AttachHost(&host);
    PlayOpeningTune(scale);
    EXPECT_EQ(host.now, 0u);
    EXPECT_TRUE(HeardNotes().empty());
  }
  host = FakeHost();
  AttachHost(&host);
  PlayOpeningTune(7);
  EXPECT_EQ(tuneBaseMs, 7000);
  EXPECT_LT(host.now, 120000u);
}

TEST_F(TunesTest, BeepsAndTone) {
  AlertBeep();
  LowBeep();
  HighBeep();
  Tone(1000, 3, 20);  // 3000 / 2
  NoSound();
  // 20000 * 2 = 40000 becomes -25536 in 16 bits. The call sounds nothing but still waits its 10
  // ms, which is why the clock ends at 280 and not at 270, where the last note stops.
  Tone(20000, 2, 10);  // the product wraps in 16 bits: -25536 / 2, no tone
  ASSERT_GE(host.tones.size(), 8u);
  const std::vector<Heard> notes = HeardNotes();
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[0], (Heard{440, 0, 100}));
  EXPECT_EQ(notes[1], (Heard{440, 100, 100}));
  EXPECT_EQ(notes[2], (Heard{1500, 200, 50}));
  EXPECT_EQ(notes[3], (Heard{1500, 250, 20}));
  EXPECT_EQ(host.now, 280u);
}

}  // namespace
