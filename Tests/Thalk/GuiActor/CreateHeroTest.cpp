#include "StartMenuFixture.h"

#include "DelvornHeroDialect.pb.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"

#include <CEGUI/CEGUI.h>

#include <map>
#include <tuple>

namespace
{
using StartMenuTest::CStartMenuTest;
using Thalk::CStateGuiStart;

constexpr const char* NAME_EDIT = "CustomHero/Hero3D/NameBox/Edit";
constexpr const char* STORY_TEXT = "CustomHero/Hero3D/HeroStory/StoryText";

class CreateHero : public CStartMenuTest
{
protected:
    static constexpr int TRANSITION_FRAMES = 120;
    static constexpr float SINGLE_CLICK_TIMEOUT = 1e-6f;

    void SetUp() override
    {
        CStartMenuTest::SetUp();
        // The arrows are clicked again and again, never double-clicked (0
        // would make every click a multiple one).
        Context().setMouseButtonMultiClickTimeout(SINGLE_CLICK_TIMEOUT);
    }

    void TearDown() override
    {
        Context().setMouseButtonMultiClickTimeout(CEGUI::GUIContext::DefaultMouseButtonMultiClickTimeout);
        if (auto* pData = Thalk::DataInfoManager::GetInstance())
        {
            pData->ClearCurrentGame();
            pData->ClearHeroes();
        }
        CStartMenuTest::TearDown();
    }

    void Open()
    {
        Start();
        ASSERT_TRUE(m_pState->GotoCreateHero(CEGUI::EventArgs()));
        ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::CREATEHERO);
    }

    // The competences bound, as "school:name:kind" in slot order.
    std::vector<std::string> Competences() const
    {
        std::vector<std::string> vOut;
        for (const auto& kSlot : m_pState->GetCompetenceSlots())
            vOut.push_back(std::to_string(kSlot.m_iSchool) + ":" + kSlot.m_strName + ":" +
                           std::to_string(kSlot.m_iKind));
        return vOut;
    }

    // The ultimate marks drawn on the school's slots.
    int UltimateMarks() const
    {
        int iMarks = 0;
        for (int iSchool = 1; iSchool <= 3; ++iSchool)
            for (int iComp = 1; iComp <= 5; ++iComp)
                if (CEGUI::Window* pSlot =
                        Cegui("CreateHero/HeroSchool/S" + std::to_string(iSchool) + "Comp" + std::to_string(iComp)))
                    for (std::size_t i = 0; i < pSlot->getChildCount(); ++i)
                        if (pSlot->getChildAtIdx(i)->getName().find("PictoSup") == 0)
                            ++iMarks;
        return iMarks;
    }

    void ChooseEntry(unsigned int uiId)
    {
        CEGUI::Window* pEntry = CEGUI::WindowManager::getSingleton().createWindow("DefaultWindow", "ChosenEntry");
        pEntry->setID(uiId);
        CEGUI::WindowEventArgs kArgs(pEntry);
        m_pState->OnClassChosen(kArgs);
        CEGUI::WindowManager::getSingleton().destroyWindow(pEntry);
    }

    void GoToCustomHero()
    {
        Click("CreateHero/Next/button");
        ASSERT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::CUSTO);
        // The screen's circle transition holds the mouse a while.
        GameFrames(TRANSITION_FRAMES);
    }

    static CEGUI::GUIContext& Context() { return CEGUI::System::getSingleton().getDefaultGUIContext(); }

    void Click(const std::string& strWindow) { ClickWindow(Cegui(strWindow)); }

    bool ClickNext() { return m_pState->SendHeroCreate(CEGUI::EventArgs()); }
};

