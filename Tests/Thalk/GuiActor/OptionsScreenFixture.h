/*
 * Opens the start menu's options screen for a test, with the game's options kept in memory and the
 * key bindings in small XML files. SetUp writes those files, pushes the state and goes to the
 * options, so a test body starts with the screen open. The screen reads and changes options
 * through a globally registered host, whose values and counters the test can read directly.
 * Helpers find windows by name, click them and read their texts, while UserFile() gives the
 * bindings as they are on disk.
 */
#pragma once

#include "GuiActorFixture.h"
#include "StartMenuFixture.h"
#include "Thalk/Game/Actors/Gui/Core/OptionsScreenHost.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/ScreenGuiGameHost.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <chrono>
#include <map>

namespace OptionsScreenTest
{
using Thalk::CStateGuiStart;

// The game's options as the screen sees them: a store of values, the sound
// groups' volumes, what was saved and how often the contexts were reloaded.
class CTestOptions : public Thalk::COptionsScreenHost
{
public:
    // Registers itself as the one global host. The destructor resets that to null whichever object
    // is registered, so two of these must not be alive at once.
    explicit CTestOptions(std::string strInputs) : m_strInputs(std::move(strInputs))
    {
        Thalk::SetOptionsScreenHost(this);
    }
    ~CTestOptions() override { Thalk::SetOptionsScreenHost(nullptr); }

    bool GetOptionBool(const std::string& strKey, bool bCreate, bool bDefault) const override
    {
        // A stored value wins over the default, and any text but "1" counts as false. For a
        // missing key the default is returned, and it is stored as well if bCreate is set: with a
        // default of true the map then holds "1".
        const auto it = m_mValues.find(strKey);
        if (it != m_mValues.end())
            return it->second == "1";
        if (bCreate)
            m_mValues[strKey] = bDefault ? "1" : "0";
        return bDefault;
    }
    void SetOptionBool(const std::string& strKey, bool bValue) override { m_mValues[strKey] = bValue ? "1" : "0"; }
    int GetTexturesQuality() const override { return m_iQuality; }
    void SetTexturesQuality(int iQuality) override { m_iQuality = iQuality; }
    float GetGamma() const override { return m_fGamma; }
    void SetGamma(float fGamma) override { m_fGamma = fGamma; }
    std::string GetLanguageOption() const override { return m_strLanguage; }
    void SetLanguageOption(const std::string& strLanguage) override { m_strLanguage = strLanguage; }
    std::string GetCurrentLanguage() const override { return m_strCurrent; }
    bool ReloadLanguage(const std::string& strLanguage) override
    {
        // Changes the running language but not the saved option, which has its own setter, so a
        // test can tell a reload from a mere change of the setting.
        m_strCurrent = strLanguage;
        ++m_iReloads;
        return true;
    }
    std::vector<CResolution> GetVideoModes() const override { return {{640, 480}, {800, 600}, {1024, 768}}; }
    CResolution GetVideoResolution() const override { return m_kResolution; }
    void SetVideoResolution(const CResolution& kResolution) override { m_kResolution = kResolution; }
    // Stays the same whatever SetVideoResolution was given, so the chosen and the running mode can
    // differ.
    CResolution GetRunningVideoMode() const override { return {640, 480}; }
    bool IsFullscreen() const override { return m_bFullscreen; }
    void SetFullscreen(bool bFullScreen) override
    {
        m_bFullscreen = bFullScreen;
        // Counts calls, not changes: setting the mode already in use counts too.
        ++m_iFullscreenSwitches;
    }
    // iGroup indexes an array of two unchecked, so it must be 0 or 1.
    float GetSoundVolume(int iGroup) const override { return m_afVolumes[iGroup]; }
    void SetSoundVolume(int iGroup, float fVolume) override { m_afVolumes[iGroup] = fVolume; }
    bool SaveOptions() override
    {
        ++m_iSaves;
        // The copy is taken even when m_bSaveWorks is false, so m_mSaved shows what a save was
        // asked for, not that it succeeded. It holds the key and value options alone, not quality,
        // gamma, language or volumes.
        m_mSaved = m_mValues;
        return m_bSaveWorks;
    }
    std::string GetInputsFolder() const override { return m_strInputs; }
    void ReloadInputContexts() override { ++m_iContextReloads; }

