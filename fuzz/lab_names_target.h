// What the lab server reads of a request before a handler sees it, on any
// bytes: the Host and Origin headers against the names it serves, the
// %-escapes of a path, the fields of a query. Besides not crashing: a name
// taken as a host is taken as the origin "http://NAME", an origin is never
// taken unless its host is, and a query field read back from its own
// encoding is the same field.
#pragma once

#include <map>
#include <string>

#include "fuzz_support.h"
#include "lab_origin.h"
#include "lab_query.h"

namespace fuzzsupport {

inline int FuzzLabNames(const uint8_t* data, size_t size) {
  const std::string bytes(Bytes(data, size));
  lab::ServedNames names;
  names.addresses = {"0.0.0.0", "192.168.1.20"};
  names.hostName = "LAB-PC";

  const bool host = lab::HostAllowed(bytes, names);
  if (host && bytes.find('/') == std::string::npos)
    FUZZ_CHECK(lab::OriginAllowed("http://" + bytes, names));
  if (lab::OriginAllowed(bytes, names)) FUZZ_CHECK(lab::HostAllowed(bytes.substr(7), names));

  std::string decoded;
  if (lab::PercentDecode(bytes, false, decoded)) FUZZ_CHECK(decoded.size() <= bytes.size());

  std::multimap<std::string, std::string> fields;
  lab::AddQueryFields(bytes, fields);
  static const char* hex = "0123456789ABCDEF";
  const auto escape = [](const std::string& text) {
    std::string out;
    for (unsigned char c : text) out += std::string("%") + hex[c >> 4] + hex[c & 15];
    return out;
  };
  for (const auto& [name, value] : fields) {
    std::multimap<std::string, std::string> again;
    lab::AddQueryFields(escape(name) + "=" + escape(value), again);
    FUZZ_CHECK(again.size() == 1 && again.begin()->first == name && again.begin()->second == value);
  }
  return 0;
}

}  // namespace fuzzsupport