// Online the screen opens on the Wizard with its texts as labels, the three
// titles and no way back for a user without a hero.
TEST_F(CreateHero, OpensOnTheWizardWithItsTextsAndNoBackWithoutAHero)
{
    Open();
    EXPECT_EQ(m_pState->GetPreviewClassName(), "Wizard");
    const std::map<std::string, std::string> kTexts = {
        {"CreateHero/Fond/HeroNameDeco/button/Text", "Wizard"},
        {"CreateHero/HeroInfo/Strengths/Desc1", "Wizard_Force1"},
        {"CreateHero/HeroInfo/Strengths/Desc3", "Wizard_Force3"},
        {"CreateHero/HeroInfo/Weaknesses/Desc2", "Wizard_Faiblesse2"},
        {"CreateHero/HeroSchool/School1Title", "Wizard_School1"},
        {"CreateHero/HeroSchool/DescSchool3", "Wizard_School3_Description"},
        {"CreateHero/Fond/DescText", "Wizard_Description"},
        {"CreateHero/Fond/Bando/Title", "CHOICE"},
        {"CreateHero/HeroInfo/Strengths/Bando/Title", "Titre_Forces"},
        {"CreateHero/HeroInfo/Weaknesses/Bando/Title", "Titre_Faiblesses"},
        {"CreateHero/HeroSchool/Bando/Title", "SORTS"},
    };
    for (const auto& kText : kTexts)
        EXPECT_EQ(TextOf(kText.first), kText.second) << kText.first;
    EXPECT_FALSE(IsShown("CreateHero/Back"));
    EXPECT_TRUE(IsShown("CreateHero/Next"));
}

// The arrows go round the three classes both ways; the texts follow.
TEST_F(CreateHero, TheArrowsGoRoundTheClassesOnline)
{
    Open();
    const std::vector<std::pair<const char*, const char*>> kSteps = {
        {"CreateHero/Fond/LeftArrow", "Executioner"}, {"CreateHero/Fond/RightArrow", "Wizard"},
        {"CreateHero/Fond/RightArrow", "Thief"},      {"CreateHero/Fond/RightArrow", "Executioner"},
        {"CreateHero/Fond/RightArrow", "Wizard"},     {"CreateHero/Fond/LeftArrow", "Executioner"},
        {"CreateHero/Fond/LeftArrow", "Thief"},
    };
    for (const auto& kStep : kSteps)
    {
        Click(kStep.first);
        EXPECT_EQ(m_pState->GetPreviewClassName(), kStep.second) << kStep.first;
        EXPECT_EQ(TextOf("CreateHero/HeroInfo/Strengths/Desc2"), std::string(kStep.second) + "_Force2");
    }
}

// The class list's second entry is the Thief, in both modes; an entry that
// is no class changes nothing.
TEST_F(CreateHero, TheListsSecondEntryIsTheThief)
{
    Open();
    ChooseEntry(2);
    EXPECT_EQ(m_pState->GetPreviewClass(), 1);
    EXPECT_EQ(m_pState->GetPreviewClassName(), "Thief");
    for (unsigned int uiId : {0u, 4u, 4000000000u})
    {
        ChooseEntry(uiId);
        EXPECT_EQ(m_pState->GetPreviewClassName(), "Thief") << uiId;
    }
}

// Without the game center the classes come from the local list, in its
// order; from the first, previous gives the third and next the second.
TEST_F(CreateHero, OfflineTheClassesComeFromTheLocalList)
{
    m_menuHost.m_iMode = 0;
    Open();
    EXPECT_EQ(m_pState->GetHeroClassNames(), (std::vector<std::string>{"Wizard", "Thief", "Executioner"}));
    EXPECT_EQ(m_pState->GetPreviewClassName(), "Wizard");
    m_pState->OnPreviousClass(CEGUI::EventArgs());
    EXPECT_EQ(m_pState->GetPreviewClass(), 2);
    EXPECT_EQ(m_pState->GetPreviewClassName(), "Executioner");
    m_pState->OnNextClass(CEGUI::EventArgs());
    m_pState->OnNextClass(CEGUI::EventArgs());
    EXPECT_EQ(m_pState->GetPreviewClass(), 1);
    EXPECT_EQ(m_pState->GetPreviewClassName(), "Thief");
    // A position past the list gives the built-in class.
    EXPECT_EQ(m_pState->GetHeroListClass(3), CStateGuiStart::DEFAULT_HERO_CLASS);
    EXPECT_EQ(m_pState->GetHeroListClass(-1), CStateGuiStart::DEFAULT_HERO_CLASS);
}

