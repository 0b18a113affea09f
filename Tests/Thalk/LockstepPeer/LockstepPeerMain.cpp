// One player of a lockstep match in its own process, for the multi-process
// lockstep tests: the game's network manager (its turn engine and command
// manager on the kit session) with a command source drawn from a seed and a
// receiver that writes every executed command to an execution log.
//
// lockstep-peer host|client <facilitator port> <host port> <name> <players>
//     <time limit ms> <pulsed|classic|forward> <turns> <seed> <log file>
//     [unreliable] [frame <ms>] [stall <turn> <ms>] [desync <turn>]
//     [forge <turn> <player> <records>] [forgeall <turn>] [liecrc <turn>]
//
// Once the session holds every player it switches the lockstep on (as the
// match-play state does) and runs the game's fixed-step loop, one 50 ms step
// slot per frame, so the turns pass faster than real time: a frame takes at
// least 1 ms, or the "frame" time (a held step counts towards the resend
// period, so frames much shorter than a step resend much more often than the
// game does). "unreliable" sends with the flags of "UsePacketReliable" 0 (the
// resends stay on); "stall" sleeps once, without servicing anything, when the
// turn is reached; "desync" changes the life of player 1's hero on this peer
// alone once the turn is reached; "forge" sends, once the turn is reached,
// a classic turn batch of <records> commands of its own hero for a turn
// eight ahead to <player> alone; "forgeall" sends, at every turn from <turn>
// on and to every other player, turn batches of one command of its own hero
// for a turn 2 to 20 past the one it sent last, for its last executed turn
// and for turn 2^31; "liecrc" adds 5 to the Positions word of its
// checksum record of that turn. Every player has a hero here (life 500,
// teams alternating), whose orientation each executed command of its player
// sets and whose position moves at every step by a speed its commands set:
// the state checksum of the match is these heroes, and the execution log
// holds their positions' bits after every turn.
// On stdout, one line each: "INDEX n" once in the session, "SYNC" when the
// lockstep start succeeded, "DONE" once the log of the first <turns> turns is
// written, with "DUPLICATES n" (turns that came twice) before it, and "LEFT n"
// when player n leaves, "DESYNC <mismatches> <players>" when the checksums
// were declared different (the failure reports go beside the log file). It
// ends when its stdin closes (code 0 once done or desynchronised, 3 before)
// and gives up at the time limit (code 2).
#include "Platform/Win32/FileReplace.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/LogOutput.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Utility/Any.h"
#include "Support/PeerInput.h"
#include "Support/PeerSession.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Game/Actors/Game/StateMsgs.h"
#include "Thalk/Net/Command/NetCommandExecution.h"
#include "Thalk/Net/NetCommandManager.h"
#include "Thalk/Net/NetEvents.h"

#include <filesystem>
#include <list>
#include <memory>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
using CClock = std::chrono::steady_clock;

constexpr std::uint32_t STEP_MS = Thalk::CNetManager::STEP_MS;
// The shortest turn the settings allow.
constexpr std::uint32_t TURN_MS = Thalk::CNetManager::MIN_TURN_DURATION;
// The game steps its systems (the "Net" system among them) only past this turn.
constexpr std::uint32_t FIRST_STEPPED_TURN = 3;
// The session's host is always player 1.
constexpr unsigned SESSION_HOST = 1;

void Say(const std::string& strLine)
{
    std::printf("%s\n", strLine.c_str());
    std::fflush(stdout);
}

// The manager's log lines, kept for the file written beside the execution log.
class CKeptOutput : public Sdk::CLogOutput
{
public:
    bool Output(const std::string& strText) override
    {
        m_strText += strText;
        if (strText.find("a duplicate") != std::string::npos)
            ++m_uiDuplicates;
        return true;
    }

    std::string m_strText;
    unsigned m_uiDuplicates = 0;
};

// Every player plays the hero whose id is its player id. Each command that
// reaches execution becomes one line: the turn it runs in, the player whose
// turn carried it (the hero's player, the host for the host's commands) and
// its 28 bytes.
// The heroes of the match, one per player, by player id from 1.
class CHarnessHeroes
{
public:
    static constexpr float LIFE = 500.0f;

