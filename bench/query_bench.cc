// The catalogue phase's figures: the whole run on an empty cheat database,
// each side by side with what MAME itself takes, in one run, so that a busy
// machine slows both sides alike:
//
//   query_bench LINEWARD DIR [--runs N] [--real-mame MAMEDIR]
//
// 1. with the installed MAME (MAMEDIR/mame): lineward against each of
//    MAME's two listing commands run alone into a pipe
//    (`sh -c 'mame -listfull | cat > /dev/null'`); the figure is the run
//    over the slower of the two, since both queries run at once; goal 1.1x;
// 2. through a stand-in MAME printing generated 45,000-game listings:
//    lineward against the stand-in printing both listings at once, each
//    into a pipe; goal 2x.
//
// Every side runs N times (5 unless told), the sides in turn and their
// order turned round every round, after one unmeasured round; each side's
// time is the median of its runs. DIR receives the generated data and is
// left for the caller to delete.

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
#include "mame_bench_options.h"
#include "rounds.h"

namespace lineward::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kGames = 45000;

class QueryBench {
 public:
  explicit QueryBench(MameBenchOptions options) : options_(std::move(options)) {}

  void Run() {
    fs::create_directories(options_.dir / "mame");
    WriteStandInMame(Path("mame"), MakeGames(kGames));
    WriteConfiguration(Path("stand-in.ini"), Path("mame"));
    std::ofstream(options_.dir / "empty.dat", std::ios::binary);
    std::printf("runs: %d of each side, in turn, after one unmeasured round; medians\n\n",
                options_.runs);
    std::fflush(stdout);
    bool met = true;
    if (!options_.real_mame.empty()) {
      WriteConfiguration(Path("real-mame.ini"), options_.real_mame);
      met = AgainstSlowerListing(options_.real_mame + "/mame") && met;
    }
    met = AgainstStandIn() && met;
    std::printf("\ncommand: %s%s\n", options_.lineward.c_str(),
                " empty.dat (in DIR, LINEWARD_INI naming the configuration)");
    if (!met) std::printf("a goal is NOT MET\n");
  }

 private:
  std::string Path(const std::string& name) const { return (options_.dir / name).string(); }

  // lineward on the empty database with the configuration `ini`.
  double Lineward(const std::string& ini) {
    fs::remove(options_.dir / "CHEAT.FIX");
    ChildCommand command;
    command.argv = {options_.lineward, "empty.dat"};
    command.cwd = options_.dir.string();
    command.stdout_path = Path("screen.txt");
    command.env = {"LINEWARD_INI=" + ini};
    return MustRun(command).seconds;
  }

  // `script` run by the shell, with $MAME the path `mame`.
  double Shell(const std::string& mame, const std::string& script) {
    ChildCommand command;
    command.argv = {"/bin/sh", "-c", script};
    command.cwd = options_.dir.string();
    command.stdout_path = Path("shell.txt");
    command.env = {"MAME=" + mame};
    return MustRun(command).seconds;
  }

  // `mame option | cat > /dev/null`: one listing into a pipe.
  double Listing(const std::string& mame, const std::string& option) {
    return Shell(mame, "\"$MAME\" " + option + " | cat > /dev/null");
  }

  // Both listings at once, each into a pipe of its own.
  double BothListings(const std::string& mame) {
    return Shell(mame,
                 "\"$MAME\" -listfull | cat > /dev/null & "
                 "\"$MAME\" -listclones | cat > /dev/null; wait");
  }

  bool AgainstSlowerListing(const std::string& mame) {
    const std::vector<double> medians =
        MediansInTurn(options_.runs, {[&] { return Lineward(Path("real-mame.ini")); },
                                      [&] { return Listing(mame, "-listfull"); },
                                      [&] { return Listing(mame, "-listclones"); }});
    const double slower = std::max(medians[1], medians[2]);
    const double ratio = medians[0] / slower;
    std::printf(
        "1  whole run, installed MAME: %.3f s; into a pipe: -listfull alone %.3f s, -listclones"
        " alone %.3f s\n"
        "   run / slower listing = %.2fx (goal <= 1.1x)%s\n",
        medians[0], medians[1], medians[2], ratio, ratio <= 1.1 ? "" : "  NOT MET");
    std::fflush(stdout);
    return ratio <= 1.1;
  }

  bool AgainstStandIn() {
    const std::string mame = Path("mame/mame");
    const std::vector<double> medians =
        MediansInTurn(options_.runs, {[&] { return Lineward(Path("stand-in.ini")); },
                                      [&] { return BothListings(mame); },
                                      [&] { return Listing(mame, "-listfull"); }});
    const double ratio = medians[0] / medians[1];
    std::printf(
        "2  whole run, stand-in MAME of 45,000 games: %.4f s; the stand-in's two listings at once"
        " into pipes %.4f s (-listfull alone %.4f s)\n"
        "   run / stand-in = %.2fx (goal <= 2x)%s; run / -listfull alone = %.2fx (information)\n",
        medians[0], medians[1], medians[2], ratio, ratio <= 2 ? "" : "  NOT MET",
        medians[0] / medians[2]);
    std::fflush(stdout);
    return ratio <= 2;
  }

  MameBenchOptions options_;
};

}  // namespace
}  // namespace lineward::bench

int main(int argc, char** argv) {
  try {
    lineward::bench::QueryBench(lineward::bench::ParseMameBenchOptions("query_bench", argc, argv))
        .Run();
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "query_bench: %s\n", error.what());
    return 1;
  }
}
