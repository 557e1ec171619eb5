#include "engine/runtime/signal_journal.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/runtime/signal.hpp"

namespace {

std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
}

std::vector<int> Items(const engine::SignalJournal<int>& journal) {
    return {journal.items().begin(), journal.items().end()};
}

// A scenario's dump keeps the last 4096 laps: past that the oldest go, and what is read is still
// oldest first, read once or twice, taken or not.
TEST(SignalJournalTest, KeepsTheNewestOldestFirst) {
    engine::Signal<const int&> told;
    engine::SignalJournal<int> journal(told, 4096);
    for (int i = 0; i < 4096 + 10; ++i) told.Emit(i);
    EXPECT_EQ(Items(journal), Range(10, 4106));
    EXPECT_EQ(Items(journal), Range(10, 4106)) << "read again";
    for (int i = 4106; i < 4106 + 5000; ++i) told.Emit(i);
    EXPECT_EQ(journal.Take(), Range(9106 - 4096, 9106));
    EXPECT_TRUE(journal.items().empty());
    told.Emit(1);
    EXPECT_EQ(journal.Take(), std::vector<int>{1});
}

// Two records of one signal are each their own; one that is gone no longer listens, and one whose
// signal went first is safe to keep.
TEST(SignalJournalTest, ListensWhileItLivesAndOutlivesItsSignal) {
    auto told = std::make_unique<engine::Signal<const int&>>();
    engine::SignalJournal<int> kept(*told);
    {
        engine::SignalJournal<int> brief(*told, 1);
        told->Emit(1);
        told->Emit(2);
        EXPECT_EQ(brief.Take(), std::vector<int>{2});
        EXPECT_EQ(told->size(), 2u);
    }
    EXPECT_EQ(told->size(), 1u);
    told->Emit(3);
    EXPECT_EQ(kept.Take(), (std::vector<int>{1, 2, 3}));
    told.reset();
    EXPECT_TRUE(kept.items().empty());
}

}  // namespace
