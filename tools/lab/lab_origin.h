// Which names a request to the lab server may give for the server, in its
// Host and Origin headers. A page of another site cannot reach the server
// through a name of its own that it points at this computer (DNS
// rebinding): the server answers only to the addresses it serves on, its
// loopback names and this computer's own name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lab {

struct ServedNames {
  // The address listened on when it is one ("0.0.0.0" and "::" are every
  // address, none of them a name), this computer's addresses, and its name
  // ("" when unknown). "localhost", 127.0.0.1 and ::1 always count.
  std::vector<std::string> addresses;
  std::string hostName;
};

// The host of a Host header ("10.0.0.5:8080", "[::1]:8080", "localhost"):
// true when it is one of `names` (in any case), with a port or without.
bool HostAllowed(std::string_view host, const ServedNames& names);

// An Origin header: true when it is "http://HOST" or "http://HOST:PORT" of
// a host that HostAllowed takes. "null" and every other scheme are not.
bool OriginAllowed(std::string_view origin, const ServedNames& names);

}  // namespace lab
