// What keeps the lab server to its job: page tokens, the PIN of the board,
// and a limit of requests per seat and per page token.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace lab {

// A secret of this run of the server, from the system's random source.
std::string RandomHex(size_t bytes);
// Six random digits.
std::string RandomPin();

// Page tokens: each page the server serves gets one, made of a random part
// and its HMAC-SHA-256 under the server's secret. The server remembers no
// list, so any number of pages costs nothing; a token of another server (or
// of an earlier run) is not taken, and the page asks for a new one.
class PageTokens {
 public:
  PageTokens();
  std::string Issue() const;
  bool Valid(std::string_view token) const;

 private:
  std::string Sign(std::string_view nonce) const;
  std::string secret_;
};

// True when the two strings are equal, in a time that does not tell where
// they differ.
bool SameSecret(std::string_view a, std::string_view b);

// HMAC-SHA-256 (RFC 2104) as 64 small hexadecimal digits.
std::string HmacSha256Hex(std::string_view key, std::string_view message);

// At most `rate` requests a second for one key, with bursts of `burst`
// (a token bucket per key). Keys not seen for a minute are forgotten.
class RateLimit {
 public:
  RateLimit(double rate, double burst) : rate_(rate), burst_(burst) {}
  // Takes one request of `key`; false when it is over the limit.
  bool Take(const std::string& key);
  // True when a request of `key` would be taken now; takes nothing.
  bool Allows(const std::string& key);

 private:
  struct Bucket {
    double level = 0;
    std::chrono::steady_clock::time_point last;
  };
  void Refill(Bucket& b, bool fresh, std::chrono::steady_clock::time_point now) const;
  double rate_, burst_;
  std::mutex mutex_;
  std::map<std::string, Bucket> buckets_;
};

}  // namespace lab
