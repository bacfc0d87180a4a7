// What keeps the lab server to its job: page tokens, the PIN of the board,
// and a limit of requests per seat and per page token.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace lab {

// A secret of this run of the server, from the system's random source.
std::string RandomHex(size_t bytes);
// Six random digits.
std::string RandomPin();

// Page tokens: each page the server serves gets one for its seat, made of a
// random part and the HMAC-SHA-256 of that part and the seat under the
// server's secret. The server remembers no list, so any number of pages
// costs nothing; a token of another seat, of another server (or of an
// earlier run) is not taken, and the page asks for a new one.
class PageTokens {
 public:
  PageTokens();
  std::string Issue(std::string_view seat) const;
  bool Valid(std::string_view token, std::string_view seat) const;

 private:
  std::string Sign(std::string_view nonce, std::string_view seat) const;
  std::string secret_;
};

// True when the two strings are equal, in a time that does not tell where
// they differ.
bool SameSecret(std::string_view a, std::string_view b);

// HMAC-SHA-256 (RFC 2104) as 64 small hexadecimal digits.
std::string HmacSha256Hex(std::string_view key, std::string_view message);

// At most `rate` requests a second for one key, with bursts of `burst`
// (a token bucket per key). Keys not seen for a minute are forgotten, in one
// sweep at most every few seconds; while `maxKeys` keys are remembered, a
// new key is refused.
class RateLimit {
 public:
  RateLimit(double rate, double burst, size_t maxKeys = 20000)
      : rate_(rate), burst_(burst), maxKeys_(maxKeys) {}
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
  size_t maxKeys_;
  std::chrono::steady_clock::time_point swept_;
  std::mutex mutex_;
  std::map<std::string, Bucket> buckets_;
};

// Refusals a script may repeat by the thousand, counted: the first of a
// kind is told at once, the next ones once a minute at most, with their
// number.
class CountedRefusals {
 public:
  // The line for the log now, if one is due: "refused WHAT from ADDRESS:
  // REASON", with the number refused like it since the last line.
  std::optional<std::string> Count(const std::string& what, const std::string& reason,
                                   const std::string& address);

 private:
  struct Kind {
    long unlogged = 0;
    std::chrono::steady_clock::time_point logged;
  };
  std::mutex mutex_;
  std::map<std::string, Kind> kinds_;
};

}  // namespace lab
