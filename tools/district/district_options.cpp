/*
 * Walks the arguments once, left to right, sorting them into the values, switches and rest of the
 * caller's struct. It stops at the first one it can't accept, and what was read before stays
 * there.
 */
#include "district_options.h"

#include <algorithm>

#include "teacher/i18n.h"

namespace district {

bool ReadCommandOptions(const std::vector<std::string>& args,
                        const std::vector<std::string>& valued,
                        const std::vector<std::string>& switches, CommandOptions& o,
                        std::string& problem) {
  auto has = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      o.rest.insert(o.rest.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    }
    // A lone "-" counts as a plain argument, while "-5" goes on and must match a listed name.
    if (a.size() < 2 || a[0] != '-') {
      o.rest.push_back(a);
      continue;
    }
    const size_t equals = a.find('=');
    const std::string name = a.substr(0, equals);
    if (has(valued, name)) {
      std::string value;
      if (equals != std::string::npos) {
        value = a.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        // The next argument is taken even when it starts with a dash; the increment keeps it from
        // being read again.
        value = args[++i];
      }
      if (value.empty()) {
        problem = teacher::Fmt(teacher::Tr("%s needs a value"), name.c_str());
        return false;
      }
      o.values[name] = value;
    } else if (has(switches, a)) {
      o.switches.insert(a);
    } else {
      problem = teacher::Fmt(teacher::Tr("unknown option %s"), a.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace district
