// The run time: numbers and text, random numbers, heap memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host.h"

// Decimal text to a 16-bit integer: leading blanks skipped, an optional sign,
// then digits to the end. `code` is 0 on success, else the 1-based position
// of the first bad character; the value is then 0. Out of the 16-bit range
// counts as bad.
void Val(std::string_view text, int16_t& value, int& code);
// A number in plain decimal digits, a minus sign first when negative.
std::string Str(long value);
char UpCase(char c);

// Seeds the generator from the time of day (hours, minutes, seconds,
// hundredths), as the old run time did.
void Randomize();
// Seeds the generator once for the whole run: from the date and the time of
// day, the computer's name and what else the host knows that sets this start
// apart (StartNoise). Two computers started in the same second, or one
// computer started at two times, draw different numbers; every draw of the
// run (the questions, their answers, a draw from a bank) then follows from
// it.
void RandomizeForSession();
// The seed RandomizeForSession gives for these inputs: every field of `t`
// but the offset from UTC, every byte of `computer` and all of `noise` count.
uint32_t SessionSeed(const LocalTime& t, std::string_view computer, uint64_t noise);
// 0 to n - 1 (0 when n is 0 or less).
int Random(int n);
extern uint32_t RandSeed;

// Heap memory with a count of the bytes in use, so tests can see that a
// structure rebuilt twice uses no more memory than once.
void* GetMem(size_t bytes);
void FreeMem(void* p, size_t bytes);
size_t HeapInUse();
