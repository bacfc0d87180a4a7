/*
 * Decides whether the name a request gives for the server is one that it answers to. OriginAllowed
 * takes off the scheme and hands the rest to HostAllowed, which cuts away the port and the
 * brackets and compares what is left, in any case, with the loopback names, the host name and the
 * addresses. A malformed value is turned down.
 */
#include "lab_origin.h"

#include <algorithm>
#include <cctype>

namespace lab {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsPort(std::string_view digits) {
  return !digits.empty() && digits.size() <= 5 &&
         std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

bool HostAllowed(std::string_view host, const ServedNames& names) {
  std::string_view name = host;
  if (!name.empty() && name.front() == '[') {
    // An IPv6 address: [ADDRESS] or [ADDRESS]:PORT.
    const size_t close = name.find(']');
    if (close == std::string_view::npos) return false;
    const std::string_view rest = name.substr(close + 1);
    if (!rest.empty() && (rest.front() != ':' || !IsPort(rest.substr(1)))) return false;
    // In "[::1]:8080" the closing bracket is at 4, so the 3 characters from 1 on are left: "::1".
    name = name.substr(1, close - 1);
  } else if (const size_t colon = name.find(':'); colon != std::string_view::npos) {
    // A bare "::1" fails here, since what follows its first colon is no port: an IPv6 address
    // needs its brackets.
    if (!IsPort(name.substr(colon + 1))) return false;
    name = name.substr(0, colon);
  }
  if (name.empty()) return false;
  // A name of the DNS may end in a dot; it names the same host.
  if (name.size() > 1 && name.back() == '.') name.remove_suffix(1);
  for (std::string_view always : {"localhost", "127.0.0.1", "::1"})
    if (SameName(name, always)) return true;
  if (!names.hostName.empty() && SameName(name, names.hostName)) return true;
  for (const std::string& a : names.addresses)
    if (a != "0.0.0.0" && a != "::" && SameName(name, a)) return true;
  return false;
}

bool OriginAllowed(std::string_view origin, const ServedNames& names) {
  constexpr std::string_view scheme = "http://";
  if (origin.size() <= scheme.size() || !SameName(origin.substr(0, scheme.size()), scheme))
    return false;
  const std::string_view host = origin.substr(scheme.size());
  if (host.find('/') != std::string_view::npos) return false;
  return HostAllowed(host, names);
}

}  // namespace lab
