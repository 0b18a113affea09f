/*
 * Builds item records, either from explicit values or from a game center equipable, and turns them
 * into image names and localised descriptions. Both filling constructors look up the FX through
 * the item host and end in RefreshFromFx, which gives a consumable its FX's parameters as
 * attributes. Texts come from the game center host instead. Either host may be null: images then
 * become the placeholder, FX stay null and texts become a marked label. The item host is one
 * global pointer that this code never deletes, and it has to be set before records are built,
 * because the constructors do their lookups straight away.
 */
#include "Thalk/Game/Actors/Items/ItemInfo.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Utility/Any.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterHost.h"
#include "Thalk/Game/Actors/Gui/Core/StartItems.h"

#include "DelvornHeroData.pb.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace Thalk
{
const char* const ITEM_PLACEHOLDER_IMAGE = "set:Portraits image:Placeholder";

namespace
{
CItemHost* s_pItemHost = nullptr;

// The position of each name is its EItemPart value, so both lists must change together.
// ParseItemPartType stops before "Unknown", whose index 6 is what it returns for an unmatched name
// anyway.
const char* const ITEM_PART_NAMES[] = {"Consommable", "GriGris", "Weapon", "CustoSpe", "Body", "Hero", "Unknown"};

// Attribute keys in the order of EItemStatistic: SetStatistics uses one index for the value and
// for its key.
const char* const STATISTIC_NAMES[ITEM_STAT_COUNT] = {"PV",    "PM", "RegenV", "RegenM", "DgMin",
                                                      "DgMax", "Ar", "Re",     "Cr",     "Fb"};

const char* const ELIXIR_GROUPS[] = {"ElixirMana", "ElixirVie", "ElixirDegats"};

const char* const OLD_MARK = "_old";

bool EqualsNoCase(const std::string& strA, const char* szB)
{
    const std::string strB = szB;
    // The sizes are compared first because std::equal would otherwise read past the end of a
    // shorter strB. The casts matter too: std::tolower is undefined for a negative char.
    return strA.size() == strB.size() && std::equal(strA.begin(), strA.end(), strB.begin(),
                                                    [](char a, char b) {
                                                        return std::tolower(static_cast<unsigned char>(a)) ==
                                                               std::tolower(static_cast<unsigned char>(b));
                                                    });
}

std::string ToLowerCopy(std::string strText)
{
    std::transform(strText.begin(), strText.end(), strText.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return strText;
}

std::string GetText(const std::string& strLabel)
{
    const CGameCenterHost* pHost = GetGameCenterHost();
    // Without a host the label itself is shown behind an underscore, for example "_OLD_ITEM".
    return pHost ? pHost->GetText(strLabel) : "_" + strLabel;
}

std::string GetFormattedText(const std::string& strLabel, const CItemInfo::Attributes& mapParameters)
{
    const CGameCenterHost* pHost = GetGameCenterHost();
    return pHost ? pHost->GetFormattedText(strLabel, mapParameters) : "_" + strLabel + "_ToBeFormated";
}
} // namespace

bool IsElixirGroup(const std::string& strGroup)
{
    return std::find(std::begin(ELIXIR_GROUPS), std::end(ELIXIR_GROUPS), strGroup) != std::end(ELIXIR_GROUPS);
}

CItemHost* GetItemHost()
{
    return s_pItemHost;
}
void SetItemHost(CItemHost* pHost)
{
    s_pItemHost = pHost;
}

std::int32_t ParseItemPartType(const char* szName)
{
    // Tested before the loop, since EqualsNoCase takes a std::string and building one from null is
    // undefined.
    if (!szName)
    {
        return ITEM_PART_NONE;
    }
    for (std::int32_t i = 0; i < ITEM_PART_NONE; ++i)
    {
        if (EqualsNoCase(szName, ITEM_PART_NAMES[i]))
        {
            return i;
        }
    }
    return ITEM_PART_NONE;
}

std::string MakeImageName(const std::string& strImageSet, const std::string& strImage)
{
    const CItemHost* pHost = GetItemHost();
    if (!pHost || !pHost->HasImage(strImageSet, strImage))
    {
        return ITEM_PLACEHOLDER_IMAGE;
    }
    return "set:" + strImageSet + " image:" + strImage;
}

// The statistics, the maximum stack and the id keep their defaults here (zeros, -1 and -1).
CItemInfo::CItemInfo(const std::string& strImage, const std::string& strName, std::int32_t iCount,
                     const std::string& strGroup, const std::string& strFxName, std::int32_t iPartType,
                     std::int32_t iExtraValue, bool bOld)
    : m_strImage(strImage), m_strName(strName), m_strGroup(strGroup), m_iCount(iCount), m_iPartType(iPartType),
      m_iExtraValue(iExtraValue), m_bOld(bOld)
{
    const CItemHost* pHost = GetItemHost();
    m_pFx = pHost ? pHost->FindFx(strFxName) : nullptr;
    // Needs the part type and the FX, so it comes after both are set.
    RefreshFromFx();
}

// Name, group, image and id start as the equipable gives them; the branches below then rewrite
// some of them according to the category.
CItemInfo::CItemInfo(const GC::Hero::Equipable& kEquipable, std::int32_t iCount)
    : m_strImage(ITEM_PLACEHOLDER_IMAGE), m_strName(kEquipable.name()), m_strGroup(kEquipable.category()),
      m_iCount(iCount), m_iMaxStack(static_cast<std::int32_t>(kEquipable.maxstack())),
      m_iId(static_cast<std::int32_t>(kEquipable.id()))
{
    const CItemHost* pHost = GetItemHost();
    m_pFx = pHost && kEquipable.has_fx() ? pHost->FindFx(kEquipable.fx()) : nullptr;
    const std::uint32_t uiClass = kEquipable.idclass();
    const std::string strClass = GetHeroClassName(uiClass);
    if (m_strGroup == "Grigris")
    {
        m_iPartType = ITEM_PART_GRIGRIS;
        // Classes outside 1 to 3 keep the placeholder set in the initialiser list.
        if (uiClass >= 1 && uiClass <= 3)
        {
            m_strImage = MakeImageName("Grigris", ToLowerCopy(m_strGroup + "_" + strClass + "_" + m_strName));
        }
    }
    else
    {
        m_iPartType = GetItemPartTypeOfGroup(m_strGroup);
        if (m_iPartType != ITEM_PART_CONSOMMABLE)
        {
            // Built before the group and the name are overwritten below. Category "Weapon", class
            // C and name N give "Weapon_C_N", and its lower-case form is the image name.
            const std::string strKey = m_strGroup + "_" + strClass + "_" + m_strName;
            if (m_iPartType == ITEM_PART_BODY)
            {
                m_strImage = MakeImageName("Custo", ToLowerCopy(strKey));
            }
            else
            {
                // The image set is the category itself, so it has to be read before the group is
                // replaced by the equipable's name. That name stays available through GetOwnName
                // once m_strName holds the key.
                m_strImage = MakeImageName(m_strGroup, ToLowerCopy(strKey));
                m_iId = -1;
                m_strGroup = m_strName;
            }
            m_strName = strKey;
        }
        else
        {
            // Works on a copy, so that the mark leaves the image name but stays in the item's
            // name: "Potion_old" shows the image "potion" and sets the old flag.
            std::string strImage = m_strName;
            const std::size_t uiOld = strImage.find(OLD_MARK);
            if (uiOld != std::string::npos)
            {
                strImage.erase(uiOld, std::char_traits<char>::length(OLD_MARK));
                m_bOld = true;
            }
            m_strImage = MakeImageName("Consommables", ToLowerCopy(strImage));
        }
    }
    // The bonuses go in first: for a consumable with a known FX, RefreshFromFx then replaces the
    // whole attribute map with the FX's parameters. Swapping the two calls would mix both sets.
    SetItemBonuses(kEquipable, *this);
    RefreshFromFx();
}

void SetItemBonuses(const GC::Hero::Equipable& kEquipable, CItemInfo& kItem)
{
    // The values must follow EItemStatistic, because the array carries no names of its own.
    kItem.SetStatistics({static_cast<float>(kEquipable.deltapv()), static_cast<float>(kEquipable.deltapm()),
                         static_cast<float>(kEquipable.deltaregenv()), static_cast<float>(kEquipable.deltaregenm()),
                         static_cast<float>(kEquipable.deltadgmin()), static_cast<float>(kEquipable.deltadgmax()),
                         static_cast<float>(kEquipable.deltaar()), static_cast<float>(kEquipable.deltare()),
                         static_cast<float>(kEquipable.deltacr()), static_cast<float>(kEquipable.deltafb())});
}

void CItemInfo::Reset()
{
    // Copying from a default item keeps the default values in the class definition alone. A field
    // added to the class survives a reset until it is also copied here.
    const CItemInfo kDefault;
    m_strImage = kDefault.m_strImage;
    m_strName = kDefault.m_strName;
    m_iCount = kDefault.m_iCount;
    m_strGroup = kDefault.m_strGroup;
    m_iExtraValue = kDefault.m_iExtraValue;
    m_pFx = kDefault.m_pFx;
    m_iPartType = kDefault.m_iPartType;
    m_iMaxStack = kDefault.m_iMaxStack;
    m_iId = kDefault.m_iId;
    m_afStatistics = kDefault.m_afStatistics;
}

void CItemInfo::SetStatistics(const ItemStatistics& afValues)
{
    m_afStatistics = afValues;
    for (std::size_t i = 0; i < afValues.size(); ++i)
    {
        // A zero adds no attribute, so it does not appear among the description's parameters. An
        // attribute stored earlier under that key is left as it is.
        if (afValues[i] != 0.0f)
        {
            Sdk::CAny kValue;
            kValue = afValues[i];
            m_mapAttributes[STATISTIC_NAMES[i]] = kValue.ToString();
        }
    }
}

void CItemInfo::RefreshFromFx()
{
    if (m_iPartType != ITEM_PART_CONSOMMABLE)
    {
        return;
    }
    // A consumable without an FX is reported and keeps the attributes it already has.
    SDK_ASSERT_TEXT(m_pFx != nullptr, "m_pkFx!=NULL", "pas d'FX pour le consommable : " + m_strName);
    const CItemHost* pHost = GetItemHost();
    if (m_pFx && pHost)
    {
        m_mapAttributes = pHost->GetFxParameters(*m_pFx);
    }
}

// Returns a reference into the item, valid only while the item lives and its strings are
// unchanged. An equipment with an empty group falls back to its name.
const std::string& CItemInfo::GetOwnName() const
{
    const bool bEquipment =
        m_iPartType == ITEM_PART_WEAPON || m_iPartType == ITEM_PART_CUSTOSPE || m_iPartType == ITEM_PART_BODY;
    return bEquipment && !m_strGroup.empty() ? m_strGroup : m_strName;
}

std::string CItemInfo::GetDescription(const std::string& strOverrideName) const
{
    const std::string strLabel = (strOverrideName.empty() ? m_strName : strOverrideName) + "_Description";
    const CItemHost* pHost = GetItemHost();
    std::string strText;
    // Attributes win over the FX. The FX branch uses the FX's own name as its label and ignores
    // the override name; only an item with neither gets the plain, unformatted text.
    if (!m_mapAttributes.empty())
    {
        strText = GetFormattedText(strLabel, m_mapAttributes);
    }
    else if (m_pFx && pHost)
    {
        strText = GetFormattedText(pHost->GetFxName(*m_pFx) + "_Description", pHost->GetFxParameters(*m_pFx));
    }
    else
    {
        strText = GetText(strLabel);
    }
    if (m_bOld)
    {
        strText += "\n" + GetText("OLD_ITEM");
    }
    return strText;
}
} // namespace Thalk
