// LenString: the run time's length-prefixed byte string of a fixed capacity.
//
// A LenString<N> holds up to N bytes (N from 1 to 255). Assigning or appending
// past the capacity cuts the text at N bytes, silently, as the old run time did;
// no operation can write past the buffer. Comparisons are byte by byte and
// case-sensitive. Bytes are uint8_t throughout: the texts are in the display
// code, not in any character set of the host.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <int N>
class LenString {
  static_assert(N >= 1 && N <= 255, "a LenString holds 1 to 255 bytes");

 public:
  static constexpr int kCapacity = N;

  constexpr LenString() = default;

  // From raw bytes (a std::string_view of chars is read as bytes).
  constexpr LenString(std::string_view bytes) { Assign(bytes); }
  constexpr LenString(const char* bytes) { Assign(std::string_view(bytes)); }

  // From a LenString of another capacity: cut to this capacity.
  template <int M>
  constexpr LenString(const LenString<M>& other) {
    Assign(other.view());
  }

  template <int M>
  constexpr LenString& operator=(const LenString<M>& other) {
    Assign(other.view());
    return *this;
  }

  constexpr void Assign(std::string_view bytes) {
    length_ = static_cast<uint8_t>(std::min<size_t>(bytes.size(), N));
    for (int i = 0; i < length_; ++i) data_[i] = static_cast<uint8_t>(bytes[i]);
  }

  constexpr int length() const { return length_; }
  constexpr bool empty() const { return length_ == 0; }

  // 0-based byte access; an index outside the text reads as 0 and writes nowhere.
  constexpr uint8_t operator[](int i) const { return (i >= 0 && i < length_) ? data_[i] : 0; }
  constexpr void Set(int i, uint8_t b) {
    if (i >= 0 && i < length_) data_[i] = b;
  }

  // Appends one byte; a byte past the capacity is dropped. Returns false then.
  constexpr bool Append(uint8_t b) {
    if (length_ >= N) return false;
    data_[length_++] = b;
    return true;
  }
  constexpr void Append(std::string_view bytes) {
    for (char c : bytes) Append(static_cast<uint8_t>(c));
  }
  template <int M>
  constexpr void Append(const LenString<M>& other) {
    Append(other.view());
  }

  // Removes the last byte (nothing when empty).
  constexpr void PopBack() {
    if (length_ > 0) --length_;
  }
  constexpr void Truncate(int n) {
    if (n >= 0 && n < length_) length_ = static_cast<uint8_t>(n);
  }
  constexpr void Clear() { length_ = 0; }

  constexpr std::string_view view() const {
    return std::string_view(reinterpret_cast<const char*>(data_), length_);
  }
  std::string str() const { return std::string(view()); }
  constexpr const uint8_t* data() const { return data_; }

  template <int M>
  constexpr bool operator==(const LenString<M>& other) const {
    return view() == other.view();
  }
  constexpr bool operator==(std::string_view other) const { return view() == other; }

 private:
  uint8_t length_ = 0;
  uint8_t data_[N] = {};
};

// Concatenation, as the old run time's "+": the result holds 255 bytes at most.
template <int A, int B>
constexpr LenString<255> operator+(const LenString<A>& a, const LenString<B>& b) {
  LenString<255> r(a);
  r.Append(b);
  return r;
}
template <int A>
constexpr LenString<255> operator+(const LenString<A>& a, std::string_view b) {
  LenString<255> r(a);
  r.Append(b);
  return r;
}
template <int A>
constexpr LenString<255> operator+(std::string_view a, const LenString<A>& b) {
  LenString<255> r(a);
  r.Append(b);
  return r;
}
