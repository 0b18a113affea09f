#pragma once

#include "Thalk/Net/Command/NetCommandFilter.h"
#include "Thalk/Net/Command/NetCommandHistory.h"

#include <cstdint>

namespace Sdk
{
class CActor;
}

namespace Thalk
{
class CActorMatch;
class CCharacter;
class CNetManager;

// The makers of the game commands: each writes one record into the network
// manager's local list, for the turn engine to send. The issuing actor comes
// first; a null actor answers false, an actor that is no character answers
// true and makes nothing. Mechanisms are given by their index in the
// mechanism list (-1: no mechanism), spells on sale by the FX index they hold.
class CNetCommandMakers
{
public:
    explicit CNetCommandMakers(CNetManager& kNet) : m_kNet(kNet) {}
    CNetCommandMakers(const CNetCommandMakers&) = delete;
    CNetCommandMakers& operator=(const CNetCommandMakers&) = delete;

    static constexpr std::int32_t NO_MECHANISM = -1;

    bool MakeGotoPos(Sdk::CActor* pActor, float fX, float fY);
    bool MakeStop(Sdk::CActor* pActor);
    bool MakeHit(Sdk::CActor* pActor, Sdk::CActor* pTarget);
    bool MakeHitMeca(Sdk::CActor* pActor, std::int32_t iMecaIndex);
    bool MakeUseFx(Sdk::CActor* pActor, std::int32_t iFxIndex);
    bool MakeUseFxOnTarget(Sdk::CActor* pActor, Sdk::CActor* pTarget, std::int32_t iFxIndex);
    bool MakeUseFxOnMeca(Sdk::CActor* pActor, std::int32_t iMecaIndex, std::int32_t iFxIndex);
    bool MakeUseFxOnPoint(Sdk::CActor* pActor, float fX, float fY, std::int32_t iFxIndex);
    // An item id of -1 asserts "wrong item id"; the command is still made.
    bool MakeUseItem(Sdk::CActor* pActor, std::int32_t iItemId);
    bool MakeUseItemOnTarget(Sdk::CActor* pActor, Sdk::CActor* pTarget, std::int32_t iItemId);
    bool MakeUseItemOnPoint(Sdk::CActor* pActor, float fX, float fY, std::int32_t iItemId);
    // False also without mechanism.
    bool MakeUseMeca(Sdk::CActor* pActor, std::int32_t iMecaIndex);
    bool MakeStartRest(Sdk::CActor* pActor);
    bool MakeThrow(Sdk::CActor* pActor, float fX, float fY);
    // False also without target.
    bool MakeThrowOnTarget(Sdk::CActor* pActor, Sdk::CActor* pTarget);
    bool MakeTargetThrowableActor(Sdk::CActor* pActor, Sdk::CActor* pObject);
    bool MakeBuySpell(Sdk::CActor* pActor, std::int32_t iFxIndex, std::int32_t iSlot);
    // The commands without actor, written into no history.
    void MakeRandSync(std::uint32_t uiSeed);
    void MakeRepairPositions(bool bHeroes, bool bMonsters, std::uint32_t uiCrcTurn);
    void MakeNetSettings(std::int32_t iTurnMs, std::int32_t iResendMs, std::uint8_t uiLoss, std::int32_t iFlags);

    // The character of the id in the match; in solo mode the local hero
    // whatever the id. Without match: asserts and answers null.
    static CCharacter* FindCharacterById(CActorMatch* pMatch, std::int32_t iId, bool bSolo);
    // Adds the command's history line; pMatch names the character (may be null).
    void DumpCommand(const CNetCommand& kCommand, bool bMade, CActorMatch* pMatch, bool bSolo);
    // Thins the local list before it leaves with a turn (the GotoPos filter).
    void FilterLocalCommands(CNetCommandList& vkCommands, std::uint32_t uiSimTimeMs, std::uint32_t uiTurnMs,
                             bool bCheckGotopos, CActorMatch* pMatch, bool bSolo);

    CNetCommandHistories& GetHistories() { return m_kHistories; }
    const CGotoPosFilter& GetGotoPosFilter() const { return m_kFilter; }

private:
    CNetCommand* Make(std::int32_t iType, const CCharacter& kActor);
    void DumpMade(const CNetCommand& kCommand, const CCharacter& kActor);

    CNetManager& m_kNet;
    CNetCommandHistories m_kHistories;
    CGotoPosFilter m_kFilter;
};
} // namespace Thalk
