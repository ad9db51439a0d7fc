// For bench/idle_bench.sh: a loop that only waits 10 ms at a time, as the
// program's idle loop does between passes. Its processor time is what the
// machine charges for the wake-ups alone, the floor under the program's
// idle figure. Prints it in percent of one core after ARG seconds (10).
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) ::poll(nullptr, 0, 10);
  timespec used{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  const double cpu = double(used.tv_sec) + double(used.tv_nsec) / 1e9;
  std::printf("%.2f\n", seconds > 0 ? cpu * 100.0 / seconds : 0.0);
  return 0;
}
