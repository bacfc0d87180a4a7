// Tones, beeps and the tune player of the opening tune.
#pragma once

#include <cstdint>

#include "platform/lenstring.h"

void AlertBeep();
void Tone(int16_t base, int16_t factor, int16_t ms);
void LowBeep();
void HighBeep();

extern uint8_t tuneOctaveShift;
extern uint8_t tuneOctave;
extern uint8_t tuneDefaultLength;
extern uint8_t tuneTempo;
extern uint8_t tuneArticulation;
extern int16_t tuneBaseMs;
// Indices 1 to 116 (0 unused).
extern uint16_t noteFrequency[117];

void InitTunePlayer();
void PlayTune(const LenString<255>& s);
void PlayOpeningTune(int16_t scale);
