#pragma once

#include "DelvornHeroData.pb.h"

#include <CEGUI/String.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace CEGUI
{
class Window;
}

namespace Thalk
{
// The left menu's shop advert: which item it shows next, and the boxes that
// slide its windows in from the right, rest and slide out to the left.
namespace ShopAdvert
{
using Equipable = GC::Hero::Equipable;
// Category name and its items.
using CGroups = std::vector<std::pair<std::string, std::vector<Equipable>>>;
// The menus' random source: a fresh 32-bit value at each call.
using CRandom = std::function<std::uint32_t()>;

enum EKind
{
    NOTHING = 0,
    WEAPON = 1,
    CUSTO = 2,
    CONSUMABLE = 3,
};

struct SChoice
{
    EKind eKind = NOTHING;
    Equipable kItem;
    // The caption's label; the item kind of its picture (0 consumable, 2
    // weapon, 3 customisation part, 4 body).
    const char* szCaption = "";
    std::int32_t iItemKind = 0;
};

// An item whose name holds "_old" is no longer sold.
bool IsRetired(const Equipable& kItem);

// The next item among the class's unowned weapons and parts and the
// consumables: the kind from one draw (r mod 3 + 1 with both lists, even or
// odd with one, consumables with none), the entry from the next ones; a
// consumable is drawn among the unretired entries of a drawn group. NOTHING
// when the drawn kind has no candidate at all.
SChoice Choose(const std::vector<Equipable>& vWeapons, const std::vector<Equipable>& vCustos,
               const CGroups& vConsumables, const CRandom& random);

// One sliding window: off stage (hidden, waiting its delay), entering from
// the right at its speed, resting its pause, leaving to the left; then it
// starts again off stage and calls its cycle hook. A cycle lasts
// 2 x width / speed + pause + delay seconds. A left-aligned text box that
// stands partly outside its parent, which clips it, shows only the
// characters that lie whole inside it, each where the whole text puts it:
// no letter is drawn cut by the parent's edge.
class CScrollingBox
{
public:
    using CCycleEnd = std::function<void()>;

    CScrollingBox() = default;
    // The box's rest is the window's place in the layout; it starts off
    // stage, waiting its delay unless it starts at once.
    CScrollingBox(CEGUI::Window* pWindow, float fSpeed, float fPause, float fDelay, bool bStartAtOnce,
                  CCycleEnd onCycleEnd = CCycleEnd());

    void Update(std::int32_t iDtMs);
    void Restart();
    // The window back at its rest, as the layout had it.
    void PutBack();

    CEGUI::Window* GetWindow() const { return m_pWindow; }
    float GetPosition() const { return m_fPosition; }
    float GetRest() const { return m_fRest; }

private:
    void Place();
    float Width() const;
    // The text box's characters whole inside the parent; the pixels the
    // window moves right so that the first of them stays in its place.
    float ShowWholeCharacters();
    void ShowFullText();

    CEGUI::Window* m_pWindow = nullptr;
    float m_fSpeed = 0.0f;
    float m_fPause = 0.0f;
    float m_fPauseTimer = 0.0f;
    float m_fDelay = 0.0f;
    float m_fDelayTimer = 0.0f;
    float m_fPosition = 0.0f;
    float m_fRest = 0.0f;
    CCycleEnd m_onCycleEnd;
    // The text box's whole text, and the part of it the box last showed
    // while the text stood partly outside (empty when it showed it all).
    CEGUI::String m_strText;
    CEGUI::String m_strCut;
    bool m_bCut = false;
};
} // namespace ShopAdvert
} // namespace Thalk
