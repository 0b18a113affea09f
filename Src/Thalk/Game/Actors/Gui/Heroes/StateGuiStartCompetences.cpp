// The class competences panel of the create-hero screen and of the home
// screen's spells panel: a class's three schools read from its data file,
// bound to the screen's slot windows with their pictures, the ultimate mark
// on the last of each school and the spell tool tip under the mouse.
#include "Thalk/Game/Actors/Gui/ActorGui.h"

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/EmbeddedFiles.h"
#include "Sdk/GUI/GuiWindow.h"
#include "Thalk/Gui/GuiCardToolTip.h"
#include "Thalk/Gui/GuiCustom.h"
#include "Thalk/Gui/GuiData.h"
#include "Thalk/Gui/GuiPopUpManager.h"

#include <CEGUI/CEGUI.h>

#include <cstdio>
#include <memory>

namespace Thalk
{
namespace
{
constexpr int SCHOOLS = 3;

// The format must take exactly two ints, school first and then competence, both counted from 1:
// school 2, competence 3 with "/PanelSort/S%dComp%d" gives "/PanelSort/S2Comp3".
std::string FormatSlot(const std::string& strFormat, int iSchool, int iCompetence)
{
    char szText[64];
    std::snprintf(szText, sizeof(szText), strFormat.c_str(), iSchool, iCompetence);
    return szText;
}

bool IsImageDefined(const std::string& strImage)
{
    return CEGUI::ImageManager::getSingletonPtr() != nullptr && CEGUI::ImageManager::getSingleton().isDefined(strImage);
}

// An imageset is there when one of its images is.
bool IsImagesetDefined(const std::string& strSet)
{
    if (CEGUI::ImageManager::getSingletonPtr() == nullptr)
        return false;
    // The slash is part of the prefix, so a set whose name merely starts with this one does not
    // match.
    const CEGUI::String strPrefix = strSet + "/";
    for (auto it = CEGUI::ImageManager::getSingleton().getIterator(); !it.isAtEnd(); ++it)
        if (it.getCurrentKey().compare(0, strPrefix.length(), strPrefix) == 0)
            return true;
    return false;
}

// A competence name names a picture and an FX: letters, digits and "_" only.
bool IsCompetenceName(const std::string& strName)
{
    // The name becomes part of an image name, so a slash, a space or any non-ASCII byte rejects
    // it. The ranges are compared directly and so do not depend on the locale.
    if (strName.empty() || strName.size() > 64)
        return false;
    for (char c : strName)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

CEGUI::Window* EventWindow(const CEGUI::EventArgs& args)
{
    const auto* pArgs = dynamic_cast<const CEGUI::WindowEventArgs*>(&args);
    return pArgs != nullptr ? pArgs->window : nullptr;
}
} // namespace

// Fills vSlots from the class's file, giving one slot to each competence that has a valid name and
// both windows. It only empties the list it is given; hiding the tip and removing the old bindings
// is the work of ClearCompetenceSlots, which needs the old entries and so has to run before this.
void CStateGuiStart::ShowClassCompetences(const std::string& strRoot, CCompetenceSlots& vSlots,
                                          const std::string& strClass, const std::string& strFormat,
                                          const std::string& strSuffix)
{
    std::unique_ptr<Sdk::CDataTree> pFile(
        Sdk::OpenEmbeddedFile(GuiCustom::GetHeroDataPath() + strClass + "/" + strClass + ".xml"));
    // A class file that does not open leaves vSlots as it was; one without a CompetenceList leaves
    // it empty.
    if (!pFile)
        return;
    vSlots.clear();
    vSlots.reserve(13);
    const Sdk::CDataTree* pList = pFile->GetChild("CompetenceList");
    if (pList == nullptr)
        return;
    // Looked up once for the whole class, because the test walks the image manager's entries.
    const bool bImageset = IsImagesetDefined(COMPETENCE_IMAGESET);
    for (int iSchool = 1; iSchool <= SCHOOLS; ++iSchool)
    {
        const Sdk::CDataTree* pSchool = pList->GetChild("School" + std::to_string(iSchool));
        if (pSchool == nullptr)
            continue;
        const int iCount = std::min(pSchool->CountChildren("Competence"), MAX_SCHOOL_COMPETENCES);
        for (int iComp = 1; iComp <= iCount; ++iComp)
        {
            // Windows are numbered from 1 but children from 0, so S1Comp1 shows child 0.
            const Sdk::CDataTree* pComp = pSchool->GetChild("Competence", iComp - 1);
            const std::string strName = pComp != nullptr ? pComp->GetChildString("Name", "") : std::string();
            const std::string strSlotName = strRoot + FormatSlot(strFormat, iSchool, iComp);
            CEGUI::Window* pSlot = GuiData::GetWindow(strSlotName);
            CEGUI::Window* pButton = GuiData::GetWindow(strSlotName + strSuffix);
            // A competence without name, slot or button shows nowhere.
            if (!IsCompetenceName(strName) || pSlot == nullptr || pButton == nullptr)
                continue;
            SCompetenceSlot kSlot;
            kSlot.m_strName = strName;
            kSlot.m_strImage = std::string(COMPETENCE_IMAGESET) + "/" + strName;
            kSlot.m_pWidget = std::make_shared<SCompetenceWidget>();
            kSlot.m_pWidget->m_pSlot = pSlot;
            kSlot.m_pWidget->m_pButton = pButton;
            // Without the imageset the slot's Image property is not touched. With it, a competence
            // that lacks its own picture gets the fallback.
            if (bImageset)
                pSlot->setProperty("Image",
                                   IsImageDefined(kSlot.m_strImage) ? kSlot.m_strImage : COMPETENCE_FALLBACK_IMAGE);
            Sdk::CGuiWindow* pRecord = Record(strSlotName + strSuffix);
            kSlot.m_pWidget->m_pButtonRecord = pRecord;
            Subscribe<&CStateGuiStart::OnCompetenceMouseEnter>(pRecord, Sdk::GuiEvent::MouseEnter());
            Subscribe<&CStateGuiStart::OnCompetenceMouseLeave>(pRecord, Sdk::GuiEvent::MouseLeave());
            // Without a card host, or when the host does not find the spell, m_pFx is not
            // assigned; the slot is still added and keeps its tip handlers.
            if (CGuiCardHost* pCards = GetGuiCardHost())
            {
                auto pSpell = std::make_shared<SGuiCardSpell>();
                if (pCards->FindSpell(strName, *pSpell))
                    kSlot.m_pFx = pSpell;
            }
            // The ultimate is the last position of the capped count, not the last slot added: with
            // a count of 4 it is competence 4, and if that one was skipped above, the school has
            // no mark.
            kSlot.m_bUltimate = iComp == iCount;
            kSlot.m_iKind = kSlot.m_bUltimate ? 2 : 1;
            kSlot.m_iSchool = iSchool - 1;
            if (kSlot.m_bUltimate)
            {
                // The widget holds the mark in m_vpPictos, which keeps it alive until
                // ClearCompetenceSlots empties that list. The second argument is the number of
                // marks already held, 0 here.
                auto pMark = std::make_shared<::CGuiPicto>(pSlot, static_cast<int>(kSlot.m_pWidget->m_vpPictos.size()));
                pMark->SetImage(ULTIMATE_IMAGE);
                kSlot.m_pWidget->m_vpPictos.push_back(pMark);
            }
            vSlots.push_back(std::move(kSlot));
        }
    }
}

void CStateGuiStart::ShowCreateHeroCompetences(const std::string& strRoot)
{
    ShowClassCompetences(strRoot, m_vCompetenceSlots, m_sPreviewClass, "/HeroSchool/S%dComp%d", "/button");
}

void CStateGuiStart::ShowHomeCompetences(const std::string& strRoot)
{
    // The create-hero screen fills the same m_vCompetenceSlots, so its tip, bindings and marks
    // have to go before the list is reused for the home windows.
    ClearCompetenceSlots(m_vCompetenceSlots);
    ShowClassCompetences(strRoot, m_vCompetenceSlots, m_sPreviewClass, "/PanelSort/S%dComp%d", "/Button");
    for (int i = 0; i < SCHOOLS; ++i)
    {
        // For the Wizard's first school the keys are "Wizard_School1" and
        // "Wizard_School1_Description". The window pointers may be null, as CloseCreateHero leaves
        // them.
        const std::string strKey = m_sPreviewClass + "_School" + std::to_string(i + 1);
        if (m_apSchoolTitles[i] != nullptr)
            GuiData::SetText(m_apSchoolTitles[i], GuiData::GetLocalizedText(strKey));
        if (m_apSchoolDescTexts[i] != nullptr)
            GuiData::SetText(m_apSchoolDescTexts[i], GuiData::GetLocalizedText(strKey + "_Description"));
    }
}

// Undoes what ShowClassCompetences set up. The tip is hidden and the handlers removed while the
// widget still gives the button and its record; only then is the widget let go. Calling it on an
// empty list does nothing.
void CStateGuiStart::ClearCompetenceSlots(CCompetenceSlots& vSlots)
{
    for (SCompetenceSlot& kSlot : vSlots)
    {
        if (!kSlot.m_pWidget)
            continue;
        if (CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetExistingInstance())
            if (CGuiSortToolTip* pTip = pPopUps->GetSortToolTip())
                pTip->HideFor(kSlot.m_pWidget->m_pButton);
        // The button stays the layout's: only this state's bindings on it go.
        if (kSlot.m_pWidget->m_pButtonRecord != nullptr)
            Unsubscribe(kSlot.m_pWidget->m_pButtonRecord);
        // The widget is shared, so resetting this pointer alone would leave the marks alive for as
        // long as another holder remained.
        kSlot.m_pWidget->m_vpPictos.clear();
        kSlot.m_pWidget.reset();
    }
    vSlots.clear();
}

// Reads the slot's widget without a check, so the caller must have made sure it is set, as
// OnCompetenceMouseEnter does. On screens other than home and create-hero szRoot stays null and no
// tip appears.
void CStateGuiStart::ShowCompetenceTip(const SCompetenceSlot& kSlot)
{
    const char* szRoot = nullptr;
    if (m_eCurrentScreen == HOME)
        szRoot = "home";
    else if (m_eCurrentScreen == CREATEHERO)
        szRoot = CREATE_HERO_ROOT;
    CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetExistingInstance();
    CGuiSortToolTip* pTip = pPopUps != nullptr ? pPopUps->GetSortToolTip() : nullptr;
    if (szRoot == nullptr || pTip == nullptr)
        return;
    pTip->ShowForFx(GuiData::GetWindow(szRoot), kSlot.m_pWidget->m_pButton, kSlot.m_pFx.get(), kSlot.m_strImage,
                    CGuiSortToolTip::KIND_SPELL);
}

bool CStateGuiStart::OnCompetenceMouseEnter(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pWindow = EventWindow(args);
    // Finds the slot by comparing button pointers. An event without a window gives null, which
    // matches no slot because ShowClassCompetences adds none without a button.
    for (const SCompetenceSlot& kSlot : m_vCompetenceSlots)
        if (kSlot.m_pWidget && kSlot.m_pWidget->m_pButton == pWindow)
        {
            ShowCompetenceTip(kSlot);
            break;
        }
    return true;
}

bool CStateGuiStart::OnCompetenceMouseLeave(const CEGUI::EventArgs& args)
{
    CEGUI::Window* pWindow = EventWindow(args);
    CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetExistingInstance();
    CGuiSortToolTip* pTip = pPopUps != nullptr ? pPopUps->GetSortToolTip() : nullptr;
    // The tip is hidden only when the window left is one of the current slots' buttons.
    for (const SCompetenceSlot& kSlot : m_vCompetenceSlots)
        if (kSlot.m_pWidget && kSlot.m_pWidget->m_pButton == pWindow)
        {
            if (pTip != nullptr)
                pTip->HideFor(pWindow);
            break;
        }
    return true;
}
} // namespace Thalk