    explicit CHarnessHeroes(std::size_t uiPlayers)
    {
        Sdk::CDataTree kData("Hero");
        for (const char* szKey : {"PV", "PM"})
        {
            auto pNode = std::make_unique<Sdk::CDataTree>(szKey);
            pNode->m_Value = LIFE;
            kData.AddChild(std::move(pNode));
        }
        for (std::size_t i = 1; i <= uiPlayers; ++i)
        {
            m_vpHeroes.push_back(std::make_unique<Thalk::CHero>());
            Thalk::CHero& kHero = *m_vpHeroes.back();
            kHero.LoadData(&kData, "harness");
            kHero.SetPlayerId(static_cast<std::int32_t>(i));
            kHero.SetTeam(static_cast<std::int32_t>(1 + i % 2));
            kHero.SetLife(LIFE);
            m_kList.push_back(&kHero);
        }
    }
    Thalk::CHero* Find(std::int32_t iPlayer) const
    {
        return iPlayer >= 1 && static_cast<std::size_t>(iPlayer) <= m_vpHeroes.size()
                   ? m_vpHeroes[static_cast<std::size_t>(iPlayer - 1)].get()
                   : nullptr;
    }
    const std::list<Thalk::CCharacter*>& GetList() const { return m_kList; }

    // The heroes' own positions, stepped here (the harness has no world).
    void SetSpeed(std::int32_t iPlayer, std::uint32_t uiWord)
    {
        if (Find(iPlayer))
            m_vfSpeed[std::size_t(iPlayer - 1)] = static_cast<float>(uiWord % 997u) * 0.000731f;
    }
    void Step()
    {
        for (std::size_t i = 0; i < m_vfPosition.size(); ++i)
            m_vfPosition[i] = std::fmod(m_vfPosition[i] + m_vfSpeed[i], 50.0f);
    }
    // Snapped to tenths, as the match's repair does.
    void Quantize()
    {
        for (float& fPosition : m_vfPosition)
            fPosition = 0.1f * std::trunc(fPosition / 0.1f);
    }
    float PositionSum() const
    {
        float fSum = 0.0f;
        for (const float fPosition : m_vfPosition)
            fSum += fPosition;
        return fSum;
    }
    std::string PositionBits() const
    {
        std::string strText;
        for (const float fPosition : m_vfPosition)
        {
            std::uint32_t uiBits = 0;
            std::memcpy(&uiBits, &fPosition, sizeof(uiBits));
            strText += Sdk::Format(" %08x", uiBits);
        }
        return strText;
    }

private:
    std::vector<float> m_vfPosition = std::vector<float>(16, 0.0f);
    std::vector<float> m_vfSpeed = std::vector<float>(16, 0.0f);

    std::vector<std::unique_ptr<Thalk::CHero>> m_vpHeroes;
    std::list<Thalk::CCharacter*> m_kList;
};

class CExecutionLog : public Thalk::INetCommandReceiver
{
public:
    CExecutionLog(const Thalk::CNetManager& kNet, CHarnessHeroes& kHeroes) : m_kNet(kNet), m_kHeroes(kHeroes) {}

    void RecordCommand(const Thalk::CNetCommand& kCommand) override
    {
        // The manager's turn is the last executed one.
        const std::uint32_t uiTurn = m_kNet.GetTurn() + 1;
        const unsigned uiPlayer = Thalk::IsCharacterNetCommand(kCommand.m_iCommand)
                                      ? static_cast<unsigned>(kCommand.m_idActor)
                                      : SESSION_HOST;
        std::uint8_t auiBytes[Thalk::CNetCommand::SIZE];
        kCommand.Pack(auiBytes);
        std::string strLine = Sdk::Format("%04u %u ", uiTurn, uiPlayer);
        for (const std::uint8_t uiByte : auiBytes)
            strLine += Sdk::Format("%02x", uiByte);
        m_vkLines.push_back({uiTurn, strLine + "\n"});
    }
    bool GetPlayerHeroId(std::uint8_t uiPlayer, std::int32_t& iHeroId) const override
    {
        iHeroId = uiPlayer;
        return true;
    }
    bool ReceiveCharacterCommand(const Thalk::CNetCommand& kCommand) override
    {
        if (Thalk::CHero* pHero = m_kHeroes.Find(kCommand.m_idActor))
            pHero->SetOrientation(static_cast<float>(kCommand.m_auiParams[0] % 628u) * 0.01f);
        m_kHeroes.SetSpeed(kCommand.m_idActor, kCommand.m_auiParams[1]);
        return true;
    }
    // The heroes' positions once turn uiTurn has run.
    void RecordState(std::uint32_t uiTurn)
    {
        m_vkLines.push_back({uiTurn, Sdk::Format("%04u state", uiTurn) + m_kHeroes.PositionBits() + "\n"});
    }
    bool ReceiveRandSync(std::uint32_t) override { return true; }

