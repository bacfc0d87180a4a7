#include "lab_guard.h"

#include <array>
#include <random>

#include "classroom/sha256.h"
#include "lab_text.h"
#include "teacher/i18n.h"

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

std::string PageTokens::Sign(std::string_view nonce, std::string_view seat) const {
  // Seats are told apart without regard to case, as their results files are.
  std::string message(nonce);
  message += '\n';
  for (char c : seat) message += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return HmacSha256Hex(secret_, message).substr(0, 32);
}

std::string PageTokens::Issue(std::string_view seat) const {
  const std::string nonce = RandomHex(16);
  return nonce + "." + Sign(nonce, seat);
}

bool PageTokens::Valid(std::string_view token, std::string_view seat) const {
  const size_t dot = token.find('.');
  if (dot != 32 || token.size() != 65) return false;
  return SameSecret(token.substr(dot + 1), Sign(token.substr(0, dot), seat));
}

bool RateLimit::Take(const std::string& key) {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  // The forgotten keys go in one sweep now and then, never a walk of the
  // whole table on every request.
  if (now - swept_ > std::chrono::seconds(5)) {
    swept_ = now;
    for (auto it = buckets_.begin(); it != buckets_.end();)
      it = now - it->second.last > std::chrono::minutes(1) ? buckets_.erase(it) : std::next(it);
  }
  if (buckets_.size() >= maxKeys_ && buckets_.count(key) == 0) return false;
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

std::optional<std::string> CountedRefusals::Count(const std::string& what,
                                                  const std::string& reason,
                                                  const std::string& address) {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  auto [it, fresh] = kinds_.try_emplace(what + "\n" + reason);
  Kind& kind = it->second;
  if (!fresh && now - kind.logged < std::chrono::minutes(1)) {
    ++kind.unlogged;
    return std::nullopt;
  }
  std::string line = Format(teacher::Tr("refused %s from %s: %s"), {what, address, reason});
  if (kind.unlogged > 0)
    line += " " + Format(teacher::Tr("(and %s more like it since the last line of this kind)"),
                         {std::to_string(kind.unlogged)});
  kind.unlogged = 0;
  kind.logged = now;
  return line;
}

}  // namespace lab
