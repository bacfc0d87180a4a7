#include "lab_guard.h"

#include <array>
#include <random>

#include "classroom/sha256.h"

namespace lab {

std::string RandomHex(size_t bytes) {
  std::random_device device;
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < bytes; ++i) {
    const unsigned v = device() & 0xff;
    out += digits[v >> 4];
    out += digits[v & 15];
  }
  return out;
}

std::string RandomPin() {
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 9);
  std::string pin;
  for (int i = 0; i < 6; ++i) pin += static_cast<char>('0' + digit(device));
  return pin;
}

std::string HmacSha256Hex(std::string_view key, std::string_view message) {
  std::array<uint8_t, 64> block{};
  if (key.size() > block.size()) {
    Sha256 h;
    h.Add(key);
    const auto d = h.Finish();
    std::copy(d.begin(), d.end(), block.begin());
  } else {
    std::copy(key.begin(), key.end(), block.begin());
  }
  std::array<uint8_t, 64> inner, outer;
  for (size_t i = 0; i < 64; ++i) {
    inner[i] = block[i] ^ 0x36;
    outer[i] = block[i] ^ 0x5c;
  }
  Sha256 in;
  in.Add(inner.data(), inner.size());
  in.Add(message);
  const auto innerDigest = in.Finish();
  Sha256 out;
  out.Add(outer.data(), outer.size());
  out.Add(innerDigest.data(), innerDigest.size());
  return HexDigest(out.Finish());
}

bool SameSecret(std::string_view a, std::string_view b) {
  unsigned diff = a.size() == b.size() ? 0 : 1;
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

PageTokens::PageTokens() : secret_(RandomHex(32)) {}

std::string PageTokens::Sign(std::string_view nonce) const {
  return HmacSha256Hex(secret_, nonce).substr(0, 32);
}

std::string PageTokens::Issue() const {
  const std::string nonce = RandomHex(16);
  return nonce + "." + Sign(nonce);
}

bool PageTokens::Valid(std::string_view token) const {
  const size_t dot = token.find('.');
  if (dot != 32 || token.size() != 65) return false;
  return SameSecret(token.substr(dot + 1), Sign(token.substr(0, dot)));
}

bool RateLimit::Take(const std::string& key) {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  if (buckets_.size() > 20000) {
    for (auto it = buckets_.begin(); it != buckets_.end();)
      it = now - it->second.last > std::chrono::minutes(1) ? buckets_.erase(it) : std::next(it);
  }
  auto [it, fresh] = buckets_.try_emplace(key);
  Bucket& b = it->second;
  Refill(b, fresh, now);
  if (b.level < 1) return false;
  b.level -= 1;
  return true;
}

void RateLimit::Refill(Bucket& b, bool fresh, std::chrono::steady_clock::time_point now) const {
  if (fresh) {
    b.level = burst_;
  } else {
    const double seconds = std::chrono::duration<double>(now - b.last).count();
    b.level = std::min(burst_, b.level + seconds * rate_);
  }
  b.last = now;
}

bool RateLimit::Allows(const std::string& key) {
  std::lock_guard lock(mutex_);
  const auto it = buckets_.find(key);
  if (it == buckets_.end()) return true;
  Refill(it->second, false, std::chrono::steady_clock::now());
  return it->second.level >= 1;
}

}  // namespace lab
