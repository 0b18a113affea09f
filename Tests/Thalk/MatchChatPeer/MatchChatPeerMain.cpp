// One player of a match's chat in its own process, for the two-process match
// chat tests: the game's network manager on the kit session, the game's GUI
// on CEGUI's null renderer with the match layout, the match chat and its
// history box, and every player's hero by player id.
//
// match-chat-peer host|client <facilitator port> <host port> <name> <players>
//     <time limit ms> <heroes> <work folder> [say <channel> <text>]... [forge <bytes>]...
//
// <heroes> names each player's hero and team in player id order from 1, as
// "Aldric/1,Brynja/2". Once the session holds every player, each "say" is
// typed into the match chat's edit box key by key on its channel and sent
// with "Send", and each "forge" sends a chat message of that many bytes
// straight to the session; one of them every 100 ms, in order.
// On stdout, one line each: "INDEX n" once in the session, "SENT" after each
// action, "SHOWN <text>" for each line the history box shows (the text as it
// is drawn), "DONE" once every action went. It ends when its stdin closes
// (code 0) and gives up at the time limit (code 2).
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiRendererNull.h"
#include "Sdk/GUI/GuiText.h"
#include "Sdk/Input/InputDevice.h"
#include "Support/PeerInput.h"
#include "Support/PeerSession.h"
#include "Thalk/App/GameScript.h"
#include "Thalk/Game/Actors/Character/Hero.h"
#include "Thalk/Gui/GuiChat.h"
#include "Thalk/Gui/GuiHistoryBox.h"
#include "Thalk/Gui/GuiManager.h"
#include "Thalk/Net/NetCommandManager.h"
#include "Thalk/Net/NetEvents.h"
#include "Thalk/Net/NetMatchChat.h"

#include <CEGUI/CEGUI.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using CClock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds ACTION_PERIOD(100);

void Say(const std::string& strLine)
{
    std::printf("%s\n", strLine.c_str());
    std::fflush(stdout);
}

class CPeerHero : public Thalk::CHero
{
public:
    CPeerHero(std::int32_t iPlayer, const std::string& strName, std::int32_t iTeam)
    {
        SetPlayerId(iPlayer);
        SetName(strName);
        SetTeam(iTeam);
    }
};

// The chat events the manager posts, kept for the frame to show.
class CPeerNet final : public Thalk::CNetCommandManager
{
public:
    struct CChat
    {
        std::uint32_t m_uiSenderId;
        std::int32_t m_iChannel;
        std::string m_strText;
    };

    void PostEvent(Sdk::CStateMsg& message) override
    {
        if (const auto* pChat = Sdk::DynamicCast<const Thalk::CNetEventChat>(&message))
            m_vChats.push_back({pChat->m_uiSenderId, pChat->m_iChannel, pChat->m_strText});
    }
    void PostGuiMessage(Sdk::CStateMsg&) override {}
    void OnConnectComplete(bool bSuccess) override
    {
        m_bJoined = bSuccess;
        Thalk::CNetCommandManager::OnConnectComplete(bSuccess);
    }

    bool m_bJoined = false;
    std::vector<CChat> m_vChats;
};

struct CAction
{
    bool m_bForge = false;
    std::int32_t m_iChannel = 0;
    std::string m_strText;
    std::size_t m_uiBytes = 0;
};

struct COptions
{
    bool m_bHost = false;
    int m_iFacilitatorPort = 0;
    int m_iHostPort = 0;
    std::string m_strName;
    std::size_t m_uiPlayers = 0;
    int m_iTimeLimitMs = 0;
    std::string m_strHeroes;
    std::string m_strFolder;
    std::vector<CAction> m_vActions;
};

bool ReadOptions(int argc, char** argv, COptions& kOptions)
{
    if (argc < 9)
        return false;
    kOptions.m_bHost = std::strcmp(argv[1], "host") == 0;
    kOptions.m_iFacilitatorPort = std::atoi(argv[2]);
    kOptions.m_iHostPort = std::atoi(argv[3]);
    kOptions.m_strName = argv[4];
    kOptions.m_uiPlayers = std::size_t(std::atoi(argv[5]));
    kOptions.m_iTimeLimitMs = std::atoi(argv[6]);
    kOptions.m_strHeroes = argv[7];
    kOptions.m_strFolder = argv[8];
    for (int i = 9; i < argc; ++i)
    {
        CAction kAction;
        if (std::strcmp(argv[i], "say") == 0 && i + 2 < argc)
        {
            kAction.m_iChannel = std::atoi(argv[i + 1]);
            kAction.m_strText = argv[i + 2];
            i += 2;
        }
        else if (std::strcmp(argv[i], "forge") == 0 && i + 1 < argc)
        {
            kAction.m_bForge = true;
            kAction.m_uiBytes = std::size_t(std::strtoul(argv[++i], nullptr, 10));
        }
        else
            return false;
        kOptions.m_vActions.push_back(kAction);
    }
    return true;
}

