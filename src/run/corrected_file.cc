#include "run/corrected_file.h"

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

CorrectedFile::~CorrectedFile() { Discard(); }

void CorrectedFile::BeginWriting() {
  writing_ = true;
  if (target_ != nullptr) target_->BeginWriting();
}

// A failure leaves the file to Discard.
void CorrectedFile::Commit() {
  writer_->Close();
  if (target_ != nullptr) target_->Commit();
  ended_ = true;
}

void CorrectedFile::Discard() {
  if (ended_) return;
  ended_ = true;
  // The writer goes first: it must never write to a closed descriptor.
  writer_.reset();
  if (target_ != nullptr) target_->Discard();
}

void CorrectedFile::EndAfterFatalError() {
  if (writing_)
    Commit();
  else
    Discard();
}

}  // namespace lineward
