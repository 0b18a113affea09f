#pragma once

#include "GuiActorFixture.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiPopUpManager.h"
#include "Thalk/Gui/GuiToolTip.h"
#include "Thalk/Gui/ScreenGuiGameHost.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <CEGUI/CEGUI.h>
#include <google/protobuf/message.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace StartMenuTest
{
// The game as the start menus see it: every request sent is recorded by its
// type and bytes, the help flags are a set, random draws count up.
class CRecordingStartMenuHost : public Thalk::CStartMenuHost
{
public:
    CRecordingStartMenuHost() { Thalk::SetStartMenuHost(this); }
    ~CRecordingStartMenuHost() override { Thalk::SetStartMenuHost(nullptr); }

    bool SendRequest(const google::protobuf::Message& request) override
    {
        if (!m_bConnected)
            return false;
        m_vRequests.emplace_back(request.GetDescriptor()->name(), request.SerializeAsString());
        if (m_fnOnRequest)
            m_fnOnRequest();
        return true;
    }
    int GetGameCenterMode() const override { return m_iMode; }
    void CloseGameCenterConnection() override { ++m_iConnectionCloses; }
    std::string MakeSessionName() const override { return "Marrak-test"; }
    std::string GetGameVersion() const override { return "1.2.3.4"; }
    bool IsScreenHelpSeen(const std::string& strScreen) const override { return m_setSeen.count(strScreen) != 0; }
    void SetScreenHelpSeen(const std::string& strScreen) override { m_setSeen.insert(strScreen); }
    std::uint32_t NextRandom() override { return m_uiNextRandom++; }
    bool IsTestAutopilot() const override { return m_bAutopilot; }
    void Quit() override { ++m_iQuits; }
    bool TakeReturnToLogin() override { return std::exchange(m_bReturnToLogin, false); }
    bool TakeReturnToLearnToPlay() override { return std::exchange(m_bReturnToLearnToPlay, false); }
    void ClearLevelEvents() override { ++m_iLevelEventClears; }
    std::vector<std::pair<std::string, std::string>> GetFileBrowserRoots() const override
    {
        return m_vFileBrowserRoots;
    }
    std::vector<std::pair<std::string, std::string>> GetPeerPings() const override { return m_vPeerPings; }

    std::vector<std::string> Types() const
    {
        std::vector<std::string> vTypes;
        for (const auto& kRequest : m_vRequests)
            vTypes.push_back(kRequest.first);
        return vTypes;
    }
    template <class T> T Last() const
    {
        T message;
        for (auto it = m_vRequests.rbegin(); it != m_vRequests.rend(); ++it)
            if (it->first == T::descriptor()->name())
            {
                message.ParseFromString(it->second);
                break;
            }
        return message;
    }

    bool m_bConnected = true;
    int m_iMode = MODE_ONLINE;
    bool m_bAutopilot = false;
    bool m_bReturnToLogin = false;
    bool m_bReturnToLearnToPlay = false;
    int m_iLevelEventClears = 0;
    int m_iConnectionCloses = 0;
    int m_iQuits = 0;
    std::uint32_t m_uiNextRandom = 0;
    std::set<std::string> m_setSeen;
    std::vector<std::pair<std::string, std::string>> m_vRequests;
    // Called after each request is recorded, to see what the menus had done by then.
    std::function<void()> m_fnOnRequest;
    std::vector<std::pair<std::string, std::string>> m_vFileBrowserRoots;
    std::vector<std::pair<std::string, std::string>> m_vPeerPings;
};

// The GUI actor with the game's GUI data and the shared boxes; the start
// menus start on it with every screen's help already seen unless a test
// says otherwise.
class CStartMenuTest : public GuiActorTest::CGuiActorTest
{
protected:
    void SetUp() override
    {
        GuiActorTest::CGuiActorTest::SetUp();
        m_pScreenHost = std::make_unique<::Test::CScreenGuiGameHost>(&m_gui, 640, 480);
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
        // Each label shows as itself.
        m_gui.SetLabelTexts([](const std::string& strLabel) { return std::wstring(strLabel.begin(), strLabel.end()); });
        for (int i = 0; i < Thalk::CStateGuiStart::SCREEN_COUNT; ++i)
            m_menuHost.m_setSeen.insert(Thalk::CStateGuiStart::GetScreenName(i));
    }

    void TearDown() override
    {
        if (m_pState)
        {
            m_pGui->PopAllStates();
            m_game.PhysicStep(50);
            m_pState = nullptr;
        }
        Thalk::MarrakDialBoxManager::DeleteInstance();
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        m_pScreenHost.reset();
        GuiActorTest::CGuiActorTest::TearDown();
    }

    void Start()
    {
        m_pState = new Thalk::CStateGuiStart();
        m_pGui->PushState(m_pState, 0);
        m_game.PhysicStep(50);
        ASSERT_EQ(m_pGui->GetState(), m_pState);
    }

    // A window made at run time, by its own name; null once destroyed.
    static CEGUI::Window* NamedWindow(const std::string& strName)
    {
        for (auto it = CEGUI::WindowManager::getSingleton().getIterator(); !it.isAtEnd(); ++it)
            if (strName == (*it)->getName().c_str())
                return *it;
        return nullptr;
    }
    // The text of a layout window, "<none>" without it.
    std::string WindowText(const std::string& strName) const
    {
        CEGUI::Window* pWindow = Cegui(strName);
        return pWindow != nullptr ? GuiData::GetText(pWindow) : "<none>";
    }

    CEGUI::Window* Cegui(const std::string& strName) const
    {
        Sdk::CGuiWindow* pWindow = Window(strName);
        return pWindow ? pWindow->GetCeguiWindow() : nullptr;
    }
    bool IsShown(const std::string& strName) const
    {
        CEGUI::Window* pWindow = Cegui(strName);
        return pWindow != nullptr && pWindow->isEffectiveVisible();
    }
    bool IsEnabled(const std::string& strName) const
    {
        CEGUI::Window* pWindow = Cegui(strName);
        return pWindow != nullptr && !pWindow->isEffectiveDisabled();
    }
    std::vector<int> WaitBoxes() const
    {
        std::vector<int> vIds;
        if (auto* pBoxes = Thalk::MarrakDialBoxManager::GetExistingInstance())
            for (const auto& kEntry : pBoxes->GetDialBoxStack())
                vIds.push_back(kEntry.m_iId);
        return vIds;
    }
    // The OK box's title and text when it is shown; empty otherwise.
    std::string OkBox() const
    {
        if (!IsShown("OkDialBox"))
            return std::string();
        std::string strText = TextOf("OkDialBox/Text");
        // The box's multi-line text ends with the line feed CEGUI adds.
        if (!strText.empty() && strText.back() == '\n')
            strText.pop_back();
        return TextOf("OkDialBox/Bando/Titre") + " | " + strText;
    }
    void HideOkBox()
    {
        if (auto* pBoxes = Thalk::MarrakDialBoxManager::GetExistingInstance())
            pBoxes->HideOkDialBox();
    }
    void Deliver(Sdk::CStateMsg& message) { m_pState->OnMessage(&message); }
    // The mouse onto the window or off it, as CEGUI tells it.
    static void Hover(const std::string& strWindow, bool bEnter)
    {
        CEGUI::Window* pWindow = GuiData::GetWindow(strWindow);
        ASSERT_NE(pWindow, nullptr) << strWindow;
        HoverWindow(pWindow, bEnter);
    }
    static void HoverWindow(CEGUI::Window* pWindow, bool bEnter)
    {
        ASSERT_NE(pWindow, nullptr);
        CEGUI::WindowEventArgs args(pWindow);
        pWindow->fireEvent(bEnter ? CEGUI::Window::EventMouseEntersSurface : CEGUI::Window::EventMouseLeavesSurface,
                           args, CEGUI::Window::EventNamespace);
    }
    // The hints the pop-up manager holds for the screen or menu, and the one shown.
    static std::vector<Thalk::CGuiPopUpManager::SHint> HintsOf(const std::string& strOwner)
    {
        std::vector<Thalk::CGuiPopUpManager::SHint> vHints;
        if (const Thalk::CGuiPopUpManager* pPopUps = Thalk::CGuiPopUpManager::GetExistingInstance())
            for (const Thalk::CGuiPopUpManager::SHint& kHint : pPopUps->GetHints())
                if (kHint.m_strOwner == strOwner)
                    vHints.push_back(kHint);
        return vHints;
    }
    // Of those, the hints on windows made at run time (list rows, entries).
    static std::size_t RunTimeHintsOf(const std::string& strOwner)
    {
        std::size_t uiCount = 0;
        for (const Thalk::CGuiPopUpManager::SHint& kHint : HintsOf(strOwner))
            uiCount += kHint.m_pWrapper != nullptr ? 1u : 0u;
        return uiCount;
    }
    static const Thalk::CGuiHintToolTip* ShownHint()
    {
        const Thalk::CGuiPopUpManager* pPopUps = Thalk::CGuiPopUpManager::GetExistingInstance();
        return pPopUps != nullptr ? pPopUps->GetHintToolTip() : nullptr;
    }
    // The three class files copied into the test's data folder, which the
    // characteristics panel reads.
    void CopyHeroClassFiles() const
    {
        for (const char* szClass : {"Wizard", "Thief", "Executioner"})
        {
            const std::filesystem::path folder = m_dir.Path() / "Data/3d/Heroes" / szClass;
            std::filesystem::create_directories(folder);
            std::filesystem::copy_file(std::string(SKARVEL_PROJECT_DIR) + "/Data/3d/Heroes/" + szClass + "/" + szClass +
                                           ".xml",
                                       folder / (std::string(szClass) + ".xml"));
        }
    }

    std::unique_ptr<::Test::CScreenGuiGameHost> m_pScreenHost;
    CRecordingStartMenuHost m_menuHost;
    Thalk::CStateGuiStart* m_pState = nullptr;
};
} // namespace StartMenuTest
