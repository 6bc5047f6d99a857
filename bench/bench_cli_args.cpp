// bench_cli_args: curvix-cli eval with N --var options, in-process, from the
// argument list to the printed value. Each option is parsed, its name checked
// against those defined before it and the variable added; the cost per option
// must not grow with N (the fit below should read O(N)).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "Cli.h"

namespace {

void BM_EvalWithManyVariables(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  std::vector<std::string> args{"eval"};
  for (int i = 1; i <= count; ++i) {
    args.push_back("--var");
    args.push_back("v" + std::to_string(i) + "=" + std::to_string(i));
  }
  args.push_back("v1+x");
  args.push_back("1");
  for (auto _ : state) {
    std::ostringstream out, err;
    if (curvix::cli::RunCli(args, out, err) != 0) {
      state.SkipWithError("eval failed");
      return;
    }
    benchmark::DoNotOptimize(out.str());
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_EvalWithManyVariables)
    ->RangeMultiplier(2)
    ->Range(2500, 40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
