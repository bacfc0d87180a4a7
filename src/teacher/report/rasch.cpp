#include "teacher/report/rasch.h"

#include <algorithm>
#include <cmath>

namespace tst {

namespace {

// gamma[r]: the elementary symmetric function of order r of `eps`, leaving
// out the items `skipA` and `skipB` (-1 for none).
void Symmetric(const std::vector<double>& eps, int skipA, int skipB, std::vector<double>& gamma) {
  const int k = static_cast<int>(eps.size());
  gamma.assign(static_cast<size_t>(k) + 1, 0.0);
  gamma[0] = 1.0;
  int used = 0;
  for (int i = 0; i < k; ++i) {
    if (i == skipA || i == skipB) continue;
    ++used;
    for (int r = used; r >= 1; --r) gamma[r] += eps[i] * gamma[r - 1];
  }
}

// `without` with item b's easiness `e` taken out too: the functions of one
// item fewer. Forwards for an easy item and backwards for a hard one, so
// that no step subtracts two large figures.
void TakeOut(const std::vector<double>& without, double e, int k, std::vector<double>& out) {
  out.assign(static_cast<size_t>(k), 0.0);
  if (k < 2) return;
  if (e <= 1) {
    out[0] = 1;
    for (int r = 1; r <= k - 2; ++r) out[r] = without[r] - e * out[r - 1];
  } else {
    out[k - 2] = without[k - 1] / e;
    for (int r = k - 2; r >= 1; --r) out[r - 1] = (without[r] - out[r]) / e;
  }
}

// Solves a * x = b for a symmetric positive definite `a` (Cholesky); false
// when it is not.
bool Solve(std::vector<double> a, std::vector<double>& x, int n) {
  for (int j = 0; j < n; ++j) {
    double d = a[j * n + j];
    for (int k = 0; k < j; ++k) d -= a[j * n + k] * a[j * n + k];
    if (!(d > 1e-300)) return false;
    d = std::sqrt(d);
    a[j * n + j] = d;
    for (int i = j + 1; i < n; ++i) {
      double s = a[i * n + j];
      for (int k = 0; k < j; ++k) s -= a[i * n + k] * a[j * n + k];
      a[i * n + j] = s / d;
    }
  }
  for (int i = 0; i < n; ++i) {
    double s = x[i];
    for (int k = 0; k < i; ++k) s -= a[i * n + k] * x[k];
    x[i] = s / a[i * n + i];
  }
  for (int i = n - 1; i >= 0; --i) {
    double s = x[i];
    for (int k = i + 1; k < n; ++k) s -= a[k * n + i] * x[k];
    x[i] = s / a[i * n + i];
  }
  return true;
}

}  // namespace

RaschItems EstimateRasch(const std::vector<std::vector<unsigned char>>& responses, int items) {
  return EstimateRasch(
      [&responses](const std::function<void(const unsigned char*)>& visit) {
        for (const auto& row : responses) visit(row.data());
      },
      items);
}

RaschItems EstimateRasch(const ResponseRows& rows, int items) {
  RaschItems out;
  out.has.assign(static_cast<size_t>(items), false);
  out.difficulty.assign(static_cast<size_t>(items), 0.0);
  out.se.assign(static_cast<size_t>(items), 0.0);
  // An item's number right among those who take part decides whether it has
  // a difficulty; leaving an item out changes who takes part, so again
  // until nothing changes.
  std::vector<bool> in(static_cast<size_t>(items), true);
  std::vector<int> rightOf, counts;
  for (bool changed = true; changed;) {
    changed = false;
    int k = 0;
    for (bool b : in) k += b;
    rightOf.assign(static_cast<size_t>(items), 0);
    counts.assign(static_cast<size_t>(k) + 1, 0);
    int taking = 0;
    rows([&](const unsigned char* row) {
      int r = 0;
      for (int i = 0; i < items; ++i) r += in[i] && row[i];
      if (r == 0 || r == k) return;
      ++taking;
      ++counts[r];
      for (int i = 0; i < items; ++i) rightOf[i] += in[i] && row[i];
    });
    for (int i = 0; i < items; ++i)
      if (in[i] && (rightOf[i] == 0 || rightOf[i] == taking)) {
        in[i] = false;
        changed = true;
      }
    out.candidates = taking;
  }
  std::vector<int> index;
  for (int i = 0; i < items; ++i)
    if (in[i]) index.push_back(i);
  const int k = static_cast<int>(index.size());
  if (k < 2 || out.candidates == 0) return out;
  std::vector<double> s(k);
  for (int a = 0; a < k; ++a) s[a] = rightOf[index[a]];

  // Start from the logits of the items' proportions right.
  std::vector<double> d(k);
  double mean = 0;
  for (int a = 0; a < k; ++a) {
    const double p = s[a] / out.candidates;
    d[a] = std::log((1 - p) / p);
    mean += d[a] / k;
  }
  for (double& v : d) v -= mean;

  std::vector<double> eps(k), gamma, gi, gij, info(static_cast<size_t>(k) * k);
  std::vector<std::vector<double>> without(k);
  auto informationAt = [&](std::vector<double>& gradient) {
    for (int a = 0; a < k; ++a) eps[a] = std::exp(-d[a]);
    Symmetric(eps, -1, -1, gamma);
    for (int a = 0; a < k; ++a) Symmetric(eps, a, -1, without[a]);
    gradient.assign(k, 0.0);
    std::fill(info.begin(), info.end(), 0.0);
    for (int a = 0; a < k; ++a) {
      // d log L / d d_a = expected right - observed right.
      double expected = 0, variance = 0;
      for (int r = 1; r < k; ++r) {
        if (counts[r] == 0) continue;
        const double p = eps[a] * without[a][r - 1] / gamma[r];
        expected += counts[r] * p;
        variance += counts[r] * p * (1 - p);
      }
      gradient[a] = expected - s[a];
      info[a * k + a] = variance;
      for (int b = a + 1; b < k; ++b) {
        TakeOut(without[a], eps[b], k, gij);
        double c = 0;
        for (int r = 2; r < k; ++r) {
          if (counts[r] == 0) continue;
          const double pa = eps[a] * without[a][r - 1] / gamma[r];
          const double pb = eps[b] * without[b][r - 1] / gamma[r];
          c += counts[r] * (eps[a] * eps[b] * gij[r - 2] / gamma[r] - pa * pb);
        }
        if (counts[1] != 0) {
          const double pa = eps[a] * without[a][0] / gamma[1];
          const double pb = eps[b] * without[b][0] / gamma[1];
          c -= counts[1] * pa * pb;
        }
        info[a * k + b] = info[b * k + a] = c;
      }
    }
  };
  // The information has the sum of the difficulties as its null direction;
  // with 1/k added in every place it is invertible, and its inverse less
  // 1/k is the covariance under the sum-zero normalisation.
  auto withOnes = [&]() {
    std::vector<double> m = info;
    for (double& v : m) v += 1.0 / k;
    return m;
  };
  std::vector<double> gradient;
  for (out.iterations = 1; out.iterations <= 100; ++out.iterations) {
    informationAt(gradient);
    std::vector<double> step = gradient;
    if (!Solve(withOnes(), step, k)) return out;
    double largest = 0;
    for (int a = 0; a < k; ++a) {
      // The gradient is expected less observed right: an item got right
      // less often than its difficulty expects is harder.
      d[a] += step[a];
      largest = std::max(largest, std::fabs(step[a]));
    }
    double m = 0;
    for (double v : d) m += v / k;
    for (double& v : d) v -= m;
    if (largest < 1e-10) {
      out.converged = true;
      break;
    }
  }
  informationAt(gradient);
  const std::vector<double> m = withOnes();
  for (int a = 0; a < k; ++a) {
    std::vector<double> e(k, 0.0);
    e[a] = 1;
    if (!Solve(m, e, k)) return out;
    const double variance = e[a] - 1.0 / k;
    out.has[index[a]] = true;
    out.difficulty[index[a]] = d[a];
    out.se[index[a]] = variance > 0 ? std::sqrt(variance) : 0;
  }
  return out;
}

}  // namespace tst
