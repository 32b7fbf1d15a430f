// The check's figures, each measured side by side with its floor in one
// run, so that a busy machine slows both sides alike:
//
//   check_bench LINEWARD DIR [--runs N] [--no-gigabyte] [--figures 1,1t,1p,...]
//               [--options "OPTION..."] [--against OTHER_LINEWARD]
//
// 1. lineward on a 100 MB classic database, standard output a file, with
//    the processor's threads (1) and with LINEWARD_THREADS=1 (1t), against
//    `cat` of the same file into a new file; the same check with the
//    previous corrected file present, as on every run after the first,
//    against the same with none (1p);
// 2. the same checks on a pseudo-terminal against the plain runs (2, 2t);
// 4. peak resident memory for 10 MB, 100 MB and 1 GB databases, with the
//    processor's threads (4) and with one (4t);
// 5. the 100 MB check with --check (5) and with --report=json (5j, the
//    findings beside the corrected file, for information) against the
//    normal run, all threads;
// 6. with --against: this lineward's normal run against OTHER_LINEWARD's
//    (an earlier build, say), all threads.
// --options puts lineward options ahead of the cheat file in figures 1 to 4
// (--check, say).
// (The catalogue phase's figures, 3, are query_bench's.)
//
// Runs of the two sides alternate, the order swapped every round, and each
// figure is the median of the rounds' ratios. DIR receives the generated
// data and is left for the caller to delete (the large databases are
// deleted as soon as they are measured).

#include <sched.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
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
  int runs = 5;
  bool gigabyte = true;
  std::string figures;                        // the figures to measure, "1,4t" say; empty: all
  std::vector<std::string> lineward_options;  // ahead of the cheat file in figures 1 to 4
  std::string against;                        // figure 6's other lineward; empty: none
};

// Whether `figure` ("1", "4t" ...) is among the comma-separated `figures`;
// an empty list holds every figure.
bool Wanted(const std::string& figures, const std::string& figure) {
  if (figures.empty()) return true;
  return ("," + figures + ",").find("," + figure + ",") != std::string::npos;
}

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

