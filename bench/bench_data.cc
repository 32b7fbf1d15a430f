// Generated data of a realistic shape for the benchmarks: a current MAME's
// number of machines with names and descriptions like MAME's, its two
// listings, and a classic colon-separated cheat database
// (game:cpu:address:data:special:description[:extra description]) whose
// faults are the everyday ones: a bad digit, a long address or description,
// a cheat of another game, a cut line, a tab.

#include "bench_data.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

namespace lineward::bench {

namespace {

// splitmix64: fast, and the same sequence on every machine.
class Random {
 public:
  // The seed is the whole state, so one seed fixes every later draw. Adding, dropping or
  // reordering a call anywhere shifts all the draws after it and so changes the generated data.
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    // The state moves on by an odd constant and wraps at 64 bits, so it passes through every value
    // before repeating, and a seed of 0 works as well as another.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number from 0 to `n` - 1.
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
  // A number from `low` to `high`.
  std::size_t Between(std::size_t low, std::size_t high) { return low + Below(high - low + 1); }
  // Takes one draw whatever the answer. `n` must not be 0, since Below takes a remainder by it.
  bool OneIn(std::size_t n) { return Below(n) == 0; }

 private:
  uint64_t state_;
};

// Takes one draw; the view returned points into the word table, so nothing is copied here.
template <std::size_t N>
std::string_view Pick(Random& random, const std::array<std::string_view, N>& words) {
  return words[random.Below(N)];
}

constexpr std::array<std::string_view, 24> kTitleWords = {
    "Space",  "Dragon", "Street", "Fighter", "Galaxy",  "Ninja",  "Thunder", "Super",
    "Mega",   "Turbo",  "Power",  "Strike",  "Blaster", "Knight", "Racing",  "Quest",
    "Golden", "Cyber",  "Metal",  "Shadow",  "Tiger",   "Rocket", "Puzzle",  "Champion"};
constexpr std::array<std::string_view, 12> kMakers = {"Namco",  "Konami", "Capcom",     "Sega",
                                                      "Taito",  "SNK",    "Irem",       "Data East",
                                                      "Midway", "Atari",  "Nichibutsu", "Jaleco"};
constexpr std::array<std::string_view, 6> kSets = {"set 1", "set 2", "World",
                                                   "US",    "Japan", "rev A"};
constexpr std::array<std::string_view, 16> kCheats = {
    "Infinite Lives",        "Infinite Credits", "Infinite Time",      "Invincibility",
    "Select Starting Level", "Always Max Power", "Infinite Bombs",     "Rapid Fire",
    "Infinite Energy",       "Finish Level Now", "Select Character",   "Max Score",
    "Infinite Continues",    "Moon Jump",        "Always First Place", "Infinite Ammo"};
constexpr std::array<std::string_view, 6> kExtras = {"Player 1",
                                                     "Player 2",
                                                     "Set before you start",
                                                     "Energizer never ends",
                                                     "Tested on the parent set",
                                                     "Turn off after use"};
constexpr std::array<std::string_view, 5> kComments = {
    "; Cheats found by the cheat team, checked on the parent set",
    "; Tested with the current release",
    "; ------------------------------------------------------------------",
    "; Some cheats may need a reset to take effect",
    "; Note: the level select works on the title screen only"};

constexpr char kHex[] = "0123456789ABCDEF";

// One draw per digit, upper case, and leading zeros are kept, so the result always has exactly
// `count` characters.
std::string HexDigits(Random& random, std::size_t count) {
  std::string digits;
  for (std::size_t i = 0; i < count; ++i) digits += kHex[random.Below(16)];
  return digits;
}

// A name like MAME's: a few letters, sometimes digits or a set letter.
std::string MakeName(Random& random) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
  std::string name;
  // At most 6 letters, 2 digits and a set letter make 9 characters, one more than the limit
  // applied below: "abcdef" + "42" + "b" is cut to "abcdef42".
  const std::size_t letters = random.Between(3, 6);
  for (std::size_t i = 0; i < letters; ++i) name += kLetters[random.Below(kLetters.size())];
  if (random.OneIn(3)) name += std::to_string(random.Below(100));
  if (random.OneIn(3)) name += kLetters[random.Below(kLetters.size())];
  name.resize(std::min<std::size_t>(name.size(), 8));
  return name;
}

// Builds, for example, "Space Dragon 7 (Sega, US)"; the number and the set are each present about
// half the time. The two title words are drawn independently, so they can be the same.
std::string MakeDescription(Random& random) {
  std::string description(Pick(random, kTitleWords));
  description += ' ';
  description += Pick(random, kTitleWords);
  if (random.OneIn(2)) {
    description += ' ';
    description += std::to_string(random.Between(2, 99));
  }
  description += " (";
  description += Pick(random, kMakers);
  if (random.OneIn(2)) {
    description += ", ";
    description += Pick(random, kSets);
  }
  description += ')';
  return description;
}

// A whole file written through a large buffer; every failure throws.
class FileWriter {
 public:
  explicit FileWriter(const std::string& path)
      : path_(path), file_(std::fopen(path.c_str(), "wb")) {
    if (file_ == nullptr) throw std::runtime_error("cannot create " + path);
    // The room above a chunk takes what callers append before the next MaybeFlush, so the buffer
    // seldom has to grow; a larger overshoot only makes the string reallocate.
    buffer_.reserve(kChunk + 4096);
  }
  ~FileWriter() {
    // Reached with an open file only when Close was not completed, as after an exception. Text
    // still in the buffer is then dropped, so a caller must call Close to get a whole file.
    if (file_ != nullptr) std::fclose(file_);
  }
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Callers append straight to this string. The reference stays valid across flushes, which empty
  // the string but never replace it.
  std::string& buffer() { return buffer_; }
  // Counts the flushed bytes and the waiting ones, so the figure does not depend on when flushes
  // happen.
  uint64_t written() const { return written_ + buffer_.size(); }
  // Writes the buffer out once it holds a chunk.
  void MaybeFlush() {
    if (buffer_.size() >= kChunk) Flush();
  }
  void Close() {
    // If this throws, `file_` is still set and the destructor closes it.
    Flush();
    const int closed = std::fclose(file_);
    // fclose ends the stream even when it fails, so the pointer is cleared before the result is
    // looked at; otherwise the destructor would close it a second time during the throw.
    file_ = nullptr;
    // The C library may hold back data until fclose, so a full disk can show up only here.
    if (closed != 0) throw std::runtime_error("cannot write " + path_);
  }

