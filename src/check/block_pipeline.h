#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "check/line_analysis.h"
#include "platform/line_reader.h"
#include "util/statistics_view.h"

namespace lineward {

// The blocks of the cheat file with their analysis, handed out in file
// order. Worker threads read the blocks ahead of the one handed out, one
// read at a time, and analyse them side by side, so that the caller, which
// does the work that depends on the order of the lines, finds them ready.
// At most kBlocksInFlight blocks are held at a time, whatever the file's
// size.
//
// Without workers (one thread wanted, input that may keep a read waiting
// such as a pipe, or a file of at most kInlineBlocks blocks) every block is
// read and analysed on the calling thread: the same blocks, the same
// analysis, in the same order. Only then does the reader call its
// before-read function (the screen's refresh): with workers the caller
// refreshes the screen itself before it waits for a block.
class BlockPipeline {
 public:
  static constexpr std::size_t kBlocksInFlight = 8;
  static constexpr std::size_t kInlineBlocks = 4;

  // `threads` counts the calling thread: 1 starts no worker.
  BlockPipeline(LineReader& reader, const LineAnalyser& analyser, StatisticsView& statistics,
                std::size_t threads);
  // Stops the workers and waits for them.
  ~BlockPipeline();
  BlockPipeline(const BlockPipeline&) = delete;
  BlockPipeline& operator=(const BlockPipeline&) = delete;

  // The next block and the analysis of its first lines (all of them, or as
  // many as LineAnalyser's bounds allow); valid until the next call. False
  // at the end of the file. What failed while reading or analysing a block
  // is thrown here, when that block's turn comes.
  bool Next(const TextBlock*& block, const BlockAnalysis*& analysis);

 private:
  // A slot is free, or a worker reads and analyses its block, or the block
  // is ready (or failed) and waits for its turn.
  enum class State { kFree, kBusy, kDone };
  struct Slot {
    TextBlock block;
    BlockAnalysis analysis;
    std::exception_ptr failure;
    State state = State::kFree;
  };

  Slot& SlotOf(std::size_t sequence) { return *slots_[sequence % slots_.size()]; }
  void StartWorkers(std::size_t count);
  // The slot of the next block, read and analysed on this thread; nullptr
  // at the end of the file.
  Slot* NextHere();
  Slot* AwaitNext();
  void Work();
  // Whether a worker may read the next block: one read at a time, into a
  // free slot, until the end of the file. Called with the mutex held.
  bool CanRead() const;
  // Reads the next block into `slot`; false at the end of the file, or
  // when the read failed: the slot then holds the failure.
  bool Read(Slot& slot);
  void Analyse(Slot& slot) const;

  LineReader& reader_;
  const LineAnalyser& analyser_;
  StatisticsView& statistics_;
  std::vector<std::unique_ptr<Slot>> slots_;
  // The slot of block next_ is with the caller; only the calling thread
  // reads and writes this.
  bool handed_out_ = false;
  // The fields below are shared with the workers once they run: guarded by
  // mutex_ then.
  std::size_t next_ = 0;  // the sequence number of the next block handed out
  std::size_t read_ = 0;  // the blocks read, or being read
  bool at_end_ = false;   // no more blocks to read
  bool reading_ = false;  // a worker reads

  std::mutex mutex_;
  std::condition_variable work_ready_;  // a worker may read, or the workers stop
  std::condition_variable block_done_;  // a block is ready, or the file ended
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace lineward
