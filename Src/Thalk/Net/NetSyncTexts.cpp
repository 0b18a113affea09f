// The synchronisation diagnostic texts of the game's network manager: the
// checksum line, the state dumps and the send/receive log. None of them
// takes part in the simulation.
#include "Sdk/App/Version.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Math/Random.h"
#include "Thalk/App/Game.h"
#include "Thalk/App/Product.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Game/GameActorsHost.h"
#include "Thalk/Game/Actors/Match/ActorMatch.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"
#include "Thalk/Net/NetCommandManager.h"

#include <cstring>

namespace Thalk
{
namespace
{
// Banner line of the section headings. It is a plain char pointer, so the builders wrap the first
// use in std::string to make the + with a literal compile.
const char* const STARS = "*********************************************************";

// Follows game, product and version one step at a time, as each may be null while the game starts
// or closes; a gap anywhere gives an empty text, and the version heading is still written.
std::string VersionText()
{
    const CGame* pGame = GetGame();
    const CProduct* pProduct = pGame ? pGame->GetProduct() : nullptr;
    const Sdk::CVersion* pVersion = pProduct ? pProduct->GetVersion() : nullptr;
    return pVersion ? pVersion->ToString() : std::string();
}

// Gives the raw bits of the float, so that two machines' values can be compared exactly where a
// rounded decimal could hide a small difference. For example 1.0f gives 3f800000 when printed with
// %08x. The copy goes through memcpy because reading a float through an integer pointer is
// undefined behaviour.
std::uint32_t FloatBits(float fValue)
{
    std::uint32_t uiBits = 0;
    std::memcpy(&uiBits, &fValue, sizeof(uiBits));
    return uiBits;
}

// Seed and index together tell how far the synchronised generator has run. It only reads them and
// draws no number, which would shift the sequence. Without a host or generator both print as 0.
// The line has no newline; the callers add it.
std::string RandomLine()
{
    const CGameActorsHost* pHost = GetGameActorsHost();
    const Sdk::CRandomMT* pRandom = pHost ? pHost->GetSyncRandom() : nullptr;
    return Sdk::Format("Random seed = %u Random index = %u ", pRandom ? pRandom->GetSeed() : 0u,
                       pRandom ? pRandom->GetIndex() : 0u);
}

// "StateFXNumber=%2d (" then "<name> : <bits> " per state FX, then ")".
std::string StateFxText(const CCharacter& kCharacter)
{
    const CCharacter::CStateFxMap& kMap = kCharacter.GetStateFxMap();
    // The count is the size of the map, empty entries included, while the loop skips those. A map
    // of three entries with one null prints 3 and then two names.
    std::string strText = Sdk::Format("StateFXNumber=%2d (", static_cast<int>(kMap.size()));
    for (const auto& [strName, pStateFx] : kMap)
        if (pStateFx)
            strText += Sdk::Format("%s : %08x ", strName.c_str(), FloatBits(pStateFx->GetCRC()));
    return strText + ")";
}

// Character id of the current command's target, or -1 when the command has none, so a missing
// target can't be mistaken for id 0.
std::int32_t TargetId(const CCharacter& kCharacter)
{
    const CCharacter* pTarget = kCharacter.GetCurrentCommand().m_kTarget.Get();
    return pTarget ? pTarget->GetCharacterId() : -1;
}

// The target type code of the diagnostic lines.
int TargetType(const CCharacter& kCharacter)
{
    const CCommandInfos& kCommand = kCharacter.GetCurrentCommand();
    const CCharacter* pTarget = kCommand.m_kTarget.Get();
    // A character target wins over a mechanism: the mechanism is looked at only when there is no
    // character. So 7 means a mechanism alone and 0 means no target of either sort.
    if (!pTarget)
        return kCommand.m_pMecanism ? 7 : 0;
    // The kind decides first, and the IsCase and IsTreasure tests are reached only by kinds not
    // listed here. Kind 9 gives 2 and kind 11 gives 4; an unlisted kind gives 5 or 6 by those
    // tests, or -1 when neither holds. Thus -1 means a target that fits no code, unlike the 0 for
    // no target.
    switch (pTarget->GetKind())
    {
    case 0:
        return 1;
    case 1:
    case 2:
    case 9:
    case 10:
        return 2;
    case 11:
        return 4;
    default:
        return pTarget->IsCase() ? 5 : (pTarget->IsTreasure() ? 6 : -1);
    }
}

// Folds the hero's items into one number, the sum of quantity times item id. Two of item 10 and
// one of item 5 give 2 * 10 + 1 * 5 = 25, whatever the order of the entries. A character that
// isn't a hero gives 0, the same as an empty inventory.
std::int32_t InventorySum(const CCharacter& kCharacter)
{
    const CHero* pHero = Sdk::DynamicCast<const CHero>(&kCharacter);
    if (!pHero)
        return 0;
    // The sum is unsigned so that a large total wraps around in a defined way; signed overflow
    // would be undefined. The cast on return is for the %d of the caller.
    std::uint32_t uiSum = 0;
    for (const CHeroItemEntry& kEntry : pHero->GetItems().GetEntries())
        uiSum += static_cast<std::uint32_t>(kEntry.m_iQuantity) * static_cast<std::uint32_t>(kEntry.m_kItem.m_iId);
    return static_cast<std::int32_t>(uiSum);
}

// Level 0 stands for a character that isn't a hero.
unsigned HeroLevel(const CCharacter& kCharacter)
{
    const CHero* pHero = Sdk::DynamicCast<const CHero>(&kCharacter);
    return pHero ? static_cast<unsigned>(pHero->GetLevel()) : 0u;
}

std::string StateName(const CCharacter& kCharacter)
{
    const Sdk::CState* pState = kCharacter.GetState();
    return pState ? pState->GetClassDesc()->GetName() : std::string("noState");
}

// Writes x and y only, so a difference in height doesn't show in this text; BuildStateDump prints
// z for the positions it lists. The + flag gives every number a sign, and the trailing space lets
// the caller append its next field directly.
std::string PositionsText(const CCharacter& kCharacter)
{
    const NiPoint3 kPosition = kCharacter.GetPosition();
    const NiPoint3& kGoto = kCharacter.GetNextWaypoint();
    const NiPoint3& kDestination = kCharacter.GetDestination();
    const NiPoint3& kLookAt = kCharacter.GetLookAtPoint();
    return Sdk::Format("Pos=(%+6.8f, %+6.8f) GotoPos=(%+6.8f, %+6.8f) GotoPosFinalDest=(%+6.8f, %+6.8f) "
                       "LookAtPos=(%+6.8f, %+6.8f) ",
                       kPosition.x, kPosition.y, kGoto.x, kGoto.y, kDestination.x, kDestination.y, kLookAt.x,
                       kLookAt.y);
}

// Writes the title, each line and then one more szEnd, which leaves a blank line after the block
// when szEnd is a newline. Title T with lines a and b gives "T\na\nb\n\n"; an empty list still
// writes the title and the blank line.
void AppendTextBlock(std::string& strText, const std::string& strTitle, const std::vector<std::string>& vstrLines,
                     const char* szEnd)
{
    strText += strTitle + szEnd;
    for (const std::string& strLine : vstrLines)
        strText += strLine + szEnd;
    strText += szEnd;
}
} // namespace

std::string CNetCommandManager::FormatCrcLine(const CNetCrc& kCrc) const
{
    // The briefing time is read from the match running here at the moment of the call, not from
    // kCrc. For a checksum that came from another player it is therefore still the local time; it
    // is 0 without a match.
    const CActorMatch* pMatch = GetActorMatch();
    const float fBriefing = pMatch ? pMatch->GetPreparationTimeLeft() : 0.0f;
    // Both groups are indexed by the same CRC_ constants. The level and inventory slots are
    // printed for heroes only, the state slot for monsters only.
    const CNetCrc::CGroup& h = kCrc.m_auiHeroes;
    const CNetCrc::CGroup& m = kCrc.m_auiMonsters;
    // The arguments are matched to the text by position alone, so a field must be added, moved or
    // removed in both places together. The two halves don't share one order: heroes list mana
    // before life, monsters life before mana. The state FX, mechanism and random event sums are in
    // hexadecimal, the other sums in decimal.
    return Sdk::Format(
        "Player  (%d) %12s CRC -> Random=%u Briefing Time = %fHeros Positions=%u Heros GeneralStatus=%u Heros "
        "LookAtStatus=%u Heros ManaStatus=%u Heros ManaMaxStatus=%u Heros LifeStatus=%u Heros LifeMaxStatus=%u "
        "Heros LevelStatus=%u Heros Speed=%u Heros Orientation=%u Heros TargetCell=%u Heros TargetCharacter=%u "
        "Heros StateFX=%08x Heros Inventory=%u Monsters Positions=%u Monsters State=%u Monsters Status=%u Monsters "
        "Life=%u Monsters LifeMax=%u Monsters Mana=%u Monsters ManaMax=%u Monsters LookAtPos=%u Monsters Speed=%u "
        "Monsters Orientation=%u Monsters TargetCell=%u Monsters TargetCharacter=%u Monsters StateFX=%08x "
        "MecanismManager =%08x RandomEvents =%08x ",
        int(kCrc.m_uiPlayer), GetSessionPlayerName(kCrc.m_uiPlayer).c_str(), kCrc.m_uiRandom, fBriefing, h[CRC_POSITIONS],
        h[CRC_STATUS], h[CRC_LOOK_AT], h[CRC_MANA], h[CRC_MANA_MAX], h[CRC_LIFE], h[CRC_LIFE_MAX], h[CRC_LEVEL],
        h[CRC_SPEED], h[CRC_ORIENTATION], h[CRC_TARGET_CELL], h[CRC_TARGET_CHARACTER], h[CRC_STATE_FX],
        h[CRC_INVENTORY], m[CRC_POSITIONS], m[CRC_STATE], m[CRC_STATUS], m[CRC_LIFE], m[CRC_LIFE_MAX], m[CRC_MANA],
        m[CRC_MANA_MAX], m[CRC_LOOK_AT], m[CRC_SPEED], m[CRC_ORIENTATION], m[CRC_TARGET_CELL], m[CRC_TARGET_CHARACTER],
        m[CRC_STATE_FX], kCrc.m_uiMecanisms, kCrc.m_uiRandomEvents);
}

// One line per hero, a blank line, then one line per monster, under the random generator's line.
// Everything is read from the live characters at the time of the call, so it describes the present
// state and not that of an earlier turn.
std::string CNetCommandManager::BuildStateDump() const
{
    std::string strText = RandomLine() + "\n";
    const std::list<CCharacter*>* pHeroes = GetCrcHeroes();
    const std::list<CCharacter*>* pMonsters = GetCrcMonsters();
    // A missing list counts as empty and the loop is skipped. The conditional yields a temporary
    // list, so the loop walks a copy of the pointers, kept alive until it ends; the characters
    // themselves aren't copied. Each pointer is used without a test, so the lists must hold no
    // null.
    for (const CCharacter* pHero : pHeroes ? *pHeroes : std::list<CCharacter*>())
    {
        const NiPoint3 kPosition = pHero->GetPosition();
        const NiPoint3 kTarget = pHero->GetTargetPosition();
        // A hero's character id is also the player id in the session, which is why it serves to
        // look up the player's name.
        strText += Sdk::Format(
            "Hero    (%2u) %12s %12s infos ->Team %u :  State=%s Pos=(%+6.6f, %+6.6f, %+6.6f) Orient=%3.3f "
            "Life=%8.3f/%8.3f Mana=%8.3f/%8.3f Level=%u Speed=%3.3f TargetPos=(%+6.6f, %+6.6f) "
            "TargetCharIndex=%2dTargetType=%2d  %s\n",
            unsigned(pHero->GetCharacterId()), GetSessionPlayerName(std::uint32_t(pHero->GetCharacterId())).c_str(),
            pHero->GetName().c_str(), unsigned(pHero->GetTeam()), StateName(*pHero).c_str(), kPosition.x, kPosition.y,
            kPosition.z, pHero->GetOrientation(), pHero->GetLife(), pHero->GetMaxLife(), pHero->GetMana(),
            pHero->GetMaxMana(), HeroLevel(*pHero), pHero->GetTravelSpeed(), kTarget.x, kTarget.y, TargetId(*pHero),
            TargetType(*pHero), StateFxText(*pHero).c_str());
    }
    strText += "\n";
    for (const CCharacter* pMonster : pMonsters ? *pMonsters : std::list<CCharacter*>())
    {
        const NiPoint3 kPosition = pMonster->GetPosition();
        const NiPoint3& kGoto = pMonster->GetNextWaypoint();
        const NiPoint3& kDestination = pMonster->GetDestination();
        const NiPoint3 kTarget = pMonster->GetTargetPosition();
        strText += Sdk::Format(
            "Monster (%2u) %12s infos ->Pos=(%+6.6f, %+6.6f, %+6.6f) GotoPos=(%+6.6f, %+6.6f, %+6.6f) "
            "PosFinalDest=(%+6.6f, %+6.6f, %+6.6f) Orient=%3.3f Life=%8.3f/%8.3f Mana=%8.3f/%8.3f Speed=%3.3f "
            "TargetPos=(%+6.6f, %+6.6f) TargetCharIndex=%2dTargetType=%2d  %s\n",
            unsigned(pMonster->GetCharacterId()), pMonster->GetName().c_str(), kPosition.x, kPosition.y, kPosition.z,
            kGoto.x, kGoto.y, kGoto.z, kDestination.x, kDestination.y, kDestination.z, pMonster->GetOrientation(),
            pMonster->GetLife(), pMonster->GetMaxLife(), pMonster->GetMana(), pMonster->GetMaxMana(),
            pMonster->GetTravelSpeed(), kTarget.x, kTarget.y, TargetId(*pMonster), TargetType(*pMonster),
            StateFxText(*pMonster).c_str());
    }
    return strText;
}

// The longer dump: heroes, their state FX durations, monsters, then the command lists and the turn
// log. Besides returning the text it writes a log line for every state FX of every hero, so each
// call adds to the log even if the result is thrown away.
std::string CNetCommandManager::BuildCrcStateText()
{
    std::string strText = RandomLine() + "\n";
    const std::list<CCharacter*>* pHeroes = GetCrcHeroes();
    const std::list<CCharacter*>* pMonsters = GetCrcMonsters();
    // Collected apart during the hero loop and appended after it, so that the hero lines stay
    // together and the durations follow as a block of their own.
    std::string strStateFxDebug;
    for (const CCharacter* pHero : pHeroes ? *pHeroes : std::list<CCharacter*>())
    {
        const std::string strPlayer = GetSessionPlayerName(std::uint32_t(pHero->GetCharacterId()));
        const NiPoint3 kTarget = pHero->GetTargetPosition();
        strText += Sdk::Format("Hero    (%2u) %12s %12s infos ->Team %u :  State=%s Orient=%3.8f Inventory=%d ",
                               unsigned(pHero->GetCharacterId()), strPlayer.c_str(), pHero->GetName().c_str(),
                               unsigned(pHero->GetTeam()), StateName(*pHero).c_str(), pHero->GetOrientation(),
                               InventorySum(*pHero));
        strText += PositionsText(*pHero);
        strText += Sdk::Format("Life=%8.3f/%8.3f Mana=%8.3f/%8.3f Level=%u Speed=%3.3f TargetPos=(%+6.8f, %+6.8f) ",
                               pHero->GetLife(), pHero->GetMaxLife(), pHero->GetMana(), pHero->GetMaxMana(),
                               HeroLevel(*pHero), pHero->GetTravelSpeed(), kTarget.x, kTarget.y);
        strText += Sdk::Format("TargetCharIndex=%2d ", TargetId(*pHero));
        std::string strFx = StateFxText(*pHero);
        strFx.back() = ')';
        strText += Sdk::Format("StateFXCRC=%2d (", static_cast<int>(pHero->GetStateFXCRC())) + strFx + "\n";
        strStateFxDebug += Sdk::Format("StateFx Debug for hero (%2u) %12s %12s :\n", unsigned(pHero->GetCharacterId()),
                                       strPlayer.c_str(), pHero->GetName().c_str());
        for (const auto& [strName, pStateFx] : pHero->GetStateFxMap())
        {
            if (!pStateFx)
                continue;
            Sdk::CLog::Printf(GetLog(), "Debug net manager : %s - Duration remaining : %8.3f - Crc :%08x",
                              strName.c_str(), pStateFx->m_fCurrentDuration, FloatBits(pStateFx->GetCRC()));
            // The returned text gets the name and duration; the bits of the checksum go to the log
            // line above, and to the hero's own line through StateFxText.
            strStateFxDebug += Sdk::Format("%s %8.3f\n", strName.c_str(), pStateFx->m_fCurrentDuration);
        }
    }
    strText += strStateFxDebug + "\n";
    for (const CCharacter* pMonster : pMonsters ? *pMonsters : std::list<CCharacter*>())
    {
        const NiPoint3 kTarget = pMonster->GetTargetPosition();
        // Null for a character in the list that isn't a CMonster; its two modes are then printed
        // as 0 and the other fields as usual.
        const CMonster* pAsMonster = Sdk::DynamicCast<const CMonster>(pMonster);
        strText += Sdk::Format("Monster (%2u) %12s infos ->Orient=%3.3f Life=%8.3f/%8.3f ",
                               unsigned(pMonster->GetCharacterId()), pMonster->GetName().c_str(),
                               pMonster->GetOrientation(), pMonster->GetLife(), pMonster->GetMaxLife());
        strText += PositionsText(*pMonster);
        strText += Sdk::Format("Mana=%8.3f/%8.3f Speed=%3.3f TargetPos=(%+6.8f, %+6.8f) TargetCharIndex=%2d\n",
                               pMonster->GetMana(), pMonster->GetMaxMana(), pMonster->GetTravelSpeed(), kTarget.x,
                               kTarget.y, TargetId(*pMonster));
        strText += Sdk::Format("StateFXCRC=%2d (", static_cast<int>(pMonster->GetStateFXCRC()));
        strText += Sdk::Format("StateFXNumber=%2d (", static_cast<int>(pMonster->GetStateFxMap().size()));
        strText += Sdk::Format(
            "CurrentState=%2d LastState=%2d PathSize=%2d StateFXCount=%2d ",
            pAsMonster ? pAsMonster->GetCurrentMode() : 0, pAsMonster ? pAsMonster->GetWishedMode() : 0,
            static_cast<int>(pMonster->GetPath().size()), static_cast<int>(pMonster->GetStateFxMap().size()));
        for (const auto& [strName, pStateFx] : pMonster->GetStateFxMap())
            if (pStateFx)
                strText += Sdk::Format("%s : %08x ", strName.c_str(), FloatBits(pStateFx->GetCRC()));
        strText += ")\n";
    }
    strText += std::string(STARS) + "\n********** BEGINING LOG SEND/RECEIVE FOR EACH PLAYER ****\n" + STARS + "\n";
    strText += Sdk::Format("---------- VersionNumber %s : \n", VersionText().c_str());
    // The empty title end puts the first command right under its title, where BuildSendReceiveLog
    // passes a newline and so gets an empty line between them.
    AppendCommandLists(strText, m_mapCommandsMade, m_mapCommandsReceived, "SendList", "ReceiveList", "");
    AppendCommandLists(strText, m_mapBuySpellMade, m_mapBuySpellReceived, "SendList BuySpell", "ReceiveList BuySpell",
                       "");
    strText += std::string(STARS) + "\n********** Function calls debugs                     ****\n" + STARS + "\n";
    return strText + GetTurnLogText();
}

// Writes one block for the commands made by the local player, then one for every actor in the
// received map. Made commands under another actor's id are passed over. If the local player has no
// entry in kMade, no send block appears at all, not even its title.
void CNetCommandManager::AppendCommandLists(std::string& strText, const CCommandTexts& kMade,
                                            const CCommandTexts& kReceived, const char* szMadeTitle,
                                            const char* szReceivedTitle, const char* szTitleEnd) const
{
    const std::string strLocal = GetSessionPlayerName(GetLocalPlayerId());
    for (const auto& [uiActor, vstrLines] : kMade)
        if (uiActor == GetLocalPlayerId())
            AppendTextBlock(strText, Sdk::Format("---------- %s %12s : %s", szMadeTitle, strLocal.c_str(), szTitleEnd),
                            vstrLines, "\n");
    for (const auto& [uiActor, vstrLines] : kReceived)
        AppendTextBlock(
            strText,
            Sdk::Format("---------- %s %12s : %s", szReceivedTitle, GetSessionPlayerName(uiActor).c_str(), szTitleEnd),
            vstrLines, "\n");
}

// Version, command lists and spell purchases, followed by the log kept from computing the
// checksum. It changes nothing and can be called repeatedly.
std::string CNetCommandManager::BuildSendReceiveLog(std::uint32_t uiTurn) const
{
    std::string strText = std::string(STARS) + "\n********** BEGINING LOG SEND/RECEIVE FOR EACH PLAYER ****\n" + STARS +
                          "\n" + Sdk::Format("---------- VersionNumber %s : \n", VersionText().c_str());
    AppendCommandLists(strText, m_mapCommandsMade, m_mapCommandsReceived, "SendList", "ReceiveList", "\n");
    strText += std::string(STARS) + "\n********** BEGINING LOG BUYSPELL FOR EACH PLAYER ****\n" + STARS + "\n";
    AppendCommandLists(strText, m_mapBuySpellMade, m_mapBuySpellReceived, "BuySpellSent", "BuySpellReceive", "\n");
    strText += std::string(STARS) + "\n************* Previous Log when computing NetCRC ********\n" + STARS + "\n";
    // In this mode the logs are kept per turn and uiTurn picks one; a turn without a log leaves
    // the section empty. Otherwise there is a single log and uiTurn has no effect.
    if (IsHPMode())
    {
        const auto it = m_mapCrcLogs.find(uiTurn);
        strText += it != m_mapCrcLogs.end() ? it->second : std::string();
    }
    else
        strText += m_strCrcLog;
    // The closing banner ends without a newline, so a caller that writes more after it must add
    // its own.
    strText += "\n" + std::string(STARS) + "\n*************  Fin du log du previous *******************\n" + STARS;
    return strText;
}
} // namespace Thalk
