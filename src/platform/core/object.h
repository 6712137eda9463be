#pragma once
// Scene objects and components share one base: an identity in the engine's object table.
// A reference to an object is a generation-checked handle (`Ref<T>`): once the object is
// destroyed, or its engine run has ended, the handle reads as empty.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace cc {

struct ObjectId {
  std::uint32_t index = 0;
  std::uint64_t serial = 0;  // unique over the whole process; 0 means "no object"
  friend bool operator==(ObjectId a, ObjectId b) { return a.serial == b.serial && a.index == b.index; }
};

class Object {
 public:
  Object() = default;
  Object(const Object&) {}  // identity is never copied: the engine gives the copy its own
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() = default;

  ObjectId id() const { return id_; }

 private:
  friend class Engine;
  ObjectId id_;
};

namespace detail {
Object* ResolveObject(ObjectId id);
// While a hierarchy is copied, handles copied along with its components are pointed at the
// copies of their targets. Set and cleared by the engine around one copy.
const std::unordered_map<std::uint64_t, ObjectId>*& ActiveHandleRemap();
inline ObjectId RemapCopiedHandle(ObjectId id) {
  const auto* remap = ActiveHandleRemap();
  if (remap == nullptr || id.serial == 0) return id;
  auto found = remap->find(id.serial);
  return found == remap->end() ? id : found->second;
}
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object != nullptr ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
  // Copies made while a hierarchy is copied, by construction or by assignment, point into the
  // copy where the original pointed into the original.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : id_(detail::RemapCopiedHandle(other.id())) {}
  Ref(const Ref& other) : id_(detail::RemapCopiedHandle(other.id_)) {}
  Ref& operator=(const Ref& other) {
    id_ = detail::RemapCopiedHandle(other.id_);
    return *this;
  }

  T* get() const { return static_cast<T*>(detail::ResolveObject(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  ObjectId id_;
};

}  // namespace cc
