// SHA-256 (FIPS 180-4), small and in the project so that it builds for the
// browser too: the results record names the exact bytes of the test file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Sha256 {
 public:
  Sha256();
  void Add(const void* data, size_t size);
  void Add(std::string_view bytes) { Add(bytes.data(), bytes.size()); }
  // The digest of everything added; the object is spent afterwards.
  std::array<uint8_t, 32> Finish();

 private:
  void Block(const uint8_t* block);

  uint32_t state_[8];
  uint8_t buffer_[64];
  size_t buffered_ = 0;
  uint64_t totalBytes_ = 0;
};

// The digest as 64 small hexadecimal digits.
std::string HexDigest(const std::array<uint8_t, 32>& digest);
// The digest of `bytes` as 64 small hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);
// The digest of the file at `path`, or "" when it cannot be read.
std::string Sha256OfFile(const std::string& path);