    // The lines of the turns up to uiLast.
    std::string UpTo(std::uint32_t uiLast) const
    {
        std::string strText;
        for (const CLine& kLine : m_vkLines)
        {
            if (kLine.m_uiTurn <= uiLast)
                strText += kLine.m_strText;
        }
        return strText;
    }

private:
    struct CLine
    {
        std::uint32_t m_uiTurn;
        std::string m_strText;
    };
    const Thalk::CNetManager& m_kNet;
    CHarnessHeroes& m_kHeroes;
    std::vector<CLine> m_vkLines;
};

class CHarnessNet final : public Thalk::CNetCommandManager
{
public:
    void PostEvent(Sdk::CStateMsg& message) override
    {
        if (Sdk::DynamicCast<Thalk::CStateMsgNetworkSyncSucceed>(&message) != nullptr)
            Say("SYNC");
    }
    void PostGuiMessage(Sdk::CStateMsg&) override {}
    void OnConnectComplete(bool bSuccess) override
    {
        m_bJoined = bSuccess;
        Thalk::CNetCommandManager::OnConnectComplete(bSuccess);
    }
    void OnDestroyPlayer(std::uint32_t uiIndex, const std::string& strName) override
    {
        Say("LEFT " + std::to_string(uiIndex));
        Thalk::CNetCommandManager::OnDestroyPlayer(uiIndex, strName);
    }

    // The match of this harness is its heroes.
    bool ComputeCrc(Thalk::CNetCrc& kCrc) override
    {
        if (!m_pHeroes)
            return false;
        Thalk::ComputeCharacterCrc(m_pHeroes->GetList(), {}, kCrc);
        kCrc.m_auiHeroes[Thalk::CRC_POSITIONS] =
            static_cast<std::uint32_t>(Thalk::QuantizeValue(std::fabs(m_pHeroes->PositionSum())));
        if (m_uiLieTurn != 0 && kCrc.m_uiTurn == m_uiLieTurn)
            kCrc.m_auiHeroes[Thalk::CRC_POSITIONS] += 5;
        return true;
    }
    void RepairPositions(bool bHeroes, bool) override
    {
        if (m_pHeroes && bHeroes)
            m_pHeroes->Quantize();
    }
    const std::list<Thalk::CCharacter*>* GetCrcHeroes() const override
    {
        return m_pHeroes ? &m_pHeroes->GetList() : nullptr;
    }
    void PostSyncFailure(Thalk::CNetEventNetworkSyncFailure& event) override
    {
        m_bDesynchronised = true;
        Say("DESYNC " + std::to_string(GetCrcMismatchCount()) + " " + std::to_string(event.m_vstrDesyncPlayers.size()));
    }

    bool m_bJoined = false;
    bool m_bDesynchronised = false;
    CHarnessHeroes* m_pHeroes = nullptr;
    std::uint32_t m_uiLieTurn = 0;
};

struct COptions
{
    bool m_bHost = false;
    int m_iFacilitatorPort = 0;
    int m_iHostPort = 0;
    std::string m_strName;
    std::size_t m_uiPlayers = 0;
    int m_iTimeLimitMs = 0;
    std::string m_strMode;
    std::uint32_t m_uiTurns = 0;
    std::uint32_t m_uiSeed = 0;
    std::string m_strLogFile;
    bool m_bUnreliable = false;
    int m_iFrameMs = 1;
    std::uint32_t m_uiStallTurn = 0;
    int m_iStallMs = 0;
    std::uint32_t m_uiDesyncTurn = 0;
    std::uint32_t m_uiForgeTurn = 0;
    std::uint32_t m_uiForgeTarget = 0;
    std::uint32_t m_uiForgeRecords = 0;
    std::uint32_t m_uiForgeAllTurn = 0;
    std::uint32_t m_uiLieTurn = 0;
};

