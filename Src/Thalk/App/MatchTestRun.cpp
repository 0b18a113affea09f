/*
 * Plays a scripted match and writes down what happened, so that one run can be compared with
 * another. Parse turns the script's lines into one list per kind of event; Attach moves those
 * lists into the run, opens the outputs once and registers OnStep as the match's step observer. At
 * each step OnStep writes the checksums first, then hands out what is due, with one cursor per
 * list that only moves forward, so the lists must be sorted by turn. A screenshot takes two
 * stages: OnStep notes the match, and OnFrameUpdated draws it later.
 */
#include "Thalk/App/MatchTestRun.h"

#include "Platform/DirectInput/InputScript.h"
#include "Platform/Gamebryo/NiActorManager.h"
#include "Platform/Gamebryo/NiNode.h"
#include "Sdk/3d/3DVideoMode.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Math/Random.h"
#include "Thalk/App/CmdLine.h"
#include "Thalk/App/Game.h"
#include "Thalk/DataInfo/ItemCatalogue.h"
#include "Thalk/Game/Actors/Camera/ActorCamera.h"
#include "Thalk/Game/Actors/Character/Character.h"
#include "Thalk/Game/Actors/Character/Monster.h"
#include "Thalk/Game/Actors/Game/ActorGame.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXActor.h"
#include "Thalk/Game/Actors/Match/FX/FXSmall.h"
#include "Thalk/Game/Actors/Match/FX/MatchFxActors.h"
#include "Thalk/Game/Actors/Match/HeroCustomInfo.h"
#include "Thalk/Game/Actors/Renderer/ActorRenderer.h"
#include "Thalk/Game/ReplayManager/ReplayManager.h"
#include "Thalk/Gfx/Renderer.h"
#include "Thalk/Gui/Match/GuiMatch.h"
#include "Thalk/Net/NetManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>