// Exit code 3 is a --check that found something to report.
ChildResult MustRun(const ChildCommand& command) {
  const ChildResult result = RunChild(command);
  if (result.exit_code != 0 && result.exit_code != 3) {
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
    ::sync();
    std::printf("runs: %d of each side, after one unmeasured run; medians\n\n", options_.runs);
    std::fflush(stdout);

    const std::string& figures = options_.figures;
    if (Wanted(figures, "1"))
      CheckAgainstCopy("1  check 100 MB, all threads / cat of it", "cheat.dat", kAllThreads, 2);
    if (Wanted(figures, "1t"))
      CheckAgainstCopy("1t check 100 MB, LINEWARD_THREADS=1 / cat", "cheat.dat", "1", 5);
    if (Wanted(figures, "1p")) CheckOverPrevious("1p previous corrected file present / none");
    if (Wanted(figures, "2"))
      CheckOnTerminal("2  on a pseudo-terminal / plain, all threads", kAllThreads);
    if (Wanted(figures, "2t")) CheckOnTerminal("2t on a pseudo-terminal / plain, one thread", "1");
    if (Wanted(figures, "1b")) {
      WriteCheatDatabase(Path("cheat-lf.dat"), games_, 100 * kMegabyte, LineEnds::kLf);
      CheckAgainstCopy("1b check 100 MB (LF), all threads / cat (info)", "cheat-lf.dat",
                       kAllThreads, 3);
      fs::remove(dir_ / "cheat-lf.dat");
    }
    if (Wanted(figures, "4") || Wanted(figures, "4t")) PeakMemory(figures);
    if (Wanted(figures, "5"))
      AgainstNormalRun("5  --check / normal run, all threads", {"--check"}, true);
    if (Wanted(figures, "5j"))
      AgainstNormalRun("5j --report=json / normal run (info)", {"--report=json"}, false);
    if (!options_.against.empty() && Wanted(figures, "6")) AgainstOther();
    fs::remove(dir_ / "CHEAT.FIX");

    std::printf("\n%-46s %-48s %-12s %s\n", "figure", "measured", "goal", "");
    for (const Figure& figure : figures_)
      std::printf("%-46s %-48s %-12s %s\n", figure.name.c_str(), figure.measured.c_str(),
                  figure.goal.c_str(), figure.met ? "met" : "NOT MET");
  }

 private:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  void Add(Figure figure) {
    std::printf("%-46s %-48s goal %s%s\n", figure.name.c_str(), figure.measured.c_str(),
                figure.goal.c_str(), figure.met ? "" : "  NOT MET");
    std::fflush(stdout);
    figures_.push_back(std::move(figure));
  }

  // The LINEWARD_THREADS of a run that takes the processor's threads.
  static constexpr const char* kAllThreads = "";

  // lineward on `cheat_file` in DIR; `threads` is LINEWARD_THREADS, unset
  // when empty.
  ChildCommand LinewardCommand(const std::string& cheat_file, const std::string& threads,
                               bool terminal = false) const {
    return LinewardCommand(options_.lineward, options_.lineward_options, cheat_file, threads,
                           terminal);
  }
  ChildCommand LinewardCommand(const std::string& lineward,
                               const std::vector<std::string>& lineward_options,
                               const std::string& cheat_file, const std::string& threads,
                               bool terminal = false) const {
    ChildCommand command;
    command.argv = {lineward};
    command.argv.insert(command.argv.end(), lineward_options.begin(), lineward_options.end());
    command.argv.push_back(cheat_file);
    command.cwd = dir_.string();
    command.stdout_path = Path("screen.txt");
    command.pseudo_terminal = terminal;
    command.env = {"LINEWARD_INI=" + Path("lineward.ini"), "TERM=xterm"};
    if (!threads.empty()) command.env.push_back("LINEWARD_THREADS=" + threads);
    return command;
  }

  // One run of LinewardCommand. The corrected file is deleted first, so
  // that the runs measure the check alone, unless `previous` asks for the
  // last run's to be there, as on every run after the first.
  ChildResult Lineward(const std::string& cheat_file, const std::string& threads,
                       bool terminal = false, bool previous = false) {
    if (!previous) fs::remove(dir_ / "CHEAT.FIX");
    return MustRun(LinewardCommand(cheat_file, threads, terminal));
  }

  // Figures 5 and 5j: the 100 MB check with `lineward_options` against the
  // normal run; no slower is the goal of --check (`goal`), while a report
  // written beside the corrected file is measured for information.
  void AgainstNormalRun(const std::string& name, const std::vector<std::string>& lineward_options,
                        bool goal) {
    const auto run = [&](const std::vector<std::string>& with) {
      fs::remove(dir_ / "CHEAT.FIX");
      return MustRun(LinewardCommand(options_.lineward, with, "cheat.dat", kAllThreads)).seconds;
    };
    const Duel duel = RunInTurn(
        options_.runs, [&] { return run(lineward_options); }, [&] { return run({}); });
    Add({name,
         Format("%.3f s / %.3f s = %.2fx", duel.first_median(), duel.second_median(), duel.ratio()),
         goal ? "<= 1.05x" : "(info)", !goal || duel.ratio() <= 1.05});
  }

  // Figure 6: this lineward's normal run against another's.
  void AgainstOther() {
    const auto run = [&](const std::string& lineward) {
      fs::remove(dir_ / "CHEAT.FIX");
      return MustRun(LinewardCommand(lineward, {}, "cheat.dat", kAllThreads)).seconds;
    };
    const Duel duel = RunInTurn(
        options_.runs, [&] { return run(options_.lineward); },
        [&] { return run(options_.against); });
    Add({"6  this lineward / " + options_.against,
         Format("%.3f s / %.3f s = %.2fx", duel.first_median(), duel.second_median(), duel.ratio()),
         "<= 1.05x", duel.ratio() <= 1.05});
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

  void CheckAgainstCopy(const std::string& name, const std::string& cheat_file,
                        const std::string& threads, double goal) {
    const Duel duel = RunInTurn(
        options_.runs, [&] { return Lineward(cheat_file, threads).seconds; },
        [&] { return Copy(cheat_file); });
    Add({name,
         Format("%.3f s / %.3f s = %.2fx", duel.first_median(), duel.second_median(), duel.ratio()),
         Format("<= %.0fx", goal), duel.ratio() <= goal});
  }

  // The check with the last run's corrected file at FixName against the
  // same with none: the new file takes the place of one as quickly as it
  // takes a free name.
  void CheckOverPrevious(const std::string& name) {
    const Duel duel = RunInTurn(
        options_.runs,
        [&] {
          if (!fs::exists(dir_ / "CHEAT.FIX")) Lineward("cheat.dat", kAllThreads);
          return Lineward("cheat.dat", kAllThreads, false, true).seconds;
        },
        [&] { return Lineward("cheat.dat", kAllThreads).seconds; });
    Add({name,
         Format("%.3f s / %.3f s = %.2fx", duel.first_median(), duel.second_median(), duel.ratio()),
         "<= 1.1x", duel.ratio() <= 1.1});
  }

  void CheckOnTerminal(const std::string& name, const std::string& threads) {
    const Duel duel = RunInTurn(
        options_.runs, [&] { return Lineward("cheat.dat", threads, true).seconds; },
        [&] { return Lineward("cheat.dat", threads).seconds; });
    Add({name,
         Format("%.3f s / %.3f s = %.2fx", duel.first_median(), duel.second_median(), duel.ratio()),
         "<= 1.1x", duel.ratio() <= 1.1});
  }

  // The peak memory of a check of `cheat_file`, the highest of `runs`. A
  // child's ru_maxrss also counts the memory it shared with its parent
  // before exec, so the check is started from a fresh, small copy of this
  // program (see PeakMemoryOf), whose own memory stays below lineward's.
  long PeakFor(const std::string& cheat_file, const std::string& threads, int runs,
               double* seconds = nullptr) {
    const ChildCommand check = LinewardCommand(cheat_file, threads);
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

  // Figures 4 and 4t (as `figures` asks): the peaks of 10 MB, 100 MB and,
  // when there is room, 1 GB, each within 10% of the 10 MB one.
  void PeakMemory(const std::string& figures) {
    struct Side {
      const char* figure;
      const char* name;
      std::string threads;
      std::vector<long> peaks;
    };
    std::vector<Side> sides;
    if (Wanted(figures, "4"))
      sides.push_back({"4", "4  peak memory, all threads", kAllThreads, {}});
    if (Wanted(figures, "4t")) sides.push_back({"4t", "4t peak memory, one thread", "1", {}});
    WriteCheatDatabase(Path("cheat-10mb.dat"), games_, 10 * kMegabyte);
    for (Side& side : sides) side.peaks.push_back(PeakFor("cheat-10mb.dat", side.threads, 3));
    fs::remove(dir_ / "cheat-10mb.dat");
    for (Side& side : sides) side.peaks.push_back(PeakFor("cheat.dat", side.threads, 3));
    struct statvfs space {};
    const double free_bytes =
        statvfs(dir_.c_str(), &space) == 0 ? double(space.f_bavail) * double(space.f_frsize) : 0;
    const bool gigabyte = options_.gigabyte && free_bytes > 3.0 * 1024 * kMegabyte;
    if (gigabyte) {
      WriteCheatDatabase(Path("cheat-1gb.dat"), games_, 1024 * kMegabyte);
      // The file's pages are written out first, or their writing slows the
      // first check down.
      ::sync();
      for (Side& side : sides) {
        double seconds = 0;
        side.peaks.push_back(PeakFor("cheat-1gb.dat", side.threads, 1, &seconds));
        std::printf("   (%s: the 1 GB check took %.2f s: %.0f MB/s)\n", side.name, seconds,
                    1024 / seconds);
      }
      fs::remove(dir_ / "cheat-1gb.dat");
    }
    for (const Side& side : sides) {
      std::string measured =
          Format("10 MB %.0f KB, 100 MB %.0f KB", static_cast<double>(side.peaks[0]),
                 static_cast<double>(side.peaks[1]));
      measured += gigabyte ? Format(", 1 GB %.0f KB", static_cast<double>(side.peaks[2]))
                           : std::string(", 1 GB skipped");
      bool met = true;
      for (const long peak : side.peaks) met = met && peak <= side.peaks[0] * 1.1;
      Add({side.name, measured, "flat (+10%)", met});
    }
  }

  Options options_;
  fs::path dir_;
  std::vector<BenchGame> games_;
  std::vector<Figure> figures_;
};

Options ParseOptions(int argc, char** argv) {
  if (argc < 3)
    throw std::runtime_error(
        "usage: check_bench LINEWARD DIR [--runs N] [--no-gigabyte] [--figures 1,1t,1p,...] "
        "[--options \"OPTION...\"] [--against OTHER_LINEWARD]");
  Options options;
  options.lineward = fs::absolute(argv[1]).string();
  options.dir = fs::absolute(argv[2]);
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--runs" && i + 1 < argc) {
      options.runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--no-gigabyte") {
      options.gigabyte = false;
    } else if (arg == "--figures" && i + 1 < argc) {
      options.figures = argv[++i];
    } else if (arg == "--options" && i + 1 < argc) {
      std::istringstream words(argv[++i]);
      for (std::string word; words >> word;) options.lineward_options.push_back(word);
    } else if (arg == "--against" && i + 1 < argc) {
      options.against = fs::absolute(argv[++i]).string();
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
