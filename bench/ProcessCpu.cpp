#include "bench/ProcessCpu.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace bench {

double CpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The scheduler's own count (nanoseconds) where the kernel keeps it: the clock ticks of /proc/<pid>/stat
// are 10 ms, as much as a light program spends on a whole run.
double ProcessCpuSeconds(const std::string& pid) {
  const std::filesystem::path tasks = "/proc/" + pid + "/task";
  std::error_code error;
  double seconds = 0;
  bool any = false;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream file(task.path() / "schedstat");
    double nanoseconds = 0;
    if (!(file >> nanoseconds)) continue;
    seconds += nanoseconds / 1e9;
    any = true;
  }
  if (any) return seconds;
  std::ifstream file("/proc/" + pid + "/stat");
  std::string text;
  std::getline(file, text);
  // The command name may hold spaces; the fields after it start with the state (field 3), and user and
  // system time are fields 14 and 15, in clock ticks.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(text.substr(close + 1));
  std::vector<std::string> fields;
  for (std::string field; rest >> field;) fields.push_back(field);
  if (fields.size() < 13) return -1;
  return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double ServerCpuSeconds() {
  const char* pid = std::getenv("ORBILUX_BENCH_SERVER_PID");
  return pid ? ProcessCpuSeconds(pid) : -1;
}

}  // namespace bench