 private:
  static constexpr std::size_t kChunk = 1 << 20;
  void Flush() {
    // An empty buffer passes: 0 bytes asked for, 0 written.
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
      throw std::runtime_error("cannot write " + path_);
    written_ += buffer_.size();
    buffer_.clear();
  }

  std::string path_;
  // Owned by this object; null once Close has ended the stream.
  std::FILE* file_;
  std::string buffer_;
  uint64_t written_ = 0;
};

void WriteText(const std::string& path, std::string_view text) {
  FileWriter file(path);
  // The text replaces the empty buffer whole and reaches the file in Close, whatever its size.
  file.buffer() = text;
  file.Close();
}

// The name padded to `width` columns, at least one blank after it.
void AppendPadded(std::string& out, std::string_view name, std::size_t width) {
  out += name;
  // With a width of 18, a 5-character name gets 13 blanks; a name of 18 or more still gets one,
  // which keeps the columns apart.
  out.append(name.size() < width ? width - name.size() : 1, ' ');
}

// One cheat line of `game`, faulty in one of the everyday ways when `fault`
// is not 0. `other` names a game for a misplaced cheat.
void AppendCheatLine(std::string& out, Random& random, std::string_view game,
                     std::string_view other, int fault, std::string_view eol) {
  // Drawn apart from `fault`, so a line with Special 999 can be faulty too.
  const bool ignored = random.OneIn(30);  // a note kept in the database, Special 999
  std::string address = HexDigits(random, random.OneIn(4) ? 8 : 4);
  std::string data = HexDigits(random, random.OneIn(5) ? 8 : 2);
  std::string description(Pick(random, kCheats));
  switch (fault) {
    case 1:
      // Data has at least two digits, so index 0 exists and the length stays as it was.
      data[0] = 'Z';
      break;  // Data : Not hexa
    case 2:
      // One digit more than the Len of 8 that WriteConfiguration gives Address.
      address = HexDigits(random, 9);
      break;  // Address : Long name
    case 3:
      // The suffix has 21 characters, so even the shortest entry, "Max Score" with 9, comes to 30,
      // one over the configured Len of 29.
      description += " (works on every set)";
      break;  // Description : Long name
    case 4:
      // Only the local view changes, so the caller's next line names its own game again.
      game = other;
      break;  // Misplaced
    case 5:
      description[2] = '\t';
      break;  // Description : Bad chars
    default:
      break;
  }
  out += game;
  out += fault == 6 ? ":A:" : ":0:";  // CPU : Not integer
  out += address;
  out += ':';
  out += data;
  if (fault == 7) {  // cut after the data: Special and Description missing
    out += eol;
    return;
  }
  // No draw is made for the 001 or 000 choice when the line is ignored.
  out += ignored ? ":999:" : random.OneIn(4) ? ":001:" : ":000:";
  out += description;
  if (random.OneIn(5)) {
    out += ':';
    out += Pick(random, kExtras);
  }
  out += eol;
}

}  // namespace

