// The main() of every bench program: Google Benchmark with the ratio reporter as its console.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/ratio_reporter.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  auto options = benchmark::ConsoleReporter::OO_Tabular;
  if (isatty(STDOUT_FILENO)) options = benchmark::ConsoleReporter::OO_ColorTabular;
  bench::RatioReporter reporter(options);
  // scripts/bench gathers every program's figures into one table through this file.
  if (const char* table = std::getenv("QUILLMAP_BENCH_TABLE"); table != nullptr && *table != '\0') {
    std::string program = argc > 0 ? argv[0] : "bench";
    const auto slash = program.find_last_of('/');
    if (slash != std::string::npos) program = program.substr(slash + 1);
    reporter.AppendTableTo(table, program);
  }
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // A missed target is a figure to read, not a failure of the run.
  return 0;
}
