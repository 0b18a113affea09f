/*
 * Builds network commands from orders given to actors and records them in the histories. An
 * actor's order runs through fixed steps: the actor is cast to a character, a command with that
 * character's id is taken from m_kNet, its parameter words are filled in place, and the finished
 * command is dumped. Commands that concern no actor skip the cast and the dump. A maker's true
 * doesn't prove that a command was made, since several answer true after skipping it. The last
 * functions look characters up, for dumping any command and for giving the local filter their
 * motion.
 */
#include "Thalk/Net/NetCommandMakers.h"

#include "Sdk/Common/Assert.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Net/NetManager.h"

#include <cmath>

namespace Thalk
{
namespace
{
CCharacter* AsCharacter(Sdk::CActor* pActor)
{
    // Null for an actor that is not a character; the makers rely on this to skip the command.
    return Sdk::DynamicCast<CCharacter>(pActor);
}

// The kind word of Hit: 0 a hero, 3 a trap, 1 anything else.
std::int32_t HitKind(const CCharacter& kTarget)
{
    // 2 is not given here: MakeHitMeca writes it itself, so this word also tells whether word 0 is
    // a character id or a mechanism index.
    if (kTarget.GetKind() == KIND_HERO)
        return 0;
    return kTarget.GetKind() == KIND_TRAP ? 3 : 1;
}

// The kind flag of 5, 9 and 15: 0 a hero, 1 anything else.
std::int32_t KindFlag(const CCharacter& kTarget)
{
    // A trap gives 1 here, where HitKind gives 3.
    return kTarget.GetKind() != KIND_HERO ? 1 : 0;
}

void AssertItemId(std::int32_t iItemId)
{
    SDK_ASSERT_TEXT(iItemId != -1, "_iItemId!=-1", "wrong item id");
}
} // namespace

CNetCommand* CNetCommandMakers::Make(std::int32_t iType, const CCharacter& kActor)
{
    // The command is filled through the returned pointer and no later call here hands it over, so
    // a maker should check its arguments before it calls this.
    CNetCommand& kCommand = m_kNet.MakeCommand(static_cast<std::uint32_t>(iType));
    kCommand.m_idActor = kActor.GetCharacterId();
    return &kCommand;
}

void CNetCommandMakers::DumpMade(const CNetCommand& kCommand, const CCharacter& kActor)
{
    // The parameters have to be set by now, since the command is dumped as it stands.
    const CNetCommandHistories::CCharacterInfo kInfo{kActor.GetName(), kActor.HasNoLife()};
    m_kHistories.Dump(kCommand, true, m_kNet.GetTurn(), &kInfo);
}

bool CNetCommandMakers::MakeGotoPos(Sdk::CActor* pActor, float fX, float fY)
{
    // False means no actor at all; an actor that is not a character gives true without a command.
    if (!pActor)
        return false;
    if (const CCharacter* pCharacter = AsCharacter(pActor))
    {
        CNetCommand* pCommand = Make(NETCMD_GOTOPOS, *pCharacter);
        pCommand->SetFloat(0, fX);
        pCommand->SetFloat(1, fY);
        DumpMade(*pCommand, *pCharacter);
    }
    return true;
}

bool CNetCommandMakers::MakeStop(Sdk::CActor* pActor)
{
    if (!pActor)
        return false;
    // Stop has no parameters to fill, so the new command is dumped at once.
    if (const CCharacter* pCharacter = AsCharacter(pActor))
        DumpMade(*Make(NETCMD_STOP, *pCharacter), *pCharacter);
    return true;
}

bool CNetCommandMakers::MakeStartRest(Sdk::CActor* pActor)
{
    if (!pActor)
        return false;
    if (const CCharacter* pCharacter = AsCharacter(pActor))
        DumpMade(*Make(NETCMD_STARTREST, *pCharacter), *pCharacter);
    return true;
}

bool CNetCommandMakers::MakeHit(Sdk::CActor* pActor, Sdk::CActor* pTarget)
{
    if (!pActor)
        return false;
    const CCharacter* pCharacter = AsCharacter(pActor);
    const CCharacter* pTargetCharacter = AsCharacter(pTarget);
    // Both must be characters before Make is called, or a command without a target would be left
    // behind. The answer is true either way.
    if (pCharacter && pTargetCharacter)
    {
        CNetCommand* pCommand = Make(NETCMD_HIT, *pCharacter);
        pCommand->SetInt(0, pTargetCharacter->GetCharacterId());
        pCommand->SetInt(1, HitKind(*pTargetCharacter));
        DumpMade(*pCommand, *pCharacter);
    }
    return true;
}

bool CNetCommandMakers::MakeHitMeca(Sdk::CActor* pActor, std::int32_t iMecaIndex)
{
    if (!pActor)
        return false;
    const CCharacter* pCharacter = AsCharacter(pActor);
    // NO_MECHANISM is handled like an actor that is not a character: no command, yet true.
    if (pCharacter && iMecaIndex != NO_MECHANISM)
    {
        CNetCommand* pCommand = Make(NETCMD_HIT, *pCharacter);
        pCommand->SetInt(0, iMecaIndex);
        pCommand->SetInt(1, 2);
        DumpMade(*pCommand, *pCharacter);
    }
    return true;
}

bool CNetCommandMakers::MakeUseFx(Sdk::CActor* pActor, std::int32_t iFxIndex)
{
    if (!pActor)
        return false;
    if (const CCharacter* pCharacter = AsCharacter(pActor))
    {
        CNetCommand* pCommand = Make(NETCMD_USEFX, *pCharacter);
        // The place of iFxIndex depends on the type: word 0 here, word 4 on a target, word 2 on a
        // mechanism or a point.
        pCommand->SetInt(0, iFxIndex);
        DumpMade(*pCommand, *pCharacter);
    }
    return true;
}

bool CNetCommandMakers::MakeUseFxOnTarget(Sdk::CActor* pActor, Sdk::CActor* pTarget, std::int32_t iFxIndex)
{
    if (!pActor)
        return false;
    const CCharacter* pCharacter = AsCharacter(pActor);
    const CCharacter* pTargetCharacter = AsCharacter(pTarget);
    if (pCharacter && pTargetCharacter)
    {
        CNetCommand* pCommand = Make(NETCMD_USEFX_ON_TARGET, *pCharacter);
        // Words 0 and 1 are not written here; the id and kind flag sit in words 2 and 3, as in
        // MakeUseItemOnTarget and MakeThrowOnTarget.
        pCommand->SetInt(2, pTargetCharacter->GetCharacterId());
        pCommand->SetInt(3, KindFlag(*pTargetCharacter));
        pCommand->SetInt(4, iFxIndex);
        DumpMade(*pCommand, *pCharacter);
    }
    return true;
}

bool CNetCommandMakers::MakeUseFxOnMeca(Sdk::CActor* pActor, std::int32_t iMecaIndex, std::int32_t iFxIndex)
{
    if (!pActor)
        return false;
    const CCharacter* pCharacter = AsCharacter(pActor);
    if (pCharacter && iMecaIndex != NO_MECHANISM)
    {
        CNetCommand* pCommand = Make(NETCMD_USEFX_ON_MECA, *pCharacter);
        pCommand->SetInt(0, iMecaIndex);
        // The same mechanism mark as in MakeHitMeca.
        pCommand->SetInt(1, 2);
        pCommand->SetInt(2, iFxIndex);
        DumpMade(*pCommand, *pCharacter);
    }
    return true;
}

bool CNetCommandMakers::MakeUseFxOnPoint(Sdk::CActor* pActor, float fX, float fY, std::int32_t iFxIndex)
{
    if (!pActor)
        return false;
    if (const CCharacter* pCharacter = AsCharacter(pActor))
    {
        CNetCommand* pCommand = Make(NETCMD_USEFX_ON_POINT, *pCharacter);
        pCommand->SetFloat(0, fX);
        pCommand->SetFloat(1, fY);
        pCommand->SetInt(2, iFxIndex);
        DumpMade(*pCommand, *pCharacter);
    }
    return true;
}

bool CNetCommandMakers::MakeUseItem(Sdk::CActor* pActor, std::int32_t iItemId)
{
    // Asserted ahead of the null test, so a wrong id is reported even without an actor.
    AssertItemId(iItemId);
    if (!pActor)
        return false;
    if (const CCharacter* pCharacter = AsCharacter(pActor))
    {
        CNetCommand* pCommand = Make(NETCMD_USEITEM, *pCharacter);
        pCommand->SetInt(0, iItemId);
        DumpMade(*pCommand, *pCharacter);
    }
    return true;
}

bool CNetCommandMakers::MakeUseItemOnTarget(Sdk::CActor* pActor, Sdk::CActor* pTarget, std::int32_t iItemId)
{
    AssertItemId(iItemId);
    if (!pActor)
        return false;
    const CCharacter* pCharacter = AsCharacter(pActor);
    const CCharacter* pTargetCharacter = AsCharacter(pTarget);
    if (pCharacter && pTargetCharacter)
    {
        CNetCommand* pCommand = Make(NETCMD_USEITEM_ON_TARGET, *pCharacter);
        // For a trap with id 40 and item 7, words 2 to 4 become 40, 1 and 7.
        pCommand->SetInt(2, pTargetCharacter->GetCharacterId());
        pCommand->SetInt(3, KindFlag(*pTargetCharacter));
        pCommand->SetInt(4, iItemId);
        DumpMade(*pCommand, *pCharacter);
    }
    return true;
}

bool CNetCommandMakers::MakeUseItemOnPoint(Sdk::CActor* pActor, float fX, float fY, std::int32_t iItemId)
{
    AssertItemId(iItemId);
    if (!pActor)
        return false;
    if (const CCharacter* pCharacter = AsCharacter(pActor))
    {
        CNetCommand* pCommand = Make(NETCMD_USEITEM_ON_POINT, *pCharacter);
        pCommand->SetFloat(0, fX);
        pCommand->SetFloat(1, fY);
        // The point fills the first two words as floats, which puts the item id in word 2 rather
        // than in word 0 as in MakeUseItem.
        pCommand->SetInt(2, iItemId);
        DumpMade(*pCommand, *pCharacter);
    }
    return true;
}

bool CNetCommandMakers::MakeUseMeca(Sdk::CActor* pActor, std::int32_t iMecaIndex)
{
    // Unlike in MakeHitMeca and MakeUseFxOnMeca, a missing mechanism answers false here.
    if (!pActor || iMecaIndex == NO_MECHANISM)
        return false;
    if (const CCharacter* pCharacter = AsCharacter(pActor))
    {
        CNetCommand* pCommand = Make(NETCMD_USEMECA, *pCharacter);
        pCommand->SetInt(0, iMecaIndex);
        DumpMade(*pCommand, *pCharacter);
    }
    return true;
}

bool CNetCommandMakers::MakeThrow(Sdk::CActor* pActor, float fX, float fY)
{
    if (!pActor)
        return false;
    if (const CCharacter* pCharacter = AsCharacter(pActor))
    {
        CNetCommand* pCommand = Make(NETCMD_THROW, *pCharacter);
        pCommand->SetFloat(0, fX);
        pCommand->SetFloat(1, fY);
        DumpMade(*pCommand, *pCharacter);
    }
    return true;
}

bool CNetCommandMakers::MakeThrowOnTarget(Sdk::CActor* pActor, Sdk::CActor* pTarget)
{
    // A null target answers false here, while a target that is not a character still gives true
    // without a command.
    if (!pActor || !pTarget)
        return false;
    const CCharacter* pCharacter = AsCharacter(pActor);
    const CCharacter* pTargetCharacter = AsCharacter(pTarget);
    if (pCharacter && pTargetCharacter)
    {
        CNetCommand* pCommand = Make(NETCMD_THROW_ON_TARGET, *pCharacter);
        pCommand->SetInt(2, pTargetCharacter->GetCharacterId());
        pCommand->SetInt(3, KindFlag(*pTargetCharacter));
        DumpMade(*pCommand, *pCharacter);
    }
    return true;
}

bool CNetCommandMakers::MakeTargetThrowableActor(Sdk::CActor* pActor, Sdk::CActor* pObject)
{
    if (!pActor)
        return false;
    const CCharacter* pCharacter = AsCharacter(pActor);
    const CCharacter* pThrowable = AsCharacter(pObject);
    if (pCharacter && pThrowable)
    {
        CNetCommand* pCommand = Make(NETCMD_TARGET_THROWABLE_ACTOR, *pCharacter);
        // Only the id is stored; no kind flag goes with it, unlike in MakeThrowOnTarget.
        pCommand->SetInt(0, pThrowable->GetCharacterId());
        DumpMade(*pCommand, *pCharacter);
    }
    return true;
}

bool CNetCommandMakers::MakeBuySpell(Sdk::CActor* pActor, std::int32_t iFxIndex, std::int32_t iSlot)
{
    // The cast decides the answer: an actor that is not a character gives false here, where the
    // other actor makers give true.
    const CCharacter* pCharacter = AsCharacter(pActor);
    if (!pCharacter)
        return false;
    CNetCommand* pCommand = Make(NETCMD_BUYSPELL, *pCharacter);
    pCommand->SetInt(0, iFxIndex);
    pCommand->SetInt(1, iSlot);
    DumpMade(*pCommand, *pCharacter);
    return true;
}

void CNetCommandMakers::MakeRandSync(std::uint32_t uiSeed)
{
    // Taken from m_kNet directly, as no character belongs to it: m_idActor stays as MakeCommand
    // left it and nothing is dumped. The same holds for the next two makers.
    m_kNet.MakeCommand(NETCMD_RANDSYNC).m_auiParams[0] = uiSeed;
}

void CNetCommandMakers::MakeRepairPositions(bool bHeroes, bool bMonsters, std::uint32_t uiCrcTurn)
{
    CNetCommand& kCommand = m_kNet.MakeCommand(NETCMD_REPAIR_POSITIONS);
    // Bit 0 stands for heroes and bit 1 for monsters: monsters alone give 2, both give 3, neither
    // gives 0.
    kCommand.m_auiParams[0] = (bHeroes ? 1u : 0u) | (bMonsters ? 2u : 0u);
    kCommand.m_auiParams[1] = uiCrcTurn;
}

void CNetCommandMakers::MakeNetSettings(std::int32_t iTurnMs, std::int32_t iResendMs, std::uint8_t uiLoss,
                                        std::int32_t iFlags)
{
    CNetCommand& kCommand = m_kNet.MakeCommand(NETCMD_NETSETTINGS);
    kCommand.SetInt(0, iTurnMs);
    kCommand.SetInt(1, iResendMs);
    // The loss is an unsigned byte and widens into the word without a sign, so it stays within 0
    // to 255.
    kCommand.m_auiParams[2] = uiLoss;
    kCommand.SetInt(3, iFlags);
}

CCharacter* CNetCommandMakers::FindCharacterById(CActorMatch* pMatch, std::int32_t iId, bool bSolo)
{
    SDK_ASSERT_TEXT(pMatch != nullptr, "GetGame()->GetActor()->GetMatch()", "No actor match to get hero from id");
    if (!pMatch)
        return nullptr;
    // Solo ignores the id and answers with the local hero, whatever character the command names.
    return bSolo ? pMatch->GetLocalHero() : pMatch->FindCharacterById(iId);
}

void CNetCommandMakers::DumpCommand(const CNetCommand& kCommand, bool bMade, CActorMatch* pMatch, bool bSolo)
{
    // pMatch is tested here first, so that a dump without a match doesn't trip the assertion in
    // FindCharacterById.
    const CCharacter* pCharacter = pMatch ? FindCharacterById(pMatch, kCommand.m_idActor, bSolo) : nullptr;
    CNetCommandHistories::CCharacterInfo kInfo;
    if (pCharacter)
        kInfo = {pCharacter->GetName(), pCharacter->HasNoLife()};
    // A null pointer tells Dump that no character was found, instead of passing it the unfilled
    // kInfo.
    m_kHistories.Dump(kCommand, bMade, m_kNet.GetTurn(), pCharacter ? &kInfo : nullptr);
}

void CNetCommandMakers::FilterLocalCommands(CNetCommandList& vkCommands, std::uint32_t uiSimTimeMs,
                                            std::uint32_t uiTurnMs, bool bCheckGotopos, CActorMatch* pMatch, bool bSolo)
{
    const auto fnMotion = [&](std::int32_t idActor, CGotoPosMotion& kMotion)
    {
        // Without a match or such a character the answer is false and kMotion stays untouched. In
        // solo every id leads to the local hero's motion.
        const CCharacter* pCharacter = pMatch ? FindCharacterById(pMatch, idActor, bSolo) : nullptr;
        if (!pCharacter)
            return false;
        const NiPoint3 kTarget = pCharacter->GetTargetPosition();
        const NiPoint3 kPosition = pCharacter->GetPosition();
        kMotion.m_bMoving = pCharacter->GetCurrentCommand().m_iKind == COMMAND_MOVING;
        // The height is left out: a target 3 away in x and 4 in y is 5 away, whatever its z.
        kMotion.m_fDistanceLeft = std::hypot(kTarget.x - kPosition.x, kTarget.y - kPosition.y);
        return true;
    };
    m_kFilter.Filter(vkCommands, uiSimTimeMs, uiTurnMs, bCheckGotopos, fnMotion);
}
} // namespace Thalk
