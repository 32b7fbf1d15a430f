// The check's figures, each measured side by side with its floor in one
// run, so that a busy machine slows both sides alike:
//
//   check_bench LINEWARD DIR [--runs N] [--no-gigabyte]
//
// 1. lineward on a 100 MB classic database, standard output a file,
//    against `cat` of the same file into a file;
// 2. the same check on a pseudo-terminal against the plain run;
// 4. peak resident memory for 10 MB, 100 MB and 1 GB databases.
// (The catalogue phase's figures, 3, are query_bench's.)
//
// Runs of the two sides alternate, the order swapped every round, and each
// figure is the median of the rounds' ratios. DIR receives the generated
// data and is left for the caller to delete (the large databases are
// deleted as soon as they are measured).

#include <sched.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_data.h"
#include "child_run.h"

namespace lineward::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kGames = 45000;
constexpr uint64_t kMegabyte = 1 << 20;

struct Options {
  std::string lineward;
  fs::path dir;
  int runs = 7;
  bool gigabyte = true;
};

// One line of the closing table.
struct Figure {
  std::string name;
  std::string measured;
  std::string goal;
  bool met = false;
};

std::string Format(const char* format, double a, double b = 0, double c = 0) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The wall times of two sides run in turn, `rounds` times each.
struct Duel {
  std::vector<double> first, second;
  double first_median() const { return Median(first); }
  double second_median() const { return Median(second); }
  // The median of first / second over the rounds.
  double ratio() const {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < first.size(); ++i) ratios.push_back(first[i] / second[i]);
    return Median(ratios);
  }
};

// Runs both sides once unmeasured (so both start on a warm cache), then
// `rounds` times, the order swapped every round.
Duel RunInTurn(int rounds, const std::function<double()>& first,
               const std::function<double()>& second) {
  first();
  second();
  Duel duel;
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      duel.first.push_back(first());
      duel.second.push_back(second());
    } else {
      duel.second.push_back(second());
      duel.first.push_back(first());
    }
  }
  return duel;
}

std::string MachineText() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  const int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
  std::string model = "unknown CPU";
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    if (line.rfind("model name", 0) == 0) {
      model = line.substr(line.find(':') + 2);
      break;
    }
  }
  return std::to_string(cores) + " cores (nproc), " + model;
}

ChildResult MustRun(const ChildCommand& command) {
  const ChildResult result = RunChild(command);
  if (result.exit_code != 0) {
    std::string words;
    for (const std::string& arg : command.argv) words += " " + arg;
    throw std::runtime_error("failed (exit " + std::to_string(result.exit_code) + "):" + words);
  }
  return result;
}

class CheckBench {
 public:
  explicit CheckBench(Options options) : options_(std::move(options)), dir_(options_.dir) {}

  void Run() {
    std::printf("machine: %s\n", MachineText().c_str());
    std::printf("data: %s\n", dir_.c_str());
    fs::create_directories(dir_ / "mame");
    games_ = MakeGames(kGames);
    WriteStandInMame((dir_ / "mame").string(), games_);
    WriteConfiguration(Path("lineward.ini"), (dir_ / "mame").string());
    std::ofstream(dir_ / "empty.dat", std::ios::binary);
    WriteCheatDatabase(Path("cheat.dat"), games_, 100 * kMegabyte);
    std::printf("runs: %d of each side, after one unmeasured run; medians\n\n", options_.runs);
    std::fflush(stdout);

    CheckAgainstCopy("1  check 100 MB (CR LF) / cat of it", "cheat.dat");
    CheckOnTerminal();
    WriteCheatDatabase(Path("cheat-lf.dat"), games_, 100 * kMegabyte, LineEnds::kLf);
    CheckAgainstCopy("1b check 100 MB (LF) / cat of it (info)", "cheat-lf.dat");
    fs::remove(dir_ / "cheat-lf.dat");
    PeakMemory();
    fs::remove(dir_ / "CHEAT.FIX");

    std::printf("\n%-52s %-38s %-12s %s\n", "figure", "measured", "goal", "");
    for (const Figure& figure : figures_)
      std::printf("%-52s %-38s %-12s %s\n", figure.name.c_str(), figure.measured.c_str(),
                  figure.goal.c_str(), figure.met ? "met" : "NOT MET");
  }

 private:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  void Add(Figure figure) {
    std::printf("%-52s %-38s goal %s%s\n", figure.name.c_str(), figure.measured.c_str(),
                figure.goal.c_str(), figure.met ? "" : "  NOT MET");
    std::fflush(stdout);
    figures_.push_back(std::move(figure));
  }

  // lineward on `cheat_file` in DIR.
  ChildCommand LinewardCommand(const std::string& cheat_file, bool terminal = false) const {
    ChildCommand command;
    command.argv = {options_.lineward, cheat_file};
    command.cwd = dir_.string();
    command.stdout_path = Path("screen.txt");
    command.pseudo_terminal = terminal;
    command.env = {"LINEWARD_INI=" + Path("lineward.ini"), "TERM=xterm"};
    return command;
  }

  // One run of LinewardCommand; the corrected file is deleted first, so that
  // no run pays for emptying the last one's.
  ChildResult Lineward(const std::string& cheat_file, bool terminal = false) {
    fs::remove(dir_ / "CHEAT.FIX");
    return MustRun(LinewardCommand(cheat_file, terminal));
  }

  double Copy(const std::string& cheat_file) {
    fs::remove(dir_ / "copy.dat");
    ChildCommand command;
    command.argv = {"cat", cheat_file};
    command.cwd = dir_.string();
    command.stdout_path = Path("copy.dat");
    const double seconds = MustRun(command).seconds;
    fs::remove(dir_ / "copy.dat");
    return seconds;
  }

