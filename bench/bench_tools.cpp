// The Analyze and Integrate runs against bare EvalFn calls at the same points,
// in the same run: sin(x) on [-1000, 1000] in steps of 0.0001, 20,000,001
// scan points. The baseline is one EvalFn per point with the values summed;
// the zero search and the integral should cost little more than that.
//
// Each row carries per_point_ns and vs_bare: its thread CPU time per
// iteration over the fastest baseline iteration measured so far in this run
// (so the baseline must run first: no random interleaving). With repetitions
// on a busy machine, compare the fastest figures.
//
// The extrema and intersections rows have baselines of their own: the same
// points evaluated a block at a time through ScanAhead (sin alone for the
// extrema, sin and cos for the intersections) and nothing else, which is
// what those runs must evaluate. Their vs_block is the run over that; the
// bound is 1.5.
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
#include "tools/Extrema.h"
#include "tools/Integration.h"
#include "tools/Intersections.h"
#include "tools/ScanAhead.h"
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

// Turns of sin on [-1000, 1000]: pi/2 + k pi for |k + 1/2| <= 318.
constexpr int ExpectedExtrema = 636;
// Meetings of sin and cos: pi/4 + k pi, from -318.75 pi to 318.25 pi.
constexpr int ExpectedMeetings = 637;

struct Function {
  explicit Function(const char* text) {
    expr.Variables = &vars;
    expr.Expression = text;
    if (expr.Build()) std::abort();
  }
  clsVariablesCollection vars;
  clsExpression expr;
};

struct Sine : Function {
  Sine() : Function("sin(x)") {}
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

// The fastest block baselines so far, seconds per iteration.
double fastestBlockSin = std::numeric_limits<double>::infinity();
double fastestBlockSinCos = std::numeric_limits<double>::infinity();

void FinishAgainst(benchmark::State& state, double seconds, double fastestBlock) {
  state.SetItemsProcessed(state.iterations() * Points);
  state.counters["per_point_ns"] = seconds * 1e9 / static_cast<double>(state.iterations() * Points);
  if (fastestBlock < std::numeric_limits<double>::infinity()) {
    state.counters["vs_block"] = seconds / static_cast<double>(state.iterations()) / fastestBlock;
  }
}

// Every scan point of [Min, Max] through ScanAhead, values summed.
int64_t BlockSum(const clsExpression& f) {
  ScanAhead scan(f, Step, Max);
  int64_t sum = 0;
  FixedDecimal x = Min;
  for (int64_t i = 0; i < Points; ++i) {
    int32_t status;
    sum += scan.At(x, status).Raw() + status;
    x = FixedDecimal::FromRaw(x.Raw() + Step.Raw());
  }
  return sum;
}

void BM_BareBlock_Sin_20M(benchmark::State& state) {
  Sine f;
  double total = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    ResetVectorState();
    benchmark::DoNotOptimize(BlockSum(f.expr));
    const double s = Seconds(start);
    total += s;
    fastestBlockSin = std::min(fastestBlockSin, s);
  }
  FinishAgainst(state, total, std::numeric_limits<double>::infinity());
}
BENCHMARK(BM_BareBlock_Sin_20M)->Unit(benchmark::kMillisecond);

void BM_FindExtrema_Sin_20M(benchmark::State& state) {
  Sine f;
  double total = 0;
  int64_t reports = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    int turns = 0;
    const bool finished = FindExtrema(
        f.expr, 75, Min, Max, Step, [&](const Extremum&) { ++turns; },
        [&](int64_t, int64_t) { return ++reports > 0; });
    total += Seconds(start);
    if (!finished || turns != ExpectedExtrema) {
      std::fprintf(stderr, "FindExtrema found %d extrema, expected %d\n", turns, ExpectedExtrema);
      std::abort();
    }
  }
  FinishAgainst(state, total, fastestBlockSin);
}
BENCHMARK(BM_FindExtrema_Sin_20M)->Unit(benchmark::kMillisecond);

void BM_BareBlock_SinCos_20M(benchmark::State& state) {
  Sine f;
  Function g("cos(x)");
  double total = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    ResetVectorState();
    benchmark::DoNotOptimize(BlockSum(f.expr) + BlockSum(g.expr));
    const double s = Seconds(start);
    total += s;
    fastestBlockSinCos = std::min(fastestBlockSinCos, s);
  }
  FinishAgainst(state, total, std::numeric_limits<double>::infinity());
}
BENCHMARK(BM_BareBlock_SinCos_20M)->Unit(benchmark::kMillisecond);

void BM_FindIntersections_SinCos_20M(benchmark::State& state) {
  Sine f;
  Function g("cos(x)");
  double total = 0;
  int64_t reports = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    int meetings = 0;
    const bool finished = FindIntersections(
        f.expr, g.expr, 75, Min, Max, Step, [&](const Intersection&) { ++meetings; },
        [&](int64_t, int64_t) { return ++reports > 0; });
    total += Seconds(start);
    if (!finished || meetings != ExpectedMeetings) {
      std::fprintf(stderr, "FindIntersections found %d, expected %d\n", meetings,
                   ExpectedMeetings);
      std::abort();
    }
  }
  FinishAgainst(state, total, fastestBlockSinCos);
}
BENCHMARK(BM_FindIntersections_SinCos_20M)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
