// The game lists' figures, each side by side with its floor in one run, so
// that a busy machine slows both sides alike:
//
//   game_list_bench LINEWARD DIR [--runs N] [--real-mame MAMEDIR]
//
// 1. with the installed MAME (MAMEDIR/mame): its -listxml saved to a file
//    (about 270 MB for 0.251), lineward's whole run on an empty database
//    with that file as its MAMEExe, against expat's own checker `xmlwf`
//    reading the same file; and lineward's peak resident memory;
// 2. a generated Logiqx DAT of about 2.6 MB (2,241 games, as mame2000
//    ships), lineward's whole run on an empty database with it, against
//    `cat` of the DAT into a file (and, for information, `xmlwf` of it).
//
// Every side runs N times (5 unless told), the sides in turn and their
// order turned round every round, after one unmeasured round; each side's
// time is the median of its runs. DIR receives the data and is left for the
// caller to delete.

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
#include "mame_bench_options.h"
#include "rounds.h"

namespace lineward::bench {
namespace {

namespace fs = std::filesystem;

// mame2000's game list holds 2,241 games.
constexpr std::size_t kDatGames = 2241;
constexpr double kXmlGoal = 1.3;
constexpr long kMemoryGoalKb = 64 * 1024;

// `text` with XML's special characters written as references.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '&') {
      escaped += "&amp;";
    } else if (c == '<') {
      escaped += "&lt;";
    } else if (c == '"') {
      escaped += "&quot;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// A Logiqx DAT of `games`, each with a few ROMs as a real one has.
void WriteLogiqxDat(const std::string& path, const std::vector<BenchGame>& games) {
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\"?>\n<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management "
         "Datafile//EN\" \"http://www.logiqx.com/Dats/datafile.dtd\">\n\n<datafile>\n"
         "\t<header>\n\t\t<name>generated</name>\n\t</header>\n";
  unsigned crc = 0x12345678;
  for (const BenchGame& game : games) {
    out << "\t<game name=\"" << game.name << "\"";
    if (!game.parent.empty())
      out << " cloneof=\"" << game.parent << "\" romof=\"" << game.parent << "\"";
    out << ">\n\t\t<description>" << Escaped(game.description) << "</description>\n"
        << "\t\t<year>1987</year>\n\t\t<manufacturer>Generated</manufacturer>\n";
    for (int rom = 0; rom < 11; ++rom) {
      crc = crc * 1103515245 + 12345;
      char line[160];
      std::snprintf(line, sizeof line,
                    "\t\t<rom name=\"%s.%d\" size=\"%d\" crc=\"%08x\" "
                    "md5=\"%08x%08x%08x%08x\"/>\n",
                    game.name.c_str(), rom, 4096 << (rom % 5), crc, crc ^ 1, crc ^ 2, crc ^ 3,
                    crc ^ 4);
      out << line;
    }
    out << "\t</game>\n";
  }
  out << "</datafile>\n";
  if (!out) throw std::runtime_error("cannot write " + path);
}

// The configuration of `base` with its MAMEExe line set to `exe`.
void WriteWithExe(const std::string& path, const std::string& base, const std::string& exe) {
  std::ifstream in(base, std::ios::binary);
  std::ostringstream text;
  std::string line;
  while (std::getline(in, line))
    text << (line.rfind("MAMEExe=", 0) == 0 ? "MAMEExe=" + exe : line) << "\n";
  std::ofstream(path, std::ios::binary) << text.str();
}

class GameListBench {
 public:
  explicit GameListBench(MameBenchOptions options) : options_(std::move(options)) {}

  void Run() {
    fs::create_directories(options_.dir);
    std::ofstream(options_.dir / "empty.dat", std::ios::binary);
    std::printf("runs: %d of each side, in turn, after one unmeasured round; medians\n\n",
                options_.runs);
    std::fflush(stdout);
    bool met = true;
    if (!options_.real_mame.empty()) met = AgainstXmlwf() && met;
    AgainstCat();
    std::printf("\ncommand: %s%s\n", options_.lineward.c_str(),
                " empty.dat (in DIR, LINEWARD_INI naming the configuration)");
    if (!met) std::printf("a goal is NOT MET\n");
  }

 private:
  std::string Path(const std::string& name) const { return (options_.dir / name).string(); }

  // lineward on the empty database with the configuration `ini`.
  ChildResult Lineward(const std::string& ini) {
    fs::remove(options_.dir / "CHEAT.FIX");
    ChildCommand command;
    command.argv = {options_.lineward, "empty.dat"};
    command.cwd = options_.dir.string();
    command.stdout_path = Path("screen.txt");
    command.env = {"LINEWARD_INI=" + ini, "HOME=" + options_.dir.string()};
    return MustRun(command);
  }

  double Plain(std::vector<std::string> argv, const std::string& out) {
    ChildCommand command;
    command.argv = std::move(argv);
    command.cwd = options_.dir.string();
    command.stdout_path = Path(out);
    command.env = {"HOME=" + options_.dir.string()};
    return MustRun(command).seconds;
  }

  bool AgainstXmlwf() {
    std::printf("saving %s/mame -listxml ...\n", options_.real_mame.c_str());
    std::fflush(stdout);
    Plain({options_.real_mame + "/mame", "-listxml"}, "mame.xml");
    WriteConfiguration(Path("base.ini"), options_.dir.string());
    WriteWithExe(Path("listxml.ini"), Path("base.ini"), "mame.xml");
    long peak_kb = 0;
    const std::vector<double> medians =
        MediansInTurn(options_.runs, {[&] {
                                        const ChildResult result = Lineward(Path("listxml.ini"));
                                        peak_kb = std::max(peak_kb, result.max_rss_kb);
                                        return result.seconds;
                                      },
                                      [&] {
                                        return Plain({"xmlwf", Path("mame.xml")}, "xmlwf.txt");
                                      }});
    const double ratio = medians[0] / medians[1];
    const bool met = ratio <= kXmlGoal && peak_kb < kMemoryGoalKb;
    std::printf(
        "1  whole run with the installed MAME's -listxml in a file (%.0f MB): %.3f s; xmlwf of the "
        "file %.3f s\n"
        "   run / xmlwf = %.2fx (goal <= %.1fx)%s; peak memory %ld KB (goal < %ld KB)%s\n",
        static_cast<double>(fs::file_size(Path("mame.xml"))) / 1e6, medians[0], medians[1], ratio,
        kXmlGoal, ratio <= kXmlGoal ? "" : "  NOT MET", peak_kb, kMemoryGoalKb,
        peak_kb < kMemoryGoalKb ? "" : "  NOT MET");
    std::fflush(stdout);
    fs::remove(Path("mame.xml"));
    return met;
  }

  void AgainstCat() {
    WriteLogiqxDat(Path("mame2000.xml"), MakeGames(kDatGames));
    WriteConfiguration(Path("base.ini"), options_.dir.string());
    WriteWithExe(Path("dat.ini"), Path("base.ini"), "mame2000.xml");
    const std::vector<double> medians =
        MediansInTurn(options_.runs, {[&] { return Lineward(Path("dat.ini")).seconds; },
                                      [&] {
                                        return Plain({"cat", Path("mame2000.xml")}, "cat.txt");
                                      },
                                      [&] {
                                        return Plain({"xmlwf", Path("mame2000.xml")}, "xmlwf.txt");
                                      }});
    std::printf(
        "2  whole run with a generated Logiqx DAT of %zu games (%.2f MB): %.4f s; cat of the DAT "
        "%.4f s; xmlwf of it %.4f s\n"
        "   run / cat = %.1fx, run / xmlwf = %.2fx (information)\n",
        kDatGames, static_cast<double>(fs::file_size(Path("mame2000.xml"))) / 1e6, medians[0],
        medians[1], medians[2], medians[0] / medians[1], medians[0] / medians[2]);
    std::fflush(stdout);
  }

  MameBenchOptions options_;
};

}  // namespace
}  // namespace lineward::bench

int main(int argc, char** argv) {
  try {
    lineward::bench::GameListBench(
        lineward::bench::ParseMameBenchOptions("game_list_bench", argc, argv))
        .Run();
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "game_list_bench: %s\n", error.what());
    return 1;
  }
}