    // Mutable because GetOptionBool is const but may store a default.
    mutable std::map<std::string, std::string> m_mValues;
    std::map<std::string, std::string> m_mSaved;
    int m_iQuality = 1;
    bool m_bFullscreen = true;
    int m_iFullscreenSwitches = 0;
    float m_fGamma = 0.5f;
    std::string m_strLanguage = "Eng";
    std::string m_strCurrent = "Eng";
    CResolution m_kResolution = {640, 480};
    float m_afVolumes[2] = {0.25f, 0.5f};
    int m_iSaves = 0;
    int m_iReloads = 0;
    int m_iContextReloads = 0;
    // Set to false by a test to make SaveOptions report a failure.
    bool m_bSaveWorks = true;

private:
    std::string m_strInputs;
};

inline std::string Command(const std::string& strName, const std::string& strKey, int iNeed = 0, int iState = 0)
{
    // The texts go into the XML unescaped, so names and keys must not hold characters such as < or
    // &.
    return "<Command><Name>" + strName + "</Name><Key>" + strKey + "</Key><Simple>0</Simple><Need>" +
           std::to_string(iNeed) + "</Need><State>" + std::to_string(iState) + "</State></Command>";
}

inline std::string UserInputs(const std::string& strMoveKey)
{
    // Six commands, of which just MoveAction's key varies. Two files made here with different keys
    // therefore differ in that one binding.
    return "<UserInputs><CAMERACOMMAND><CameraFree>" + Command("RotateLeft", "STATE(SINGLE,KEY_D)", 1, 1) +
           Command("ZoomIn", "STATE(SINGLE,KEY_Z)", 0, 1) + "</CameraFree></CAMERACOMMAND><HEROACTION><MarrakKey>" +
           Command("MoveAction", strMoveKey) + Command("StopAction", "(SINGLE,KEY_W)") +
           Command("AttackAction", "(SINGLE,KEY_A)", 1) + "</MarrakKey></HEROACTION><MOUSEOPTION><MarrakMouse>" +
           Command("MouseAction", "(DOWN,MOUSE_LEFT)", 1) + "</MarrakMouse></MOUSEOPTION></UserInputs>";
}

// Each label its own text; a formatted one followed by its parameters.
class CLabelHost : public ::Test::CScreenGuiGameHost
{
public:
    using ::Test::CScreenGuiGameHost::CScreenGuiGameHost;
    std::wstring GetFormattedText(const std::string& strLabel, const CTextParameters& parameters) const override
    {
        // The label X with a parameter a of 1 becomes "X a=1", so a test sees both the label
        // chosen and the values passed.
        std::string strText = strLabel;
        for (const auto& [strName, strValue] : parameters)
            strText += " " + strName + "=" + strValue;
        return std::wstring(strText.begin(), strText.end());
    }
};

class OptionsScreen : public GuiActorTest::CGuiActorTest
{
protected:
    void SetUp() override
    {
        GuiActorTest::CGuiActorTest::SetUp();
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = m_gui.GetGuiSystem();
        m_gui.SetLabelTexts([](const std::string& strLabel) { return std::wstring(strLabel.begin(), strLabel.end()); });
        // The files are in place before the state exists. MoveAction is on KEY_R in the user's
        // file and on KEY_M in the default one, so it shows which of the two a binding came from.
        m_dir.WriteFile("User/Inputs/UserInputs.xml", UserInputs("(SINGLE,KEY_R)"));
        m_dir.WriteFile("User/Inputs/UserInputsDefault.xml", UserInputs("(SINGLE,KEY_M)"));
        m_dir.WriteFile("User/Inputs/Inputs.xml", "<Inputs><Contexts><MarrakKey><MoveAction>(SINGLE,KEY_R)</MoveAction>"
                                                  "</MarrakKey><MarrakMouse><MouseAction>x</MouseAction></MarrakMouse>"
                                                  "</Contexts></Inputs>");
        // A returning user: no first-visit help box stands above the screen
        // and takes the clicks its check boxes need.
        for (int i = 0; i < CStateGuiStart::SCREEN_COUNT; ++i)
            m_menuHost.m_setSeen.insert(CStateGuiStart::GetScreenName(i));
        m_pState = new CStateGuiStart();
        m_pGui->PushState(m_pState, 0);
        m_game.PhysicStep(50);
        ASSERT_EQ(m_pGui->GetState(), m_pState);
        // Times the GotoOptions call alone; creating the state and the frames run afterwards are
        // left out.
        const auto kStart = std::chrono::steady_clock::now();
        ASSERT_TRUE(m_pState->GotoOptions(CEGUI::EventArgs()));
        // How long the screen takes to open, in the test's report.
        RecordProperty("OpenMicroseconds", static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                                std::chrono::steady_clock::now() - kStart)
                                                                .count()));
        GameFrames(30);
    }
    void TearDown() override
    {
        m_pGui->PopAllStates();
        m_game.PhysicStep(50);
        // The dial-box manager is a single shared instance, so it is deleted here to keep its
        // state out of the next test, while the GUI still exists.
        Thalk::MarrakDialBoxManager::DeleteInstance();
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        GuiActorTest::CGuiActorTest::TearDown();
    }

    CEGUI::Window* Cegui(const std::string& strName) const
    {
        // Null for an unknown name; List(), Text() and OkBoxShown() all accept that.
        Sdk::CGuiWindow* pWindow = Window(strName);
        return pWindow != nullptr ? pWindow->GetCeguiWindow() : nullptr;
    }
    CEGUI::ItemListBase* List(const char* szName) const { return dynamic_cast<CEGUI::ItemListBase*>(Cegui(szName)); }
    // The first window of the list's rows of that name.
    CEGUI::Window* InList(const char* szList, const std::string& strName) const
    {
        CEGUI::ItemListBase* pList = List(szList);
        for (std::size_t i = 0; pList != nullptr && i < pList->getItemCount(); ++i)
        {
            // Each row is compared first and its descendants next, so with equal names in several
            // rows the uppermost row wins.
            CEGUI::Window* pItem = pList->getItemFromIndex(i);
            if (pItem->getName() == strName)
                return pItem;
            if (CEGUI::Window* pChild = pItem->getChildRecursive(strName))
                return pChild;
        }
        return nullptr;
    }
    std::size_t RowOf(const std::string& strCommand) const
    {
        const Thalk::CBindingEntries& vEntries = m_pState->GetBindingEntries();
        for (std::size_t i = 0; i < vEntries.size(); ++i)
            if (vEntries[i].m_strCommand == strCommand)
                return i;
        // The size means not found. RowButton() then asks for a row one past the last, such as
        // Row6 with six entries, and gives null if there is none.
        return vEntries.size();
    }
    CEGUI::Window* RowButton(const std::string& strCommand) const
    {
        CEGUI::Window* pRow = InList(CStateGuiStart::CONTROL_LIST, "Row" + std::to_string(RowOf(strCommand)));
        return pRow != nullptr ? pRow->getChild("Button") : nullptr;
    }
    void CursorOn(const CEGUI::Window* pWindow)
    {
        // The unclipped rectangle gives the window's full area even if a parent cuts it off, so a
        // row scrolled out of view must be brought into view first.
        const CEGUI::Rectf kRect = pWindow->getUnclippedOuterRect().get();
        // Aims at the middle: a left edge of 100 and a width of 50 give 125. The move is set for
        // the next frame, and the three frames run below carry it out.
        Script().CursorTo(Script().GetFrame() + 1, static_cast<int>(kRect.getPosition().d_x + kRect.getWidth() / 2),
                          static_cast<int>(kRect.getPosition().d_y + kRect.getHeight() / 2));
        GameFrames(3);
    }
    void Click(const CEGUI::Window* pWindow, int iTimes = 1) { ClickWindow(pWindow, iTimes); }
    void ClickByName(const std::string& strName) { Click(Cegui(strName)); }
    std::string Text(const CEGUI::Window* pWindow) const
    {
        // Tells a missing window from one whose text is empty.
        return pWindow != nullptr ? Sdk::GuiToStdString(pWindow->getText(), 2) : "<none>";
    }
    std::string UserFile() const { return ::Test::CTempDir::ReadFile(m_dir / "User/Inputs/UserInputs.xml"); }
    std::string OkBoxText() const
    {
        // Trailing line breaks are cut so that a test can compare the message alone; those inside
        // the text stay.
        std::string strText = TextOf("OkDialBox/Text");
        while (!strText.empty() && strText.back() == '\n')
            strText.pop_back();
        return strText;
    }
    bool OkBoxShown() const
    {
        const CEGUI::Window* pBox = Cegui("OkDialBox");
        return pBox != nullptr && pBox->isVisible();
    }

    CLabelHost m_boxHost{&m_gui, 640, 480};
    // Built from m_dir, which belongs to the base fixture and so exists before this member. SetUp
    // fills the folder later.
    CTestOptions m_options{(m_dir / "User/Inputs").string()};
    StartMenuTest::CRecordingStartMenuHost m_menuHost;
    CStateGuiStart* m_pState = nullptr;
};

} // namespace OptionsScreenTest
