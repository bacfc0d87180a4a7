// The Rasch model's item difficulties on one scale for all who took a test,
// by conditional maximum likelihood: a candidate's ability drops out given
// the number right, so the difficulties rest on the items alone. The
// elementary symmetric functions of the items' easiness give the likelihood
// of each number right; Newton-Raphson finds its maximum. The difficulties
// are normalised to sum to zero, and each has its standard error from the
// information matrix under that normalisation.
#pragma once

#include <functional>
#include <vector>

namespace tst {

struct RaschItems {
  // One place per item: whether it has a difficulty (an item everyone or
  // no one got right has none, and takes no part).
  std::vector<bool> has;
  std::vector<double> difficulty, se;
  int candidates = 0;  // those whose number right says something (not 0, not all)
  int iterations = 0;
  bool converged = false;
};

// `responses` holds one row per candidate, `items` places each: 1 right, 0
// wrong. Candidates with every item right or none right take no part.
RaschItems EstimateRasch(const std::vector<std::vector<unsigned char>>& responses, int items);
// The same with the candidates given one at a time, as often as the fit
// needs them: `rows(visit)` calls visit(row) for each candidate's `items`
// places. A district's million candidates are never held as a table.
using ResponseRows =
    std::function<void(const std::function<void(const unsigned char* row)>& visit)>;
RaschItems EstimateRasch(const ResponseRows& rows, int items);

}  // namespace tst