namespace Thalk
{
namespace
{
// A match without session is played by player 0.
constexpr std::uint8_t LOCAL_PLAYER = 0;

// Binary mode keeps "\n" as one byte on every platform, so files of two runs compare byte for
// byte. An existing file is emptied. Null is returned when the file cannot be opened, which is
// what OpenOutputs tests.
std::unique_ptr<std::ofstream> OpenOutput(const std::string& strPath)
{
    auto pFile = std::make_unique<std::ofstream>(strPath, std::ios::binary | std::ios::trunc);
    return pFile->is_open() ? std::move(pFile) : nullptr;
}
// The whole text as a float ("nan" and "inf" included).
bool ParseFloat(const std::string& strText, float& fValue)
{
    // std::stof throws both when there is no number and when the value is out of a float's range,
    // so empty text and "1e999" end in the catch. Trailing characters do not throw: "1.5x" uses 3
    // of its 4 characters and is refused by the size comparison.
    try
    {
        std::size_t uiUsed = 0;
        fValue = std::stof(strText, &uiUsed);
        return uiUsed == strText.size();
    }
    catch (const std::exception&)
    {
        return false;
    }
}

// A 32-bit word: "f:<float>" its bits, else a decimal integer from
// -2147483648 to 4294967295.
bool ParseWord(const std::string& strText, std::uint32_t& uiWord)
{
    // The float goes through SetFloat of a scratch command, so the word gets the same form as the
    // coordinates of a "goto" order.
    if (strText.rfind("f:", 0) == 0)
    {
        float fValue = 0.0f;
        if (!ParseFloat(strText.substr(2), fValue))
            return false;
        CNetCommand kCommand;
        kCommand.SetFloat(0, fValue);
        uiWord = kCommand.m_auiParams[0];
        return true;
    }
    // Reading into a long long lets one range test cover signed and unsigned words. The read must
    // reach the end of the word: "12" does, "12x" stops at the x and is refused.
    std::istringstream kWord(strText);
    long long llValue = 0;
    if (!(kWord >> llValue) || !kWord.eof() || llValue < INT32_MIN || llValue > static_cast<long long>(UINT32_MAX))
        return false;
    // The conversion is modulo 2^32, so -1 becomes 4294967295 and both spellings give the same
    // word.
    uiWord = static_cast<std::uint32_t>(llValue);
    return true;
}
// The rest of a player line, "<part>=<index>" and "weapon=<index>" words, as
// the customisation text the hero creation reads; empty without words.
bool ParseLook(std::istringstream& kWords, std::string& strLook, std::string& strPlayerName)
{
    // Weapon and parts are gathered apart because the weapon is written first wherever it stands
    // on the line. A second "weapon=" replaces the first, while a repeated part is appended again.
    std::string strParts;
    std::string strWeapon;
    std::string strWord;
    while (kWords >> strWord)
    {
        const std::size_t uiEqual = strWord.find('=');
        if (uiEqual == std::string::npos)
            return false;
        const std::string strName = strWord.substr(0, uiEqual);
        // The name travels on the same line but is no part of the look, so it goes out by its own
        // parameter. Words are split at blanks, so a name cannot contain one; its length is
        // limited in bytes, not in characters.
        if (strName == "name")
        {
            strPlayerName = strWord.substr(uiEqual + 1);
            if (strPlayerName.empty() || strPlayerName.size() > CMatchScript::MAX_NAME_BYTES)
                return false;
            continue;
        }
        std::istringstream kIndex(strWord.substr(uiEqual + 1));
        int iIndex = -1;
        // "weapon" has to pass IsPartName like the other names. An empty index as in "weapon=", a
        // negative one, or one too large for an int refuses the whole line.
        if (!CHeroCustomInfo::IsPartName(strName) || !(kIndex >> iIndex) || !kIndex.eof() || iIndex < 0)
            return false;
        if (strName == "weapon")
            strWeapon = Sdk::Format("<weapon>%d</weapon>", iIndex);
        else
            strParts += Sdk::Format("<part name=\"%s\" index=\"%d\"/>", strName.c_str(), iIndex);
    }
    // With no such words strLook stays as the caller gave it, empty for a new player. "weapon=2"
    // alone gives "<custom><weapon>2</weapon></custom>".
    if (!strParts.empty() || !strWeapon.empty())
        strLook = "<custom>" + strWeapon + strParts + "</custom>";
    return true;
}
} // namespace

// Reads one entry per line; one bad line refuses the script, and strError then quotes that line
// with its number, counted from 1. The entries read before it stay in the lists, so a caller must
// not use them after false. Lists come out sorted by turn except m_vkOrders, which keeps the
// script's order until Attach sorts it.
bool CMatchScript::Parse(const std::string& strText, std::string& strError)
{
    m_vkOrders.clear();
    m_vkLevelCommands.clear();
    m_vkMonsters.clear();
    m_vkPlayers.clear();
    m_vuiScreenshotTurns.clear();
    m_vkPings.clear();
    m_vkInputs.clear();
    // Turn 0 stands for "none" in both fields: OnStep tests them against 0 before comparing them
    // with the step.
    m_uiQuitTurn = 0;
    m_uiEndTurn = 0;
    m_uiMatches = 1;
    m_bMatchesGiven = false;
    std::istringstream kLines(strText);
    std::string strLine;
    for (int iLine = 1; std::getline(kLines, strLine); ++iLine)
    {
        // Each line gets its own stream, so a failed read cannot affect the next line. The
        // extraction skips whitespace, including the "\r" that a CRLF file leaves at the end of
        // each line.
        std::istringstream kWords(strLine);
        std::string strFirst;
        if (!(kWords >> strFirst) || strFirst[0] == '#')
            continue;
        // Returns false itself, so that each check can report the line and leave Parse in one
        // statement.
        const auto Refuse = [&]
        {
            strError = Sdk::Format("line %d: %s", iLine, strLine.c_str());
            return false;
        };
        std::string strRest;
        if (strFirst == "player")
        {
            // The id is read as an int because extracting into an 8-bit integer would take a
            // single character, not a number. Id and team are range-checked while still wide and
            // narrowed only afterwards, so 256 is refused and does not wrap to 0.
            int iId = -1;
            CTestPlayer kPlayer{0, std::string(), 0, std::string(), std::string()};
            long long llTeam = -1;
            if (!(kWords >> iId >> kPlayer.m_strClass >> llTeam) || iId < 0 || iId > 255 || llTeam < 0 ||
                llTeam > static_cast<long long>(UINT32_MAX) || !ParseLook(kWords, kPlayer.m_strLook, kPlayer.m_strName))
                return Refuse();
            kPlayer.m_uiId = static_cast<std::uint8_t>(iId);
            kPlayer.m_uiTeam = static_cast<std::uint32_t>(llTeam);
            m_vkPlayers.push_back(kPlayer);
            continue;
        }
        if (strFirst == "matches")
        {
            // The count is taken as a word and read again from a stream of its own, where eof()
            // tells whether the whole word was a number. A further word on the line is refused.
            long long llCount = 0;
            std::string strCount;
            if (!(kWords >> strCount) || (kWords >> strRest))
                return Refuse();
            std::istringstream kCount(strCount);
            if (!(kCount >> llCount) || !kCount.eof() || llCount < 1 || llCount > static_cast<long long>(MAX_MATCHES))
                return Refuse();
            m_uiMatches = static_cast<std::uint32_t>(llCount);
            // Tells an explicit "matches 1" from the default of 1: Attach lets the run end after
            // its matches only in the first case, unless something else asks for it.
            m_bMatchesGiven = true;
            continue;
        }
        // From here on a line starts with its turn. "120 0 goto 10 -5" is turn 120, player 0, then
        // the order and its words.
        long long llTurn = -1;
        std::istringstream kTurn(strFirst);
        if (!(kTurn >> llTurn) || !kTurn.eof() || llTurn < 0 || llTurn > static_cast<long long>(MAX_TURN))
            return Refuse();
        const auto uiTurn = static_cast<std::uint32_t>(llTurn);
        std::string strWord;
        if (!(kWords >> strWord))
            return Refuse();
        if (strWord == "quit" || strWord == "end")
        {
            // A later line of the same word replaces the earlier one, as there is one turn for
            // each. "quit" stops the whole run, "end" only the match.
            if (kWords >> strRest)
                return Refuse();
            (strWord == "quit" ? m_uiQuitTurn : m_uiEndTurn) = uiTurn;
            continue;
        }
        if (strWord == "screenshot")
        {
            if (kWords >> strRest)
                return Refuse();
            // The same turn may be listed twice; OnStep takes all turns due at a step as one
            // picture.
            m_vuiScreenshotTurns.push_back(uiTurn);
            continue;
        }
        if (strWord == "level")
        {
            // The words are kept unchecked apart from there being at least one; they reach
            // RunLevelCommand as they stand when their turn comes.
            CLevelCommand kCommand{uiTurn, {}};
            while (kWords >> strRest)
                kCommand.m_vstrWords.push_back(strRest);
            if (kCommand.m_vstrWords.empty())
                return Refuse();
            m_vkLevelCommands.push_back(std::move(kCommand));
            continue;
        }
        if (strWord == "monster")
        {
            // Coordinates are taken as words first, since ParseFloat checks a whole word and also
            // knows "nan" and "inf". Those two are then refused here, so a monster has a finite
            // place.
            CMonsterPlacement kMonster{uiTurn, std::string(), 0.0f, 0.0f};
            std::string strX;
            std::string strY;
            if (!(kWords >> kMonster.m_strName >> strX >> strY) || (kWords >> strRest) ||
                !ParseFloat(strX, kMonster.m_fX) || !ParseFloat(strY, kMonster.m_fY) || !std::isfinite(kMonster.m_fX) ||
                !std::isfinite(kMonster.m_fY))
                return Refuse();
            m_vkMonsters.push_back(std::move(kMonster));
            continue;
        }
        // None of the keywords matched, so the second word has to be a player's number from 0 to
        // 255 and the third says what that player does.
        std::istringstream kPlayer(strWord);
        int iPlayer = -1;
        std::string strKind;
        if (!(kPlayer >> iPlayer) || !kPlayer.eof() || iPlayer < 0 || iPlayer > 255 || !(kWords >> strKind))
            return Refuse();
        if (strKind == "ping")
        {
            // Unlike a monster's place, a ping's coordinates may be "nan" or "inf". The kind must
            // fit in a byte, since it is narrowed to one below.
            std::string strX;
            std::string strY;
            int iKind = -1;
            CPing kPing{uiTurn, static_cast<std::uint8_t>(iPlayer), 0.0f, 0.0f, 0};
            if (!(kWords >> strX >> strY >> iKind) || (kWords >> strRest) || !ParseFloat(strX, kPing.m_fX) ||
                !ParseFloat(strY, kPing.m_fY) || iKind < 0 || iKind > 255)
                return Refuse();
            kPing.m_uiKind = static_cast<std::uint8_t>(iKind);
            m_vkPings.push_back(kPing);
            continue;
        }
        if (strKind == "input")
        {
            // The rest of the line is one event with its blanks kept. It is checked while the
            // script is read, so a wrong event refuses the script at load and does not fail in the
            // middle of a match.
            std::string strEvent;
            std::getline(kWords, strEvent);
            std::string strReason;
            if (strEvent.find_first_not_of(" \t\r") == std::string::npos ||
                !Platform::DirectInput::CInputScript::CheckLine(strEvent, strReason))
                return Refuse();
            m_vkInputs.push_back({uiTurn, static_cast<std::uint8_t>(iPlayer), strEvent});
            continue;
        }
        // The order of a player's turn, for the hero registered under its id.
        CActorMatch::CQueuedCommand kOrder{static_cast<std::uint8_t>(iPlayer), {}};
        // The command starts as a complete stop order, so "stop" has nothing more to set; "goto"
        // and "order" overwrite the type. The actor is the player's own number in all three.
        CNetCommand& kCommand = kOrder.m_kCommand;
        kCommand.m_iCommand = NETCMD_STOP;
        kCommand.m_idActor = iPlayer;
        if (strKind == "goto")
        {
            // Any float, so that a script can give the execution what a peer could.
            std::string strX;
            std::string strY;
            float fX = 0.0f;
            float fY = 0.0f;
            if (!(kWords >> strX >> strY) || !ParseFloat(strX, fX) || !ParseFloat(strY, fY))
                return Refuse();
            kCommand.m_iCommand = NETCMD_GOTOPOS;
            kCommand.SetFloat(0, fX);
            kCommand.SetFloat(1, fY);
        }
        else if (strKind == "order")
        {
            // Any type and words, as a peer could send them: "f:" marks a float word.
            std::string strType;
            std::uint32_t uiType = 0;
            if (!(kWords >> strType) || !ParseWord(strType, uiType))
                return Refuse();
            kCommand.m_iCommand = static_cast<std::int32_t>(uiType);
            // Words fill the parameters from the first one on; those not given keep the value the
            // command started with.
            std::size_t uiWord = 0;
            std::string strWord;
            while (kWords >> strWord)
            {
                // The size is compared before the index is used, so one word too many refuses the
                // line and never writes past the array.
                if (uiWord == kCommand.m_auiParams.size() || !ParseWord(strWord, kCommand.m_auiParams[uiWord++]))
                    return Refuse();
            }
        }
        else if (strKind != "stop")
            return Refuse();
        // The loop of "order" has already used up the line, so this catches extra words after
        // "goto" and "stop", such as a third coordinate.
        if (kWords >> strRest)
            return Refuse();
        m_vkOrders.push_back({uiTurn, kOrder});
    }
    // Sorting lets a script list its lines in any order. It has to be stable: entries of one turn
    // run in the order they were written, so turns 30, 10a, 10b become 10a, 10b, 30. The
    // screenshot turns are bare numbers, for which a plain sort gives the same result.
    std::stable_sort(m_vkLevelCommands.begin(), m_vkLevelCommands.end(),
                     [](const CLevelCommand& a, const CLevelCommand& b) { return a.m_uiTurn < b.m_uiTurn; });
    std::stable_sort(m_vkMonsters.begin(), m_vkMonsters.end(),
                     [](const CMonsterPlacement& a, const CMonsterPlacement& b) { return a.m_uiTurn < b.m_uiTurn; });
    std::sort(m_vuiScreenshotTurns.begin(), m_vuiScreenshotTurns.end());
    std::stable_sort(m_vkPings.begin(), m_vkPings.end(),
                     [](const CPing& a, const CPing& b) { return a.m_uiTurn < b.m_uiTurn; });
    std::stable_sort(m_vkInputs.begin(), m_vkInputs.end(),
                     [](const CInput& a, const CInput& b) { return a.m_uiTurn < b.m_uiTurn; });
    return true;
}

// Reads the whole file into memory and leaves the content to Parse. Members change only once the
// text has been read, so a file that cannot be read leaves the script as it was.
bool CMatchScript::Load(const std::string& strPath, std::string& strError)
{
    std::ifstream kFile(strPath, std::ios::binary);
    if (!kFile)
    {
        strError = "cannot read " + strPath;
        return false;
    }
    // The size is found by seeking to the end, and is checked before the buffer is allocated.
    // Binary mode makes it equal to the number of bytes read below. A file of exactly MAX_BYTES is
    // accepted.
    kFile.seekg(0, std::ios::end);
    const std::streamoff iSize = kFile.tellg();
    if (iSize < 0 || static_cast<std::uint64_t>(iSize) > MAX_BYTES)
    {
        strError = strPath + " is larger than a script may be";
        return false;
    }
    kFile.seekg(0, std::ios::beg);
    std::string strText(static_cast<std::size_t>(iSize), '\0');
    // A file that gives fewer bytes than its size promised fails here, so Parse never sees a text
    // padded with zero bytes.
    if (!kFile.read(strText.data(), iSize))
    {
        strError = "cannot read " + strPath;
        return false;
    }
    return Parse(strText, strError);
}

// Starts from a default Wizard as player 0 in team 1 and adds the script's players after it. The
// map is keyed by id, so a script line for player 0 replaces the default, and of two lines with
// one id the later wins.
NetPlayerMap CMatchTestRun::MakeDirectLaunchPlayers(const std::vector<CMatchScript::CTestPlayer>& vkPlayers)
{
    std::vector<CMatchScript::CTestPlayer> vkAll{{LOCAL_PLAYER, "Wizard", 1, std::string(), std::string()}};
    vkAll.insert(vkAll.end(), vkPlayers.begin(), vkPlayers.end());
    NetPlayerMap mapPlayers;
    for (const CMatchScript::CTestPlayer& kTest : vkAll)
    {
        NetPlayerInfo kPlayer;
        kPlayer.m_uiId = kTest.m_uiId;
        kPlayer.m_uiTeam = kTest.m_uiTeam;
        // No game center: the statistics tell the heroes apart by these.
        kPlayer.m_uiHeroId = kTest.m_uiId + 1u;
        // A player without "name=" is named after its id, for example "Player3" for id 3.
        kPlayer.m_sPlayerName =
            kTest.m_strName.empty() ? Sdk::Format("Player%u", static_cast<unsigned>(kTest.m_uiId)) : kTest.m_strName;
        kPlayer.m_sCharacterName = kTest.m_strClass;
        kPlayer.m_sHeroType = kTest.m_strClass;
        kPlayer.m_sHeroCustom = kTest.m_strLook;
        kPlayer.m_Inventory = MakeNetInventory(GetDirectLaunchInventory(kTest.m_strClass));
        mapPlayers[kPlayer.m_uiId] = kPlayer;
    }
    return mapPlayers;
}

// Reads the script for its players alone; Attach reads the same file again for the rest. A script
// that fails to load gives the default player here without a message, as Attach logs the reason
// and refuses the match.
NetPlayerMap CMatchTestRun::MakeDirectLaunchPlayers(const CCmdLine& kCmdLine)
{
    CMatchScript kScript;
    std::string strError;
    if (kCmdLine.m_matchScript.IsSet() && kScript.Load(kCmdLine.m_matchScriptValue.GetValue(), strError))
        return MakeDirectLaunchPlayers(kScript.m_vkPlayers);
    return MakeDirectLaunchPlayers(std::vector<CMatchScript::CTestPlayer>());
}

// Without the option the generator keeps the state it has. Seeding starts its sequence afresh, so
// whatever was drawn before this call does not carry over into the match.
void CMatchTestRun::SeedMatch(CGame& kGame, const CCmdLine& kCmdLine)
{
    if (!kCmdLine.m_matchSeed.IsSet())
        return;
    if (Sdk::CRandomMT* pRandom = kGame.GetSyncRandom())
        pRandom->Seed(kCmdLine.m_matchSeedValue.GetValue());
}

// One option is enough. A new test option has to be added to this list too, or a run given that
// option alone is not seen as asked for.
bool CMatchTestRun::IsAsked(const CGame& kGame, const CCmdLine& kCmdLine)
{
    return kGame.IsDirectLevelLaunch() || kCmdLine.m_matchScript.IsSet() || kCmdLine.m_matchChecksums.IsSet() ||
           kCmdLine.m_matchTurnLog.IsSet() || kCmdLine.m_matchSeed.IsSet() || kCmdLine.m_matchRecord.IsSet() ||
           kCmdLine.m_matchReplay.IsSet() || kCmdLine.m_matchCrcLines.IsSet() || kCmdLine.m_matchStats.IsSet();
}

// Prepares the run for one match, and can be called again for the next one. The observer is
// registered last, so when false is returned no step of this match reaches OnStep through it.
bool CMatchTestRun::Attach(CActorMatch& kMatch, const CCmdLine& kCmdLine)
{
    Sdk::CLog* pLog = m_kGame.GetLog();
    // NoteMatchEnded counts a match only while this is set, so it has to be set anew for every
    // match.
    m_bPlaying = true;
    m_bEndsAfterMatches = m_kGame.IsDirectLevelLaunch() || kCmdLine.m_matchReplay.IsSet();
    // The playback must already run at this point, as CMatchReplays::StartPlayback leaves it.
    // Going on without it would play an ordinary match under the name of the replay.
    if (kCmdLine.m_matchReplay.IsSet() && !CReplayManager::GetInstance().IsPlaying())
    {
        Sdk::CLog::Printf(pLog, "Match replay refused: %s cannot be played back",
                          kCmdLine.m_matchReplayValue.GetValue().c_str());
        return false;
    }
    // The script is loaded again for each match and every cursor goes back to its start, so each
    // match gets the same events from its own turn 0.
    if (kCmdLine.m_matchScript.IsSet())
    {
        CMatchScript kScript;
        std::string strError;
        if (!kScript.Load(kCmdLine.m_matchScriptValue.GetValue(), strError))
        {
            Sdk::CLog::Printf(pLog, "Match script refused: %s", strError.c_str());
            return false;
        }
        m_uiQuitTurn = kScript.m_uiQuitTurn;
        m_vkLevelCommands = std::move(kScript.m_vkLevelCommands);
        m_uiNextLevelCommand = 0;
        m_vkMonsters = std::move(kScript.m_vkMonsters);
        // Those of turn 0 at the load, as the level's spawn zones place theirs.
        m_uiNextMonster = CMatchScript::PlaceMonsters(kMatch, m_vkMonsters, 0, 0, pLog);
        m_uiEndTurn = kScript.m_uiEndTurn;
        m_uiMatches = kScript.m_uiMatches;
        // A quit turn or a "matches" line also makes the run end after its matches; an "end" turn
        // alone does not. What the launch already decided is kept.
        m_bEndsAfterMatches = m_bEndsAfterMatches || kScript.m_uiQuitTurn != 0 || kScript.m_bMatchesGiven;
        m_vuiScreenshotTurns = std::move(kScript.m_vuiScreenshotTurns);
        m_uiNextScreenshot = 0;
        m_vkPings = std::move(kScript.m_vkPings);
        m_uiNextPing = 0;
        m_vkInputs = std::move(kScript.m_vkInputs);
        m_uiNextInput = 0;
        m_vkOrders = std::move(kScript.m_vkOrders);
        // Parse leaves the orders unsorted, and MakeOrders stops at the first one not yet due, so
        // an early order behind a late one would wait for it. Orders of one turn keep the script's
        // order.
        std::stable_sort(m_vkOrders.begin(), m_vkOrders.end(),
                         [](const CActorMatch::CScriptedOrder& a, const CActorMatch::CScriptedOrder& b)
                         { return a.m_uiTurn < b.m_uiTurn; });
        m_uiNextOrder = 0;
    }
    // The outputs are opened for the first match only. Opening them again would empty the files
    // and lose the lines of the matches before.
    if (!m_bOutputsOpen && !OpenOutputs(kCmdLine))
        return false;
    m_bOutputsOpen = true;
    // The observer is handed a const match, but OnStep places monsters and ends the match, so the
    // lambda carries a pointer to the match that may change it. It also holds this object, which
    // must outlive the match's steps.
    kMatch.SetStepObserver([this, pMatch = &kMatch](const CActorMatch&) { OnStep(*pMatch); });
    return true;
}

// Opens the file of each option given; the assignments inside the conditions make an option that
// is set and a file that failed one test. The first failure is logged and ends the method, leaving
// the files opened before it open.
bool CMatchTestRun::OpenOutputs(const CCmdLine& kCmdLine)
{
    Sdk::CLog* pLog = m_kGame.GetLog();
    if (kCmdLine.m_matchChecksums.IsSet() && !(m_pChecksums = OpenOutput(kCmdLine.m_matchChecksumsValue.GetValue())))
    {
        Sdk::CLog::Printf(pLog, "Match checksums: cannot write %s", kCmdLine.m_matchChecksumsValue.GetValue().c_str());
        return false;
    }
    if (kCmdLine.m_matchStats.IsSet())
    {
        // An empty document, which the match's end fills.
        // The document is read back through the kit, which resolves a relative name its own way.
        m_strStatsPath = std::filesystem::absolute(kCmdLine.m_matchStatsValue.GetValue()).string();
        // This stream is local, so the file is closed again before the match writes its statistics
        // to the same path. Flushing inside the test shows a write error now and not at the
        // match's end.
        const std::unique_ptr<std::ofstream> pStats = OpenOutput(m_strStatsPath);
        if (!pStats || !(*pStats << "<MatchStats/>\n").flush())
        {
            Sdk::CLog::Printf(pLog, "Match statistics: cannot write %s", m_strStatsPath.c_str());
            return false;
        }
    }
    if (kCmdLine.m_matchCrcLines.IsSet() && !(m_pCrcLines = OpenOutput(kCmdLine.m_matchCrcLinesValue.GetValue())))
    {
        Sdk::CLog::Printf(pLog, "Match checksum lines: cannot write %s",
                          kCmdLine.m_matchCrcLinesValue.GetValue().c_str());
        return false;
    }
    if (kCmdLine.m_matchTurnLog.IsSet() && !(m_pTurnLog = OpenOutput(kCmdLine.m_matchTurnLogValue.GetValue())))
    {
        Sdk::CLog::Printf(pLog, "Match turn log: cannot write %s", kCmdLine.m_matchTurnLogValue.GetValue().c_str());
        return false;
    }
    // The lines logged so far are written before the sink is set, so the file has the lines of the
    // load first and the later ones after them.
    CNetManager* pNet = m_kGame.GetNetManager();
    if (m_pTurnLog && pNet)
    {
        // The lines of the load, then every later one as it is appended.
        for (const std::string& strLine : pNet->GetTurnLog())
            *m_pTurnLog << strLine;
        // The lambda holds its own share of the stream, which keeps the file open as long as the
        // sink exists, whatever happens to m_pTurnLog.
        pNet->SetTurnLogSink([pFile = m_pTurnLog](const std::string& strLine) { *pFile << strLine; });
    }
    return true;
}

// Gives the network manager each order due by this step. The test is "up to" and not "equal", so
// an order of turn 0 still goes out if the first step seen is 1. The cursor moves on after a
// refusal too: a dropped order is logged and not tried again.
void CMatchTestRun::MakeOrders(std::uint32_t uiStep)
{
    CNetManager* pNet = m_kGame.GetNetManager();
    for (; m_uiNextOrder < m_vkOrders.size() && m_vkOrders[m_uiNextOrder].m_uiTurn <= uiStep; ++m_uiNextOrder)
    {
        const CActorMatch::CQueuedCommand& kOrder = m_vkOrders[m_uiNextOrder].m_kCommand;
        if (!pNet || !pNet->MakePlayerCommand(kOrder.m_uiPlayer, kOrder.m_kCommand))
            Sdk::CLog::Printf(m_kGame.GetLog(),
                              "Match script: player %u plays in no turn of this run, order %d dropped",
                              static_cast<unsigned>(kOrder.m_uiPlayer), kOrder.m_kCommand.m_iCommand);
    }
}

// Sends only the pings of the local player. Those of other players are passed over without a
// message, so several machines can run one script and each ping is sent by the machine it belongs
// to.
void CMatchTestRun::SendPings(std::uint32_t uiStep)
{
    CNetManager* pNet = m_kGame.GetNetManager();
    for (; m_uiNextPing < m_vkPings.size() && m_vkPings[m_uiNextPing].m_uiTurn <= uiStep; ++m_uiNextPing)
    {
        const CMatchScript::CPing& kPing = m_vkPings[m_uiNextPing];
        if (pNet == nullptr || pNet->GetLocalPlayerId() != kPing.m_uiPlayer)
            continue;
        Sdk::CLog::Printf(m_kGame.GetLog(), "Match script: player %u pings (%g, %g) of kind %u",
                          static_cast<unsigned>(kPing.m_uiPlayer), static_cast<double>(kPing.m_fX),
                          static_cast<double>(kPing.m_fY), static_cast<unsigned>(kPing.m_uiKind));
        pNet->SendBlaze(kPing.m_fX, kPing.m_fY, kPing.m_uiKind);
    }
}

// Collects the due events of the local player and adds them in one call, so all events of a step
// are given with the same frame number. Events of other players are skipped, and the cursor passes
// them as well.
void CMatchTestRun::FeedInputs(std::uint32_t uiStep)
{
    const CNetManager* pNet = m_kGame.GetNetManager();
    std::string strLines;
    for (; m_uiNextInput < m_vkInputs.size() && m_vkInputs[m_uiNextInput].m_uiTurn <= uiStep; ++m_uiNextInput)
        if (pNet != nullptr && pNet->GetLocalPlayerId() == m_vkInputs[m_uiNextInput].m_uiPlayer)
            strLines += m_vkInputs[m_uiNextInput].m_strEvent + "\n";
    // Most steps have no input; returning here keeps them from adding an empty script and logging
    // a line.
    if (strLines.empty())
        return;
    Platform::DirectInput::CInputScript& kScript = Platform::DirectInput::CInputScript::Get();
    const int iFrame = kScript.GetFrame();
    std::istringstream kLines(strLines);
    std::string strError;
    if (kScript.AddEvents(kLines, "of the match script", iFrame, strError))
        Sdk::CLog::Printf(m_kGame.GetLog(), "Match script: input events of step %u from frame %d", uiStep, iFrame);
    else
        Sdk::CLog::Printf(m_kGame.GetLog(), "Match script: %s", strError.c_str());
}

// Shared by Attach, for turn 0, and OnStep, for the later turns. It keeps no position of its own:
// the caller passes the index to start from and must store the one returned, or the same monsters
// would be placed again.
std::size_t CMatchScript::PlaceMonsters(CActorMatch& kMatch, const std::vector<CMonsterPlacement>& vkMonsters,
                                        std::size_t uiNext, std::uint32_t uiTurn, Sdk::CLog* pLog)
{
    for (; uiNext < vkMonsters.size() && vkMonsters[uiNext].m_uiTurn <= uiTurn; ++uiNext)
    {
        const CMonsterPlacement& kMonster = vkMonsters[uiNext];
        // A full match tells its refusals itself, a few lines for any number.
        const bool bFull = kMatch.GetMonsters().size() >= CActorMatch::MAX_MONSTERS;
        // The full test above is taken before the attempt, so that a refusal can be told apart
        // from a wrong name. Only the latter is logged here.
        if (!kMatch.CreateMonsterByName(kMonster.m_strName, NiPoint3(kMonster.m_fX, kMonster.m_fY, 0.0f), 0, 0) &&
            !bFull)
            Sdk::CLog::Printf(pLog, "Match script: the monster %s is not placed", kMonster.m_strName.c_str());
    }
    return uiNext;
}

// An empty path means that no statistics were asked for. The flag takes the result of the write,
// so a failed write is tried again at the next step and a successful one is not repeated.
void CMatchTestRun::WriteStatsOnce(const CActorMatch& kMatch)
{
    // The match ends inside a step, the match's or the script's.
    if (kMatch.IsEnded() && !m_strStatsPath.empty() && !m_bStatsWritten)
        m_bStatsWritten = kMatch.WriteMatchStats(m_strStatsPath);
}

// Runs after each step of the match, and its order matters: the outputs are written before the
// script acts, so the line of step 120 shows the state before the events of turn 120 touch it.
void CMatchTestRun::OnStep(CActorMatch& kMatch)
{
    // Steps that still come after the quit turn are ignored, so the outputs end at that turn.
    if (m_bQuitReached)
        return;
    // One line per step, the step in decimal and the checksum as eight hex digits, as in "120
    // 0000beef". Flushing each line keeps what was written if the run breaks off, so the last line
    // shows how far it came.
    if (m_pChecksums)
        *m_pChecksums << Sdk::Format("%u %08x\n", kMatch.GetStepCount(), kMatch.ComputeChecksum()) << std::flush;
    // Called at every step; WriteCrcLine itself skips the steps that are no multiple of
    // CRC_LINE_PERIOD.
    if (m_pCrcLines)
        WriteCrcLine(kMatch.GetStepCount());
    // The sink only appends, so the lines of the turn are pushed out here, once per step.
    if (m_pTurnLog)
        m_pTurnLog->flush();
    MakeOrders(kMatch.GetStepCount());
    SendPings(kMatch.GetStepCount());
    FeedInputs(kMatch.GetStepCount());
    // As a level's mechanisms would, inside the step.
    while (m_uiNextLevelCommand < m_vkLevelCommands.size() &&
           m_vkLevelCommands[m_uiNextLevelCommand].m_uiTurn <= kMatch.GetStepCount())
        m_kGame.RunLevelCommand(m_vkLevelCommands[m_uiNextLevelCommand++].m_vstrWords);
    // As a spawn zone would, inside the step.
    m_uiNextMonster =
        CMatchScript::PlaceMonsters(kMatch, m_vkMonsters, m_uiNextMonster, kMatch.GetStepCount(), m_kGame.GetLog());
    // The picture is drawn once the frame's update has shown this step, and
    // no later step runs before it: what it shows and its lines agree.
    while (m_uiNextScreenshot < m_vuiScreenshotTurns.size() &&
           m_vuiScreenshotTurns[m_uiNextScreenshot] <= kMatch.GetStepCount())
    {
        // The cursor moves past every turn that is due while the match is noted once, so several
        // due turns give a single picture.
        m_pPictureMatch = &kMatch;
        ++m_uiNextScreenshot;
    }
    if (m_pPictureMatch)
        m_kGame.EndFrameSteps();
    // An exact comparison, so the match is ended at that one step and not again at the steps after
    // it.
    if (m_uiEndTurn != 0 && kMatch.GetStepCount() == m_uiEndTurn)
    {
        // Counted before the match is told to end: the playing flag is then already down, and a
        // second report of the same end adds nothing. The return below also skips the quit test,
        // so with both words on one turn the end is what happens.
        NoteMatchEnded();
        kMatch.OnMatchEnd();
        WriteStatsOnce(kMatch);
        return;
    }
    WriteStatsOnce(kMatch);
    // From here on it is the quit step: the final state is logged, with positions to six decimals
    // so that small differences between two runs show.
    if (m_uiQuitTurn == 0 || kMatch.GetStepCount() != m_uiQuitTurn)
        return;
    Sdk::CLog::Printf(m_kGame.GetLog(), "Match kind %d, preparation time left %3.6f", kMatch.GetMatchKind(),
                      static_cast<double>(kMatch.GetPreparationTimeLeft()));
    for (const CCharacter* pHero : kMatch.GetHeroes())
        Sdk::CLog::Printf(m_kGame.GetLog(), "Hero %s (%d) at %3.6f %3.6f", pHero->GetName().c_str(),
                          pHero->GetCharacterId(), static_cast<double>(pHero->GetPosition().x),
                          static_cast<double>(pHero->GetPosition().y));
    m_bQuitReached = true;
    // The sink is removed before the last flush, so lines the network manager adds while the
    // program closes down do not reach the file.
    if (CNetManager* pNet = m_kGame.GetNetManager(); pNet && m_pTurnLog)
    {
        pNet->SetTurnLogSink(nullptr);
        m_pTurnLog->flush();
    }
    m_kGame.EndRun();
}

// Takes the picture that OnStep asked for, now that the frame's update has moved the models to the
// step.
void CMatchTestRun::OnFrameUpdated()
{
    // The request is cleared before any check, so it is used up even when no picture can be taken,
    // and the next frame does not try it again.
    const CActorMatch* pMatch = m_pPictureMatch;
    m_pPictureMatch = nullptr;
    if (!pMatch)
        return;
    // The match may have been left since the step. The stored pointer is only compared with the
    // current match, and is followed once they are the same.
    const CActorGame* pRoot = GetActorGame();
    if (!pRoot || pRoot->GetMatch() != pMatch)
    {
        Sdk::CLog::Printf(m_kGame.GetLog(), "Screenshot: the match left before its picture");
        return;
    }
    TakeScreenshot(*pMatch);
}

// Draws and saves the picture, then logs where things should appear in it, so that a test can look
// for them by window position. All positions are read after the draw, with the size of the current
// video mode.
void CMatchTestRun::TakeScreenshot(const CActorMatch& kMatch)
{
    CActorGame* pRoot = GetActorGame();
    CActorRenderer* pRenderer = pRoot ? pRoot->GetRenderer() : nullptr;
    const Sdk::C3DVideoMode* pMode = pRenderer ? pRenderer->Get3DVideoMode() : nullptr;
    // DrawFrame is called inside the condition, so the frame is drawn before it is saved; a draw
    // that fails ends in the same message as a missing renderer.
    if (!pMode || !m_kGame.GetRenderer() || !m_kGame.GetRenderer()->DrawFrame())
    {
        Sdk::CLog::Printf(m_kGame.GetLog(), "Screenshot at step %u: no renderer", kMatch.GetStepCount());
        return;
    }
    pRenderer->TakeScreenshotOfKind(CActorRenderer::SCREENSHOT_PNG);
    const int iWidth = static_cast<int>(pMode->m_uiWidth);
    const int iHeight = static_cast<int>(pMode->m_uiHeight);
    Sdk::CLog::Printf(m_kGame.GetLog(), "Screenshot at step %u, %i x %i", kMatch.GetStepCount(), iWidth, iHeight);
    for (const CCharacter* pHero : kMatch.GetHeroes())
    {
        // From the feet to the top of the model's bounding sphere.
        const NiNode* pModel = pHero->GetObject() ? pHero->GetObject()->GetRoot() : nullptr;
        // A hero without a model has nothing in the picture and gets no line.
        if (!pModel)
            continue;
        const NiPoint3 kFeet = pModel->GetWorldTranslate();
        const NiBound& kBound = pModel->GetWorldBound();
        // The point stands straight above the feet, at the top height of the sphere: a centre at
        // height 1.0 with radius 1.2 gives 2.2.
        const NiPoint3 kTop(kFeet.x, kFeet.y, kBound.GetCenter().z + kBound.GetRadius());
        float afFeet[2] = {0.0f, 0.0f};
        float afTop[2] = {0.0f, 0.0f};
        // A hero is left out unless both ends have a window point, so no line carries the zeros
        // the arrays start with.
        if (!GetCameraWindowPoint(kFeet, iWidth, iHeight, afFeet[0], afFeet[1]) ||
            !GetCameraWindowPoint(kTop, iWidth, iHeight, afTop[0], afTop[1]))
            continue;
        // Where the simulation has the hero beside where its model is drawn.
        const NiPoint3 kStep = pHero->GetPosition();
        Sdk::CLog::Printf(
            m_kGame.GetLog(),
            "Screenshot hero %s (%d) from %.1f %.1f to %.1f %.1f, stepped at %.3f %.3f, drawn at %.3f %.3f",
            pHero->GetName().c_str(), pHero->GetCharacterId(), static_cast<double>(afFeet[0]),
            static_cast<double>(afFeet[1]), static_cast<double>(afTop[0]), static_cast<double>(afTop[1]),
            static_cast<double>(kStep.x), static_cast<double>(kStep.y), static_cast<double>(kFeet.x),
            static_cast<double>(kFeet.y));
    }
    // The effects drawn in the scene: each FX actor's model, with where the
    // simulation has it, and each state FX's shell on its carrier, by the
    // centre of its bounds and the window radius of its bounding sphere.
    const auto WriteModel = [&](const std::string& strWhat, const NiNode* pModel)
    {
        // A model without a parent hangs in no scene, and a culled one is not drawn. Neither can
        // be found in the picture, so neither is logged.
        if (!pModel || !pModel->GetParent() || pModel->GetAppCulled())
            return;
        const NiBound& kBound = pModel->GetWorldBound();
        const NiPoint3 kCentre = kBound.GetCenter();
        // The world radius is turned into window units by projecting a second point one radius
        // above the centre and measuring between the two. A centre at (400, 300) and a top at
        // (400, 260) give a radius of 40.
        const NiPoint3 kTop(kCentre.x, kCentre.y, kCentre.z + kBound.GetRadius());
        float afCentre[2] = {0.0f, 0.0f};
        float afTop[2] = {0.0f, 0.0f};
        if (!GetCameraWindowPoint(kCentre, iWidth, iHeight, afCentre[0], afCentre[1]) ||
            !GetCameraWindowPoint(kTop, iWidth, iHeight, afTop[0], afTop[1]))
            return;
        Sdk::CLog::Printf(m_kGame.GetLog(), "Screenshot %s at %.1f %.1f, radius %.1f", strWhat.c_str(),
                          static_cast<double>(afCentre[0]), static_cast<double>(afCentre[1]),
                          static_cast<double>(std::hypot(afTop[0] - afCentre[0], afTop[1] - afCentre[1])));
    };
    // An actor without an object passes null on, which WriteModel answers by writing nothing.
    const auto WriteEffect = [&](const std::string& strWhat, const CSceneActor& kActor)
    { WriteModel(strWhat, kActor.GetObject() ? kActor.GetObject()->GetRoot() : nullptr); };
    for (const FXActor* pFx : kMatch.GetFxActors().GetFxList())
    {
        const NiPoint3 kStep = pFx->GetPosition();
        // An actor without an FX is named by its model file, so its line can still be told from
        // others.
        WriteEffect(Sdk::Format("FX %s stepped at %.3f %.3f",
                                pFx->GetFx() ? pFx->GetFx()->GetName().c_str() : pFx->GetModelFile().c_str(),
                                static_cast<double>(kStep.x), static_cast<double>(kStep.y)),
                    *pFx);
    }
    for (const CMatchFxActors::CBriefMark& kMark : kMatch.GetFxActors().GetBriefMarks())
    {
        const NiNode* pModel = kMark.m_spObject->GetRoot();
        // A mark's place is read from its model. The zeros for a missing model are never logged,
        // since WriteModel drops a null model.
        const NiPoint3 kAt = pModel ? pModel->GetWorldTranslate() : NiPoint3(0.0f, 0.0f, 0.0f);
        WriteModel(Sdk::Format("brief mark at %.3f %.3f until %.3f", static_cast<double>(kAt.x),
                               static_cast<double>(kAt.y), static_cast<double>(kMark.m_fEndTime)),
                   pModel);
    }
    for (const StateFXActor* pState : kMatch.GetFxActors().GetStateFxList())
    {
        // A state FX may have lost its carrier; it is then logged on "nobody" with the id -1.
        const CCharacter* pCarrier = pState->GetCharacter();
        WriteEffect(Sdk::Format("state FX %s on %s (%d)", pState->GetStateName().c_str(),
                                pCarrier ? pCarrier->GetName().c_str() : "nobody",
                                pCarrier ? pCarrier->GetCharacterId() : -1),
                    *pState);
    }
    // The monsters, and the dead waiting for their removal, with the state
    // their model plays and whether it is drawn.
    const auto WriteMonster = [this](const char* szKind, const CSceneActor& kActor)
    {
        // Unlike the effects, a monster that is not drawn still gets its line, ending in "hidden",
        // so that the log accounts for every one in the lists.
        const NiNode* pModel = kActor.GetObject() ? kActor.GetObject()->GetRoot() : nullptr;
        // The list of delayed removals holds scene actors, which need not be characters. The cast
        // gives null for others, and they are logged as "?" with id -1 and life 0.
        const auto* pCharacter = Sdk::DynamicCast<const CCharacter>(&kActor);
        const Sdk::CState* pState = kActor.GetState();
        const NiPoint3 kAt = kActor.GetPosition();
        Sdk::CLog::Printf(m_kGame.GetLog(), "Screenshot %s %s (%d) at %.3f %.3f, life %.1f, %s, %s", szKind,
                          pCharacter ? pCharacter->GetName().c_str() : "?",
                          pCharacter ? pCharacter->GetCharacterId() : -1, static_cast<double>(kAt.x),
                          static_cast<double>(kAt.y), pCharacter ? static_cast<double>(pCharacter->GetLife()) : 0.0,
                          pState ? pState->GetClassDesc()->GetName().c_str() : "no state",
                          pModel && pModel->GetParent() && !pModel->GetAppCulled() ? "drawn" : "hidden");
    };
    for (const CCharacter* pMonster : kMatch.GetMonsters())
        WriteMonster("monster", *pMonster);
    // An entry whose actor is already gone is passed over, here and in the pose lines below.
    for (const CActorMatch::CDelayedRemoval& kLeaving : kMatch.GetDelayedRemovals())
        if (kLeaving.m_pActor)
            WriteMonster("leaving", *kLeaving.m_pActor);
    // How each drawn character's model stands: the sequence its model plays
    // (-1 for none), where its feet, head and weapon tip are in the window,
    // its head's height above its feet and the weapon's up (1 upright, 0 level).
    const auto WritePose = [&](const CSceneActor& kActor)
    {
        const Gfx::CObject* pObject = kActor.GetObject();
        NiNode* pModel = pObject ? pObject->GetRoot() : nullptr;
        const auto* pCharacter = Sdk::DynamicCast<const CCharacter>(&kActor);
        if (!pModel || !pCharacter || !pModel->GetParent() || pModel->GetAppCulled())
            return;
        // The pose is measured from these two nodes of the model, looked up by name. A model that
        // lacks either one gets no pose line.
        const NiAVObject* pHead = pModel->GetObjectByName("Bip01 Head");
        const NiAVObject* pHand = pModel->GetObjectByName("Bip01 R Hand");
        if (!pHead || !pHand)
            return;
        constexpr float WEAPON_LENGTH = 1.2f;
        // The hand's own z axis, turned into world space, is taken as the weapon's direction. It
        // has length 1, so its z alone tells the tilt. The tip lies 1.2 along it, times the hand's
        // scale: a hand at height 1.0, scale 1, pointing straight up, puts the tip at 2.2.
        const NiPoint3 kWeaponLine = pHand->GetWorldRotate() * NiPoint3::UNIT_Z;
        const NiPoint3 akPoints[] = {pModel->GetWorldTranslate(), pHead->GetWorldTranslate(),
                                     pHand->GetWorldTranslate() +
                                         kWeaponLine * (WEAPON_LENGTH * pHand->GetWorldScale())};
        // Holds x and y in turn for feet, head and weapon tip: point i is at 2i and 2i + 1, so the
        // head is at 2 and 3. One point without a window position drops the whole line.
        float afWindow[6] = {};
        for (unsigned int i = 0; i < 3; ++i)
            if (!GetCameraWindowPoint(akPoints[i], iWidth, iHeight, afWindow[2 * i], afWindow[2 * i + 1]))
                return;
        // A model without an actor manager plays no sequence and is logged with -1 as well.
        const NiActorManager* pActor = pObject->GetActorManager();
        const int iPlays = pActor && pActor->GetCurAnimation() != NiKFMTool::SEQUENCE_NONE
                               ? static_cast<int>(pActor->GetCurAnimation())
                               : -1;
        const Sdk::CState* pState = kActor.GetState();
        Sdk::CLog::Printf(m_kGame.GetLog(),
                          "Screenshot pose %s (%d) plays %d in %s, feet at %.1f %.1f, head at %.1f %.1f, "
                          "weapon tip at %.1f %.1f, head height %.2f, weapon up %.2f",
                          pCharacter->GetName().c_str(), pCharacter->GetCharacterId(), iPlays,
                          pState ? pState->GetClassDesc()->GetName().c_str() : "no state",
                          static_cast<double>(afWindow[0]), static_cast<double>(afWindow[1]),
                          static_cast<double>(afWindow[2]), static_cast<double>(afWindow[3]),
                          static_cast<double>(afWindow[4]), static_cast<double>(afWindow[5]),
                          static_cast<double>(akPoints[1].z - akPoints[0].z), static_cast<double>(kWeaponLine.z));
    };
    // Poses follow in the order of the earlier lines: heroes, monsters, then the dead waiting for
    // removal.
    for (const CCharacter* pHero : kMatch.GetHeroes())
        WritePose(*pHero);
    for (const CCharacter* pMonster : kMatch.GetMonsters())
        WritePose(*pMonster);
    for (const CActorMatch::CDelayedRemoval& kLeaving : kMatch.GetDelayedRemovals())
        if (kLeaving.m_pActor)
            WritePose(*kLeaving.m_pActor);
    // The heroes' lives and the HUD as the picture shows it: its bars can be
    // read back against them.
    for (const CCharacter* pHero : kMatch.GetHeroes())
        Sdk::CLog::Printf(m_kGame.GetLog(), "Screenshot hero life %s (%d) %.3f of %.3f", pHero->GetName().c_str(),
                          pHero->GetCharacterId(), static_cast<double>(pHero->GetLife()),
                          static_cast<double>(pHero->GetMaxLife()));
    if (const CGuiMatch* pHud = kMatch.GetHud())
        pHud->WriteShownWindows(m_kGame.GetLog());
}
} // namespace Thalk

namespace Thalk
{
// Counts the end of the attached match. More than one place may report the same end; the first
// call lowers the flag, and the others return until Attach raises it for the next match.
void CMatchTestRun::NoteMatchEnded()
{
    if (!m_bPlaying)
        return;
    m_bPlaying = false;
    ++m_uiMatchesEnded;
    // The count is raised first, so the first match of three is logged as "Match 1 of 3 ends".
    Sdk::CLog::Printf(m_kGame.GetLog(), "Match %u of %u ends", m_uiMatchesEnded, m_uiMatches);
}
} // namespace Thalk
