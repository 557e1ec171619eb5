#pragma once
#include <cstdint>

namespace game {

// Counts the changes to what the saved board is made of: which monster or box stands on each place,
// which place a merge keeps for its result, which monsters are out in battle and which copies are
// on their way home. Whatever changes one of those bumps it, so that the end of a frame that
// changed none of them need not gather the board to find out.
class BoardRevision {
  public:
    static std::uint64_t Now() { return revision_; }
    static void Bump() { ++revision_; }

  private:
    static inline std::uint64_t revision_ = 0;
};

}  // namespace game
