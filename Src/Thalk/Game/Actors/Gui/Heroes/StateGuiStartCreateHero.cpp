// The create-hero screen: the classes (the game center's three, or the local
// class list without it), their texts and competences, the class pop-up
// list, and the creation request sent by the custom-hero screen's Next with
// its answer.
#include "Thalk/Game/Actors/Gui/ActorGui.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHelpers.h"
#include "Thalk/Game/Actors/Gui/Core/StartMenuHost.h"

#include "DelvornHeroDialect.pb.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/DataInfo/PlayersGroupInfo.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Gui/GuiCustom.h"
#include "Thalk/Gui/GuiCustomScene.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiGameHost.h"
#include "Thalk/Gui/GuiPopUpList.h"

#include <CEGUI/CEGUI.h>

#include <memory>

namespace Thalk
{
// The position in this table is also the class id sent in a creation request, so the order must
// not change. Entry 0 is no playable class, and loops that look for a class start at 1.
const char* const CStateGuiStart::HERO_CLASS_NAMES[HERO_CLASS_COUNT] = {"Unknown", "Wizard", "Thief", "Executioner"};

namespace
{
// The classes the game center offers: entries 1 to 3 of the class table.
constexpr int ONLINE_CLASSES = 3;
constexpr int CURSOR_NORMAL = 0;
constexpr int CURSOR_HAND = 1;
// A share of the parent frame added on each side: 0.05 makes the button 1.10 times as wide and as
// high as its frame.
constexpr float BUTTON_GROWTH = 0.05f;

std::string CreateHeroWindow(const char* szPath)
{
    return std::string(CStateGuiStart::CREATE_HERO_ROOT) + "/" + szPath;
}

// A null window is skipped, so a layout that lacks one of the texts still gets the others.
void SetLocalizedText(CEGUI::Window* pWindow, const std::string& strLabel)
{
    if (pWindow != nullptr)
        GuiData::SetText(pWindow, GuiData::GetLocalizedText(strLabel));
}

void SetLocalizedTextByName(const std::string& strName, const std::string& strLabel)
{
    SetLocalizedText(GuiData::GetWindow(strName), strLabel);
}

void SetCursor(int iCursor)
{
    if (CGuiGameHost* pHost = GetGuiGameHost())
        pHost->SetCursor(iCursor);
}

CEGUI::Window* EventWindow(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs != nullptr ? pArgs->window : nullptr;
}
} // namespace

// Refuses with a message box while the player is in a game, in a group or invited to one, tested
// in that order so that a single box shows. Without player data none of these tests blocks the
// screen.
bool CStateGuiStart::GotoCreateHero(const CEGUI::EventArgs&)
{
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    const PlayersGroupInfo* pGroup = pData != nullptr ? pData->GetPlayersGroupInfo() : nullptr;
    if (pData != nullptr && pData->IsInGame())
    {
        ShowOkBox("TITLE_ONWAITINGROOM", "TEXT_ONWAITINGROOM");
        return false;
    }
    if (pGroup != nullptr && pGroup->IsPlayerInGroup())
    {
        ShowOkBox("TITLE_INGROUP", "TEXT_INGROUP");
        return false;
    }
    if (pGroup != nullptr && pGroup->IsPlayerInvitedInGroup())
    {
        ShowOkBox("TITLE_INVITEDINGROUP", "TEXT_INVITEDINGROUP");
        return false;
    }
    BuildCreateHero();
    return true;
}

bool CStateGuiStart::BuildCreateHero()
{
    // The layout has to be open before anything below, since the windows are looked up by name.
    if (!OpenScreen(CREATEHERO))
        return false;
    // The preview index counts from 0 while the class table's playable entries start at 1, so
    // online index 0 is entry 1, the Wizard.
    m_iPreviewClass = 0;
    if (IsOnline())
    {
        m_sPreviewClass = HERO_CLASS_NAMES[1];
    }
    else
    {
        m_sPreviewClass = GetHeroListClass(0);
        m_sHeroCustomXml.clear();
    }
    InitHeroViewerFromCustom(CreateHeroWindow("Visu3D"), m_sPreviewClass, "", false, "create");
    // These pointers are kept for the life of the screen. They must be set before
    // RefreshClassTexts, which writes through them, and CloseCreateHero sets them back to null.
    m_pHeroNameText = GuiData::GetWindow(CreateHeroWindow("Fond/HeroNameDeco/button/Text"));
    for (int i = 0; i < 3; ++i)
    {
        const std::string strRow = std::to_string(i + 1);
        m_apStrengthTexts[i] = GuiData::GetWindow(CreateHeroWindow("HeroInfo/Strengths/Desc") + strRow);
        m_apWeaknessTexts[i] = GuiData::GetWindow(CreateHeroWindow("HeroInfo/Weaknesses/Desc") + strRow);
        m_apSchoolTitles[i] = GuiData::GetWindow(CreateHeroWindow("HeroSchool/School") + strRow + "Title");
        m_apSchoolDescTexts[i] = GuiData::GetWindow(CreateHeroWindow("HeroSchool/DescSchool") + strRow);
    }
    m_pCreateHeroDescText = GuiData::GetWindow(CreateHeroWindow("Fond/DescText"));
    ShowCreateHeroCompetences(CREATE_HERO_ROOT);
    SetLocalizedTextByName(CreateHeroWindow("Fond/Bando/Title"), "CHOICE");
    SetLocalizedTextByName(CreateHeroWindow("HeroInfo/Strengths/Bando/Title"), "Titre_Forces");
    SetLocalizedTextByName(CreateHeroWindow("HeroInfo/Weaknesses/Bando/Title"), "Titre_Faiblesses");
    SetLocalizedTextByName(CreateHeroWindow("HeroSchool/Bando/Title"), "SORTS");
    RefreshClassTexts();

    // The same three entries in both modes.
    std::vector<std::string> vEntries;
    // The entries follow the class table's order, which OnClassChosen relies on when it turns an
    // entry's id into an online preview index.
    for (int i = 1; i <= ONLINE_CLASSES; ++i)
        vEntries.push_back(GuiData::ToStdString(GuiData::GetLocalizedText(HERO_CLASS_NAMES[i])));
    auto pList = std::make_shared<MarrakBlueList>(
        CREATE_HERO_ROOT, CreateHeroWindow("Fond/HeroNameDeco/button"), CreateHeroWindow("Fond/HeroNameDeco/openButt"),
        CreateHeroWindow("Fond/HeroNameDeco/button/Text"), vEntries, true, true, 0);
    pList->SetCallBack(this, &CStateGuiStart::OnClassChosen, true);
    // The screen's reference to the list is held here until CloseCreateHero clears the vector.
    m_vpBlueLists.push_back(pList);

    // Without a hero the user leaves this screen only by making one.
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    GuiData::SetVisibleByName(CreateHeroWindow("Back"), pData != nullptr && pData->GetHeroCount() > 0);
    SubscribeCreateHero();
    // A hero being made does without the side panels: closed, not hidden, so
    // that the next screen with side panels opens them again. The players
    // group's panel stays on top of everything: it would cover this screen
    // and the custom-hero screen after it.
    CloseChat();
    CloseLeftMenu();
    ClosePlayersGroup();
    return true;
}

// Back and Next get two independent pairs of enter and leave handlers, one for their size and one
// for the cursor; the arrows get only the cursor pair. CloseCreateHero removes the bindings
// through the root window's name.
void CStateGuiStart::SubscribeCreateHero()
{
    for (const char* szButton : {"Next/button", "Back/button"})
    {
        Subscribe<&CStateGuiStart::OnHeroScreenButtonGrow>(Record(CreateHeroWindow(szButton)),
                                                           Sdk::GuiEvent::MouseEnter());
        Subscribe<&CStateGuiStart::OnHeroScreenButtonShrink>(Record(CreateHeroWindow(szButton)),
                                                             Sdk::GuiEvent::MouseLeave());
    }
    Subscribe<&CStateGuiStart::OnPreviousClass>(Record(CreateHeroWindow("Fond/LeftArrow")), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::OnNextClass>(Record(CreateHeroWindow("Fond/RightArrow")), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::GotoCustomHero>(Record(CreateHeroWindow("Next/button")), Sdk::GuiEvent::Clicked());
    Subscribe<&CStateGuiStart::GoBack>(Record(CreateHeroWindow("Back/button")), Sdk::GuiEvent::Clicked());
    for (const char* szButton : {"Back/button", "Next/button", "Fond/RightArrow", "Fond/LeftArrow"})
    {
        Subscribe<&CStateGuiStart::OnHeroScreenHoverEnter>(Record(CreateHeroWindow(szButton)),
                                                           Sdk::GuiEvent::MouseEnter());
        Subscribe<&CStateGuiStart::OnHeroScreenHoverLeave>(Record(CreateHeroWindow(szButton)),
                                                           Sdk::GuiEvent::MouseLeave());
    }
}

// Reads the file again on each call and starts from an empty list, so a file that does not open
// leaves no classes rather than the earlier ones.
void CStateGuiStart::LoadHeroList()
{
    m_lHeroClassNames.clear();
    std::unique_ptr<Sdk::CDataTree> pList(Sdk::OpenEmbeddedFile(GuiCustom::GetHeroDataPath() + HERO_LIST_FILE));
    if (!pList)
        return;
    const int iCount = pList->CountChildren("Hero");
    for (int i = 0; i < iCount; ++i)
        if (const Sdk::CDataTree* pHero = pList->GetChild("Hero", i))
        {
            // Only names of the class table: paths and keys are built from them.
            const std::string strName = pHero->GetString();
            // Starting at 1 keeps "Unknown" out even if the file lists it. The comparison is
            // exact, case included, and file order is kept.
            for (int iClass = 1; iClass < HERO_CLASS_COUNT; ++iClass)
                if (strName == HERO_CLASS_NAMES[iClass])
                    m_lHeroClassNames.push_back(strName);
        }
}

// Any index outside the list, negative ones included, gives the default class, so the caller gets
// a class name even when the list is empty.
std::string CStateGuiStart::GetHeroListClass(int iIndex)
{
    LoadHeroList();
    if (iIndex >= 0 && static_cast<std::size_t>(iIndex) < m_lHeroClassNames.size())
        return m_lHeroClassNames[static_cast<std::size_t>(iIndex)];
    return DEFAULT_HERO_CLASS;
}

// Builds the localisation keys from the class name: for the Wizard's first row they are
// "Wizard_Force1", "Wizard_Faiblesse1", "Wizard_School1" and "Wizard_School1_Description".
void CStateGuiStart::RefreshClassTexts()
{
    const std::string& strClass = m_sPreviewClass;
    SetLocalizedText(m_pHeroNameText, strClass);
    for (int i = 0; i < 3; ++i)
    {
        const std::string strRow = std::to_string(i + 1);
        SetLocalizedText(m_apStrengthTexts[i], strClass + "_Force" + strRow);
        SetLocalizedText(m_apWeaknessTexts[i], strClass + "_Faiblesse" + strRow);
        SetLocalizedText(m_apSchoolTitles[i], strClass + "_School" + strRow);
        SetLocalizedText(m_apSchoolDescTexts[i], strClass + "_School" + strRow + "_Description");
    }
    SetLocalizedText(m_pCreateHeroDescText, strClass + "_Description");
}

// Replaces the previewed class: old competence bindings go first, then the index and name change,
// and the scene, texts and competences are rebuilt from the new name. Online, an index outside 0
// to 2 changes nothing; offline, GetHeroListClass answers for any index.
void CStateGuiStart::ChangePreviewClass(int iIndex)
{
    if (IsOnline() && (iIndex < 0 || iIndex >= ONLINE_CLASSES))
        return;
    ClearCompetenceSlots(m_vCompetenceSlots);
    if (IsOnline())
    {
        m_iPreviewClass = iIndex;
        m_sPreviewClass = HERO_CLASS_NAMES[iIndex + 1];
    }
    else
    {
        m_iPreviewClass = iIndex;
        m_sPreviewClass = GetHeroListClass(iIndex);
    }
    // The class's hero in its own look, in a scene made anew; the preview
    // keeps its turn.
    const bool bTurned = m_pHeroScene != nullptr;
    // The angles must be read before the scene is destroyed below. Without an earlier scene the
    // new one keeps its own starting turn.
    const float fYaw = bTurned ? m_pHeroScene->GetYaw() : 0.0f;
    const float fPitch = bTurned ? m_pHeroScene->GetPitch() : 0.0f;
    // The viewer lets go of the scene before it is destroyed, so it is not left pointing at a dead
    // object.
    if (m_pHeroViewer)
        m_pHeroViewer->SetScene(nullptr);
    if (bTurned)
        CGuiCustomScene::DestroyScene(m_pHeroScene);
    InitHeroViewerFromCustom(CreateHeroWindow("Visu3D"), m_sPreviewClass, "", false, "create");
    // Tested again because the pointer now has to come from the new preview, which may have
    // produced no scene.
    if (bTurned && m_pHeroScene != nullptr)
    {
        m_pHeroScene->SetYaw(fYaw);
        m_pHeroScene->SetPitch(fPitch);
        m_bHeroViewerDirty = true;
    }
    RefreshClassTexts();
    // Binds the slots cleared at the start to the new class, so it has to follow the change of
    // m_sPreviewClass.
    ShowCreateHeroCompetences(CREATE_HERO_ROOT);
    Sdk::CLog::Printf(Sdk::GetAppLogOrCurrent(), "Create hero: the %s shown", m_sPreviewClass.c_str());
}

bool CStateGuiStart::OnPreviousClass(const CEGUI::EventArgs&)
{
    // The count is added before subtracting 1 because a negative remainder stays negative in C++:
    // from index 0 of 3, (0 + 3 - 1) % 3 gives 2, the last class, where -1 % 3 would give -1.
    int iCount = ONLINE_CLASSES;
    if (!IsOnline())
    {
        LoadHeroList();
        iCount = static_cast<int>(m_lHeroClassNames.size());
    }
    // Without a class list the index stays.
    ChangePreviewClass(iCount > 0 ? (m_iPreviewClass + iCount - 1) % iCount : m_iPreviewClass);
    return true;
}

bool CStateGuiStart::OnNextClass(const CEGUI::EventArgs&)
{
    int iCount = ONLINE_CLASSES;
    if (!IsOnline())
    {
        LoadHeroList();
        iCount = static_cast<int>(m_lHeroClassNames.size());
    }
    // Wraps from the last class to the first: with 3 classes, index 2 gives (2 + 1) % 3 = 0. An
    // empty list would make the remainder a division by zero, hence the test on iCount.
    ChangePreviewClass(iCount > 0 ? (m_iPreviewClass + 1) % iCount : m_iPreviewClass);
    return true;
}

bool CStateGuiStart::OnClassChosen(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pEntry = EventWindow(args);
    // Entry ids count from 1, so id 3 becomes index 2. An id outside 1 to 3, or an event without a
    // window, leaves the preview alone but still counts as handled.
    if (pEntry == nullptr || pEntry->getID() < 1 || pEntry->getID() > ONLINE_CLASSES)
        return true;
    ChangePreviewClass(static_cast<int>(pEntry->getID()) - 1);
    return true;
}

// Checks everything the player can put right before building the request: no creation pending, a
// name that is not empty, and chosen items that pass CheckChosenItemsFree. The look is then stored
// in the data cache and copied from there into the message.
bool CStateGuiStart::SendHeroCreate(const CEGUI::EventArgs&)
{
    // A creation already awaited: nothing more until its answer.
    if (auto* pBoxes = MarrakDialBoxManager::GetExistingInstance())
        for (const auto& kEntry : pBoxes->GetDialBoxStack())
            if (kEntry.m_iId == BOX_HERO_CREATE)
                return false;
    std::string strName = GuiData::GetText(m_pNameEdit);
    TrimGuiString(strName);
    if (strName.empty())
    {
        ShowOkBox("ANONYME", "ANONYME_HERO");
        return false;
    }
    m_sHeroStory = GuiData::GetText(m_pStoryText);
    TrimGuiString(m_sHeroStory);
    if (!CheckChosenItemsFree())
        return false;
    // The class id the game center knows: 1 to 3, by the class table's names.
    std::uint32_t uiClass = 0;
    // Turns the previewed name into its table position, so "Thief" sends 2. A name that matches no
    // entry from 1 on leaves 0, which is refused below.
    for (int i = 1; i < HERO_CLASS_COUNT; ++i)
        if (Sdk::DataTreeNamesEqual(m_sPreviewClass, HERO_CLASS_NAMES[i]))
            uiClass = static_cast<std::uint32_t>(i);
    if (uiClass == 0)
    {
        SDK_WARNING("No hero of the class \"%s\" can be made", m_sPreviewClass.c_str());
        return false;
    }
    if (!IsOnline())
        SDK_WARNING("Game center is not available");
    ShowWaitBox("HERO_CREATE", "HERO_CREATE_TEXT", BOX_HERO_CREATE);
    GC::Hero::RequestHeroCreate kRequest;
    GC::Hero::HeroInfo* pInfo = kRequest.mutable_info();
    // The new hero's id is not known yet; OnEventHeroCreate reads it from the answer.
    pInfo->set_id(0);
    pInfo->set_idclass(uiClass);
    pInfo->set_name(strName);
    pInfo->set_history(m_sHeroStory);
    // The look being edited goes to the data cache first: without it the
    // request would carry the cache's last look, not the chosen one.
    if (m_pHeroScene != nullptr)
        m_pHeroScene->StoreEditedCustoms(uiClass, std::string());
    // Without the data manager no skin colour or custom parts are copied, and the weapon comes
    // wholly from the defaults below.
    if (const DataInfoManager* pData = DataInfoManager::GetInstance())
    {
        pInfo->set_skincolor(pData->GetEditedSkinColor());
        pInfo->mutable_weapon()->CopyFrom(pData->GetEditedWeapon());
        for (const auto& kCustom : pData->GetEditedCustoms())
            kRequest.add_listcustom()->CopyFrom(kCustom.second);
    }
    // No weapon chosen (a class without weapons): an empty one of the class,
    // every field the message needs present.
    GC::Hero::Equipable* pWeapon = pInfo->mutable_weapon();
    // Each field is filled only when it is absent, so a weapon copied from the cache keeps its own
    // values.
    if (!pWeapon->has_id())
        pWeapon->set_id(0);
    if (!pWeapon->has_idclass())
        pWeapon->set_idclass(pInfo->idclass());
    if (!pWeapon->has_category())
        pWeapon->set_category("Weapon");
    if (!pWeapon->has_name())
        pWeapon->set_name("");
    for (int i = 0; i < kRequest.listcustom_size(); ++i)
        if (!kRequest.listcustom(i).IsInitialized())
        {
            SDK_WARNING("The look's part %d is incomplete: no hero is made", i);
            return false;
        }
    if (!SendGameCenterRequest(kRequest))
    {
        // The game center refused it at once: nothing will answer.
        CloseWaitBox(BOX_HERO_CREATE);
        return false;
    }
    return true;
}

// The cast is unchecked, so this handler must be bound to the hero-creation event alone. The wait
// box closes before the error test, so a refused creation does not leave it up under the error
// box.
bool CStateGuiStart::OnEventHeroCreate(Sdk::CStateMsg* pMessage)
{
    const auto& kEvent = *static_cast<const GC::EventHeroCreate*>(pMessage);
    CloseWaitBox(BOX_HERO_CREATE);
    if (kEvent.HasError())
    {
        ShowErrorBox(kEvent.GetError().label);
        return true;
    }
    const DataInfoManager* pData = DataInfoManager::GetInstance();
    // With 2 heroes in the data the selection becomes 2, which counted from 0 is the place just
    // after them. The count is taken before the hero list is requested again.
    m_iSelectedHero = pData != nullptr ? static_cast<std::int32_t>(pData->GetHeroCount()) : 0;
    const std::uint32_t uiHeroId = kEvent.GetData().hero().info().id();
    GC::Hero::RequestHeroUpdateSelection kSelection;
    kSelection.set_idhero(uiHeroId);
    SendGameCenterRequest(kSelection);
    m_uiLastHeroId = uiHeroId;
    // The two waits use different box ids, so each can be closed on its own, whichever answer
    // comes first.
    ShowWaitBox("TITLE_GET_INVENTORY", "GET_INVENTORY", BOX_INVENTORY);
    SendGameCenterRequest(GC::Hero::RequestUserInventory());
    SendGameCenterRequest(GC::Hero::RequestHeroOwnedList());
    ShowWaitBox("HERO_LIST", "GET_HERO_LIST", BOX_HERO_LIST);
    return true;
}

// Takes the screen down in reverse: lists, handlers and competence slots go while their windows
// still exist, then the kept pointers are cleared and the preview released, and the layout is
// unloaded last.
bool CStateGuiStart::CloseCreateHero()
{
    m_vpBlueLists.clear();
    UnsubscribeByName(CREATE_HERO_ROOT);
    ClearCompetenceSlots(m_vCompetenceSlots);
    m_pHeroNameText = nullptr;
    m_pCreateHeroDescText = nullptr;
    // The school title and description pointers are also read by ShowHomeCompetences, which tests
    // them for null; left set, they would point into the unloaded layout.
    for (int i = 0; i < 3; ++i)
        m_apStrengthTexts[i] = m_apWeaknessTexts[i] = m_apSchoolTitles[i] = m_apSchoolDescTexts[i] = nullptr;
    ReleaseHeroPreview();
    ReleaseCaptureWithin(CREATE_HERO_ROOT);
    if (auto* pGui = Sdk::DynamicCast<CActorGui>(GetActor()))
        pGui->UnloadLayout(CREATE_HERO_LAYOUT, true);
    // The buttons' leave handlers are already gone, so a hand cursor set by hovering would
    // otherwise stay.
    SetCursor(CURSOR_NORMAL);
    return true;
}

bool CStateGuiStart::OnHeroScreenHoverEnter(const CEGUI::EventArgs&)
{
    SetCursor(CURSOR_HAND);
    return true;
}

bool CStateGuiStart::OnHeroScreenHoverLeave(const CEGUI::EventArgs&)
{
    SetCursor(CURSOR_NORMAL);
    return true;
}

namespace
{
void GrowFrame(const CEGUI::EventArgs& args, float fGrowth)
{
    CEGUI::Window* pButton = EventWindow(args);
    CEGUI::Window* pFrame = pButton != nullptr ? pButton->getParent() : nullptr;
    if (pFrame == nullptr)
        return;
    // The button fills its frame: it grows past the frame's edges.
    const float fEdge = fGrowth;
    // The area is relative to the frame, not to the button's current size, so repeated enter
    // events do not add up. A growth of 0.05 spans -0.05 to 1.05 on both axes, and 0 spans 0 to 1,
    // which is how OnHeroScreenButtonShrink restores the button.
    pButton->setArea(CEGUI::URect(CEGUI::UDim(-fEdge, 0), CEGUI::UDim(-fEdge, 0), CEGUI::UDim(1 + fEdge, 0),
                                  CEGUI::UDim(1 + fEdge, 0)));
}
} // namespace

bool CStateGuiStart::OnHeroScreenButtonGrow(const CEGUI::EventArgs& args)
{
    GrowFrame(args, BUTTON_GROWTH);
    return true;
}

bool CStateGuiStart::OnHeroScreenButtonShrink(const CEGUI::EventArgs& args)
{
    GrowFrame(args, 0.0f);
    return true;
}
} // namespace Thalk
