#include "platform/sdk/ad_worker.h"

#include <algorithm>

namespace cc {

AdWorker::AdWorker(std::uint32_t seed) : random_(seed), thread_([this] { Run(); }) {}

AdWorker::~AdWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void AdWorker::Schedule(double dueAt, Job job) {
  if (!job) return;
  {
    std::lock_guard lock(mutex_);
    if (stop_) return;
    jobs_.push_back({dueAt, nextOrder_++, std::move(job)});
  }
  wake_.notify_one();
}

void AdWorker::Tick(double now) {
  bool due = false;
  {
    std::lock_guard lock(mutex_);
    now_ = std::max(now_, now);
    started_ = true;
    due = HasDueLocked();
  }
  // Most frames nothing falls due: waking the worker then would only cost both threads a
  // round through the scheduler every frame.
  if (due) wake_.notify_one();
}

void AdWorker::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return stop_ || (!busy_ && !HasDueLocked()); });
}

std::size_t AdWorker::PendingJobs() const {
  std::lock_guard lock(mutex_);
  return jobs_.size() + (busy_ ? 1 : 0);
}

bool AdWorker::HasDueLocked() const {
  if (!started_) return false;
  return std::any_of(jobs_.begin(), jobs_.end(), [this](const Entry& entry) { return entry.dueAt <= now_; });
}

void AdWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || HasDueLocked(); });
    if (stop_) break;
    // The earliest due job first; jobs due at the same moment in the order they were scheduled.
    auto next = std::min_element(jobs_.begin(), jobs_.end(), [this](const Entry& a, const Entry& b) {
      const bool aDue = a.dueAt <= now_;
      const bool bDue = b.dueAt <= now_;
      if (aDue != bDue) return aDue;
      return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.order < b.order;
    });
    Job job = std::move(next->job);
    jobs_.erase(next);
    busy_ = true;
    lock.unlock();
    try {
      job(random_);
    } catch (...) {
      // A job that throws loses its own outcome only; the worker keeps serving the others.
    }
    lock.lock();
    busy_ = false;
    if (!HasDueLocked()) idle_.notify_all();
  }
  idle_.notify_all();
}

}  // namespace cc