bool ReadOptions(int argc, char** argv, COptions& kOptions)
{
    if (argc < 11)
        return false;
    kOptions.m_bHost = std::strcmp(argv[1], "host") == 0;
    kOptions.m_iFacilitatorPort = std::atoi(argv[2]);
    kOptions.m_iHostPort = std::atoi(argv[3]);
    kOptions.m_strName = argv[4];
    kOptions.m_uiPlayers = std::size_t(std::atoi(argv[5]));
    kOptions.m_iTimeLimitMs = std::atoi(argv[6]);
    kOptions.m_strMode = argv[7];
    kOptions.m_uiTurns = std::uint32_t(std::strtoul(argv[8], nullptr, 10));
    kOptions.m_uiSeed = std::uint32_t(std::strtoul(argv[9], nullptr, 10));
    kOptions.m_strLogFile = argv[10];
    for (int i = 11; i < argc; ++i)
    {
        const std::string strName = argv[i];
        if (strName == "unreliable")
            kOptions.m_bUnreliable = true;
        else if (strName == "frame" && i + 1 < argc)
            kOptions.m_iFrameMs = std::max(1, std::atoi(argv[++i]));
        else if (strName == "stall" && i + 2 < argc)
        {
            kOptions.m_uiStallTurn = std::uint32_t(std::strtoul(argv[i + 1], nullptr, 10));
            kOptions.m_iStallMs = std::atoi(argv[i + 2]);
            i += 2;
        }
        else if (strName == "desync" && i + 1 < argc)
            kOptions.m_uiDesyncTurn = std::uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (strName == "forge" && i + 3 < argc)
        {
            kOptions.m_uiForgeTurn = std::uint32_t(std::strtoul(argv[i + 1], nullptr, 10));
            kOptions.m_uiForgeTarget = std::uint32_t(std::strtoul(argv[i + 2], nullptr, 10));
            kOptions.m_uiForgeRecords = std::uint32_t(std::strtoul(argv[i + 3], nullptr, 10));
            i += 3;
        }
        else if (strName == "forgeall" && i + 1 < argc)
            kOptions.m_uiForgeAllTurn = std::uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (strName == "liecrc" && i + 1 < argc)
            kOptions.m_uiLieTurn = std::uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else
            return false;
    }
    return kOptions.m_strMode == "pulsed" || kOptions.m_strMode == "classic" || kOptions.m_strMode == "forward";
}

// Draws one command of the local hero, of a random kind with random words.
class CCommandSource
{
public:
    CCommandSource(Thalk::CNetManager& kNet, Thalk::CHero& kHero, std::uint32_t uiSeed)
        : m_kNet(kNet), m_kHero(kHero), m_kRandom(uiSeed)
    {
    }

    // About one frame in three makes a command.
    void Frame()
    {
        if (m_kRandom() % 3 != 0)
            return;
        Thalk::CNetCommandMakers& kMakers = m_kNet.GetCommandMakers();
        const float fX = Coordinate();
        const float fY = Coordinate();
        const std::int32_t iIndex = static_cast<std::int32_t>(m_kRandom() % 16);
        switch (m_kRandom() % 6)
        {
        case 0:
            kMakers.MakeGotoPos(&m_kHero, fX, fY);
            break;
        case 1:
            kMakers.MakeStop(&m_kHero);
            break;
        case 2:
            kMakers.MakeUseFx(&m_kHero, iIndex);
            break;
        case 3:
            kMakers.MakeUseFxOnPoint(&m_kHero, fX, fY, iIndex);
            break;
        case 4:
            kMakers.MakeStartRest(&m_kHero);
            break;
        default:
            kMakers.MakeBuySpell(&m_kHero, iIndex, static_cast<std::int32_t>(m_kRandom() % 4));
            break;
        }
    }

private:
    float Coordinate() { return static_cast<float>(static_cast<int>(m_kRandom() % 20001) - 10000) * 0.01f; }

    Thalk::CNetManager& m_kNet;
    Thalk::CHero& m_kHero;
    std::mt19937 m_kRandom;
};

// One step slot of the game's fixed-step loop: the gate, and again at once
// while the simulation is late. False when the gate failed.
bool RunStepSlot(CHarnessNet& kNet, CExecutionLog& kLog, CHarnessHeroes& kHeroes)
{
    bool bMayStep = true;
    bool bLate = false;
    do
    {
        const std::uint32_t uiTurn = kNet.GetTurn();
        if (!kNet.UpdateSim(STEP_MS, bMayStep, bLate))
            return false;
        if (kNet.GetTurn() != uiTurn)
            kLog.RecordState(kNet.GetTurn());
        if (bMayStep && kNet.GetTurn() > FIRST_STEPPED_TURN)
        {
            kHeroes.Step();
            kNet.Step(STEP_MS);
        }
    } while (bLate && bMayStep);
    return true;
}

