/*
 * Checks the queue that carries actions from other threads to the one that calls Drain. Post only
 * stores an action; Drain runs what was waiting, in posting order, and returns how many it ran.
 */
#include "platform/base/main_thread_dispatcher.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace cc {
namespace {

TEST(MainThreadDispatcherTest, RunsPostsFromAnotherThreadOnTheDrainingThreadInOrder) {
  MainThreadDispatcher dispatcher;
  // Neither vector has a lock, because the actions that fill them are meant to run on the draining
  // thread alone.
  std::vector<int> seen;
  std::vector<std::thread::id> ranOn;
  constexpr int kPosts = 1000;
  std::thread worker([&] {
    for (int i = 0; i < kPosts; ++i) {
      // The counter is captured by value; by reference, each action would see whatever number the
      // loop had reached.
      dispatcher.Post([&, i] {
        seen.push_back(i);
        ranOn.push_back(std::this_thread::get_id());
      });
    }
  });
  // Drain while the worker is still posting; every drain takes a prefix of the posts.
  std::size_t ran = 0;
  while (ran < kPosts) ran += dispatcher.Drain();
  worker.join();
  EXPECT_EQ(ran, static_cast<std::size_t>(kPosts));
  EXPECT_EQ(dispatcher.Drain(), 0u);
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kPosts));
  for (int i = 0; i < kPosts; ++i) EXPECT_EQ(seen[i], i);
  for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

// If a drain also ran what its own actions post, an action that keeps posting itself would never
// let the frame go on.
TEST(MainThreadDispatcherTest, ActionsPostedDuringADrainRunOnTheNextOne) {
  MainThreadDispatcher dispatcher;
  std::vector<std::string> log;
  dispatcher.Post([&] {
    log.push_back("first");
    dispatcher.Post([&] { log.push_back("posted while draining"); });
  });
  dispatcher.Post([&] { log.push_back("second"); });
  EXPECT_EQ(dispatcher.Drain(), 2u);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(dispatcher.Pending(), 1u);
  EXPECT_EQ(dispatcher.Drain(), 1u);
  EXPECT_EQ(log.back(), "posted while draining");
}

}  // namespace
}  // namespace cc
