#include "GuiActorFixture.h"
#include "Support/FullDisk.h"
#include "Thalk/Game/Actors/Gui/OptionsScreenHost.h"
#include "Thalk/Gui/DialBoxManager.h"
#include "Thalk/Gui/ScreenGuiGameHost.h"
#include "Thalk/Gui/StateGuiEventsReceiver.h"

#include <map>

namespace
{
using Thalk::CStateGuiStart;

// The game's options as the screen sees them: a store of values, the sound
// groups' volumes, what was saved and how often the contexts were reloaded.
class CTestOptions : public Thalk::COptionsScreenHost
{
public:
    explicit CTestOptions(std::string strInputs) : m_strInputs(std::move(strInputs))
    {
        Thalk::SetOptionsScreenHost(this);
    }
    ~CTestOptions() override { Thalk::SetOptionsScreenHost(nullptr); }

    bool GetOptionBool(const std::string& strKey, bool bCreate, bool bDefault) const override
    {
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
        m_strCurrent = strLanguage;
        ++m_iReloads;
        return true;
    }
    std::vector<CResolution> GetVideoModes() const override { return {{640, 480}, {800, 600}, {1024, 768}}; }
    CResolution GetVideoResolution() const override { return m_kResolution; }
    void SetVideoResolution(const CResolution& kResolution) override { m_kResolution = kResolution; }
    CResolution GetRunningVideoMode() const override { return {640, 480}; }
    float GetSoundVolume(int iGroup) const override { return m_afVolumes[iGroup]; }
    void SetSoundVolume(int iGroup, float fVolume) override { m_afVolumes[iGroup] = fVolume; }
    bool SaveOptions() override
    {
        ++m_iSaves;
        m_mSaved = m_mValues;
        return m_bSaveWorks;
    }
    std::string GetInputsFolder() const override { return m_strInputs; }
    void ReloadInputContexts() override { ++m_iContextReloads; }

    mutable std::map<std::string, std::string> m_mValues;
    std::map<std::string, std::string> m_mSaved;
    int m_iQuality = 1;
    float m_fGamma = 0.5f;
    std::string m_strLanguage = "Eng";
    std::string m_strCurrent = "Eng";
    CResolution m_kResolution = {640, 480};
    float m_afVolumes[2] = {0.25f, 0.5f};
    int m_iSaves = 0;
    int m_iReloads = 0;
    int m_iContextReloads = 0;
    bool m_bSaveWorks = true;

private:
    std::string m_strInputs;
};

std::string Command(const std::string& strName, const std::string& strKey, int iNeed = 0, int iState = 0)
{
    return "<Command><Name>" + strName + "</Name><Key>" + strKey + "</Key><Simple>0</Simple><Need>" +
           std::to_string(iNeed) + "</Need><State>" + std::to_string(iState) + "</State></Command>";
}

std::string UserInputs(const std::string& strMoveKey)
{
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
        m_dir.WriteFile("User/Inputs/UserInputs.xml", UserInputs("(SINGLE,KEY_R)"));
        m_dir.WriteFile("User/Inputs/UserInputsDefault.xml", UserInputs("(SINGLE,KEY_M)"));
        m_dir.WriteFile("User/Inputs/Inputs.xml", "<Inputs><Contexts><MarrakKey><MoveAction>(SINGLE,KEY_R)</MoveAction>"
                                                  "</MarrakKey><MarrakMouse><MouseAction>x</MouseAction></MarrakMouse>"
                                                  "</Contexts></Inputs>");
        m_pState = new CStateGuiStart();
        m_pGui->PushState(m_pState, 0);
        m_game.PhysicStep(50);
        ASSERT_EQ(m_pGui->GetState(), m_pState);
        ASSERT_TRUE(m_pState->GotoOptions());
        GameFrames(30);
    }
    void TearDown() override
    {
        m_pGui->PopAllStates();
        m_game.PhysicStep(50);
        Thalk::MarrakDialBoxManager::DeleteInstance();
        Thalk::CGuiEventsReceiverBase::CurrentGuiSystem() = nullptr;
        GuiActorTest::CGuiActorTest::TearDown();
    }

