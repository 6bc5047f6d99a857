// The Analyze and Integrate runs against bare EvalFn calls at the same points,
// in the same run: sin(x) on [-1000, 1000] in steps of 0.0001, 20,000,001
// scan points. The baseline is one EvalFn per point with the values summed;
// the zero search and the integral should cost little more than that.
//
// Each row carries per_point_ns and vs_bare: its thread CPU time per
// iteration over the fastest baseline iteration measured so far in this run
// (so the baseline must run first: no random interleaving). With repetitions
// on a busy machine, compare the fastest figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <vector>

#include "expr/clsExpression.h"
#include "expr/modEval.h"
#include "platform/VectorState.h"
#include "tools/Integration.h"
#include "tools/ZeroSearch.h"
#include "vars/clsVariablesCollection.h"

using namespace curvix;

namespace {

constexpr int64_t Points = 20000001;
const FixedDecimal Min = ParseFixed("-1000");
const FixedDecimal Max = ParseFixed("1000");
const FixedDecimal Step = ParseFixed("0.0001");

// The zeroes of sin on [-1000, 1000]: k pi for |k| <= 318.
constexpr int ExpectedZeroes = 637;

struct Sine {
  Sine() {
    expr.Variables = &vars;
    expr.Expression = "sin(x)";
    if (expr.Build()) std::abort();
  }
  clsVariablesCollection vars;
  clsExpression expr;
};

double fastestBare = std::numeric_limits<double>::infinity();  // seconds per iteration

// The time this thread ran: on a machine shared with builds, the wall clock
// counts the other work too.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Seconds(double start) { return ThreadSeconds() - start; }

void Finish(benchmark::State& state, double seconds) {
  state.SetItemsProcessed(state.iterations() * Points);
  state.counters["per_point_ns"] = seconds * 1e9 / static_cast<double>(state.iterations() * Points);
  if (fastestBare < std::numeric_limits<double>::infinity()) {
    state.counters["vs_bare"] = seconds / static_cast<double>(state.iterations()) / fastestBare;
  }
}

void BM_BareEvalFn_Sin_20M(benchmark::State& state) {
  Sine f;
  double total = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    ResetVectorState();  // as the runs do before their loops
    int64_t sum = 0;
    FixedDecimal x = Min;
    for (int64_t i = 0; i < Points; ++i) {
      int32_t status;
      sum += f.expr.EvalFn(x, status).Raw();
      x = FixedDecimal::FromRaw(x.Raw() + Step.Raw());
    }
    benchmark::DoNotOptimize(sum);
    const double s = Seconds(start);
    total += s;
    fastestBare = std::min(fastestBare, s);
  }
  Finish(state, total);
}
BENCHMARK(BM_BareEvalFn_Sin_20M)->Unit(benchmark::kMillisecond);

void BM_FindZeroes_Sin_20M(benchmark::State& state) {
  Sine f;
  double total = 0;
  int64_t reports = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    int zeroes = 0;
    const bool finished = FindZeroes(
        f.expr, 75, Min, Max, Step, [&](FixedDecimal) { ++zeroes; },
        [&](int64_t, int64_t) { return ++reports > 0; });
    total += Seconds(start);
    if (!finished || zeroes != ExpectedZeroes) {
      std::fprintf(stderr, "FindZeroes found %d zeroes, expected %d\n", zeroes, ExpectedZeroes);
      std::abort();
    }
  }
  Finish(state, total);
  state.counters["reports"] = static_cast<double>(reports) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindZeroes_Sin_20M)->Unit(benchmark::kMillisecond);

void BM_IntegrateGraph_Sin_20M(benchmark::State& state) {
  Sine f;
  double total = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    const Integral r = IntegrateGraph(f.expr, Min, Max, Step, false,
                                      [](int64_t, int64_t) { return true; });
    total += Seconds(start);
    if (r.Result != Integral::Outcome::Value) std::abort();
    benchmark::DoNotOptimize(r.Value);
  }
  Finish(state, total);
}
BENCHMARK(BM_IntegrateGraph_Sin_20M)->Unit(benchmark::kMillisecond);

void BM_IntegrateGraph_AbsSin_20M(benchmark::State& state) {
  Sine f;
  double total = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    const Integral r = IntegrateGraph(f.expr, Min, Max, Step, true,
                                      [](int64_t, int64_t) { return true; });
    total += Seconds(start);
    if (r.Result != Integral::Outcome::Value) std::abort();
    benchmark::DoNotOptimize(r.Value);
  }
  Finish(state, total);
}
BENCHMARK(BM_IntegrateGraph_AbsSin_20M)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
