/*
 * Builds the named texts an FX offers for display, such as its damage range or duration.
 * LoadDataShow stores at once the texts that come from the FX itself and from its states, and only
 * queues references to other FX. ResolveDataShowFx and ResolveSubFxData later copy the queued ones
 * out of the other FX's texts, so they need those FX to be loaded with their own texts in place.
 * Prefixes on the keys keep the sources apart in the one shared map. A bad reference is reported
 * and skipped, and the rest still load.
 */
#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Actors/Match/FX/FX.h"
#include "Thalk/Game/Actors/Match/FX/FXManager.h"
#include "Thalk/Game/Actors/Match/StateFX/StateFX.h"

#include <cmath>
#include <strings.h>

namespace Thalk
{
namespace
{
// Passes null through, so a missing parent element simply reads as a missing child.
const Sdk::CDataTree* Child(const Sdk::CDataTree* pNode, const char* szName)
{
    return pNode ? pNode->GetChild(szName) : nullptr;
}

// Visits the matching children in document order, ignoring the case of the tag. A null node has no
// children to visit, which makes an absent DataShow element valid.
template <class F> void ForEachChild(const Sdk::CDataTree* pNode, const char* szName, F&& fnVisit)
{
    for (int i = 0; pNode && i < pNode->GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pChild = pNode->GetChildAt(i);
        if (strcasecmp(pChild->m_strName.c_str(), szName) == 0)
            fnVisit(pChild);
    }
}

// Rounds to a whole number, so 12.6 becomes "13".
std::string Number(float fValue)
{
    return Sdk::Format("%.0f", static_cast<double>(fValue));
}

// The two texts of a "Name" and "Data" pair; false when one is missing.
bool ReadNameAndData(const Sdk::CDataTree* pElement, std::string& strName, std::string& strData)
{
    // Both elements are looked up before either output is written, so on false the caller's
    // strings are unchanged. An element that is present but empty still counts as found.
    const Sdk::CDataTree* pName = Child(pElement, "Name");
    const Sdk::CDataTree* pData = Child(pElement, "Data");
    if (!pName || !pData)
        return false;
    strName = pName->m_Value.ToString();
    strData = pData->m_Value.ToString();
    return true;
}

// The text another FX holds for a data name (null when it has no such key);
// false, after the report, when that FX is not loaded.
bool FindReferencedText(const std::string& strFx, const std::string& strData, const std::string*& pText)
{
    const FX* pOther = FXManager::GetInstance().GetFx(strFx);
    if (!pOther)
    {
        SDK_ASSERT_TEXT(false, "false", "Impossible de localiser le FX");
        return false;
    }
    // The pointer handed back leads into the other FX's map, so it is meant to be used at once and
    // not stored.
    const auto it = pOther->GetDataTexts().find(strData);
    pText = it == pOther->GetDataTexts().end() ? nullptr : &it->second;
    return true;
}
} // namespace

// Needs the FX's numeric fields and its state entries to be loaded already: the texts are computed
// here from their current values, and later changes to the fields do not reach them.
void FX::LoadDataShow(const Sdk::CDataTree* pRoot)
{
    const Sdk::CDataTree* pShow = Child(pRoot, "DataShow");
    ForEachChild(pShow, "StateFX",
                 [&](const Sdk::CDataTree* pState)
                 {
                     std::string strName;
                     std::string strData;
                     if (!ReadNameAndData(pState, strName, strData))
                     {
                         SDK_ASSERT_TEXT(false, "false", "<Name> Markup missing in <DataShow><StateFX> in the FX file");
                         return;
                     }
                     // The state must pass two tests: this FX lists it among its own entries, and
                     // the state manager has it loaded.
                     bool bListed = false;
                     for (const auto& pEntry : m_vpStateFXEntries)
                         bListed = bListed || pEntry->m_strName == strName;
                     if (!bListed)
                     {
                         SDK_ASSERT_TEXT(false, "false",
                                         "<DataShow><StateFX> reference a state which is not included in the FX file");
                         return;
                     }
                     const StateFX* pStateFx = StateFXManager::GetInstance().GetStateFX(strName);
                     if (!pStateFx)
                     {
                         SDK_ASSERT_TEXT(false, "false",
                                         "<DataShow><StateFX> reference a state which is not Loaded !!");
                         return;
                     }
                     // The key holds the data name but not the state's name, so when two states
                     // show the same data the later element wins.
                     m_kDataTexts["State_" + strData] = pStateFx->GetDataText(strData);
                 });
    ForEachChild(pShow, "Data",
                 [&](const Sdk::CDataTree* pData)
                 {
                     const std::string strData = pData->m_Value.ToString();
                     // A name GetDataText does not know still creates an entry, with an empty
                     // text.
                     m_kDataTexts[strData] = GetDataText(strData);
                 });
    ForEachChild(pShow, "FX",
                 [&](const Sdk::CDataTree* pFx)
                 {
                     // Success is tried first, so an element holding both tags counts as Success
                     // only. Just the data name is queued here; the FX it refers to comes from
                     // m_strSuccess or m_strFailure at resolve time.
                     if (const Sdk::CDataTree* pSuccess = Child(pFx, "Success"))
                         m_vkShownFxData.emplace_back(true, pSuccess->m_Value.ToString());
                     else if (const Sdk::CDataTree* pFailure = Child(pFx, "Failure"))
                         m_vkShownFxData.emplace_back(false, pFailure->m_Value.ToString());
                     else
                         SDK_ASSERT_TEXT(false, "false",
                                         "<Success> or <Failure> Markup missing in <DataShow><FX> in the FX file");
                 });
    // These elements sit directly under the root, not inside DataShow, and name the other FX
    // themselves.
    ForEachChild(pRoot, "SubFX",
                 [&](const Sdk::CDataTree* pSub)
                 {
                     std::string strName;
                     std::string strData;
                     if (ReadNameAndData(pSub, strName, strData))
                         m_vkSubFxData.emplace_back(strName, strData);
                     else
                         SDK_ASSERT_TEXT(false, "false", "<Name> or <Data> Markup missing in <SubFX> in the FX file");
                 });
}

// Names are compared with exact case, unlike the tags. An unknown name gives an empty text without
// a report.
std::string FX::GetDataText(const std::string& strData) const
{
    const struct
    {
        const char* szName;
        float fValue;
    } akOwn[] = {{"DgMin", m_fDgMin},
                 {"DgMax", m_fDgMax},
                 {"ManaDgMin", m_fManaDgMin},
                 {"ManaDgMax", m_fManaDgMax},
                 {"Duration", m_fDuration},
                 {"Incantation", m_fIncantation},
                 {"Concentration", m_fConcentration},
                 {"Random", m_fProba}};
    for (const auto& kOwn : akOwn)
    {
        // The sign is dropped for display, so a stored damage of -12 reads "12".
        if (strData == kOwn.szName)
            return Number(std::fabs(kOwn.fValue));
    }
    // Kept out of the table above because its sign is shown: -5 stays "-5".
    if (strData == "LifeCost")
        return Number(m_fLifeCost);
    const bool bMin = strData == "StateFXDurationMin";
    if (bMin || strData == "StateFXDurationMax")
    {
        if (m_vpStateFXEntries.empty())
        {
            if (bMin)
                SDK_ASSERT_TEXT(false, "false", "No StateFXList couldn't resolve StateFXDurationMin");
            else
                SDK_ASSERT_TEXT(false, "false", "No StateFXList couldn't resolve StateFXDurationMax");
            return std::string();
        }
        // Only the first state entry supplies the duration, however many the FX has.
        const StateFXEntry& kFirst = *m_vpStateFXEntries.front();
        return Number(std::fabs(bMin ? kFirst.m_fDurationMin : kFirst.m_fDurationMax));
    }
    return std::string();
}

// Looks the texts up in the other FX's finished map, not through its GetDataText. Only data that
// the other FX shows itself can therefore be found, and a text it resolves from a third FX is
// there only if its own resolve ran earlier.
void FX::ResolveDataShowFx()
{
    for (const auto& [bSuccess, strData] : m_vkShownFxData)
    {
        const std::string& strFx = bSuccess ? m_strSuccess : m_strFailure;
        const std::string* pText = nullptr;
        if (!FindReferencedText(strFx, strData, pText))
            continue;
        // A queued success entry for DgMin ends up under "Success_DgMin". The message literal is
        // cut after the accented letter because a hex escape would swallow the following f as one
        // more digit.
        if (pText)
            m_kDataTexts[(bSuccess ? "Success_" : "Failure_") + strData] = *pText;
        else
            SDK_ASSERT_TEXT(false, "false",
                            "Il manque la r\xC3\xA9"
                            "f\xC3\xA9rence vers le NoEffect/Effect " +
                                strData);
    }
}

void FX::ResolveSubFxData()
{
    for (const auto& [strFx, strData] : m_vkSubFxData)
    {
        const std::string* pText = nullptr;
        if (!FindReferencedText(strFx, strData, pText))
            continue;
        // The key leaves out the other FX's name, so the last of several sub-effects showing the
        // same data name wins.
        if (pText)
            m_kDataTexts["SubFX_" + strData] = *pText;
        else
            SDK_ASSERT_TEXT(false, "false",
                            Sdk::Format("R\xC3\xA9"
                                        "f\xC3\xA9rence manquante dans l'FX sp\xC3\xA9"
                                        "cifi\xC3\xA9 %s (%s)",
                                        strFx.c_str(), strData.c_str()));
    }
}
} // namespace Thalk
