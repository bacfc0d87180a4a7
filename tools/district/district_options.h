// The command line of the district's verbs: --NAME VALUE or --NAME=VALUE for
// the options that take a value, --NAME for the switches, the rest in
// order ("--" ends the options).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace district {

struct CommandOptions {
  std::map<std::string, std::string> values;
  std::set<std::string> switches;
  std::vector<std::string> rest;
};

// False with `problem` (translated) for an unknown option or a value left
// out.
bool ReadCommandOptions(const std::vector<std::string>& args,
                        const std::vector<std::string>& valued,
                        const std::vector<std::string>& switches, CommandOptions& options,
                        std::string& problem);

}  // namespace district
