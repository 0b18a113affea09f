/*
 * Keeps the client's working copy of the account, current game, levels, equipment, heroes, match
 * statistics and news in one shared object, and updates it as game-center events arrive.
 * GetInstance builds that object on first use, and its constructor makes the chat, friends and
 * group stores before it reads the level list. The event handlers copy server answers into members
 * that the lookups read later, while requests leave through SendThroughGameCenter. Leaving,
 * cancelling and kicks act only when their game id matches the current one, and ClearCurrentGame
 * remembers the last id so that a late result can still be credited. Match counters gather until
 * TakeGameStatistics copies them into a request and resets them.
 */
#include "Thalk/DataInfo/DataInfoManager.h"
#include "Thalk/Gui/GuiPopUpManager.h"

#include "Thalk/DataInfo/GameCenterTexts.h"
#include "Thalk/Game/Actors/GameCenter/ActorGameCenter.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterHost.h"
#include "Thalk/Game/Actors/Gui/Core/StartItems.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/System.h"
#include "Sdk/GUI/GuiUtf8.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Thalk
{
namespace
{
// The trailing slash matters: the paths are built by plain concatenation, folder first and level
// name right after it.
constexpr const char* LEVEL_FOLDER = "Data/3d/Level/";
constexpr const char* LEVEL_ROOT = "DataLevel";
constexpr int LEVEL_CODEC = 1;
// Sizes of the two slot vectors when online: valid indices are 0 to 5 for the rack and 0 to 2 for
// the customisation slots.
constexpr std::size_t RACK_SLOTS = 6;
constexpr std::size_t CUSTO_SLOTS = 3;

// Owned by GetInstance and DestroyInstance; null before the first use and again after destruction.
DataInfoManager* s_pInstance = nullptr;

// False when there is no game-center actor or when the actor's SendRequest returns false. Only
// SendGameStatistics looks at the result; the other callers send and forget.
bool SendThroughGameCenter(const google::protobuf::Message& request)
{
    CActorGameCenter* pActor = GetActorGameCenter();
    return pActor && pActor->SendRequest(request);
}

// The level's document goes back to its ".xmd" file in the encoded form,
// and the plain ".xml" beside it, if any, goes away once that is written.
void ConvertLevelFile(Sdk::CFileSystem* pFileSystem, const Sdk::CDataTree& kTree, const std::string& strName)
{
    // The name serves as folder and as file name: a level "Arena" gives
    // "Data/3d/Level/Arena/Arena", to which each extension is added. The file system is used
    // without a null test because the caller has already loaded the tree through it.
    const std::string strFolder = std::string(LEVEL_FOLDER) + strName + "/" + strName;
    if (!Sdk::CDataTreeFile::GetInstance().Save(&kTree, LEVEL_ROOT, pFileSystem, Sdk::CPath(strFolder + ".xmd"),
                                                LEVEL_CODEC, false))
    {
        WriteGameCenterLog("Could not convert the level file %s.xmd", strName.c_str());
        // Returning here keeps the plain file, so a failed save does not cost the level its
        // readable copy.
        return;
    }
    pFileSystem->RemoveFile(Sdk::CPath(strFolder + ".xml"));
}

// No actor counts as offline, so this may be asked before the game center is up.
bool IsOnline()
{
    const CActorGameCenter* pActor = GetActorGameCenter();
    return pActor && pActor->IsContextPlatform();
}

// The format must hold exactly one conversion for an unsigned value. The longest use here, "%06x",
// gives at most 8 digits for a 32-bit value, well within the buffer; a longer result would be cut
// at 31 characters.
std::string Printf(const char* szFormat, unsigned uiValue)
{
    char aBuffer[32];
    std::snprintf(aBuffer, sizeof(aBuffer), szFormat, uiValue);
    return aBuffer;
}

// Month first for English, day first otherwise, each padded with a space to two places: 5 March
// 2012 becomes " 3- 5-2012" in English and " 5- 3-2012" elsewhere.
std::string FormatNewsDate(const GC::COMMON::Date& oDate, bool bEnglish)
{
    char aBuffer[48];
    const int iFirst = static_cast<int>(bEnglish ? oDate.month() : oDate.day());
    const int iSecond = static_cast<int>(bEnglish ? oDate.day() : oDate.month());
    std::snprintf(aBuffer, sizeof(aBuffer), "%2d-%2d-%d", iFirst, iSecond, static_cast<int>(oDate.year()));
    return aBuffer;
}

// The caller owns the tree. Null stands both for a missing file system and for a load that gave
// nothing, so one test after the call covers the two.
std::unique_ptr<Sdk::CDataTree> LoadTree(Sdk::CFileSystem* pFileSystem, const std::string& strPath)
{
    if (!pFileSystem)
    {
        return nullptr;
    }
    return std::unique_ptr<Sdk::CDataTree>(
        Sdk::CDataTreeFile::GetInstance().LoadByExtension(pFileSystem, Sdk::CPath(strPath), false, false));
}

// Null until a host exists; LoadTree accepts that null and passes it on as a failed load.
Sdk::CFileSystem* GameFileSystem()
{
    const CGameCenterHost* pHost = GetGameCenterHost();
    return pHost ? pHost->GetFileSystem() : nullptr;
}
} // namespace

DataInfoManager* DataInfoManager::GetInstance()
{
    if (!s_pInstance)
    {
        // The pointer is set only once the constructor has returned. Nothing called from the
        // constructor may therefore ask for the instance: it would still find null and start
        // building a second one.
        s_pInstance = new DataInfoManager();
    }
    return s_pInstance;
}

// During the delete the pointer still leads to the dying object; it becomes null afterwards, so
// that a later GetInstance builds a fresh one. Calling this with no instance does nothing.
void DataInfoManager::DestroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

DataInfoManager::DataInfoManager()
{
    // The stores exist before anything that may reach them through the instance.
    m_pChatMessagesInfo = std::make_unique<ChatMessagesInfo>();
    m_pChatMessagesFiltersInfo = std::make_unique<ChatMessagesFiltersInfo>();
    m_pFriendsInfo = std::make_unique<FriendsInfo>();
    m_pPlayersGroupInfo = std::make_unique<PlayersGroupInfo>();
    LoadLevelList();
    m_oCurrentHero.Clear();
    m_oEditedWeapon.Clear();
    // Offline the two slot vectors stay empty, which makes SetRackSlot and SetCustoSlot ignore
    // whatever index they get.
    if (IsOnline())
    {
        m_vRackSlots.resize(RACK_SLOTS);
        m_vCustoSlots.resize(CUSTO_SLOTS);
    }
    ResetGameEndResults();
}

DataInfoManager::~DataInfoManager()
{
    // The stores are released in the body, while the other members still exist; those are
    // destroyed only after it.
    m_pChatMessagesInfo.reset();
    m_pChatMessagesFiltersInfo.reset();
    m_pFriendsInfo.reset();
    m_pPlayersGroupInfo.reset();
}

void DataInfoManager::ClearCurrentGame()
{
    // A second call in a row finds id 0 and leaves the remembered id alone. Without this test it
    // would overwrite the id that OnGameEndSucceeded needs to recognise a result arriving after
    // the game was left.
    if (m_oCurrentGame.id() != 0)
    {
        m_uiLastGameId = m_oCurrentGame.id();
    }
    m_oCurrentGame.Clear();
    m_oCurrentGame.set_id(0);
}

bool DataInfoManager::IsCurrentGameOwner() const
{
    // Being in a game is tested first: a cleared game and a reset account both carry id 0, and
    // comparing the ids alone would make a logged-out player the owner of no game.
    return IsInGame() && m_oCurrentGame.idowner() == m_oAccount.id();
}

// Searches the results of the last OnSearchGame. The output is a copy, and is left as it was when
// the id is not found.
bool DataInfoManager::FindGame(std::uint32_t uiId, GameData& oOut) const
{
    const auto it = std::find_if(m_vFoundGames.begin(), m_vFoundGames.end(),
                                 [uiId](const GameData& oGame) { return oGame.id() == uiId; });
    if (it == m_vFoundGames.end())
    {
        return false;
    }
    oOut.CopyFrom(*it);
    return true;
}

void DataInfoManager::SetHero(const Hero& oHero)
{
    // Adds the hero or replaces the stored one whole. The selected hero in m_oCurrentHero is a
    // separate copy that this does not touch; OnHeroList updates both.
    m_vOwnedHeroes[oHero.info().id()].CopyFrom(oHero);
}

void DataInfoManager::SetHeroHistory(std::uint32_t uiId, const std::string& strHistory)
{
    const auto it = m_vOwnedHeroes.find(uiId);
    // The history of a hero that is not stored is dropped; making an entry here would create an
    // owned hero with nothing but a history.
    if (it != m_vOwnedHeroes.end())
    {
        it->second.mutable_info()->set_history(strHistory);
    }
}

void DataInfoManager::SetCurrentHeroReward(const std::string& strCategory, std::uint32_t uiLevel)
{
    GC::Hero::HeroInfo* pInfo = m_oCurrentHero.mutable_info();
    pInfo->set_rewardcategory(strCategory);
    pInfo->set_rewardlevel(uiLevel);
}

// Joins category and level into one key: category "gold" at level 3 gives "reward_gold_level_3".
std::string DataInfoManager::GetRewardKey() const
{
    const GC::Hero::HeroInfo& oInfo = m_oCurrentHero.info();
    return "reward_" + oInfo.rewardcategory() + "_level_" + std::to_string(oInfo.rewardlevel());
}

// Describes an owned hero's weapon, skin colour and custom parts as XML text. An unknown hero
// gives an empty string, not an empty "custom" element, so the caller can tell the two apart.
std::string DataInfoManager::BuildHeroCustomXml(std::uint32_t uiHeroId) const
{
    const auto it = m_vOwnedHeroes.find(uiHeroId);
    if (it == m_vOwnedHeroes.end())
    {
        return std::string();
    }
    const Hero& oHero = it->second;
    const GC::Hero::HeroInfo& oInfo = oHero.info();
    std::string strXml = "<custom>\n";
    // The name is parsed and printed again as a number, so no markup from the name can reach the
    // document. The part indices below are treated the same way.
    strXml += "\t<weapon>" + std::to_string(ParseDecimalInt(oInfo.weapon().name())) + "</weapon>\n";
    // Colours are written as at least six hexadecimal digits with leading zeros: 0x00ff00 becomes
    // "00ff00", where plain "%x" would give "ff00".
    strXml += "\t<color_g>" + Printf("%06x", oInfo.skincolor()) + "</color_g>\n";
    for (const HeroCustom& oCustom : oHero.listcustom())
    {
        const Equipable& oEquipable = oCustom.equipable();
        // The category comes from the server: escaped, it cannot close the
        // attribute or open an element of its own.
        strXml += "\t<part name=\"" + EscapeXmlAttribute(oEquipable.category()) + "\" index=\"" +
                  std::to_string(ParseDecimalInt(oEquipable.name())) + "\"";
        strXml += " color_r=\"" + Printf("%06x", oCustom.color1()) + "\"";
        // Only the "Body" part carries a second colour; for other parts color2 is left out even if
        // it is set.
        if (oEquipable.category() == "Body")
        {
            strXml += " color_b=\"" + Printf("%06x", oCustom.color2()) + "\"";
        }
        strXml += "/>\n";
    }
    strXml += "</custom>\n";
    return strXml;
}

void DataInfoManager::AddNews(const NewsRecord& oNews)
{
    // Server and script texts: a bounded list of bounded entries.
    if (m_vNews.size() >= MAX_NEWS)
    {
        SDK_WARNING("News dropped: %u news already", static_cast<unsigned>(MAX_NEWS));
        return;
    }
    NewsRecord kNews = oNews;
    kNews.strTitle = Sdk::CutUtf8(kNews.strTitle, MAX_NEWS_TITLE_BYTES);
    kNews.strText = Sdk::CutUtf8(kNews.strText, MAX_NEWS_TEXT_BYTES);
    // The current size serves as the next key: 0, 1, 2 and so on. This holds as long as news are
    // removed all together, as OnNews does; erasing a single entry would make the next key collide
    // with a kept one.
    const auto iKey = static_cast<std::int32_t>(m_vNews.size());
    m_vNews[iKey] = {iKey, std::move(kNews)};
}

void DataInfoManager::RequestNews()
{
    const CGameCenterHost* pHost = GetGameCenterHost();
    GC::Messaging::RequestGetNews request;
    // The comparison and the null test are evaluated before the choice, so a missing host gives 0.
    request.set_idlanguage(pHost && pHost->GetLanguage() == "Fra" ? 1 : 0);
    SendThroughGameCenter(request);
}

// Levels.

void DataInfoManager::LoadLevelList()
{
    // Emptied before the list is read, so if the list cannot be loaded no level of an earlier load
    // remains.
    m_vLevels.clear();
    std::unique_ptr<Sdk::CDataTree> pList = LoadTree(GameFileSystem(), std::string(LEVEL_FOLDER) + "LevelList.xml");
    if (!pList)
    {
        return;
    }
    const int iCount = pList->CountChildren("Level");
    for (int i = 0; i < iCount; ++i)
    {
        if (const Sdk::CDataTree* pLevel = pList->GetChild("Level", i))
        {
            // The key is the position in the list, not the number of levels loaded so far: if the
            // second of three levels fails to load, the others are stored under 0 and 2.
            LoadLevelInfo(i, pLevel->GetString());
        }
    }
    CGameCenterHost* pHost = GetGameCenterHost();
    if (pHost && pHost->IsConvertingLevels())
    {
        // Must come after the loop, since each LoadLevelInfo asks IsConvertingLevels to decide
        // whether to rewrite its file.
        pHost->EndLevelConversion();
    }
}

void DataInfoManager::LoadLevelInfo(std::int32_t iIndex, const std::string& strName)
{
    // The name comes from a data file or the server; it names a folder under
    // the level folder and nothing else.
    if (!IsSafeLevelName(strName))
    {
        SDK_ASSERT_TEXT(false, "IsSafeLevelName(strName)", "Level name outside the level folder refused");
        return;
    }
    const std::string strPath = std::string(LEVEL_FOLDER) + strName + "/" + strName + ".xmd";
    Sdk::CFileSystem* pFileSystem = GameFileSystem();
    std::unique_ptr<Sdk::CDataTree> pTree = LoadTree(pFileSystem, strPath);
    if (!pTree)
    {
        // A level without a readable file is skipped without a record. This return also covers a
        // null file system, which is why it is used without a test further down.
        return;
    }
    // Points into pTree, which must stay alive while the fields below are read through it.
    const Sdk::CDataTree* l_oInfoChild = pTree->GetChild("LevelInfo");
    SDK_ASSERT(l_oInfoChild != NULL, "Pas d'info level");
    if (!l_oInfoChild)
    {
        return;
    }
    LevelRecord oRecord;
    // A missing child reads as an empty string, so the parsers below get valid text in any case.
    const auto Text = [l_oInfoChild](const char* szName) -> std::string
    {
        const Sdk::CDataTree* pChild = l_oInfoChild->GetChild(szName);
        return pChild ? pChild->GetString() : std::string();
    };
    oRecord.iGameMode = ParseGameMode(Text("Type").c_str());
    oRecord.iSkin = ParseLevelSkin(Text("Skin").c_str());
    // The mere presence of the element makes the level a tutorial; its text is not read.
    oRecord.bTutorial = l_oInfoChild->GetChild("Tutorial") != nullptr;
    oRecord.strComment = Text("Comment");
    // The default name stands in only when the element is missing; a "Creator" element that is
    // present but empty gives an empty creator.
    oRecord.strCreator = l_oInfoChild->GetChild("Creator") ? Text("Creator") : "Varnholt";
    oRecord.iAdvisedPlayers = ParseCreateGameType(Text("AdviseNumPlayer").c_str());
    oRecord.iDifficulty = ParseMonsterLevel(Text("Difficulty").c_str());
    // 3 is the value that mode and skin take when the file gives no usable type. The level is
    // still stored after the report, and FilterLevels uses the same 3 in its criteria for "any".
    SDK_ASSERT_TEXT(oRecord.iGameMode != 3, "false", "Pas d'info type level");
    SDK_ASSERT_TEXT(oRecord.iSkin != 3, "false", "Pas d'info type skin");
    oRecord.strName = strName;
    std::string strBytes;
    // The file is read a second time as raw bytes because the checksum covers its content as
    // stored, not the parsed tree. If that read fails, the level is kept with checksum 0.
    const bool bRead = pFileSystem->ReadWholeFile(Sdk::CPath(strPath), strBytes);
    SDK_ASSERT_TEXT(bRead, "false", "Impossible to read the level file info");
    oRecord.uiChecksum = bRead ? LevelChecksum(strBytes) : 0u;
    m_vLevels[iIndex] = {iIndex, oRecord};
    const CGameCenterHost* pHost = GetGameCenterHost();
    if (pHost && pHost->IsConvertingLevels())
    {
        ConvertLevelFile(pFileSystem, *pTree, strName);
    }
}

// Looks a level up by name and loads it from its folder on a miss, which is why this is not const;
// HasLevel asks the same without loading. With bClear the name is ignored, the whole store is
// emptied and the end position comes back.
LevelMap::const_iterator DataInfoManager::GetLevelInfo(const std::string& strName, bool bClear)
{
    if (bClear)
    {
        m_vLevels.clear();
        return m_vLevels.end();
    }
    const auto Find = [this, &strName]
    {
        return std::find_if(m_vLevels.cbegin(), m_vLevels.cend(),
                            [&strName](const auto& entry) { return entry.second.second.strName == strName; });
    };
    auto it = Find();
    if (it != m_vLevels.cend())
    {
        return it;
    }
    LoadLevelInfo(static_cast<std::int32_t>(m_vLevels.size()), strName);
    // Searched again instead of assuming success: the load may have refused the name or found no
    // file, and then this gives the end position.
    return Find();
}

bool DataInfoManager::HasLevel(const std::string& strName) const
{
    return std::any_of(m_vLevels.begin(), m_vLevels.end(),
                       [&strName](const auto& entry) { return entry.second.second.strName == strName; });
}

LevelMap::const_iterator DataInfoManager::FindLevel(std::int32_t iIndex, bool bFiltered) const
{
    // An index means the same level in both maps, because FilterLevels copies entries along with
    // their keys.
    const LevelMap& map = bFiltered ? m_vFilteredLevels : m_vLevels;
    const auto it = map.find(iIndex);
    // Both maps' end positions mean "absent" to the caller.
    return it == map.end() ? m_vLevels.end() : it;
}

// Rebuilds the filtered map from the full one and returns the member itself, so the next call
// changes what an earlier caller still refers to. A level must meet all three criteria, where 3
// means any mode or skin and 4 any kind of players: mode 1, skin 3, players 4 keeps every level of
// mode 1.
const LevelMap& DataInfoManager::FilterLevels(const LevelFilterCriteria& oCriteria)
{
    m_vFilteredLevels.clear();
    for (const auto& entry : m_vLevels)
    {
        const LevelRecord& oLevel = entry.second.second;
        if ((oCriteria.iGameMode == 3 || oCriteria.iGameMode == oLevel.iGameMode) &&
            (oCriteria.iSkin == 3 || oCriteria.iSkin == oLevel.iSkin) &&
            (oCriteria.iPlayersKind == 4 || oCriteria.iPlayersKind == oLevel.iPlayersKind))
        {
            m_vFilteredLevels.insert(entry);
        }
    }
    return m_vFilteredLevels;
}

// Equipment.

const DataInfoManager::Equipable* DataInfoManager::FindEquipable(std::uint32_t uiId) const
{
    // The pointer leads into the store, which keeps ownership; null means the id is unknown.
    const auto it = m_vEquipablesById.find(uiId);
    return it == m_vEquipablesById.end() ? nullptr : &it->second;
}

std::int64_t DataInfoManager::GetEquipableIdByName(const std::string& strName) const
{
    const auto it = m_vEquipablesByName.find(strName);
    // The signed 64-bit result leaves -1 free for "unknown": even the largest 32-bit id,
    // 4294967295, stays a positive number.
    return it == m_vEquipablesByName.end() ? -1 : static_cast<std::int64_t>(it->second.id());
}

std::size_t DataInfoManager::GetWeaponCountForClass(std::uint32_t uiClass) const
{
    const auto iterClass = m_vCurrentWeaponHero.find(uiClass);
    SDK_ASSERT(iterClass != m_vCurrentWeaponHero.end(), "Invalid Class");
    // The class is tested again after the assertion, so an unknown one counts as having no weapons
    // and its end iterator is never read.
    return iterClass == m_vCurrentWeaponHero.end() ? 0 : iterClass->second.size();
}

std::string DataInfoManager::GetWeaponKeyForClass(std::uint32_t uiClass, std::size_t uiIndex) const
{
    const auto iterClass = m_vCurrentWeaponHero.find(uiClass);
    SDK_ASSERT(iterClass != m_vCurrentWeaponHero.end(), "Invalid Class");
    // An unknown class and an index past the last weapon both give an empty key; with two weapons,
    // index 2 is already out of range.
    if (iterClass == m_vCurrentWeaponHero.end() || uiIndex >= iterClass->second.size())
    {
        return std::string();
    }
    return GetEquipableKey(iterClass->second[uiIndex]);
}

// Takes the first weapon of the class with that name. The output is written only when true is
// returned.
bool DataInfoManager::FindWeaponForClass(std::uint32_t uiClass, const std::string& strName, Equipable& oOut) const
{
    const auto itClass = m_vCurrentWeaponHero.find(uiClass);
    if (itClass == m_vCurrentWeaponHero.end())
    {
        return false;
    }
    for (const Equipable& oWeapon : itClass->second)
    {
        if (oWeapon.name() == strName)
        {
            oOut.CopyFrom(oWeapon);
            return true;
        }
    }
    return false;
}

// Finds the first weapon whose offered quantity is exactly 1 and returns its index: quantities 0,
// 0, 1 give 2. The result -1 does not mean that the output is untouched, because when no weapon is
// offered the first one of the class is copied as a fallback.
int DataInfoManager::GetOfferedWeaponForClass(std::uint32_t uiClass, Equipable* pWeapon)
{
    SDK_ASSERT_TEXT(pWeapon, "_oWeapon", "suxxor tu passe un pointeur NULL !!!");
    if (!pWeapon)
    {
        return -1;
    }
    SDK_ASSERT_TEXT(m_vCurrentWeaponHero.find(uiClass) != m_vCurrentWeaponHero.end(),
                    "m_vCurrentWeaponHero.find(_iClass) != m_vCurrentWeaponHero.end()", "Invalid hero id !!");
    // The subscript makes an empty list for a class that is not there yet, so the test for an
    // empty list below covers unknown classes too.
    const std::vector<Equipable>& vWeapons = m_vCurrentWeaponHero[uiClass];
    SDK_ASSERT_TEXT(!vWeapons.empty(), "m_vCurrentWeaponHero[_iClass].size()", "No weapon found for class");
    // A class without weapons leaves the output as it is: there is no first one.
    if (vWeapons.empty())
    {
        return -1;
    }
    for (std::size_t i = 0; i < vWeapons.size(); ++i)
    {
        if (vWeapons[i].offeredquantity() == 1)
        {
            pWeapon->CopyFrom(vWeapons[i]);
            return static_cast<int>(i);
        }
    }
    SDK_ASSERT_TEXT(false, "itWeapon != itWeaponEnd", "No offered weapon found for class");
    pWeapon->CopyFrom(vWeapons.front());
    return -1;
}

void DataInfoManager::AddCustoEquipableForClass(std::uint32_t uiClass, const std::string& strCategory,
                                                const Equipable& oEquipable)
{
    // Groups are kept in a vector so that categories stay in the order in which they first came:
    // items of "Hat", "Body", "Hat" give a "Hat" group of two, then a "Body" group of one.
    std::vector<CustoGroup>& vGroups = m_vCustoEquipablesForClass[uiClass];
    const auto it = std::find_if(vGroups.begin(), vGroups.end(),
                                 [&strCategory](const CustoGroup& group) { return group.first == strCategory; });
    if (it != vGroups.end())
    {
        it->second.push_back(oEquipable);
        return;
    }
    vGroups.push_back({strCategory, {oEquipable}});
}

std::vector<DataInfoManager::CustoGroup> DataInfoManager::GetCustoCategoriesForClass(std::uint32_t uiClass) const
{
    const auto it = m_vCustoEquipablesForClass.find(uiClass);
    // The result is a copy, which the caller may change without touching the store.
    return it == m_vCustoEquipablesForClass.end() ? std::vector<CustoGroup>() : it->second;
}

void DataInfoManager::GetCustoCategoryForClass(std::uint32_t uiClass, const std::string& strCategory,
                                               std::vector<Equipable>& vOut) const
{
    const auto itClass = m_vCustoEquipablesForClass.find(uiClass);
    if (itClass == m_vCustoEquipablesForClass.end())
    {
        // For an unknown class or category the output keeps what it held before the call, so a
        // caller reusing a vector must empty it first.
        return;
    }
    for (const CustoGroup& group : itClass->second)
    {
        if (group.first == strCategory)
        {
            vOut = group.second;
            return;
        }
    }
}

void DataInfoManager::AddEquipablesForClass(const GC::Hero::ResponseHeroEquipableForClass& response)
{
    for (const Equipable& oEquipable : response.listequipable())
    {
        const std::string& strCategory = oEquipable.category();
        // Weapons go to the class's weapon list and the rest to its customisation groups, except
        // "Grigris" and "Hero", which have no list per class.
        if (strCategory == "Weapon")
        {
            AddWeaponForClass(response.idclass(), oEquipable);
        }
        else if (strCategory != "Grigris" && strCategory != "Hero")
        {
            AddCustoEquipableForClass(response.idclass(), strCategory, oEquipable);
        }
        // Outside the branches on purpose: items of the two excepted categories are registered
        // here as well.
        SetEquipable(oEquipable);
    }
}

bool DataInfoManager::IsCustomItemOwned(std::uint32_t uiId) const
{
    return std::find(m_vOwnedCustoIds.begin(), m_vOwnedCustoIds.end(), uiId) != m_vOwnedCustoIds.end();
}

void DataInfoManager::SetRackSlot(const CItemInfo& oItem, std::size_t uiIndex)
{
    // An index beyond the slots is ignored and does not enlarge the vector.
    if (uiIndex < m_vRackSlots.size())
    {
        m_vRackSlots[uiIndex] = oItem;
    }
}

void DataInfoManager::SetCustoSlot(const CItemInfo& oItem, std::size_t uiIndex)
{
    if (uiIndex < m_vCustoSlots.size())
    {
        m_vCustoSlots[uiIndex] = oItem;
    }
}

void DataInfoManager::ResetRackSlots()
{
    // Each slot is reset in place, so the number of slots set up by the constructor stays the
    // same.
    for (CItemInfo& oSlot : m_vRackSlots)
    {
        oSlot.Reset();
    }
}

void DataInfoManager::ResetCustoSlots()
{
    for (CItemInfo& oSlot : m_vCustoSlots)
    {
        oSlot.Reset();
    }
}

bool DataInfoManager::IsInCustoSlots(const std::string& strKindName, const std::string& strItemText) const
{
    // The kind name is turned into its number once, before the search. Kind and group must then
    // match in the same slot; a match spread over two slots does not count.
    const std::int32_t iKind = ParseItemPartType(strKindName);
    return std::any_of(m_vCustoSlots.begin(), m_vCustoSlots.end(),
                       [&](const CItemInfo& oSlot)
                       { return oSlot.m_iPartType == iKind && oSlot.m_strGroup == strItemText; });
}

void DataInfoManager::SetCurrentHeroItems(const std::vector<CItemInfo>& vSlots)
{
    // The list is rebuilt from nothing, so items no longer in a slot disappear from the hero.
    m_oCurrentHero.clear_listitem();
    for (std::size_t i = 0; i < vSlots.size(); ++i)
    {
        const CItemInfo& oSlot = vSlots[i];
        if (oSlot.IsEmpty())
        {
            continue;
        }
        const auto it = m_vEquipablesByName.find(oSlot.m_strName);
        if (it == m_vEquipablesByName.end())
        {
            // Only the name is kept in a slot, so an item missing from the equipment store cannot
            // be described to the server and is left out.
            continue;
        }
        GC::Hero::HeroItem* pItem = m_oCurrentHero.add_listitem();
        pItem->mutable_equipable()->CopyFrom(it->second);
        // A negative count is raised to 0 before the cast; cast directly, -1 would become
        // 4294967295.
        pItem->set_quantity(static_cast<std::uint32_t>(std::max(oSlot.m_iCount, 0)));
        // The slot's own index is sent, not the position in the list: slots holding A, nothing, B
        // give ids 0 and 2, so gaps survive.
        pItem->set_idslot(static_cast<std::uint32_t>(i));
    }
}

void DataInfoManager::SetCurrentHeroCustoms(const std::map<std::int32_t, HeroCustom>& mapCustoms)
{
    // Replaces all customs of the hero. The map's keys set the order, lowest first, and are not
    // written themselves.
    m_oCurrentHero.clear_listcustom();
    for (const auto& entry : mapCustoms)
    {
        m_oCurrentHero.add_listcustom()->CopyFrom(entry.second);
    }
}

void DataInfoManager::SetCurrentHeroWeapon(const Equipable& oWeapon)
{
    m_oCurrentHero.mutable_info()->mutable_weapon()->CopyFrom(oWeapon);
}

// Match statistics.

GC::Matchmaking::RequestGameSetStatistics DataInfoManager::TakeGameStatistics()
{
    // Copies the match figures and one block per hero into the request, then resets them. Taking
    // is therefore a one-time act: a second call before new play reports counters that have just
    // been reset.
    GC::Matchmaking::RequestGameSetStatistics request;
    request.set_idgame(m_oCurrentGame.id());
    GC::Matchmaking::GameStatisticsMatch* pMatch = request.mutable_statsmatch();
    // A reference, not a copy, so ResetMatchStats may run only after the last value has been read.
    const MatchStats& m = m_oMatchStats;
    pMatch->set_mapname(m.strMapName);
    pMatch->set_nbround(m.iRoundCount);
    pMatch->set_timematch(m.fMatchTime);
    pMatch->set_nbtreasuregame(m.iTreasureGames);
    pMatch->set_nbtreasuregame_123soleil(m.iTreasureGames123Soleil);
    pMatch->set_nbtreasuregame_dark(m.iTreasureGamesDark);
    pMatch->set_nbtreasuregame_speedy(m.iTreasureGamesSpeedy);
    pMatch->set_nbtreasuregame_bomb(m.iTreasureGamesBomb);
    pMatch->set_nbtreasuregame_onboardcamera(m.iTreasureGamesOnBoardCamera);
    pMatch->set_nbtreasuregame_silence(m.iTreasureGamesSilence);
    pMatch->set_nbtreasuregame_reroll(m.iTreasureGamesReroll);
    pMatch->set_nbtreasuregame_upsidedown(m.iTreasureGamesUpsideDown);
    for (bool bWon : m.vRoundWonByTeam1)
    {
        pMatch->add_roundwinteam1(bWon);
    }
    for (bool bWon : m.vRoundWonByTeam2)
    {
        pMatch->add_roundwinteam2(bWon);
    }
    for (float fTime : m.vRoundTimes)
    {
        pMatch->add_timeround(fTime);
    }
    for (auto& entry : m_vHeroMatchStats)
    {
        // A copy, so the values being written do not depend on the entry that is reset at the end
        // of the loop body.
        const PlayerInfo p = entry.second;
        GC::Matchmaking::GameStatisticsHero* h = request.add_liststatshero();
        h->set_idhero(p.uiHeroId);
        h->set_idclass(p.uiClassId);
        h->set_idteam(p.uiTeamId);
        h->set_leaver(p.bLeaver);
        h->set_critic(p.uiCritic);
        h->set_fumble(p.uiFumble);
        h->set_herokilled(p.uiHeroKilled);
        h->set_death(p.uiDeath);
        h->set_durationcarried(p.fDurationCarried);
        h->set_distcarried(p.fDistCarried);
        h->set_distwalk(p.fDistWalk);
        h->set_cratedestroy(p.uiCrateDestroy);
        h->set_dooropen(p.uiDoorOpen);
        h->set_doorclosed(p.uiDoorClosed);
        h->set_firsttreasure(p.uiFirstTreasure);
        h->set_bombdead(p.uiBombDead);
        h->set_treasuregame(p.uiTreasureGame);
        h->set_lose123soleil(p.uiLose123Soleil);
        h->set_exittreasure(p.uiExitTreasure);
        h->set_cowreceive(p.uiCowReceive);
        h->set_cowcanonuse(p.uiCowCanonUse);
        h->set_lovegain(p.fLoveGain);
        h->set_lovelose(p.fLoveLose);
        h->set_hideplaceuse(p.uiHidePlaceUse);
        h->set_teleport(p.uiTeleport);
        h->set_sleep(p.uiSleep);
        h->set_bosskill(p.uiBossKill);
        h->set_minibosskill(p.uiMiniBossKill);
        h->set_patrolkill(p.uiPatrolKill);
        h->set_basemonsterkill(p.uiBaseMonsterKill);
        h->set_consecutivekill(p.uiConsecutiveKill);
        h->set_consecutivedead(p.uiConsecutiveDead);
        h->set_healgiven(p.fHealGiven);
        // Damage is the one figure rescaled on the way out, by a thousandth: 2500 is sent as 2.5.
        h->set_damagegiven(p.fDamageGiven / 1000.0f);
        h->set_taketreasure(p.uiTakeTreasure);
        h->set_throwtreasure(p.uiThrowTreasure);
        h->set_specific1(p.fSpecific1);
        h->set_specific2(p.fSpecific2);
        h->set_specific3(p.fSpecific3);
        for (const std::string& strPower : p.vPowers)
        {
            h->add_listdevpower(strPower);
        }
        for (std::uint32_t uiLevel : p.vRoundLevels)
        {
            h->add_listroundlevel(uiLevel);
        }
        for (std::uint32_t uiConsumable : p.vUsedConsumables)
        {
            h->add_listusedconsumable(uiConsumable);
        }
        // Clears the leaver mark together with the counters, so TagLeaver has to run before the
        // statistics are taken.
        ResetHeroMatchStats(entry.second);
    }
    ResetMatchStats();
    return request;
}

void DataInfoManager::SendGameStatistics()
{
    if (!IsOnline())
    {
        // Leaves before the statistics are taken, so offline the counters keep their values.
        return;
    }
    // Taken before the match is checked, so the counters are reset even when nothing is sent and
    // do not run on into the next match.
    const GC::Matchmaking::RequestGameSetStatistics request = TakeGameStatistics();
    // Sent only for a match of the local player; the match actor says so.
    const CGameCenterHost* pHost = GetGameCenterHost();
    if (!pHost || !pHost->IsLocalPlayerInMatch())
    {
        return;
    }
    WriteGameCenterLine(request.DebugString());
    if (SendThroughGameCenter(request))
    {
        // Set only if the request was handed over; without an actor the flag stays as it was.
        m_bStatsSent = true;
    }
}

void DataInfoManager::TagLeaver(std::uint32_t uiHeroId)
{
    // Compares the hero id inside each record, not the map's key, and stops at the first match.
    // The mark reaches the server later, through TakeGameStatistics.
    for (auto& entry : m_vHeroMatchStats)
    {
        if (entry.second.uiHeroId == uiHeroId)
        {
            entry.second.bLeaver = true;
            return;
        }
    }
    SDK_ASSERT_TEXT(false, "false", "Leaver hero stats not found. unable to tag it !!");
}

void DataInfoManager::ResetGameEndResults()
{
    // Puts the outcome of a game back to "nothing known yet". The account's money is not touched,
    // because gains already credited there are to stay.
    m_uGainTeam1 = 0;
    m_uGainTeam2 = 0;
    m_bGameEndFailed = false;
    m_bHostDisconnected = false;
    m_bLeftGame = false;
    m_bSyncFailure = false;
    m_bStatsSent = false;
    m_bStatsOk = false;
}

// Event operations.

void DataInfoManager::ResetAccount()
{
    // Shared by logout and a lost connection. The stores are emptied but not replaced, so pointers
    // to them stay valid. The money figure remains until the next login overwrites it.
    m_oAccount.set_id(0);
    m_oAccount.set_name("");
    m_pChatMessagesInfo->Clear();
    m_pFriendsInfo->Clear();
    m_pPlayersGroupInfo->Clear();
}

void DataInfoManager::OnLogin(const GC::LoginEvent& event)
{
    if (event.HasError())
    {
        // A failed login leaves the account as it was.
        return;
    }
    const auto& response = event.GetData();
    m_oAccount.set_id(response.id());
    m_oAccount.set_name(response.name());
    // The account's own figure: the only one that the server gives for it.
    m_uVirtualMoney = response.virtualmoney();
    m_pPlayersGroupInfo->SetLocalPlayer();
}

void DataInfoManager::OnLogout(const GC::LogoutEvent& event)
{
    if (!event.HasError())
    {
        ResetAccount();
    }
}

void DataInfoManager::OnConnectionLost(const GC::ServerConnectionLostEvent&)
{
    ResetAccount();
}

void DataInfoManager::OnGameCreated(const GC::EventGameCreate& event)
{
    if (!event.HasError())
    {
        // Replaces the whole current game, and with it the id that the leave, cancel and kick
        // handlers compare with.
        m_oCurrentGame.CopyFrom(event.GetData().gamedata());
    }
}

// Common end of both OnGameLeft overloads. An answer about another game is ignored, so a late
// reply for an old game cannot clear the one joined since.
void DataInfoManager::LeaveGameIf(bool bNoError, std::uint32_t uiGameId)
{
    if (bNoError && uiGameId == m_oCurrentGame.id())
    {
        ClearCurrentGame();
    }
}

void DataInfoManager::OnGameLeft(const GC::EventCancelGame& event)
{
    LeaveGameIf(!event.HasError(), event.GetData().idgame());
}

void DataInfoManager::OnGameLeft(const GC::GameCancelParticipationEvent& event)
{
    LeaveGameIf(!event.HasError(), event.GetData().idgame());
}

void DataInfoManager::OnGameCancelNotification(const GC::EventCancelGameNotification& event)
{
    // Compared before ClearCurrentGame, which sets the current id to 0.
    const bool bCurrent = event.GetData().idgame() == m_oCurrentGame.id();
    SDK_ASSERT_TEXT(bCurrent, "false", "Cancel notification for another game than the one we're playing");
    if (!bCurrent)
    {
        return;
    }
    ClearCurrentGame();
    // A cancelled game counts as a failed end without gains, unlike a kick, which only clears the
    // current game.
    m_uGainTeam1 = 0;
    m_uGainTeam2 = 0;
    m_bGameEndFailed = true;
}

void DataInfoManager::OnGameKicked(const GC::EventNotificationGameKicked& event)
{
    const bool bCurrent = event.GetData().idgame() == m_oCurrentGame.id();
    SDK_ASSERT_TEXT(bCurrent, "false", "Kicked notification for another game than the one we're playing");
    if (bCurrent)
    {
        ClearCurrentGame();
    }
}

void DataInfoManager::OnSearchGame(const GC::EventSearchGame& event)
{
    // Each answer replaces the earlier results, so FindGame cannot return a game from an older
    // search.
    m_vFoundGames.clear();
    for (const GameData& oGame : event.GetData().gamedata())
    {
        m_vFoundGames.push_back(oGame);
    }
}

void DataInfoManager::OnGameEndFailed(const GC::EventNoticeGameEndFailed& event)
{
    m_uGainTeam1 = 0;
    m_uGainTeam2 = 0;
    m_bGameEndFailed = true;
    m_eNoStatsReason = event.GetData().reason();
    WriteGameCenterLog("Stats Failed");
}

void DataInfoManager::OnGameEndSucceeded(const GC::EventNoticeGameEndSucceded& event)
{
    const auto& notification = event.GetData();
    // The gains of both teams are kept whatever game the notice names; the money below changes
    // only for a game of this account.
    m_uGainTeam1 = notification.virtualmoneygaint1();
    m_uGainTeam2 = notification.virtualmoneygaint2();
    // Only the gains of a game of this account are ours to credit.
    const bool bOwnGame = notification.idgame() != 0 &&
                          (notification.idgame() == m_oCurrentGame.id() || notification.idgame() == m_uiLastGameId);
    // Id 0 is excluded above because a cleared game also has id 0 and would otherwise match. The
    // remembered id covers a game that was cleared before its result came.
    if (bOwnGame)
    {
        // Only the local player's side is credited: with 500 in the account and gains of 30 and
        // 45, team 2 ends at 545. Any team number other than 1 or 2 credits nothing.
        if (m_iLocalTeam == 1)
        {
            m_uVirtualMoney += notification.virtualmoneygaint1();
        }
        else if (m_iLocalTeam == 2)
        {
            m_uVirtualMoney += notification.virtualmoneygaint2();
        }
    }
    m_bStatsOk = true;
    WriteGameCenterLog("Stats Ok");
    // Asks for the selected hero again after the match; the answer comes back through OnHeroList,
    // which refreshes the stored and the selected copy.
    GC::Hero::RequestHeroList request;
    request.add_lstidhero(m_oCurrentHero.info().id());
    SendThroughGameCenter(request);
    WriteGameCenterLog("Request Update Select Hero");
}

void DataInfoManager::OnGameInterrupted(const GC::EventNotificationGameInterrupted& event)
{
    // Done before the match actor is checked, so the leaver is marked whether or not there is one.
    TagLeaver(event.GetData().idheroleaver());
    const CGameCenterHost* pHost = GetGameCenterHost();
    SDK_ASSERT_TEXT(pHost && pHost->GetMatchActor(), "GetGame()->GetActor()->GetMatch()",
                    "Can't Interrupt match : actor match is null");
}

void DataInfoManager::OnHeroList(const GC::EventHeroList& event)
{
    // A hero pop-up's answer is the pop-up's, not the selected hero's update.
    const CGuiPopUpManager* pPopUps = CGuiPopUpManager::GetExistingInstance();
    if (event.HasError() || m_bWaitingForHeroList || (pPopUps != nullptr && pPopUps->IsWaitingHeroList()))
    {
        return;
    }
    // Read once before the loop, so replacing the selected hero inside it cannot change which id
    // is looked for.
    const std::uint32_t uiSelected = m_oCurrentHero.info().id();
    for (const Hero& oHero : event.GetData().listhero())
    {
        SetHero(oHero);
        if (oHero.info().id() == uiSelected)
        {
            // Every hero of the answer updates the owned heroes, but only the selected one is
            // taken over here: with hero 7 selected, an answer with 5 and 7 changes the
            // selection's data from 7 alone.
            SetCurrentHero(oHero);
        }
    }
    WriteGameCenterLog("Update Select Hero");
}

void DataInfoManager::OnSyncFailure(bool bLocalFailure, const std::string& strReport)
{
    // Only a local failure raises the flag; the report is sent in either case.
    if (bLocalFailure)
    {
        m_bSyncFailure = true;
    }
    GC::Matchmaking::RequestReportSyncFailure request;
    // The report names the current game, so it must be made before ClearCurrentGame, after which
    // the id would be 0.
    request.set_idgame(m_oCurrentGame.id());
    request.set_syncfailurereport(strReport);
    SendThroughGameCenter(request);
}

void DataInfoManager::OnNews(const GC::EventGetNews& event)
{
    // Emptied before the error test: a failed answer leaves no news instead of old ones. It also
    // makes the keys given by AddNews start at 0 again.
    m_vNews.clear();
    if (event.HasError())
    {
        return;
    }
    const CGameCenterHost* pHost = GetGameCenterHost();
    const bool bEnglish = pHost && pHost->GetLanguage() == "English";
    for (const GC::Messaging::News& oNews : event.GetData().lstnews())
    {
        // The values follow the order of NewsRecord's members: title, date, text, type. AddNews
        // shortens long texts and drops entries beyond its limit, so the answer's length needs no
        // test here.
        AddNews({oNews.title(), FormatNewsDate(oNews.date(), bEnglish), oNews.message(),
                 static_cast<std::int32_t>(oNews.type())});
    }
}
} // namespace Thalk
