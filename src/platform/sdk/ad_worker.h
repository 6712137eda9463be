#pragma once
// The ad SDK's worker thread: runs timed jobs (ad loads, initialisation, consent updates, reward
// timers) once the engine's real-time clock, handed over by the frame loop, reaches their due
// time. Jobs never touch engine state: they roll their outcome and post it to the main thread.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace cc {

class AdWorker {
 public:
  using Job = std::function<void(std::mt19937& random)>;

  explicit AdWorker(std::uint32_t seed);
  ~AdWorker();  // drops the jobs not yet run and joins the thread
  AdWorker(const AdWorker&) = delete;
  AdWorker& operator=(const AdWorker&) = delete;

  // Safe from any thread. `dueAt` is on the engine's real-time clock, in seconds.
  void Schedule(double dueAt, Job job);
  // The main thread's clock reading: jobs due by then may run.
  void Tick(double now);
  // Blocks until every job due at the last Tick has run (lock-step runs and tests).
  void WaitIdle();
  std::size_t PendingJobs() const;
  std::thread::id threadId() const { return thread_.get_id(); }

 private:
  struct Entry {
    double dueAt;
    std::uint64_t order;
    Job job;
  };
  void Run();
  bool HasDueLocked() const;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<Entry> jobs_;
  double now_ = 0;
  bool started_ = false;  // no Tick yet: nothing is due
  bool busy_ = false;
  bool stop_ = false;
  std::uint64_t nextOrder_ = 0;
  std::mt19937 random_;
  std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace cc
