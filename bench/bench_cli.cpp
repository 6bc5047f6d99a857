// bench_cli: curvix-cli sample as a whole process, from start to exit, against
// muparser_scan over the same range: sin(x) on [-1000, 1000] at step 0.0001
// (20,000,001 samples), the samples written to /dev/null. Both programs run
// in every iteration, in turns, so a busy machine slows both alike;
// vsMuparser is the ratio of their summed wall times (1.0: as fast).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program with stdout on /dev/null; its wall time in seconds, or a
// negative value when it could not be run or did not exit with 0.
double RunTimed(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

void BM_SampleSinVsMuparserScan(benchmark::State& state) {
  const std::vector<std::string> sample{CURVIX_CLI_PATH, "sample", "sin(x)", "--min", "-1000",
                                        "--max", "1000", "--step", "0.0001"};
  const std::vector<std::string> scan{CURVIX_MUPARSER_SCAN_PATH, "sin(x)", "-1000", "1000",
                                      "0.0001"};
  double sampleTotal = 0, scanTotal = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    // Turn about which goes first: neither always meets a cold or warm cache.
    const bool sampleFirst = runs % 2 == 0;
    const double first = RunTimed(sampleFirst ? sample : scan);
    const double second = RunTimed(sampleFirst ? scan : sample);
    const double sampleTime = sampleFirst ? first : second;
    const double scanTime = sampleFirst ? second : first;
    if (sampleTime < 0 || scanTime < 0) {
      state.SkipWithError("curvix-cli sample or muparser_scan failed");
      return;
    }
    state.SetIterationTime(sampleTime);
    sampleTotal += sampleTime;
    scanTotal += scanTime;
    ++runs;
  }
  if (runs == 0) return;
  state.counters["sampleSeconds"] = sampleTotal / static_cast<double>(runs);
  state.counters["muparserSeconds"] = scanTotal / static_cast<double>(runs);
  state.counters["vsMuparser"] = sampleTotal / scanTotal;
}
BENCHMARK(BM_SampleSinVsMuparserScan)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

}  // namespace

BENCHMARK_MAIN();