// "Aldric/1,Brynja/2": hero 1 Aldric of team 1, hero 2 Brynja of team 2.
std::vector<std::unique_ptr<CPeerHero>> MakeHeroes(const std::string& strHeroes)
{
    std::vector<std::unique_ptr<CPeerHero>> vpHeroes;
    std::stringstream kList(strHeroes);
    std::string strEntry;
    while (std::getline(kList, strEntry, ','))
    {
        const std::size_t uiSlash = strEntry.rfind('/');
        if (uiSlash == std::string::npos)
            continue;
        vpHeroes.push_back(std::make_unique<CPeerHero>(static_cast<std::int32_t>(vpHeroes.size() + 1),
                                                       strEntry.substr(0, uiSlash),
                                                       std::atoi(strEntry.c_str() + uiSlash + 1)));
    }
    return vpHeroes;
}

std::string ReadFile(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's GUI on the project's data, drawn by nobody.
class CPeerGui
{
public:
    bool Init(const std::string& strFolder)
    {
        CEGUI::Exception::setStdErrEnabled(false);
        m_fileSystem.Init();
        m_fileSystem.GetConfig()->SetCurrentDirectory(std::string(SKARVEL_PROJECT_DIR) + "/");
        m_fileSystem.GetConfig()->SetDataDirectory("Data");
        m_pConfig.reset(Sdk::CDataTreeFile::GetInstance().LoadFromString(
            &m_fileSystem, ReadFile(std::string(SKARVEL_PROJECT_DIR) + "/Data/Config.xml"), false, false));
        return m_pConfig != nullptr &&
               m_gui.Init(std::make_unique<Sdk::CGuiRendererNull>(640.0f, 480.0f), m_pConfig->GetChild("Gui"),
                          &m_fileSystem, this, &m_mouse, nullptr, Sdk::CPath(strFolder + "/CEGUI.log")) &&
               m_gui.LoadLayout("Gui/Layouts/Match/Match.layout", false) != nullptr;
    }
    void Release() { m_gui.Release(); }

private:
    Sdk::CFileSystem m_fileSystem;
    Sdk::CInputDeviceMouse m_mouse;
    std::unique_ptr<Sdk::CDataTree> m_pConfig;
    Thalk::CGuiManager m_gui;
};

// Types the text into the active edit box, one character after the other.
void Type(const std::string& strText)
{
    CEGUI::GUIContext& kContext = CEGUI::System::getSingleton().getDefaultGUIContext();
    const CEGUI::String strCegui(reinterpret_cast<const CEGUI::utf8*>(strText.c_str()));
    for (std::size_t i = 0; i < strCegui.length(); ++i)
        kContext.injectChar(strCegui[i]);
}

// The history box's lines as they are drawn, newest last.
std::vector<std::string> ShownLines(const Thalk::CGuiHistoryBox& kHistory)
{
    std::vector<std::string> vstrLines;
    for (const auto& pLine : kHistory.GetLines())
        if (pLine->m_pWindow != nullptr && pLine->m_pWindow->isVisible())
            vstrLines.push_back(Sdk::UnescapeGuiMarkup(Sdk::GetGuiShownText(pLine->m_strText)));
    return vstrLines;
}
} // namespace

