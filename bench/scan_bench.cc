// The check's cost, phase by phase, in this process: a generated 20 MB
// classic database held in memory is looked at byte by byte (the floor of
// any pass over it), read line by line, copied line by line (the floor of
// any check), its cheat lines put through the field checks, and scanned
// whole into a corrected file on /dev/null; beside them, building the
// 45,000-game catalogue that the scan needs.
// check_bench measures the whole program; these show where its time goes.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_data.h"
#include "catalogue/catalogue.h"
#include "catalogue/listing_reader.h"
#include "check/cheat_file_scanner.h"
#include "check/field_checks.h"
#include "config/configuration_reader.h"
#include "platform/line_reader.h"
#include "platform/output_stream.h"
#include "report/fix_file_report.h"
#include "util/run_counters.h"
#include "util/statistics_view.h"
#include "util/value_tests.h"

namespace lineward {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kDatabaseBytes = 20 << 20;

// The generated files, read back into memory once.
struct BenchInput {
  Configuration config;
  std::string database;
  std::string listfull;
  std::string listclones;
  std::vector<std::string> lines;        // every line of the database, as read
  std::vector<std::string> cheat_lines;  // the lines that are cheat lines
};

std::string ReadWhole(const fs::path& path) {
  std::string text(fs::file_size(path), '\0');
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr || std::fread(text.data(), 1, text.size(), file) != text.size())
    throw std::runtime_error("cannot read " + path.string());
  std::fclose(file);
  return text;
}

const BenchInput& Input() {
  static const BenchInput input = [] {
    const fs::path dir = fs::temp_directory_path() / ("scan_bench." + std::to_string(::getpid()));
    fs::create_directories(dir / "mame");
    const auto games = bench::MakeGames(45000);
    bench::WriteStandInMame((dir / "mame").string(), games);
    bench::WriteConfiguration((dir / "lineward.ini").string(), (dir / "mame").string());
    bench::WriteCheatDatabase((dir / "cheat.dat").string(), games, kDatabaseBytes);
    BenchInput in;
    in.config = ReadConfiguration((dir / "lineward.ini").string());
    in.database = ReadWhole(dir / "cheat.dat");
    in.listfull = ReadWhole(dir / "mame/listfull.txt");
    in.listclones = ReadWhole(dir / "mame/listclones.txt");
    fs::remove_all(dir);
    LineReader reader(in.database);
    std::string line;
    do {
      reader.ReadLine(line);
      in.lines.push_back(line);
      if (!line.empty() && line.front() != in.config.settings.commentChar)
        in.cheat_lines.push_back(line);
    } while (!reader.AtEnd());
    return in;
  }();
  return input;
}

// A refresh that does what the display does off a terminal: nothing.
class NoStatistics : public StatisticsView {
 public:
  int Refresh() override { return 1 << 30; }
};

void BuildCatalogue(const BenchInput& in, Catalogue& catalogue) {
  ReadListFull(in.listfull, catalogue, in.config.settings, 100000);
  ReadListClones(in.listclones, catalogue);
}

void SetRates(benchmark::State& state, std::size_t lines, std::size_t bytes) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The lines as the scan takes them: blocks of whole lines, split in place.
void BM_ReadLines(benchmark::State& state) {
  const BenchInput& in = Input();
  TextBlock block;
  TextLine line;
  for (auto _ : state) {
    LineReader reader(in.database);
    while (reader.ReadBlock(block)) {
      LineCursor lines(block);
      while (lines.Next(line)) benchmark::DoNotOptimize(line.text.data());
    }
  }
  SetRates(state, in.lines.size(), in.database.size());
}

// The floor of any pass over the bytes: each looked up once in a table.
void BM_TouchEveryByte(benchmark::State& state) {
  const BenchInput& in = Input();
  for (auto _ : state) {
    uint8_t classes = 0xFF;
    for (const char c : in.database) classes &= kCharClasses[static_cast<unsigned char>(c)];
    benchmark::DoNotOptimize(classes);
  }
  SetRates(state, in.lines.size(), in.database.size());
}

// The floor of any line-by-line pass: every line read and copied into the
// corrected file, nothing checked.
void BM_CopyLines(benchmark::State& state) {
  const BenchInput& in = Input();
  TextBlock block;
  TextLine line;
  for (auto _ : state) {
    TextWriter fix_file(::open("/dev/null", O_WRONLY), "NUL", OutputStream::LineEnd::kCrLf, true);
    LineReader reader(in.database);
    while (reader.ReadBlock(block)) {
      LineCursor lines(block);
      while (lines.Next(line)) {
        fix_file.Write(line.text);
        fix_file.WriteLineEnd();
      }
    }
    fix_file.Close();
  }
  SetRates(state, in.lines.size(), in.database.size());
}

void BM_CheckCheatLines(benchmark::State& state) {
  const BenchInput& in = Input();
  const FieldChecks checks(in.config);
  int64_t errors = 0;
  std::vector<FieldFinding> found;
  for (auto _ : state) {
    for (const std::string& line : in.cheat_lines) {
      found.clear();
      benchmark::DoNotOptimize(checks.CheckCheatLine(line, errors, found));
    }
  }
  SetRates(state, in.cheat_lines.size(), in.database.size());
}

void BM_ScanCheatFile(benchmark::State& state) {
  const BenchInput& in = Input();
  NoStatistics statistics;
  for (auto _ : state) {
    state.PauseTiming();
    Configuration config = in.config;
    Catalogue catalogue;
    BuildCatalogue(in, catalogue);
    RunCounters counters;
    TextWriter fix_file(::open("/dev/null", O_WRONLY), "NUL", OutputStream::LineEnd::kCrLf, true);
    LineReader reader(in.database);
    FixFileReport report(fix_file, config);
    state.ResumeTiming();
    ScanCheatFile(reader, report, config, catalogue, counters, statistics,
                  ScanOptions{static_cast<std::size_t>(state.range(0))});
    fix_file.Close();
  }
  SetRates(state, in.lines.size(), in.database.size());
}

void BM_BuildCatalogue(benchmark::State& state) {
  const BenchInput& in = Input();
  for (auto _ : state) {
    Catalogue catalogue;
    BuildCatalogue(in, catalogue);
    benchmark::DoNotOptimize(catalogue.size());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * 45000));
}

BENCHMARK(BM_TouchEveryByte)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckCheatLines)->Unit(benchmark::kMillisecond);
// The whole scan on one thread, and with workers: the second shows the cost
// of the work that must stay in order.
BENCHMARK(BM_ScanCheatFile)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BuildCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lineward
