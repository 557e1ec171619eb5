#pragma once
#include "engine/runtime/handle.hpp"
#include "engine/runtime/object.hpp"
#include "engine/runtime/render.hpp"
#include "engine/runtime/ui.hpp"

namespace game {

class GiftBox;
class Plane;

// One place of the board. It holds at most one monster or one gift box, shows the tier badge
// while a monster stands on it, lights up while a held monster would land on it, and during a
// merge is kept free for the merge's result.
class ParkingPlace : public engine::Component {
  public:
    engine::SpriteRenderer* lvBackground = nullptr;  // the badge; its object shows with a monster
    engine::UIText* lvText = nullptr;                // the tier number, on the board's label canvas
    engine::SpriteRenderer* highlight = nullptr;     // the glow; its object shows while aimed at
    int index = 0;

    void Init(int placeIndex) { index = placeIndex; }
    void SetPlane(Plane* newPlane);
    void SetGiftBox(GiftBox* newBox);
    Plane* GetPlane() const { return plane.get(); }
    GiftBox* GetBox() const { return giftBox.get(); }
    int GetPlaceIndex() const { return index; }
    // Neither a monster nor a box, and not kept for a merge's result.
    bool IsEmpty() const { return !plane && !giftBox && !IsKeptForMerge(); }
    void CheckAutoOpenGift();

    // While its monster is away (in the player's hand, or merging on another place) the badge
    // hides, so that it does not label an empty place. A new monster on the place is at home.
    void SetMonsterAway(bool away);
    bool IsBadgeShown() const;
    void SetHighlight(bool on);
    bool IsHighlighted() const;

    // From the moment a merge takes the monster off this place until its result stands here, the
    // place belongs to the merge: purchases pass it over and drops onto it go back. The hold ends
    // by itself should the merging monster go away first. A save meanwhile writes the result here.
    void KeepForMerge(Plane* merging, int resultId);
    bool IsKeptForMerge() const { return static_cast<bool>(keptFor); }
    // The monster the merge is making here, 0 when the place is not kept; and who is merging.
    int PendingResult() const { return keptFor ? pendingResult : 0; }
    const Plane* KeptFor() const { return keptFor.get(); }

    void OnDestroy() override;

  private:
    void ShowBadge();

    engine::Weak<Plane> plane;
    engine::Weak<GiftBox> giftBox;
    engine::Weak<Plane> keptFor;
    int pendingResult = 0;
    bool monsterAway = false;
};

}  // namespace game
