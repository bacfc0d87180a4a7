// The texts of a headless trace, one per "text" line, as "X Y TEXT": the
// form in which screen tests name what they expect to see drawn.
#pragma once

#include <string>
#include <vector>

inline std::vector<std::string> TracedTexts(const std::vector<std::string>& trace) {
  std::vector<std::string> out;
  for (const std::string& line : trace) {
    // ms, "text", X, Y, COLOUR, TEXT
    const auto tab = line.find('\t');
    if (tab == std::string::npos || line.compare(tab + 1, 5, "text\t") != 0) continue;
    const std::string rest = line.substr(tab + 6);
    const auto t1 = rest.find('\t'), t2 = rest.find('\t', t1 + 1), t3 = rest.find('\t', t2 + 1);
    out.push_back(rest.substr(0, t1) + " " + rest.substr(t1 + 1, t2 - t1 - 1) + " " +
                  rest.substr(t3 + 1));
  }
  return out;
}