// Each class's thirteen competences in file order, the last of each school its
// ultimate; changing class rebinds them and leaves one mark per school.
TEST_F(CreateHero, TheCompetencesFollowTheClassWithOneUltimateASchool)
{
    Open();
    const std::vector<std::pair<const char*, std::vector<std::string>>> kClasses = {
        {"Wizard",
         {"0:Fireball:1", "0:FrostBolt:1", "0:MagicStar:1", "0:Cercledefeu:1", "0:Halte:2", "1:Silence:1",
          "1:ChuteDetoile:1", "1:BrouillardEpais:1", "1:LimitationDeVitesse:2", "2:Drain_Infernal:1", "2:ArcaneOrb:1",
          "2:Summon_Gunter:1", "2:Dispel:2"}},
        {"Thief",
         {"0:PoisonBlade:1", "0:Vanish:1", "0:Fourberie:1", "0:HopCpourmoi:1", "0:Lancer_de_Couteau:2", "1:Sprint:1",
          "1:Mine:1", "1:ChirurgieAveugle:1", "1:VosPapiers:2", "2:PrecisPointuAffute:1", "2:Jsuisplusla_Jsuisla:1",
          "2:JmeDonneLeSpeed:1", "2:Ambush:2"}},
    };
    EXPECT_EQ(Competences(), kClasses[0].second);
    EXPECT_EQ(UltimateMarks(), 3);
    for (int i = 0; i < 3; ++i)
    {
        m_pState->OnNextClass(CEGUI::EventArgs());
        EXPECT_EQ(UltimateMarks(), 3) << m_pState->GetPreviewClassName();
        EXPECT_EQ(m_pState->GetCompetenceSlots().size(), 13u);
    }
    EXPECT_EQ(Competences(), kClasses[0].second);
    m_pState->OnNextClass(CEGUI::EventArgs());
    EXPECT_EQ(m_pState->GetPreviewClassName(), kClasses[1].first);
    EXPECT_EQ(Competences(), kClasses[1].second);
    for (const auto& kSlot : m_pState->GetCompetenceSlots())
        EXPECT_EQ(kSlot.m_strImage, "Competence_01/" + kSlot.m_strName);
}

// In a game's waiting room the screen does not open: its box says why.
TEST_F(CreateHero, InAGameTheScreenDoesNotOpen)
{
    Start();
    Thalk::DataInfoManager::GameData kGame;
    kGame.set_id(9);
    Thalk::DataInfoManager::GetInstance()->SetCurrentGame(kGame);
    EXPECT_FALSE(m_pState->GotoCreateHero(CEGUI::EventArgs()));
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::LOGIN);
    EXPECT_EQ(OkBox(), "TITLE_ONWAITINGROOM | TEXT_ONWAITINGROOM");
}

// Next of the custom-hero screen refuses a choice not free in the order
// costume, special piece, weapon, each with its box and nothing sent.
TEST_F(CreateHero, TheFreeCheckRefusesInTheOrderCostumePieceWeapon)
{
    Open();
    GoToCustomHero();
    Cegui(NAME_EDIT)->setText("Aldo");
    const std::vector<std::tuple<bool, bool, bool, std::string>> kCases = {
        {false, false, false, "BODY_IS_NOT_FREE | BODY_IS_NOT_FREE_DESC"},
        {false, true, true, "BODY_IS_NOT_FREE | BODY_IS_NOT_FREE_DESC"},
        {true, false, false, "CUSTOSPE_IS_NOT_FREE | CUSTOSPE_IS_NOT_FREE_DESC"},
        {true, true, false, "TITLE_WEAPON_IS_NOT_FREE | TEXT_WEAPON_IS_NOT_FREE"},
    };
    for (const auto& [bBody, bPiece, bWeapon, strBox] : kCases)
    {
        m_pState->SetChosenItemsFree(bBody, bPiece, bWeapon);
        EXPECT_FALSE(ClickNext());
        EXPECT_EQ(OkBox(), strBox);
        HideOkBox();
    }
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());
}