// A classic turn batch of uiRecords commands of the sender's own hero for uiTurn.
std::vector<std::uint8_t> ForgedTurn(std::uint32_t uiPlayer, std::uint32_t uiTurn, std::uint32_t uiRecords)
{
    std::vector<std::uint8_t> vuiData;
    for (const std::uint32_t uiWord : {Thalk::CNetTurnEngine::BATCH_TAG, Thalk::CNetTurnEngine::BATCH_SIGNATURE,
                                       uiRecords, std::uint32_t(Thalk::CNetCommand::SIZE), 8u, uiPlayer, uiTurn})
        Thalk::PutNetWord(vuiData, uiWord);
    for (std::uint32_t i = 0; i < uiRecords; ++i)
    {
        Thalk::CNetCommand kCommand;
        kCommand.m_iCommand = Thalk::NETCMD_STOP;
        kCommand.m_idActor = static_cast<std::int32_t>(uiPlayer);
        kCommand.m_auiParams = {4242u + i, 777u + i, 0u, 0u, 0u};
        const std::size_t uiAt = vuiData.size();
        vuiData.resize(uiAt + Thalk::CNetCommand::SIZE);
        kCommand.Pack(vuiData.data() + uiAt);
    }
    Thalk::PutNetWord(vuiData, 0);
    return vuiData;
}

