#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace bench {

// The console table, followed by the goals: each is a ratio of two medians of the same run, since
// timings on a shared machine drift from run to run while ratios hold.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : benchmark::ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& reports) override;
  void Finalize() override;

 private:
  std::map<std::string, double> seconds_;  // per benchmark: the median, or the only run
  std::map<std::string, bool> haveMedian_;
  std::map<std::string, benchmark::UserCounters> counters_;  // per benchmark: its last run's
};

}  // namespace bench