// A name of spaces is no name: the ANONYME box, nothing sent. A name and
// story trimmed, the class chosen: one creation request with them, box 1
// up; a second Next while it waits sends nothing more.
TEST_F(CreateHero, NextSendsOneRequestWithTheTrimmedNameStoryAndClass)
{
    Open();
    Click("CreateHero/Fond/RightArrow");
    GoToCustomHero();
    EXPECT_EQ(TextOf(NAME_EDIT), "");
    EXPECT_EQ(TextOf("CustomHero/Hero3D/NameBox/title"), "HeroName_Title");
    Cegui(NAME_EDIT)->setText(" \t\n ");
    EXPECT_FALSE(ClickNext());
    EXPECT_EQ(OkBox(), "ANONYME | ANONYME_HERO");
    HideOkBox();
    EXPECT_TRUE(m_menuHost.m_vRequests.empty());

    Cegui(NAME_EDIT)->setText("  Aldo_le-Gris ");
    Cegui(STORY_TEXT)->setText("Born in the hills.\n");
    EXPECT_TRUE(ClickNext());
    ASSERT_EQ(m_menuHost.Types(), std::vector<std::string>{"RequestHeroCreate"});
    const auto kRequest = m_menuHost.Last<Thalk::GC::Hero::RequestHeroCreate>();
    EXPECT_EQ(kRequest.info().name(), "Aldo_le-Gris");
    EXPECT_EQ(kRequest.info().history(), "Born in the hills.") << TextOf(STORY_TEXT);
    EXPECT_EQ(kRequest.info().idclass(), 2u);
    EXPECT_EQ(kRequest.info().id(), 0u);
    EXPECT_EQ(WaitBoxes(), std::vector<int>{CStateGuiStart::BOX_HERO_CREATE});
    EXPECT_FALSE(ClickNext());
    EXPECT_EQ(m_menuHost.m_vRequests.size(), 1u);
}

// The look sent is the data cache's edited one: its skin colour and its parts
// with their colours, in part order (the preview, when there is one, stores
// it there first).
TEST_F(CreateHero, NextSendsTheEditedLooksSkinAndParts)
{
    Open();
    GoToCustomHero();
    auto* pData = Thalk::DataInfoManager::GetInstance();
    pData->SetEditedSkinColor(0x966446u);
    const struct
    {
        const char* szCategory;
        const char* szName;
        std::uint32_t uiColour;
    } PARTS[] = {{"Body", "2", 0x283cc8u}, {"CustoSpe", "1", 0xe6e6e6u}};
    pData->ClearEditedCustoms();
    for (std::size_t i = 0; i < std::size(PARTS); ++i)
    {
        Thalk::GC::Hero::HeroCustom kCustom;
        Thalk::GC::Hero::Equipable& kItem = *kCustom.mutable_equipable();
        kItem.set_id(static_cast<std::uint32_t>(700 + i));
        kItem.set_idclass(1);
        kItem.set_category(PARTS[i].szCategory);
        kItem.set_name(PARTS[i].szName);
        kCustom.set_color1(PARTS[i].uiColour);
        pData->SetEditedCustom(static_cast<std::int32_t>(i), kCustom);
    }
    Cegui(NAME_EDIT)->setText("Aldo");
    ASSERT_TRUE(ClickNext());
    const auto kRequest = m_menuHost.Last<Thalk::GC::Hero::RequestHeroCreate>();
    pData->ClearEditedCustoms();
    EXPECT_EQ(kRequest.info().skincolor(), 0x966446u);
    ASSERT_EQ(kRequest.listcustom_size(), static_cast<int>(std::size(PARTS)));
    for (int i = 0; i < kRequest.listcustom_size(); ++i)
    {
        EXPECT_EQ(kRequest.listcustom(i).equipable().category(), PARTS[i].szCategory);
        EXPECT_EQ(kRequest.listcustom(i).equipable().name(), PARTS[i].szName);
        EXPECT_EQ(kRequest.listcustom(i).color1(), PARTS[i].uiColour);
    }
}

