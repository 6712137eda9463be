#pragma once
// Things by the cells of a flat grid they cover, found from a cell's key with one hashed look-up
// instead of a search through a sorted list.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace cc::physics_detail {

template <class T>
class CellIndex {
 public:
  using Key = std::int64_t;

  void Clear() { entries_.clear(); }
  void Add(Key key, T value) { entries_.emplace_back(key, value); }

  // Groups what was added by bucket, keeping the order of adding within each; call before looking up.
  void Finish() {
    std::size_t buckets = 64;
    while (buckets < 2 * entries_.size()) buckets *= 2;
    mask_ = buckets - 1;
    first_.assign(buckets + 1, 0);
    for (const auto& entry : entries_) ++first_[Bucket(entry.first) + 1];
    for (std::size_t i = 1; i < first_.size(); ++i) first_[i] += first_[i - 1];
    sorted_.resize(entries_.size());
    std::vector<std::size_t> next(first_.begin(), first_.end() - 1);
    for (const auto& entry : entries_) sorted_[next[Bucket(entry.first)]++] = entry;
  }

  // Every value added with this key.
  template <class Visit>
  void ForEachIn(Key key, Visit visit) const {
    if (first_.empty()) return;
    const std::size_t bucket = Bucket(key);
    for (std::size_t at = first_[bucket]; at < first_[bucket + 1]; ++at)
      if (sorted_[at].first == key) visit(sorted_[at].second);
  }

  // Every value, once for each cell it was added for.
  template <class Visit>
  void ForEachValue(Visit visit) const {
    for (const auto& entry : sorted_) visit(entry.second);
  }

 private:
  std::size_t Bucket(Key key) const {
    std::uint64_t h = static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h ^ (h >> 29)) & mask_;
  }

  std::vector<std::pair<Key, T>> entries_, sorted_;
  std::vector<std::size_t> first_;
  std::size_t mask_ = 0;
};

}  // namespace cc::physics_detail
