#include "OptionsScreenFixture.h"
#include "RecordingSound.h"

#include <CEGUI/widgets/Thumb.h>

namespace
{
using OptionsScreenTest::OptionsScreen;
using Thalk::CStateGuiStart;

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

    EXPECT_TRUE(dynamic_cast<CEGUI::TabButton*>(Cegui("PreGameOption/Window/ControlBut/button"))->isSelected());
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

// The music volume's thumb pressed and dragged 50 pixels left, the cursor
// wobbling up and down: the thumb follows along its bar only, and the
// volume it is left at is the music's, for the audio-video group.
TEST_F(OptionsScreen, TheVolumeThumbFollowsADragAlongItsBar)
{
    ClickByName("PreGameOption/Window/AudioVideoBut/button");
    auto* pMusic = dynamic_cast<CEGUI::Scrollbar*>(InList(CStateGuiStart::AUDIO_VIDEO_LIST, "slidermusique"));
    ASSERT_NE(pMusic, nullptr);
    const CEGUI::Window* pThumb = pMusic->getThumb();
    const CEGUI::Rectf kStart = pThumb->getUnclippedOuterRect().get();
    const float fStart = pMusic->getScrollPosition();
    const int iX = static_cast<int>(kStart.left() + kStart.getWidth() / 2);
    const int iY = static_cast<int>(kStart.top() + kStart.getHeight() / 2);
    Script().CursorTo(Script().GetFrame() + 1, iX, iY);
    GameFrames(3);
    Script().MouseButton(Script().GetFrame() + 1, 0, true);
    GameFrames(3);
    for (int i = 1; i <= 5; ++i)
    {
        Script().CursorTo(Script().GetFrame() + 1, iX - 10 * i, iY + (i % 2 == 0 ? 6 : -6));
        GameFrames(2);
    }
    Script().MouseButton(Script().GetFrame() + 1, 0, false);
    GameFrames(3);
    const CEGUI::Rectf kEnd = pThumb->getUnclippedOuterRect().get();
    EXPECT_NEAR(kEnd.left(), kStart.left() - 50.0f, 1.5f);
    EXPECT_FLOAT_EQ(kEnd.top(), kStart.top());
    // The bar's 900 steps over the thumb's free run.
    const auto [fMin, fMax] = dynamic_cast<const CEGUI::Thumb*>(pThumb)->getHorzRange();
    const float fRun = (fMax - fMin) * pMusic->getPixelSize().d_width;
    EXPECT_NEAR(fStart - pMusic->getScrollPosition(), 900.0f * (kStart.left() - kEnd.left()) / fRun, 10.0f);
    EXPECT_FLOAT_EQ(m_options.m_afVolumes[Thalk::COptionsScreenHost::SOUND_GROUP_MUSIC],
                    pMusic->getScrollPosition() / 900.0f);
    EXPECT_TRUE(m_pState->IsOptionGroupModified(CStateGuiStart::OPTION_GROUP_AUDIO_VIDEO));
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

// The full-screen box shows the running mode; a click switches it at once,
// with no restart notice and nothing left for Valider; a switch made with
// the keys moves the box without switching again; Annuler leaves the mode.
TEST_F(OptionsScreen, TheFullScreenBoxShowsTheModeAndSwitchesItAtOnce)
{
    ClickByName("PreGameOption/Window/AudioVideoBut/button");
    GameFrames(5);
    auto* pBox = dynamic_cast<CEGUI::ToggleButton*>(InList(CStateGuiStart::AUDIO_VIDEO_LIST, "CheckBoxFullscreen"));
    ASSERT_NE(pBox, nullptr);
    EXPECT_TRUE(pBox->isSelected());
    Click(pBox);
    EXPECT_FALSE(m_options.m_bFullscreen);
    EXPECT_EQ(m_options.m_iFullscreenSwitches, 1);
    EXPECT_FALSE(OkBoxShown());
    EXPECT_FALSE(m_pState->IsOptionGroupModified(CStateGuiStart::OPTION_GROUP_AUDIO_VIDEO));
    m_options.m_bFullscreen = true;
    GameFrames(2);
    EXPECT_TRUE(pBox->isSelected());
    EXPECT_EQ(m_options.m_iFullscreenSwitches, 1);
    m_pState->OnOptionsCancel(CEGUI::EventArgs());
    EXPECT_TRUE(m_options.m_bFullscreen);
    EXPECT_EQ(m_options.m_iFullscreenSwitches, 1);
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

// A key list longer than the screen: the wheel turned over a command's row
// (its button) or a group's header scrolls the list, down then up again.
TEST_F(OptionsScreen, TheWheelOverTheRowsScrollsALongKeyList)
{
    std::string strCommands;
    for (int i = 0; i < 40; ++i)
        strCommands += OptionsScreenTest::Command("Command" + std::to_string(i), "(SINGLE,KEY_F1)");
    m_dir.WriteFile("User/Inputs/UserInputsDefault.xml",
                    "<UserInputs><HEROACTION><MarrakKey>" + strCommands + "</MarrakKey></HEROACTION></UserInputs>");
    ClickByName("PreGameOption/Default");
    auto* pList = dynamic_cast<CEGUI::ScrolledItemListBase*>(Cegui(CStateGuiStart::CONTROL_LIST));
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->getItemCount(), 41u);
    CEGUI::Scrollbar* pBar = pList->getVertScrollbar();
    ASSERT_GT(pBar->getDocumentSize(), pBar->getPageSize());
    EXPECT_FLOAT_EQ(pBar->getScrollPosition(), 0.0f);
    for (CEGUI::Window* pRow : {RowButton("Command1"), static_cast<CEGUI::Window*>(pList->getItemFromIndex(0))})
    {
        ASSERT_NE(pRow, nullptr);
        CursorOn(pRow);
        Script().MouseWheel(Script().GetFrame() + 1, -120);
        GameFrames(3);
        const float fDown = pBar->getScrollPosition();
        EXPECT_GT(fDown, 0.0f);
        Script().MouseWheel(Script().GetFrame() + 1, 120);
        GameFrames(3);
        EXPECT_LT(pBar->getScrollPosition(), fDown);
        pBar->setScrollPosition(0.0f);
    }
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
    ASSERT_TRUE(m_pState->GotoOptions(CEGUI::EventArgs()));
    GameFrames(10);
    EXPECT_EQ(List(CStateGuiStart::CONTROL_LIST)->getItemCount(), uiRows);
    EXPECT_TRUE(m_pState->CloseOptions(true));
}
} // namespace

namespace
{
// The rows the screen makes sound as the looks say: a click on a command's
// button plays the click sound, once its ticket is made.
TEST_F(OptionsScreen, ARowButtonClickPlaysItsLooksClickSound)
{
    GuiActorTest::CRecordingSound kSound;
    m_host.m_pSoundManager = &kSound;
    CEGUI::Window* pButton = RowButton("StopAction");
    ASSERT_NE(pButton, nullptr);
    EXPECT_EQ(Sdk::GuiToStdString(pButton->getProperty("ClickSound"), 2), "ButtonClick");
    Click(pButton);
    // Another row: no double-click.
    Click(RowButton("AttackAction"));
    EXPECT_EQ(m_pState->GetKeyRegister(), nullptr);
    EXPECT_EQ(std::count(kSound.m_vstrPlayed.begin(), kSound.m_vstrPlayed.end(), "ButtonClick"), 2);
    EXPECT_EQ(std::count(kSound.m_vstrCreated.begin(), kSound.m_vstrCreated.end(), "ButtonClick"), 1);
    m_pState->CloseOptions(true);
    m_host.m_pSoundManager = nullptr;
}
} // namespace
