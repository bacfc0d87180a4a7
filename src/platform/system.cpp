// The run time: number conversion, the random generator, heap memory.
#include "platform/system.h"

#include <cstdlib>
#include <string>
#include <unordered_map>

#include "platform/dos.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/machine.h"

uint32_t RandSeed = 0;

namespace {

// Run-time error codes of the heap.
constexpr int kHeapOverflow = 203;
constexpr int kInvalidPointer = 204;

// Every block handed out, with its size: FreeMem of a pointer that GetMem
// never gave (or gave and took back) is stopped instead of corrupting the heap.
std::unordered_map<void*, size_t>& Blocks() {
  static std::unordered_map<void*, size_t> blocks;
  return blocks;
}
size_t heapInUse = 0;

// FNV-1a over the bytes of a value, then the finalizer of SplitMix64: a
// change of any one input bit changes about half the bits of the seed, so
// neighbouring seconds or seat names give seeds far apart.
constexpr uint64_t kFnvOffset = 0xCBF29CE484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001B3ull;

uint64_t MixBytes(uint64_t h, std::string_view bytes) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= kFnvPrime;
  }
  return h;
}

uint64_t MixNumber(uint64_t h, uint64_t n) {
  for (int i = 0; i < 8; ++i, n >>= 8) {
    h ^= n & 0xFF;
    h *= kFnvPrime;
  }
  return h;
}

uint64_t Finish(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void Val(std::string_view text, int16_t& value, int& code) {
  value = 0;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // No digit at all (an empty text, blanks, a lone sign): the position where
  // the first digit was missing.
  if (i == text.size()) {
    code = static_cast<int>(i) + 1;
    return;
  }
  // The magnitude stays within 32768, so the sum can never overflow.
  const int32_t limit = negative ? 32768 : 32767;
  int32_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') {
      code = static_cast<int>(i) + 1;
      return;
    }
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) {
      code = static_cast<int>(i) + 1;
      return;
    }
  }
  value = static_cast<int16_t>(negative ? -magnitude : magnitude);
  code = 0;
}

std::string Str(long value) {
  return std::to_string(value);
}

char UpCase(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

void Randomize() {
  // The time of day as DOS function 2Ch gives it in CX:DX.
  uint16_t hour, minute, second, hundredths;
  GetTime(hour, minute, second, hundredths);
  const uint32_t cx = static_cast<uint32_t>(hour) << 8 | minute;
  const uint32_t dx = static_cast<uint32_t>(second) << 8 | hundredths;
  RandSeed = cx << 16 | dx;
}

uint32_t SessionSeed(const LocalTime& t, std::string_view computer, uint64_t noise) {
  uint64_t h = kFnvOffset;
  for (int field : {t.year, t.month, t.day, t.hour, t.minute, t.second, t.hundredths})
    h = MixNumber(h, static_cast<uint64_t>(static_cast<int64_t>(field)));
  // The name's length first, so that no name runs into the noise after it.
  h = MixNumber(h, computer.size());
  h = MixBytes(h, computer);
  h = MixNumber(h, noise);
  const uint64_t z = Finish(h);
  return static_cast<uint32_t>(z ^ (z >> 32));
}

void RandomizeForSession() {
  Host& host = CurrentHost();
  RandSeed = SessionSeed(host.Now(), ComputerName(), host.StartNoise());
}

int Random(int n) {
  if (n <= 0) return 0;
  RandSeed = RandSeed * 134775813u + 1u;
  return static_cast<int>((static_cast<uint64_t>(RandSeed) * static_cast<uint64_t>(n)) >> 32);
}

void* GetMem(size_t bytes) {
  // A block of no bytes is still a distinct block that FreeMem can take back.
  void* p = std::malloc(bytes == 0 ? 1 : bytes);
  if (p == nullptr) RunError(kHeapOverflow);
  Blocks()[p] = bytes;
  heapInUse += bytes;
  return p;
}

void FreeMem(void* p, size_t /*bytes*/) {
  if (p == nullptr) return;
  auto it = Blocks().find(p);
  if (it == Blocks().end()) RunError(kInvalidPointer);
  // The size recorded at allocation counts, whatever the caller believes.
  heapInUse -= it->second;
  Blocks().erase(it);
  std::free(p);
}

size_t HeapInUse() {
  return heapInUse;
}