// The name box keeps letters, "_" and "-" only.
TEST_F(CreateHero, TheNameBoxKeepsLettersUnderscoreAndMinus)
{
    Open();
    GoToCustomHero();
    Click(NAME_EDIT);
    Type("Al do;9_x-Y");
    EXPECT_EQ(TextOf(NAME_EDIT), "Aldo_x-Y");
}

// The answer with hero 42: box 1 closes, the selection {42}, then the
// inventory and the owned list are asked for, in that order, boxes 5 and 0 up.
// A refusal shows its label's box and the screen stays.
TEST_F(CreateHero, TheAnswerChoosesTheNewHeroAndReloadsTheRoster)
{
    Open();
    GoToCustomHero();
    Cegui(NAME_EDIT)->setText("Aldo");
    ASSERT_TRUE(ClickNext());

    Thalk::GC::EventHeroCreate kRefused;
    kRefused.SetError(
        Thalk::GC::GameCenterError(Thalk::GC::GameCenterError::ERROR_SERVER_EXCEPTION, 1, 0, "HERO_NAME_TAKEN", ""));
    Deliver(kRefused);
    EXPECT_EQ(m_pState->GetLastDispatchRows(), std::vector<int>{18});
    EXPECT_EQ(OkBox(), "TITLE_HERO_NAME_TAKEN | TEXT_HERO_NAME_TAKEN");
    EXPECT_TRUE(WaitBoxes().empty());
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::CUSTO);
    HideOkBox();

    m_menuHost.m_vRequests.clear();
    ASSERT_TRUE(ClickNext());
    m_menuHost.m_vRequests.clear();
    Thalk::GC::EventHeroCreate kAnswer;
    kAnswer.GetData().mutable_hero()->mutable_info()->set_id(42);
    Deliver(kAnswer);
    EXPECT_EQ(m_menuHost.Types(),
              (std::vector<std::string>{"RequestHeroUpdateSelection", "RequestUserInventory", "RequestHeroOwnedList"}));
    EXPECT_EQ(m_menuHost.Last<Thalk::GC::Hero::RequestHeroUpdateSelection>().idhero(), 42u);
    EXPECT_EQ(WaitBoxes(), (std::vector<int>{CStateGuiStart::BOX_INVENTORY, CStateGuiStart::BOX_HERO_LIST}));
}

// The screens left keep no window and no binding of theirs; a user with a
// hero may go back.
TEST_F(CreateHero, LeavingTheScreensLeavesNoWindowNorBinding)
{
    Start();
    const std::size_t uiBefore = m_pState->GetSubscriptionCount();
    Thalk::DataInfoManager::Hero kHero;
    kHero.mutable_info()->set_id(3);
    Thalk::DataInfoManager::GetInstance()->SetHero(kHero);
    ASSERT_TRUE(m_pState->GotoCreateHero(CEGUI::EventArgs()));
    EXPECT_TRUE(IsShown("CreateHero/Back"));
    for (int i = 0; i < 10; ++i)
        m_pState->OnNextClass(CEGUI::EventArgs());
    GoToCustomHero();
    EXPECT_FALSE(IsShown("CreateHero"));
    EXPECT_TRUE(m_pState->GetCompetenceSlots().empty());
    Click("CustomHero/Hero3D/Back/button");
    EXPECT_EQ(m_pState->GetCurrentScreen(), CStateGuiStart::CREATEHERO);
    EXPECT_FALSE(IsShown("CustomHero"));
    m_pState->GotoLogin();
    GameFrames(TRANSITION_FRAMES);
    EXPECT_FALSE(IsShown("CreateHero"));
    EXPECT_TRUE(m_pState->GetCompetenceSlots().empty());
    EXPECT_EQ(m_pState->GetSubscriptionCount(), uiBefore);
}
} // namespace
