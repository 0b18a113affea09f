#pragma once

#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/CharacterPtr.h"
#include "Thalk/Game/Actors/Character/SceneActor.h"
#include "Thalk/Utility/Identifiable.h"

#include <cstdint>
#include <string>

namespace Thalk
{
class CRenderer;

// The trigger filters of traps (and of FX targets), as "TriggerTarget" names them.
enum ETargetFilter : std::int32_t
{
    FILTER_FRIENDS = 0,
    FILTER_FRIENDS_NOT_ME = 1,
    FILTER_ENNEMIES = 2,
    FILTER_ALL = 3,
    FILTER_ENNEMIES_WITH_TRAPS = 4,
    FILTER_ALL_WITH_TRAPS = 5,
    FILTER_ALL_NOT_ME = 6,
    FILTER_ME = 7,
    FILTER_UNKNOWN = 8,
};

// Whether the candidate passes the filter relative to the reference
// character (a trap's owner): nobody without life, no treasure or crate,
// no other character immune to magic; any candidate without reference.
bool MatchesTargetFilter(const CCharacter* pCandidate, const CCharacter* pReference, std::int32_t iFilter);

// A trap laid by a hero's mine: it hides and arms once its hide timer has
// run out, then launches its FX at the heroes (and, for most filters, the
// monsters) within its trigger radius, and dies unless it is a totem.
class CTrapActor : public CCharacter, public Identifiable<CTrapActor>
{
    SDK_CLASS_DESC(CTrapActor, CCharacter)

public:
    // A hide timer of 0 in the file: the trap never hides, so never arms.
    static constexpr float NEVER_HIDES = 10000000.0f;
    static constexpr const char* INVISIBLE_STATE = "Invisible";

    CTrapActor();

    // The trap's definition file; false only for a null node. Each missing
    // key is reported and takes its default.
    bool LoadData(const Sdk::CDataTree* pNode, const std::string& strFile) override;
    void OnDeath(CCharacter* pKiller) override;
    bool StepSelf(const unsigned& uiDt) override;

    std::int32_t GetInstanceId() const { return Identifiable<CTrapActor>::GetId(); }
    void SetOwner(CCharacter* pOwner) { m_kOwner = pOwner; }
    CCharacter* GetOwner() const { return m_kOwner.Get(); }
    void SetFxName(const std::string& strName) { m_strFxName = strName; }
    std::string GetFxName() const { return m_strFxName; }
    bool IsTotem() const { return m_bTotem; }
    bool IsTriggered() const { return m_bTriggered; }
    float GetTriggerRadius() const { return m_fTriggerRadius; }
    std::int32_t GetTriggerFilter() const { return m_iTriggerFilter; }
    float GetHideTimer() const { return m_fHideTimer; }
    float GetLifeTime() const { return m_fLifeTime; }
    float GetLifeElapsed() const { return m_fLifeElapsed; }
    std::int32_t GetMaxNumber() const { return m_iMaxNumber; }
    // How many times the trap has launched its FX.
    std::int32_t GetLaunchCount() const { return m_iLaunches; }
    // A circle of the debug radius around a trap with a model and its three
    // axes (x, y, then z upwards), in the renderer's debug lines.
    void DrawDebug(CRenderer& kRenderer) const;
    static constexpr float DEBUG_RADIUS = 3.5f;

private:
    // The trigger test of a step; true when the trap fired.
    bool TestTrigger();
    // One launch of the trap's FX, set off by the character (none: by itself).
    void Launch(const CCharacter* pTrigger);

    CharacterPtr<CCharacter> m_kOwner;
    bool m_bTotem = false;
    std::string m_strFxName;
    float m_fTriggerRadius = 0.0f;
    std::int32_t m_iTriggerFilter = FILTER_UNKNOWN;
    float m_fLifeElapsed = 0.0f;
    float m_fLifeTime = 0.0f;
    float m_fHideTimer = 0.0f;
    bool m_bTriggered = false;
    std::int32_t m_iMaxNumber = 1;
    std::int32_t m_iLaunches = 0;
    CFadeNodeList m_kFadeNodes;
};
} // namespace Thalk
