#include "check/block_pipeline.h"

#include <string>
#include <system_error>

#include "platform/worker_thread.h"
#include "util/text.h"

namespace lineward {

BlockPipeline::BlockPipeline(LineReader& reader, const LineAnalyser& analyser,
                             StatisticsView& statistics, std::size_t threads)
    : reader_(reader), analyser_(analyser), statistics_(statistics) {
  // Input that may keep a read waiting is read one block at a time, so that
  // every line that has arrived is checked before the next wait.
  const bool parallel = threads > 1 && reader.reads_never_wait() &&
                        reader.size() > kInlineBlocks * reader.block_size();
  const std::size_t slots = parallel ? kBlocksInFlight : 1;
  for (std::size_t i = 0; i < slots; ++i) slots_.push_back(std::make_unique<Slot>());
  // The screen is the calling thread's: workers read without a refresh.
  reader_.SetBeforeRead(nullptr);
  if (parallel) StartWorkers(threads - 1);
  if (workers_.empty())
    reader_.SetBeforeRead([&statistics] { statistics.ShowPendingStatistics(); });
}

BlockPipeline::~BlockPipeline() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  reader_.SetBeforeRead(nullptr);
}

bool BlockPipeline::Next(const TextBlock*& block, const BlockAnalysis*& analysis) {
  if (handed_out_) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      SlotOf(next_).state = State::kFree;
      ++next_;
      handed_out_ = false;
    }
    // A slot is free for the next read.
    if (!workers_.empty()) work_ready_.notify_one();
  }
  Slot* slot = workers_.empty() ? NextHere() : AwaitNext();
  if (slot == nullptr) return false;
  handed_out_ = true;
  if (slot->failure) std::rethrow_exception(slot->failure);
  block = &slot->block;
  analysis = &slot->analysis;
  return true;
}

// With fewer workers than wanted, or none, the check goes on.
void BlockPipeline::StartWorkers(std::size_t count) {
  try {
    for (std::size_t i = 0; i < count; ++i)
      workers_.push_back(StartWorkerThread([this] { Work(); }));
  } catch (const std::system_error& error) {
    NoteThreadNotStarted("a worker thread of the check", error,
                         "it goes on with " + Decimal(static_cast<long long>(workers_.size() + 1)) +
                             " of " + Decimal(static_cast<long long>(count + 1)) + " threads");
  }
}

BlockPipeline::Slot* BlockPipeline::NextHere() {
  Slot& slot = SlotOf(next_);
  if (at_end_) return nullptr;
  if (!Read(slot)) {
    // A failed read is thrown in its turn; nothing is read after it.
    at_end_ = true;
    return slot.failure ? &slot : nullptr;
  }
  Analyse(slot);
  return &slot;
}

BlockPipeline::Slot* BlockPipeline::AwaitNext() {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto ready = [this] {
    return (next_ == read_ && at_end_) || SlotOf(next_).state == State::kDone;
  };
  if (!ready()) {
    // The wait may be long on a slow disk: the screen first shows where
    // the check stands.
    lock.unlock();
    statistics_.ShowPendingStatistics();
    lock.lock();
    block_done_.wait(lock, ready);
  }
  return next_ == read_ ? nullptr : &SlotOf(next_);
}

bool BlockPipeline::CanRead() const {
  return !at_end_ && !reading_ && read_ - next_ < slots_.size();
}

// Each worker in turn reads the next block into a free slot, one read at a
// time, then analyses it while the next worker reads.
void BlockPipeline::Work() {
  for (;;) {
    Slot* slot = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      work_ready_.wait(lock, [this] { return stopping_ || CanRead(); });
      if (stopping_) return;
      slot = &SlotOf(read_);
      slot->state = State::kBusy;
      ++read_;
      reading_ = true;
    }
    const bool got = Read(*slot);
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      reading_ = false;
      if (!got) {
        at_end_ = true;
        // A failed read takes its turn, to be thrown there; the end of the
        // file gives its sequence number back.
        if (slot->failure)
          slot->state = State::kDone;
        else
          --read_;
      }
    }
    // The next read may start; at the end, the caller may learn of it.
    work_ready_.notify_one();
    if (got) {
      Analyse(*slot);
      const std::lock_guard<std::mutex> lock(mutex_);
      slot->state = State::kDone;
    }
    block_done_.notify_one();
  }
}

bool BlockPipeline::Read(Slot& slot) {
  slot.failure = nullptr;
  try {
    return reader_.ReadBlock(slot.block);
  } catch (...) {
    slot.failure = std::current_exception();
    return false;
  }
}

void BlockPipeline::Analyse(Slot& slot) const {
  try {
    analyser_.Analyse(slot.block, 0, slot.analysis);
  } catch (...) {
    // Thrown when the block's turn comes.
    slot.failure = std::current_exception();
  }
}

}  // namespace lineward
