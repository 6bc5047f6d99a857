// muparser_scan: the yardstick for curvix-cli sample as a whole process. It
// scans FUNCTION over [MIN, MAX] with muparser in double the way Analyze
// scans: at every step both ends are evaluated, a sign change between them is
// narrowed by halving until it is at most 0.0001 wide, and the number of
// zeroes found is printed.
//
//   muparser_scan FUNCTION MIN MAX STEP
#include <muParser.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "Usage: muparser_scan FUNCTION MIN MAX STEP\n");
    return 64;
  }
  const double min = std::strtod(argv[2], nullptr);
  const double max = std::strtod(argv[3], nullptr);
  const double step = std::strtod(argv[4], nullptr);
  if (!(step > 0) || !(min <= max)) {
    std::fprintf(stderr, "muparser_scan: need MIN <= MAX and STEP > 0\n");
    return 64;
  }
  try {
    double x = 0;
    mu::Parser parser;
    parser.DefineVar("x", &x);
    parser.SetExpr(argv[1]);
    const auto f = [&](double at) {
      x = at;
      return parser.Eval();
    };

    int64_t zeroes = 0;
    // Each step's start from its index, so rounding does not pile up.
    for (int64_t i = 0;; ++i) {
      const double a = min + static_cast<double>(i) * step;
      if (!(a < max)) break;
      const double b = a + step;
      const double ya = f(a);
      const double yb = f(b);
      if (ya == 0) {
        ++zeroes;
      } else if ((ya < 0) != (yb < 0) && yb != 0) {
        double lo = a, hi = b, ylo = ya;
        while (hi - lo > 0.0001) {
          const double mid = (lo + hi) / 2;
          const double ymid = f(mid);
          if ((ymid < 0) == (ylo < 0)) {
            lo = mid;
            ylo = ymid;
          } else {
            hi = mid;
          }
        }
        ++zeroes;
      }
    }
    std::printf("%lld\n", static_cast<long long>(zeroes));
  } catch (const mu::Parser::exception_type& e) {
    std::fprintf(stderr, "muparser_scan: %s\n", e.GetMsg().c_str());
    return 1;
  }
  return 0;
}