bool WriteFile(const std::string& strPath, const std::string& strText)
{
    std::string strError;
    if (Platform::Win32::ReplaceFileContents(strPath, strText.data(), strText.size(), &strError))
        return true;
    Say("BAD cannot write " + strError);
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    COptions kOptions;
    if (!ReadOptions(argc, argv, kOptions))
    {
        std::fprintf(stderr,
                     "usage: %s host|client <facilitator port> <host port> <name> <players> <time limit ms> "
                     "pulsed|classic|forward <turns> <seed> <log file> [unreliable] [frame <ms>] "
                     "[stall <turn> <ms>] [desync <turn>] [forge <turn> <player> <records>] [forgeall <turn>] "
                     "[liecrc <turn>]\n",
                     argv[0]);
        return 1;
    }
    setenv("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1", 1);
    const auto deadline = CClock::now() + std::chrono::milliseconds(kOptions.m_iTimeLimitMs);

    CKeptOutput kOutput;
    Sdk::CLog kLog;
    kLog.SetOutput(&kOutput);
    Thalk::CGameScript kScript;
    Sdk::CAny kValue;
    kValue = kOptions.m_bUnreliable ? 0 : 1;
    kScript.SetVariable("UsePacketReliable", kValue);
    kValue = kOptions.m_strMode == "forward" ? 1 : 0;
    kScript.SetVariable("HostForwardMode", kValue);

    CHarnessNet kNet;
    kNet.SetLog(&kLog);
    kNet.SetGameScript(&kScript);
    if (!::Test::InitLoopbackPeer(kNet, kOptions.m_bHost, kOptions.m_strName, kOptions.m_iHostPort))
        return 1;
    kNet.SetHPModeAndTurnDuration(kOptions.m_strMode == "pulsed", TURN_MS);
    if (!::Test::ConnectLoopbackSession(kNet, kOptions.m_bHost, kOptions.m_iFacilitatorPort))
        return 1;
    CHarnessHeroes kHeroes(kOptions.m_uiPlayers);
    kNet.m_pHeroes = &kHeroes;
    kNet.m_uiLieTurn = kOptions.m_uiLieTurn;
    bool bForged = false;
    std::uint32_t uiLastForgedTurn = 0;
    kNet.SetSyncFailureFolder(std::filesystem::path(kOptions.m_strLogFile).parent_path().string());
    CExecutionLog kExecutionLog(kNet, kHeroes);
    kNet.SetCommandReceiver(&kExecutionLog);
    bool bDesyncMade = false;

    Thalk::CHero kHero;
    CCommandSource kSource(kNet, kHero, kOptions.m_uiSeed);
    bool bIndexed = false;
    bool bRunning = false;
    bool bDone = false;
    bool bStalled = false;
    auto lastUpdate = CClock::now();
    while (CClock::now() < deadline)
    {
        const auto now = CClock::now();
        // The session's timers run on the time that really passed.
        if (!kNet.Update(unsigned(std::chrono::duration_cast<std::chrono::milliseconds>(now - lastUpdate).count())))
            Say("BAD the session's update failed");
        lastUpdate = now;
        if (!bIndexed && (kOptions.m_bHost || kNet.m_bJoined))
        {
            bIndexed = true;
            kHero.SetPlayerId(static_cast<std::int32_t>(kNet.GetLocalPlayerIndex()));
            Say("INDEX " + std::to_string(kNet.GetLocalPlayerIndex()));
        }
        if (bIndexed && !bRunning && kNet.GetSessionPlayers().size() == kOptions.m_uiPlayers)
        {
            bRunning = true;
            kNet.ChangeSync(true);
            // The seed of the match, once, from the host.
            if (kOptions.m_bHost)
                kNet.GetCommandMakers().MakeRandSync(kOptions.m_uiSeed);
        }
        if (bRunning)
        {
            if (kNet.GetTurn() > FIRST_STEPPED_TURN)
                kSource.Frame();
            if (!RunStepSlot(kNet, kExecutionLog, kHeroes))
                Say("BAD the lockstep gate failed");
        }
        if (bRunning && !bDesyncMade && kOptions.m_uiDesyncTurn > 0 && kNet.GetTurn() >= kOptions.m_uiDesyncTurn)
        {
            bDesyncMade = true;
            kHeroes.Find(1)->SetLife(CHarnessHeroes::LIFE / 2.0f);
        }
        if (bRunning && !bForged && kOptions.m_uiForgeTurn > 0 && kNet.GetTurn() >= kOptions.m_uiForgeTurn)
        {
            bForged = true;
            const std::vector<std::uint8_t> vuiForged =
                ForgedTurn(kNet.GetLocalPlayerIndex(), kNet.GetTurn() + 8, kOptions.m_uiForgeRecords);
            kNet.SendBuffer(vuiForged.data(), std::uint32_t(vuiForged.size()), kOptions.m_uiForgeTarget,
                            Thalk::CNetManager::SEND_FLAGS);
            Say("FORGED");
        }
        if (bRunning && kOptions.m_uiForgeAllTurn > 0 && kNet.GetTurn() >= kOptions.m_uiForgeAllTurn &&
            kNet.GetTurn() != uiLastForgedTurn)
        {
            uiLastForgedTurn = kNet.GetTurn();
            // The turn it sent last is two past the executed one.
            const std::uint32_t uiSent = uiLastForgedTurn + 2;
            const std::uint32_t uiAhead = 2 + uiLastForgedTurn % 19;
            for (const std::uint32_t uiTurn : {uiSent + uiAhead, uiLastForgedTurn, 0x80000000u})
            {
                const std::vector<std::uint8_t> vuiForged = ForgedTurn(kNet.GetLocalPlayerIndex(), uiTurn, 1);
                for (std::uint32_t uiPlayer = 1; uiPlayer <= kOptions.m_uiPlayers; ++uiPlayer)
                    if (uiPlayer != kNet.GetLocalPlayerIndex())
                        kNet.SendBuffer(vuiForged.data(), std::uint32_t(vuiForged.size()), uiPlayer,
                                        Thalk::CNetManager::SEND_FLAGS);
            }
            if (!bForged)
                Say("FORGED");
            bForged = true;
        }
        if (bRunning && !bStalled && kOptions.m_iStallMs > 0 && kNet.GetTurn() >= kOptions.m_uiStallTurn)
        {
            bStalled = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(kOptions.m_iStallMs));
        }
        if (bRunning && !bDone && kNet.GetTurn() >= kOptions.m_uiTurns)
        {
            bDone = true;
            WriteFile(kOptions.m_strLogFile, kExecutionLog.UpTo(kOptions.m_uiTurns));
            Say("DUPLICATES " + std::to_string(kOutput.m_uiDuplicates));
            Say("DONE");
        }
        if (::Test::IsPeerInputClosed())
        {
            WriteFile(kOptions.m_strLogFile + ".net.txt", kOutput.m_strText);
            kNet.Release();
            return bDone || kNet.m_bDesynchronised ? 0 : 3;
        }
        std::this_thread::sleep_until(now + std::chrono::milliseconds(kOptions.m_iFrameMs));
    }
    WriteFile(kOptions.m_strLogFile + ".net.txt", kOutput.m_strText);
    return 2;
}