  void CheckAgainstCopy(const std::string& name, const std::string& cheat_file) {
    const Duel duel = RunInTurn(
        options_.runs, [&] { return Lineward(cheat_file).seconds; },
        [&] { return Copy(cheat_file); });
    Add({name,
         Format("%.3f s / %.3f s = %.2fx", duel.first_median(), duel.second_median(), duel.ratio()),
         "<= 3x", duel.ratio() <= 3});
  }

  void CheckOnTerminal() {
    const Duel duel = RunInTurn(
        options_.runs, [&] { return Lineward("cheat.dat", true).seconds; },
        [&] { return Lineward("cheat.dat").seconds; });
    Add({"2  check on a pseudo-terminal / plain",
         Format("%.3f s / %.3f s = %.2fx", duel.first_median(), duel.second_median(), duel.ratio()),
         "<= 1.2x", duel.ratio() <= 1.2});
  }

  // The peak memory of a check of `cheat_file`, the highest of `runs`. A
  // child's ru_maxrss also counts the memory it shared with its parent
  // before exec, so the check is started from a fresh, small copy of this
  // program (see PeakMemoryOf), whose own memory stays below lineward's.
  long PeakFor(const std::string& cheat_file, int runs, double* seconds = nullptr) {
    const ChildCommand check = LinewardCommand(cheat_file);
    ChildCommand wrapper = check;
    wrapper.argv = {fs::read_symlink("/proc/self/exe").string(), "--peak-memory-of",
                    check.stdout_path, "--"};
    wrapper.argv.insert(wrapper.argv.end(), check.argv.begin(), check.argv.end());
    wrapper.stdout_path = Path("peak.txt");
    long peak = 0;
    for (int run = 0; run < runs; ++run) {
      fs::remove(dir_ / "CHEAT.FIX");
      const ChildResult result = MustRun(wrapper);
      if (seconds != nullptr) *seconds = result.seconds;
      std::ifstream report(wrapper.stdout_path);
      long kilobytes = 0;
      if (!(report >> kilobytes))
        throw std::runtime_error("no peak memory in " + wrapper.stdout_path);
      peak = std::max(peak, kilobytes);
    }
    fs::remove(dir_ / "CHEAT.FIX");
    return peak;
  }

  void PeakMemory() {
    WriteCheatDatabase(Path("cheat-10mb.dat"), games_, 10 * kMegabyte);
    const long peak_10mb = PeakFor("cheat-10mb.dat", 3);
    fs::remove(dir_ / "cheat-10mb.dat");
    const long peak_100mb = PeakFor("cheat.dat", 3);
    std::string measured = Format("10 MB %.0f KB, 100 MB %.0f KB", static_cast<double>(peak_10mb),
                                  static_cast<double>(peak_100mb));
    bool met = peak_100mb <= peak_10mb * 1.1;
    struct statvfs space {};
    const double free_bytes =
        statvfs(dir_.c_str(), &space) == 0 ? double(space.f_bavail) * double(space.f_frsize) : 0;
    if (options_.gigabyte && free_bytes > 3.0 * 1024 * kMegabyte) {
      WriteCheatDatabase(Path("cheat-1gb.dat"), games_, 1024 * kMegabyte);
      double seconds = 0;
      const long peak_1gb = PeakFor("cheat-1gb.dat", 1, &seconds);
      fs::remove(dir_ / "cheat-1gb.dat");
      measured += Format(", 1 GB %.0f KB", static_cast<double>(peak_1gb));
      met = met && peak_1gb <= peak_10mb * 1.1;
      std::printf("   (the 1 GB check took %.2f s: %.0f MB/s)\n", seconds, 1024 / seconds);
    } else {
      measured += ", 1 GB skipped";
    }
    Add({"4  peak resident memory", measured, "flat (+10%)", met});
  }

  Options options_;
  fs::path dir_;
  std::vector<BenchGame> games_;
  std::vector<Figure> figures_;
};

Options ParseOptions(int argc, char** argv) {
  if (argc < 3)
    throw std::runtime_error("usage: check_bench LINEWARD DIR [--runs N] [--no-gigabyte]");
  Options options;
  options.lineward = fs::absolute(argv[1]).string();
  options.dir = fs::absolute(argv[2]);
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      options.runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--no-gigabyte") {
      options.gigabyte = false;
    } else {
      throw std::runtime_error("unknown argument " + arg);
    }
  }
  return options;
}

// check_bench --peak-memory-of STDOUT -- COMMAND...: runs COMMAND, its
// output into STDOUT, and prints its peak resident memory in kilobytes.
int PeakMemoryOf(int argc, char** argv) {
  if (argc < 5 || std::string(argv[3]) != "--") throw std::runtime_error("bad --peak-memory-of");
  ChildCommand command;
  command.stdout_path = argv[2];
  command.argv.assign(argv + 4, argv + argc);
  const ChildResult result = RunChild(command);
  std::printf("%ld\n", result.max_rss_kb);
  return result.exit_code;
}

}  // namespace
}  // namespace lineward::bench

int main(int argc, char** argv) {
  try {
    if (argc > 1 && std::string(argv[1]) == "--peak-memory-of")
      return lineward::bench::PeakMemoryOf(argc, argv);
    lineward::bench::CheckBench(lineward::bench::ParseOptions(argc, argv)).Run();
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "check_bench: %s\n", error.what());
    return 1;
  }
}
