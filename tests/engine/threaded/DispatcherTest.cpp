// The main-thread dispatcher with several producer threads (run under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/Dispatcher.h"

// Queues work from six threads while the test's own thread drains it, then checks that nothing was
// lost and each producer's order was kept. A second test queues work from inside a drain.
TEST(Dispatcher, ManyProducersOneDrainerKeepsEveryItemInProducerOrder) {
    eng::Dispatcher d;
    constexpr int kThreads = 6, kEach = 5000;
    std::vector<std::vector<int>> seen(kThreads);  // touched only by the draining thread
    std::atomic<int> running{kThreads};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) d.Enqueue([&seen, t, i] { seen[t].push_back(i); });
            // Counted down after the thread's last Enqueue, so once the loop reads 0 no more work
            // can arrive.
            --running;
        });
    }
    int drained = 0;
    while (running > 0 || d.Pending() > 0) drained += d.Drain();
    for (auto& p : producers) p.join();
    drained += d.Drain();
    EXPECT_EQ(drained, kThreads * kEach);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << "first in, first out per producer";
    }
}

TEST(Dispatcher, WorkQueuedWhileDrainingRunsNextTime) {
    eng::Dispatcher d;
    int ran = 0;
    d.Enqueue([&] {
        ++ran;
        // Left for the next Drain(); otherwise work that queues itself again could keep one drain
        // going forever.
        d.Enqueue([&] { ++ran; });
    });
    EXPECT_EQ(d.Drain(), 1);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(d.Drain(), 1);
    EXPECT_EQ(ran, 2);
}
