#include "report/fix_file_report.h"

#include <charconv>
#include <cstddef>
#include <cstdint>

#include "report/finding_text.h"

namespace lineward {

namespace {

constexpr std::size_t kNameWidth = 8;
constexpr char kPadding[] = "          ";  // kNameWidth + 2 blanks

// Writes `n` in decimal without building a string.
void WriteDecimal(OutputStream& out, int64_t n) {
  char digits[20];  // "-9223372036854775808"
  const auto written = std::to_chars(digits, digits + sizeof digits, n);
  out.Write(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

// Whether `line`'s bytes in its block are its text followed by exactly
// `line_end`: what the corrected file holds for it when nothing is added.
bool EndsAsWritten(const TextLine& line, std::string_view line_end) {
  if (line.whole.size() != line.text.size() + line_end.size()) return false;
  const char* end = line.whole.data() + line.text.size();
  return end[0] == line_end[0] && (line_end.size() == 1 || end[1] == line_end[1]);
}

}  // namespace

FixFileReport::FixFileReport(TextWriter& fix_file, const Configuration& config)
    : fix_file_(fix_file), config_(config) {}

void FixFileReport::Line(const ScannedLine& scanned) {
  if (scanned.found.empty() && scanned.fields.empty() && scanned.spooled == nullptr) {
    CopyLine(scanned.line);
    return;
  }
  FlushCopy();
  bool tag_line = false;
  bool written_ahead = false;
  for (const Finding& finding : scanned.found) {
    if (finding.kind == FindingKind::kMisplaced) {
      fix_file_.Write("Misplaced / ");
      tag_line = written_ahead = true;
    } else {
      WriteOwnLine(finding);
    }
  }
  for (const FieldFinding& finding : scanned.fields) {
    WriteFieldMessage(finding);
    written_ahead = true;
    // A missing field alone does not make the line faulty.
    if (finding.kind != FindingKind::kMissingField) tag_line = true;
  }
  if (tag_line) fix_file_.Write(config_.settings.fixTag);
  if (scanned.spooled != nullptr) {
    scanned.spooled->CopyTo(fix_file_);
    fix_file_.WriteLineEnd();
  } else if (written_ahead) {
    WriteLine(scanned.line.text);
  } else {
    CopyLine(scanned.line);
  }
}

void FixFileReport::EndLines(std::span<const Finding> found) {
  FlushCopy();
  for (const Finding& finding : found) WriteOwnLine(finding);
}

void FixFileReport::MissingGame(const GameEntry& game) {
  if (!missing_games_begun_) {
    missing_games_begun_ = true;
    fix_file_.WriteLineEnd();
    fix_file_.Write("; Missing games : ");
    fix_file_.WriteLineEnd();
  }
  fix_file_.Write("; ");
  fix_file_.Write(game.name);
  // The name padded to 8 characters, then the two blanks before "[".
  const std::size_t blanks = game.name.size() < kNameWidth ? kNameWidth - game.name.size() + 2 : 2;
  fix_file_.Write(std::string_view(kPadding).substr(0, blanks));
  fix_file_.Write("[ ");
  fix_file_.Write(game.description);
  fix_file_.Write(" ]");
  fix_file_.WriteLineEnd();
}

void FixFileReport::WriteOwnLine(const Finding& finding) {
  const Settings& settings = config_.settings;
  fix_file_.Write(settings.fixTag);
  switch (finding.kind) {
    case FindingKind::kTooManyCheats:
      fix_file_.Write("Too much cheats : remove ");
      WriteDecimal(fix_file_, finding.cheats - finding.limit);
      fix_file_.Write(" cheats.");
      break;
    case FindingKind::kBadHeader:
    case FindingKind::kUnknownGame:
      // The proposed header always begins with "; ", whatever the comment
      // character.
      fix_file_.Write("; ");
      fix_file_.Write(settings.sectionOpen);
      fix_file_.Write(' ');
      fix_file_.Write(finding.description);
      fix_file_.Write(' ');
      fix_file_.Write(settings.sectionClose);
      break;
    default:
      fix_file_.Write(" Unwanted game.");
      break;
  }
  fix_file_.WriteLineEnd();
}

void FixFileReport::WriteFieldMessage(const FieldFinding& finding) {
  fix_file_.Write(config_.fieldDefs[finding.field].Name);
  fix_file_.Write(FieldTestText(finding.kind));
  if (finding.kind == FindingKind::kLongValue) {
    WriteDecimal(fix_file_, finding.excess);
    fix_file_.Write(")");
  }
  fix_file_.Write(" / ");
}

// The lines held back always fit in the room left in the corrected file's
// buffer, so the file is written at the same lines (and a failure to write
// it met at the same line) as if every line were written on its own.
void FixFileReport::CopyLine(const TextLine& line) {
  if (!EndsAsWritten(line, fix_file_.line_end())) {
    FlushCopy();
    WriteLine(line.text);
    return;
  }
  if (copy_end_ != line.whole.data()) {
    FlushCopy();
    copy_begin_ = copy_end_ = line.whole.data();
  }
  const std::size_t held = static_cast<std::size_t>(copy_end_ - copy_begin_);
  if (held + line.whole.size() >= fix_file_.room()) {
    FlushCopy();
    WriteLine(line.text);
    return;
  }
  copy_end_ += line.whole.size();
}

void FixFileReport::FlushCopy() {
  if (copy_begin_ == copy_end_) return;
  fix_file_.Write(std::string_view(copy_begin_, static_cast<std::size_t>(copy_end_ - copy_begin_)));
  copy_begin_ = copy_end_ = nullptr;
}

void FixFileReport::WriteLine(std::string_view line) {
  fix_file_.Write(line);
  fix_file_.WriteLineEnd();
}

}  // namespace lineward
