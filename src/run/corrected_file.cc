/*
 * Holds the corrected file's writer and the target it writes to, and ends them once, by Commit or
 * by Discard. With an empty fixName there is no target, and the writer gets descriptor -1, so
 * callers can use it the same way.
 */
#include "run/corrected_file.h"

#include <cstdint>
#include <string>

#include "util/fatal_error.h"

namespace lineward {

CorrectedFile::CorrectedFile(const Settings& settings) {
  if (settings.fixName.empty()) {
    writer_ = std::make_unique<TextWriter>(-1, "", OutputStream::LineEnd::kCrLf, false);
    return;
  }
  std::string reason;
  target_ = ReplacedFile::Create(settings.fixName, reason);
  if (target_ == nullptr)
    throw FatalError("Could not create " + settings.fixName + " .",
                     {"cannot create the corrected file " + settings.fixName + ": " + reason});
  writer_ = std::make_unique<TextWriter>(target_->fd(), settings.fixName,
                                         OutputStream::LineEnd::kCrLf, false);
}

// Does nothing after a successful Commit; otherwise the file is discarded.
CorrectedFile::~CorrectedFile() { Discard(); }

void CorrectedFile::BeginWriting() {
  writing_ = true;
  if (target_ != nullptr) target_->BeginWriting();
}

// A failure leaves the file to Discard.
void CorrectedFile::Commit() {
  writer_->Close();
  if (target_ != nullptr) target_->Commit();
  // Set last: if Close or the target's Commit throws, Discard still has its work to do.
  ended_ = true;
}

void CorrectedFile::Discard() {
  if (ended_) return;
  ended_ = true;
  // The writer goes first: it must never write to a closed descriptor.
  writer_.reset();
  if (target_ != nullptr) target_->Discard();
}

FixStanding CorrectedFile::standing() const {
  return target_ != nullptr ? target_->standing() : FixStanding::kAsItWas;
}

void CorrectedFile::KeepCountersAtHandOver(const RunCounters& counters) {
  // The callback keeps references to `counters` and to this object, so both must live as long as
  // the writer may call it.
  writer_->SetOnHandOver(
      [this, &counters](std::uint64_t buffer) { handed_.Record(buffer, counters); });
}

const RunCounters* CorrectedFile::CountersAtFailedWrite() const {
  // There is no writer after Discard, and no failed buffer unless a write failed.
  if (writer_ == nullptr || !writer_->failed_buffer()) return nullptr;
  return handed_.Find(*writer_->failed_buffer());
}

void CorrectedFile::AwaitWritten() {
  if (writer_ != nullptr && !ended_) writer_->AwaitWritten();
}

void CorrectedFile::EndAfterFatalError() {
  // Once BeginWriting was called, the lines written up to the error are kept; before that, the
  // file is dropped.
  if (writing_)
    Commit();
  else
    Discard();
}

}  // namespace lineward
