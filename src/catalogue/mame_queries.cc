#include "catalogue/mame_queries.h"

#include <utility>

#include "platform/process.h"

namespace lineward {

namespace {
// The pause between two rounds (cut short when a query ends). MAME 0.251 writes its 2.5 MB
// "-listfull" in about half a second, in 573,014 writes: a pipe of 64 KB holds over 10 ms of it,
// one of 1 MB far more.
constexpr int kPauseMilliseconds = 1;
}  // namespace

MameQueries::~MameQueries() { StopChildren(children_); }

MameQuery& MameQueries::Start(std::vector<std::string> arguments, std::string program) {
  // Room first, so that a MAME that runs is always on the list.
  queries_.reserve(queries_.size() + 1);
  children_.reserve(children_.size() + 1);
  queries_.push_back(std::make_unique<MameQuery>(std::move(arguments), std::move(program)));
  MameQuery& query = *queries_.back();
  query.Start();
  if (query.child() != nullptr) children_.push_back(query.child());
  return query;
}

void MameQueries::AwaitMore(MameQuery& query, bool pause) {
  const std::size_t before = query.listing().size();
  for (;;) {
    // A MAME that has filled its pipe waits for us: no pause then.
    if (pause && !more_waiting_) AwaitAnEnd(children_, kPauseMilliseconds);
    pause = true;
    more_waiting_ = false;
    for (const std::unique_ptr<MameQuery>& each : queries_) {
      each->Drain();
      more_waiting_ = more_waiting_ || each->more_waiting();
    }
    if (query.complete() || query.listing().size() > before) return;
  }
}

}  // namespace lineward