std::vector<BenchGame> MakeGames(std::size_t count) {
  // A fixed seed makes the games depend on `count` alone.
  Random random(45000);
  std::unordered_set<std::string> taken;
  std::vector<std::string> names;
  while (names.size() < count) {
    std::string name = MakeName(random);
    // The set keeps its own copy, so the name can be moved away afterwards; a repeated name is
    // dropped and the loop draws another.
    if (taken.insert(name).second) names.push_back(std::move(name));
  }
  // Sorted before descriptions and parents are drawn, so that "the last few" below means
  // neighbours in the final order.
  std::sort(names.begin(), names.end());
  std::vector<BenchGame> games;
  games.reserve(count);
  for (std::string& name : names) {
    BenchGame game{std::move(name), MakeDescription(random), {}};
    // A clone of one of the last few parents, as sets of one game sit together.
    if (!games.empty() && random.OneIn(3)) {
      // Never reaches before the first game: with 3 games so far, `back` is 1 to 3 and picks index
      // 2 to 0.
      const std::size_t back = random.Between(1, std::min<std::size_t>(games.size(), 5));
      const BenchGame& parent = games[games.size() - back];
      // When the chosen game is itself a clone, its parent is taken instead. Clones therefore
      // never chain, and each parent named is an original that stands earlier in the list.
      game.parent = parent.parent.empty() ? parent.name : parent.parent;
    }
    games.push_back(std::move(game));
  }
  return games;
}

// `dir` must exist, since opening a file does not create directories. Each game goes into the full
// listing, but only those with a parent into the clone listing.
void WriteStandInMame(const std::string& dir, const std::vector<BenchGame>& games) {
  std::string listfull = "Name:             Description:\n";
  std::string listclones = "Name:            Clone of:\n";
  for (const BenchGame& game : games) {
    AppendPadded(listfull, game.name, 18);
    listfull += '"' + game.description + "\"\n";
    if (!game.parent.empty()) {
      AppendPadded(listclones, game.name, 17);
      listclones += game.parent + '\n';
    }
  }
  WriteText(dir + "/listfull.txt", listfull);
  WriteText(dir + "/listclones.txt", listclones);
  const std::string script = dir + "/mame";
  WriteText(script,
            "#!/bin/sh\n"
            "# A stand-in for MAME: prints the listings kept beside it.\n"
            "here=$(dirname \"$0\")\n"
            "case \"$1\" in\n"
            "  -listfull) exec cat \"$here/listfull.txt\" ;;\n"
            "  -listclones) exec cat \"$here/listclones.txt\" ;;\n"
            "  *) echo \"stand-in MAME: unknown option $1\" >&2; exit 1 ;;\n"
            "esac\n");
  // A file made by fopen has no execute permission, so without this the script could not be
  // started by its path.
  if (::chmod(script.c_str(), 0755) != 0) throw std::runtime_error("cannot chmod " + script);
}

