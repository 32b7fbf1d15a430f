#pragma once

#include <memory>

#include "config/settings.h"
#include "platform/output_stream.h"
#include "platform/replaced_file.h"
#include "run/handed_counters.h"
#include "util/run_counters.h"

namespace lineward {

// The corrected file from its creation until the run puts it in place of
// FixName or drops it. Nothing is written under FixName before the run has
// something to put there.
class CorrectedFile {
 public:
  // Tests and prepares FixName; FatalError("Could not create " + FixName +
  // " .") when it cannot be created. An empty FixName (no [GLOBAL] section)
  // creates no file; such a run ends in the catalogue phase.
  explicit CorrectedFile(const Settings& settings);
  // Drops the file unless it was put in place.
  ~CorrectedFile();
  CorrectedFile(const CorrectedFile&) = delete;
  CorrectedFile& operator=(const CorrectedFile&) = delete;

  TextWriter& writer() { return *writer_; }
  // The scan begins: from now on a fatal error keeps what was written, so
  // that the user sees where the run stopped.
  void BeginWriting();
  // Writes out what the writer holds and puts the file in place of FixName.
  void Commit();
  // Drops the file, unless it is in place: FixName stays as it was before
  // the run.
  void Discard();
  // After a fatal error: Commit once the scan has begun, Discard before.
  void EndAfterFatalError();
  // What FixName holds now.
  FixStanding standing() const;

  // The file is written behind the scan, and a failed write is met a few
  // buffers after it was made. So that the run still ends where it was
  // made, `counters` (which must outlive this) are kept as each buffer is
  // handed over; CountersAtFailedWrite gives those of the buffer that
  // failed, nullptr when none did or the writing is the scan's own.
  void KeepCountersAtHandOver(const RunCounters& counters);
  const RunCounters* CountersAtFailedWrite() const;
  // Waits for what was handed over to be written; throws IoFailure when a
  // write failed behind the scan.
  void AwaitWritten();

 private:
  // Where the file goes (none for an empty FixName); it outlives `writer_`,
  // which writes to its descriptor.
  std::unique_ptr<ReplacedFile> target_;
  std::unique_ptr<TextWriter> writer_;
  HandedCounters handed_;
  bool writing_ = false;
  bool ended_ = false;
};

}  // namespace lineward
