/*
 * Runs a crate from creation to landing. Init takes the crate's name from its record, and OnLanded
 * uses that name to find the definition in CaseList and launch its FX, so the list must be loaded
 * by then. SetContent ties the crate to the spawn zone that made it, a link that Reset cuts before
 * the crate is used again.
 */
#include "Thalk/Game/Actors/Character/Cases/CaseActor.h"

#include "Sdk/App/Game.h"
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Log.h"
#include "Thalk/Game/Actors/Character/Cases/Case.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Mecanisms/MecaSpawnZone.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Thalk
{
namespace
{
// The text as a decimal integer; false for anything else (or out of range).
bool ReadIndex(const std::string& strText, std::int32_t& iOut)
{
    if (strText.empty())
        return false;
    // Cleared first because strtol sets errno on overflow but doesn't clear it on success. strtol
    // stops at the first character that can't belong to the number: "12" leaves pEnd at the final
    // zero and passes, while "12a" leaves it at the "a" and fails.
    errno = 0;
    char* pEnd = nullptr;
    const long lValue = std::strtol(strText.c_str(), &pEnd, 10);
    if (errno != 0 || *pEnd != '\0' || lValue < INT_MIN || lValue > INT_MAX)
        return false;
    iOut = static_cast<std::int32_t>(lValue);
    return true;
}
} // namespace

CaseActor::CaseActor()
{
    SetKind(KIND_CASE);
}

bool CaseActor::Init(const Sdk::CActorInit* pInit)
{
    const auto* pCaseInit = Sdk::DynamicCast<const CCaseActorInit>(pInit);
    if (!pCaseInit)
        return false;
    m_strCaseName = pCaseInit->m_strCaseName;
    SetName(m_strCaseName);
    return ThrowableActor::Init(pInit);
}

bool CaseActor::Reset(const Sdk::CActorInit* pInit)
{
    const auto* pCaseInit = Sdk::DynamicCast<const CCaseActorInit>(pInit);
    if (!pCaseInit || pCaseInit->m_strCaseName != m_strCaseName)
        return false;
    m_pSpawnZone = nullptr;
    return ThrowableActor::Reset(pInit);
}

void CaseActor::SetContent(const std::string& strContent)
{
    m_pSpawnZone = nullptr;
    const CMecanismManager* pManager = CMecanismManager::GetExisting();
    std::int32_t iIndex = -1;
    // Text that is no index, a missing manager and a mechanism of another class all end in a null
    // zone, as dynamic_cast of null gives null.
    CMecanism* pMecanism = pManager && ReadIndex(strContent, iIndex) ? pManager->GetMecanismByIndex(iIndex) : nullptr;
    m_pSpawnZone = dynamic_cast<MecaSpawnZone*>(pMecanism);
    SDK_ASSERT_TEXT(m_pSpawnZone, "false", "Not a SpawnZone????");
}

void CaseActor::OnRoundEnd()
{
    const NiPoint3 kAt = GetPosition();
    Drop(kAt.x, kAt.y, 0.0f, false, true);
}

void CaseActor::OnLanded()
{
    CActorMatch* pMatch = GetActorMatch();
    // RemoveThrowable must leave this object alive, as the rest of the method still uses it.
    if (IsBreakable() && pMatch)
        pMatch->RemoveThrowable(this);
    const Case* pCase = CaseList::GetInstance().Find(m_strCaseName);
    if (!pCase)
    {
        SDK_ASSERT_TEXT(false, "false", "Unable to find the data associated to " + m_strCaseName);
        return;
    }
    if (pCase->m_pOnThrowFx)
    {
        const NiPoint3 kPosition = GetPosition();
        const NiPoint3 kAt(kPosition.x, kPosition.y, 0.0f);
        FXManager::GetInstance().LaunchOnArea(1, GetThrower(), pCase->m_pOnThrowFx, kAt, kAt, nullptr);
        const CCharacter* pThrower = GetThrower();
        Sdk::CGame* pGame = Sdk::GetGame();
        Sdk::CLog::Printf(pGame ? pGame->GetLog() : nullptr, "Case %s lands: %s launched by %s at %3.3f %3.3f",
                          m_strCaseName.c_str(), pCase->m_pOnThrowFx->GetName().c_str(),
                          pThrower ? pThrower->GetName().c_str() : "nobody", static_cast<double>(kAt.x),
                          static_cast<double>(kAt.y));
    }
    ThrowableActor::OnLanded();
}
} // namespace Thalk