int main(int argc, char** argv)
{
    COptions kOptions;
    if (!ReadOptions(argc, argv, kOptions))
    {
        std::fprintf(stderr,
                     "usage: %s host|client <facilitator port> <host port> <name> <players> <time limit ms> "
                     "<heroes> <work folder> [say <channel> <text>]... [forge <bytes>]...\n",
                     argv[0]);
        return 1;
    }
    setenv("SKARVEL_NET_BIND_ADDRESS", "127.0.0.1", 1);
    const auto deadline = CClock::now() + std::chrono::milliseconds(kOptions.m_iTimeLimitMs);

    CPeerGui kGui;
    if (!kGui.Init(kOptions.m_strFolder))
    {
        Say("BAD the GUI did not come up");
        return 1;
    }
    std::vector<std::unique_ptr<CPeerHero>> vpHeroes = MakeHeroes(kOptions.m_strHeroes);
    std::list<Thalk::CCharacter*> heroes;
    for (const auto& pHero : vpHeroes)
        heroes.push_back(pHero.get());

    Thalk::CGameScript kScript;
    CPeerNet kNet;
    kNet.SetGameScript(&kScript);
    if (!::Test::InitLoopbackPeer(kNet, kOptions.m_bHost, kOptions.m_strName, kOptions.m_iHostPort))
        return 1;
    if (!::Test::ConnectLoopbackSession(kNet, kOptions.m_bHost, kOptions.m_iFacilitatorPort))
        return 1;

    Thalk::CGuiHistoryBox kHistory("HistoChat", 1.0f, 0.05f);
    Thalk::CNetMatchChatHost kHost(
        kNet, [&kHistory](const std::string& strMarkup) { kHistory.AddChatLine(strMarkup); }, true);
    auto pChat = std::make_unique<Thalk::CGuiChat>(true, nullptr, &kHost);
    std::int32_t iLocalTeam = 0;
    bool bIndexed = false;
    bool bReady = false;
    std::size_t uiNextAction = 0;
    auto nextAction = CClock::now();
    auto lastUpdate = CClock::now();
    while (CClock::now() < deadline)
    {
        const auto now = CClock::now();
        kNet.Update(unsigned(std::chrono::duration_cast<std::chrono::milliseconds>(now - lastUpdate).count()));
        lastUpdate = now;
        if (!bIndexed && (kOptions.m_bHost || kNet.m_bJoined))
        {
            bIndexed = true;
            const std::uint32_t uiIndex = kNet.GetLocalPlayerIndex();
            if (uiIndex >= 1 && uiIndex <= vpHeroes.size())
                iLocalTeam = vpHeroes[uiIndex - 1]->GetTeam();
            Say("INDEX " + std::to_string(uiIndex));
        }
        if (bIndexed && !bReady && kNet.GetSessionPlayers().size() == kOptions.m_uiPlayers)
        {
            bReady = true;
            nextAction = now + ACTION_PERIOD;
        }
        // The lines received, into the history box under their senders' heroes.
        for (const CPeerNet::CChat& kChat : kNet.m_vChats)
        {
            Thalk::CNetMatchChat::SLine kLine;
            if (kChat.m_uiSenderId == kNet.GetLocalPlayerIndex() ||
                !Thalk::CNetMatchChat::Resolve(kChat.m_uiSenderId, kChat.m_iChannel, kChat.m_strText, heroes, kLine))
                continue;
            const std::vector<std::string> vstrBefore = ShownLines(kHistory);
            if (pChat->AddMatchLine(kLine.m_strHeroName, kLine.m_iSenderTeam, iLocalTeam, kLine.m_iChannel,
                                    kLine.m_strText))
            {
                const std::vector<std::string> vstrAfter = ShownLines(kHistory);
                Say("SHOWN " + (vstrAfter.empty() ? std::string() : vstrAfter.back()));
            }
        }
        kNet.m_vChats.clear();
        if (bReady && uiNextAction < kOptions.m_vActions.size() && now >= nextAction)
        {
            const CAction& kAction = kOptions.m_vActions[uiNextAction++];
            nextAction = now + ACTION_PERIOD;
            if (kAction.m_bForge)
            {
                std::vector<std::uint8_t> vForged(kAction.m_uiBytes, 'f');
                const std::uint32_t uiSignature = 1;
                std::memcpy(vForged.data(), &uiSignature, sizeof(uiSignature));
                kNet.SendBuffer(vForged.data(), std::uint32_t(vForged.size()), std::uint32_t(-1), 10);
            }
            else
            {
                // The chat opens on the line's channel, takes the keys, sends on "Send".
                if (kAction.m_iChannel == 1)
                    pChat->OnOpenTeamChat(nullptr);
                else
                    pChat->OnOpenAllChat(nullptr);
                pChat->SelectChannel(kAction.m_iChannel);
                Type(kAction.m_strText);
                pChat->OnSend();
            }
            Say("SENT");
            if (uiNextAction == kOptions.m_vActions.size())
                Say("DONE");
        }
        if (::Test::IsPeerInputClosed())
        {
            pChat.reset();
            kNet.Release();
            kGui.Release();
            return 0;
        }
        std::this_thread::sleep_until(now + std::chrono::milliseconds(2));
    }
    return 2;
}