    CEGUI::Window* Cegui(const std::string& strName) const
    {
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
        return vEntries.size();
    }
    CEGUI::Window* RowButton(const std::string& strCommand) const
    {
        CEGUI::Window* pRow = InList(CStateGuiStart::CONTROL_LIST, "Row" + std::to_string(RowOf(strCommand)));
        return pRow != nullptr ? pRow->getChild("Button") : nullptr;
    }
    void CursorOn(const CEGUI::Window* pWindow)
    {
        const CEGUI::Rectf kRect = pWindow->getUnclippedOuterRect().get();
        Script().CursorTo(Script().GetFrame() + 1, static_cast<int>(kRect.getPosition().d_x + kRect.getWidth() / 2),
                          static_cast<int>(kRect.getPosition().d_y + kRect.getHeight() / 2));
        GameFrames(3);
    }
    void Click(const CEGUI::Window* pWindow, int iTimes = 1)
    {
        ASSERT_NE(pWindow, nullptr);
        CursorOn(pWindow);
        for (int i = 0; i < iTimes; ++i)
            for (const bool bDown : {true, false})
            {
                Script().MouseButton(Script().GetFrame() + 1, 0, bDown);
                GameFrames(2);
            }
        GameFrames(12);
    }
    void ClickByName(const std::string& strName) { Click(Cegui(strName)); }
    std::string Text(const CEGUI::Window* pWindow) const
    {
        return pWindow != nullptr ? Sdk::GuiToStdString(pWindow->getText(), 2) : "<none>";
    }
    std::string UserFile() const { return ::Test::CTempDir::ReadFile(m_dir / "User/Inputs/UserInputs.xml"); }
    std::string OkBoxText() const
    {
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
    CTestOptions m_options{(m_dir / "User/Inputs").string()};
    CStateGuiStart* m_pState = nullptr;
};

TEST_F(OptionsScreen, OpensOnTheControlsTabWithEveryListFilled)
{
    EXPECT_TRUE(m_pState->IsOptionsOpen());
    EXPECT_TRUE(Cegui(CStateGuiStart::CONTROL_LIST)->isVisible());
    EXPECT_FALSE(Cegui(CStateGuiStart::AUDIO_VIDEO_LIST)->isVisible());
    EXPECT_TRUE(Cegui("PreGameOption/Default")->isVisible());
    EXPECT_FALSE(Cegui("PreGameOption/Window/backlist/AudioVideoList/Item")->isVisible());
    // Two headers and five commands, the mouse context none.
    EXPECT_EQ(List(CStateGuiStart::CONTROL_LIST)->getItemCount(), 7u);
    EXPECT_EQ(Text(RowButton("MoveAction")->getChild("Key")), "R");
    EXPECT_EQ(Text(RowButton("MoveAction")->getChild("Name")), "MoveAction");
    // Rows alternate their looks over headers and commands.
    EXPECT_EQ(List(CStateGuiStart::CONTROL_LIST)->getItemFromIndex(0)->getLookNFeel(), "ThalkLook/SmallListboxItem");
    EXPECT_EQ(List(CStateGuiStart::CONTROL_LIST)->getItemFromIndex(1)->getLookNFeel(),
              "ThalkLook/SmallListboxItemRed10");
    // The volumes as the sound groups have them: 0.5 of 900.
    auto* pMusic = dynamic_cast<CEGUI::Scrollbar*>(InList(CStateGuiStart::AUDIO_VIDEO_LIST, "slidermusique"));
    ASSERT_NE(pMusic, nullptr);
    EXPECT_FLOAT_EQ(pMusic->getScrollPosition(), 450.0f);
    auto* pTexture = dynamic_cast<CEGUI::Scrollbar*>(InList(CStateGuiStart::AUDIO_VIDEO_LIST, "sliderTextureMode"));
    ASSERT_NE(pTexture, nullptr);
    EXPECT_FLOAT_EQ(pTexture->getScrollPosition(), 1.0f);
    // A first run: the friend alert in the menus is made ticked.
    EXPECT_EQ(m_options.m_mValues["PreGameChat/FriendNotification"], "1");
    auto* pFriend = dynamic_cast<CEGUI::ToggleButton*>(InList(CStateGuiStart::OTHER_LIST, "CheckPreGameFriendAlert"));
    ASSERT_NE(pFriend, nullptr);
    EXPECT_TRUE(pFriend->isSelected());
    // Spacers are named after their list and the items before them.
    EXPECT_NE(InList(CStateGuiStart::OTHER_LIST, "OtherList_VideLigne1_0"), nullptr);
    EXPECT_FLOAT_EQ(m_pState->GetOptionRowHeight(), 480.0f * 0.021f);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(m_pState->IsOptionGroupModified(static_cast<CStateGuiStart::EOptionGroup>(i)));

    ClickByName("PreGameOption/Window/AudioVideoBut/button");
    EXPECT_TRUE(Cegui(CStateGuiStart::AUDIO_VIDEO_LIST)->isVisible());
    EXPECT_FALSE(Cegui(CStateGuiStart::CONTROL_LIST)->isVisible());
    EXPECT_FALSE(Cegui("PreGameOption/Default")->isVisible());
    ClickByName("PreGameOption/Window/OtherBut/button");
    EXPECT_TRUE(Cegui(CStateGuiStart::OTHER_LIST)->isVisible());
    EXPECT_EQ(TextOf("PreGameOption/Window/backlist/ControlHeader/ShortCutHead"), "OTHEROPTION");
}

// Each control writes its own option at once and marks its own group.
TEST_F(OptionsScreen, EachControlWritesItsOptionAndMarksItsGroup)
{
    auto* pSound = dynamic_cast<CEGUI::Scrollbar*>(InList(CStateGuiStart::AUDIO_VIDEO_LIST, "slidersonor"));
    ASSERT_NE(pSound, nullptr);
    const std::pair<float, float> kPositions[] = {{450.0f, 0.5f}, {900.0f, 1.0f}, {0.0f, 0.0f}};
    for (const auto& [fPosition, fVolume] : kPositions)
    {
        pSound->setScrollPosition(fPosition);
        EXPECT_FLOAT_EQ(m_options.m_afVolumes[Thalk::COptionsScreenHost::SOUND_GROUP_FX], fVolume) << fPosition;
    }
    EXPECT_TRUE(m_pState->IsOptionGroupModified(CStateGuiStart::OPTION_GROUP_AUDIO_VIDEO));
    EXPECT_FALSE(m_pState->IsOptionGroupModified(CStateGuiStart::OPTION_GROUP_OTHER));

    ClickByName("PreGameOption/Window/OtherBut/button");
    // The tab switch with a change asks, and switches at once.
    EXPECT_TRUE(Cegui("YesNoDialBox")->isVisible());
    EXPECT_TRUE(Cegui(CStateGuiStart::OTHER_LIST)->isVisible());
    Thalk::MarrakDialBoxManager::GetInstance()->HideYesNoDialBox();
    GameFrames(10);
    Click(InList(CStateGuiStart::OTHER_LIST, "CheckPreGameChatTime"));
    EXPECT_EQ(m_options.m_mValues["PreGameChat/Time"], "1");
    EXPECT_TRUE(m_pState->IsOptionGroupModified(CStateGuiStart::OPTION_GROUP_OTHER));
}

// Valider saves every modified group whatever tab shows; Annuler puts the
// saved values back, resolution and language included, and asks nothing.
TEST_F(OptionsScreen, ValiderSavesEveryGroupAndAnnulerRestoresTheSavedValues)
{
    auto* pTexture = dynamic_cast<CEGUI::Scrollbar*>(InList(CStateGuiStart::AUDIO_VIDEO_LIST, "sliderTextureMode"));
    auto* pChat = dynamic_cast<CEGUI::ToggleButton*>(InList(CStateGuiStart::OTHER_LIST, "CheckPreGameChatTime"));
    ASSERT_TRUE(pTexture && pChat);
    pTexture->setScrollPosition(2.0f);
    EXPECT_EQ(m_options.m_iQuality, 2);
    // A restart notice for the real change only.
    EXPECT_TRUE(OkBoxShown());
    EXPECT_EQ(OkBoxText(), "TEXT_NEEDRESTART");
    Thalk::MarrakDialBoxManager::GetInstance()->HideOkDialBox();
    pTexture->setScrollPosition(2.0f);
    EXPECT_FALSE(OkBoxShown());
    pChat->setSelected(true);
    EXPECT_TRUE(m_pState->OnOptionsValidate(CEGUI::EventArgs()));
    EXPECT_EQ(m_options.m_iSaves, 1);
    EXPECT_EQ(m_options.m_mSaved["PreGameChat/Time"], "1");
    EXPECT_FALSE(m_pState->IsOptionGroupModified(CStateGuiStart::OPTION_GROUP_OTHER));
    EXPECT_FALSE(m_pState->IsOptionGroupModified(CStateGuiStart::OPTION_GROUP_AUDIO_VIDEO));
    EXPECT_EQ(OkBoxText(), "CHANGERSAVED_DESC");
    Thalk::MarrakDialBoxManager::GetInstance()->HideOkDialBox();

    // New changes, then undo: the saved values come back, silently.
    pTexture->setScrollPosition(0.0f);
    Thalk::MarrakDialBoxManager::GetInstance()->HideOkDialBox();
    pChat->setSelected(false);
    m_options.SetVideoResolution({1024, 768});
    m_options.SetLanguageOption("Fra");
    m_pState->OnOptionsCancel(CEGUI::EventArgs());
    EXPECT_EQ(m_options.m_iQuality, 2);
    EXPECT_FLOAT_EQ(pTexture->getScrollPosition(), 2.0f);
    EXPECT_EQ(m_options.m_mValues["PreGameChat/Time"], "1");
    EXPECT_TRUE(pChat->isSelected());
    EXPECT_EQ(m_options.m_kResolution, (std::pair<int, int>(640, 480)));
    EXPECT_EQ(m_options.m_strLanguage, "Eng");
    EXPECT_EQ(OkBoxText(), "CHANGERREVERTED_DESC");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(m_pState->IsOptionGroupModified(static_cast<CStateGuiStart::EOptionGroup>(i)));
    EXPECT_EQ(m_options.m_iSaves, 1);
}

// A failing disk leaves the group modified and says so.
TEST_F(OptionsScreen, AnOptionsFileThatCannotBeWrittenKeepsItsGroupModified)
{
    m_options.m_bSaveWorks = false;
    dynamic_cast<CEGUI::ToggleButton*>(InList(CStateGuiStart::OTHER_LIST, "CheckStartVideo"))->setSelected(true);
    EXPECT_FALSE(m_pState->OnOptionsValidate(CEGUI::EventArgs()));
    EXPECT_TRUE(m_pState->IsOptionGroupModified(CStateGuiStart::OPTION_GROUP_OTHER));
    EXPECT_EQ(OkBoxText(), "TEXT_OPTIONS_NOT_SAVED");
}

// MoveAction rebound to E by a double-click and the key; Valider writes
// both files and reloads the contexts.
TEST_F(OptionsScreen, ARowDoubleClickedTakesTheNextKeyAndValiderWritesIt)
{
    Click(RowButton("MoveAction"), 2);
    ASSERT_NE(m_pState->GetKeyRegister(), nullptr);
    ASSERT_TRUE(Cegui("KeyRegister")->isVisible());
    EXPECT_FALSE(m_host.IsActive("Global"));
    EXPECT_EQ(TextOf("KeyRegister/Warning"), "ENTERKEY");
    PressKeys({0x12});
    GameFrames(30);
    EXPECT_EQ(m_pState->GetKeyRegister(), nullptr);
    EXPECT_FALSE(Cegui("KeyRegister")->isVisible());
    EXPECT_TRUE(m_host.IsActive("Gui"));
    EXPECT_EQ(Text(RowButton("MoveAction")->getChild("Key")), "E");
    EXPECT_TRUE(m_pState->IsOptionGroupModified(CStateGuiStart::OPTION_GROUP_KEYS));
    ClickByName("PreGameOption/Valider");
    EXPECT_FALSE(m_pState->IsOptionGroupModified(CStateGuiStart::OPTION_GROUP_KEYS));
    EXPECT_NE(UserFile().find("<Key>(SINGLE,KEY_E)</Key>"), std::string::npos);
    EXPECT_NE(::Test::CTempDir::ReadFile(m_dir / "User/Inputs/Inputs.xml").find("(SINGLE,KEY_E)"), std::string::npos);
    EXPECT_EQ(m_options.m_iContextReloads, 1);
}

// A taken key asks, the box grown for its lines; OK takes the key, and the
// command that needed it blocks the save until it has one again.
TEST_F(OptionsScreen, ATakenKeyAsksAndANeededKeyLeftUnboundBlocksTheSave)
{
    Click(RowButton("MoveAction"), 2);
    ASSERT_NE(m_pState->GetKeyRegister(), nullptr);
    const float fBackBefore = Cegui("KeyRegister/Back")->getPixelSize().d_height;
    PressKeys({0x1E});
    EXPECT_TRUE(Cegui("KeyRegister/okbutt")->isVisible());
    EXPECT_EQ(TextOf("KeyRegister/AlreadyDefine"), "ALREADYDEFINE KEYNAME=AttackAction");
    EXPECT_EQ(TextOf("KeyRegister/Confirm"), "CONFIRMKEY");
    EXPECT_GE(Cegui("KeyRegister/Back")->getPixelSize().d_height, fBackBefore);
    EXPECT_TRUE(m_host.IsActive("Gui"));
    ClickByName("KeyRegister/okbutt");
    EXPECT_EQ(m_pState->GetKeyRegister(), nullptr);
    EXPECT_EQ(Text(RowButton("AttackAction")->getChild("Key")), "#color#bc4c00FFMUSTBEDEFINE#/color#");
    const std::string strBefore = UserFile();
    EXPECT_FALSE(m_pState->OnOptionsValidate(CEGUI::EventArgs()));
    EXPECT_EQ(OkBoxText(), "TEXT_KeyNotDefine");
    EXPECT_TRUE(m_pState->IsOptionGroupModified(CStateGuiStart::OPTION_GROUP_KEYS));
    EXPECT_EQ(UserFile(), strBefore);
    // Annuler reads the file again.
    m_pState->OnOptionsCancel(CEGUI::EventArgs());
    EXPECT_EQ(Text(RowButton("AttackAction")->getChild("Key")), "A");
    EXPECT_EQ(Text(RowButton("MoveAction")->getChild("Key")), "R");
}

TEST_F(OptionsScreen, DefaultWritesTheDefaultBindingsAtOnce)
{
    dynamic_cast<CEGUI::ToggleButton*>(InList(CStateGuiStart::OTHER_LIST, "CheckStartVideo"))->setSelected(true);
    ClickByName("PreGameOption/Default");
    EXPECT_NE(UserFile().find("<Key>(SINGLE,KEY_M)</Key>"), std::string::npos);
    EXPECT_EQ(Text(RowButton("MoveAction")->getChild("Key")), "M");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(m_pState->IsOptionGroupModified(static_cast<CStateGuiStart::EOptionGroup>(i)));
}

// Closing with a change asks and stays; a forced close leaves nothing
// subscribed, and the screen opened again has its rows once.
TEST_F(OptionsScreen, ClosingAsksFirstAndReopeningBuildsTheRowsOnce)
{
    dynamic_cast<CEGUI::ToggleButton*>(InList(CStateGuiStart::OTHER_LIST, "CheckStartVideo"))->setSelected(true);
    EXPECT_FALSE(m_pState->CloseOptions(false));
    EXPECT_TRUE(m_pState->IsOptionsOpen());
    EXPECT_TRUE(Cegui("YesNoDialBox")->isVisible());
    ClickByName("YesNoDialBox/Choix/Yes");
    EXPECT_EQ(m_options.m_iSaves, 1);
    EXPECT_TRUE(m_pState->CloseOptions(false));
    EXPECT_FALSE(m_pState->IsOptionsOpen());
    EXPECT_EQ(m_pState->GetSubscriptionCount(), 0u);
    const std::size_t uiRows = 7u;
    ASSERT_TRUE(m_pState->GotoOptions());
    GameFrames(10);
    EXPECT_EQ(List(CStateGuiStart::CONTROL_LIST)->getItemCount(), uiRows);
    EXPECT_TRUE(m_pState->CloseOptions(true));
}
} // namespace