void WriteConfiguration(const std::string& path, const std::string& mame_dir) {
  std::string ini =
      "[GLOBAL]\n"
      "SectionMark=[]\n"
      "Separator=:\n"
      "Comments=;\n"
      "MaxCheatByGame=36\n"
      "MAMEPath=" +
      mame_dir +
      "\n"
      "MAMEExe=mame\n"
      "SectionMatch=TRUE\n"
      "SectionCase=FALSE\n"
      "FixCase=M\n"
      "NoNeoGeo=TRUE\n"
      "NeoGeo=FALSE\n"
      "FixName=CHEAT.FIX\n"
      "FixTag=#FIXME#\n"
      "Ignore=5,999\n";
  struct Field {
    std::string_view name, type, len;
    bool alpha, option;
  };
  // The order is that of the columns AppendCheatLine writes, and the lengths are the ones its
  // faults 2 and 3 exceed; change them together.
  constexpr std::array<Field, 7> kFields = {{
      {"Game name", "STRING", "8", true, false},
      {"CPU", "INT", "1", false, false},
      {"Address", "HEXA", "8", false, false},
      {"Data", "HEXA", "8", false, false},
      {"Special", "INT", "3", false, false},
      {"Description", "STRING", "29", false, false},
      {"Extra description", "STRING", "29", false, true},
  }};
  // Sections count from 1, so index 0 becomes [PAR 1].
  for (std::size_t i = 0; i < kFields.size(); ++i) {
    const Field& f = kFields[i];
    ini += "\n[PAR " + std::to_string(i + 1) + "]\nName=";
    ini += f.name;
    ini += "\nType=";
    ini += f.type;
    ini += "\nLen=";
    ini += f.len;
    ini += f.alpha ? "\nAlpha=TRUE" : "\nAlpha=FALSE";
    ini += f.option ? "\nOption=TRUE\n" : "\nOption=FALSE\n";
  }
  WriteText(path, ini);
}

void WriteCheatDatabase(const std::string& path, const std::vector<BenchGame>& games,
                        uint64_t bytes, LineEnds line_ends) {
  // The section loop takes remainders by the number of games, which must not be 0.
  if (games.empty()) throw std::runtime_error("no games for the cheat database");
  // Seeded by the size asked for, so the same size, games and line ends give the same file.
  Random random(bytes);
  std::vector<std::size_t> order(games.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // A Fisher-Yates shuffle: each place from the last down swaps with one at or before it.
  // Shuffling indexes leaves `games` untouched.
  for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[random.Below(i)]);

  const std::string_view eol = line_ends == LineEnds::kCrLf ? "\r\n" : "\n";
  FileWriter file(path);
  std::string& out = file.buffer();
  for (const std::string_view comment :
       {"; Cheat database for MAME, classic layout",
        "; Format: game:cpu:address:data:special:description[:extra description]",
        "; A Special value of 999 marks a note kept in the database (ignored).", ""}) {
    out += comment;
    out += eol;
  }
  // The size is checked between sections only, so the last one is complete and the file runs
  // somewhat over `bytes`. With 0 bytes just the opening comments are written.
  for (std::size_t section = 0; file.written() < bytes; ++section) {
    const BenchGame& game = games[order[section % order.size()]];
    // The next game in the shuffled order, wrapping to the first after the last.
    const BenchGame& other = games[order[(section + 1) % order.size()]];
    // A header that names the game as MAME does, now and then not quite.
    out += "; [ ";
    out += random.OneIn(20) ? MakeDescription(random) : game.description;
    out += " ]";
    out += eol;
    // Up to 40 lines, so some sections go beyond the MaxCheatByGame of 36 in the configuration.
    const std::size_t cheats = random.Between(5, 40);
    for (std::size_t line = 0; line < cheats; ++line) {
      // The first line names the section's game, so it is never misplaced.
      int fault = random.OneIn(10) ? static_cast<int>(random.Between(1, 7)) : 0;
      // Swapped for another fault, not for none, so the first line is faulty as often as the
      // others.
      if (line == 0 && fault == 4) fault = 1;
      AppendCheatLine(out, random, game.name, other.name, fault, eol);
    }
    out += eol;
    if (random.OneIn(4)) {
      out += Pick(random, kComments);
      out += eol;
      out += eol;
    }
    // Flushing after each section bounds the buffer to about a chunk and one section, however
    // large the file.
    file.MaybeFlush();
  }
  // Writes what is left below a chunk and reports a failure, which the destructor would not.
  file.Close();
}

}  // namespace lineward::bench
