#pragma once

#include "Thalk/DataInfo/ChatMessagesInfo.h"
#include "Thalk/DataInfo/FriendsInfo.h"
#include "Thalk/DataInfo/LevelInfo.h"
#include "Thalk/DataInfo/PlayerInfo.h"
#include "Thalk/DataInfo/PlayersGroupInfo.h"
#include "Thalk/Game/Actors/GameCenter/GameCenterEvents.h"
#include "Thalk/Game/Actors/Items/ItemInfo.h"
#include "Thalk/Gui/HeroRewardLines.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Thalk
{
// One entry of the news panel.
struct NewsRecord
{
    std::string strTitle;
    std::string strDate;
    std::string strText;
    std::int32_t iType = 4;
};

// A line of the hero statistics screen.
struct HeroStatLine
{
    std::string strKey;
    std::string strDescriptionKey;
    float fValue = 0.0f;
};

// A line of the rewards panel.
using RewardLine = HeroRewards::CLine;

// The client-side cache of what the game center told the game and of what the
// start menus need between two screens, with its four social stores. One
// instance for the game thread, created on first use.
class DataInfoManager
{
public:
    using AccountData = GC::AccountManagement::AccountData;
    using GameData = GC::Matchmaking::DelvornGameData;
    using Hero = GC::Hero::Hero;
    using Equipable = GC::Hero::Equipable;
    using HeroCustom = GC::Hero::HeroCustom;
    using NewsMap = std::map<std::int32_t, std::pair<std::int32_t, NewsRecord>>;
    using HeroMap = std::map<std::uint32_t, Hero>;
    using CustoGroup = std::pair<std::string, std::vector<Equipable>>;

    static DataInfoManager* GetInstance();
    static void DestroyInstance();

    DataInfoManager();
    ~DataInfoManager();
    DataInfoManager(const DataInfoManager&) = delete;
    DataInfoManager& operator=(const DataInfoManager&) = delete;

    // Account, money and current game.
    const AccountData& GetAccount() const { return m_oAccount; }
    std::uint32_t GetVirtualMoney() const { return m_uVirtualMoney; }
    void SetVirtualMoney(std::uint32_t uMoney) { m_uVirtualMoney = uMoney; }
    void SetLocalTeam(std::int32_t iTeam) { m_iLocalTeam = iTeam; }
    const GameData& GetCurrentGame() const { return m_oCurrentGame; }
    void SetCurrentGame(const GameData& oGame) { m_oCurrentGame.CopyFrom(oGame); }
    void ClearCurrentGame();
    bool IsInGame() const { return m_oCurrentGame.id() != 0; }
    bool IsCurrentGameOwner() const;
    const std::list<GameData>& GetFoundGames() const { return m_vFoundGames; }
    bool FindGame(std::uint32_t uiId, GameData& oOut) const;

    // Heroes.
    const HeroMap& GetHeroes() const { return m_vOwnedHeroes; }
    std::size_t GetHeroCount() const { return m_vOwnedHeroes.size(); }
    bool HasHero(std::uint32_t uiId) const { return m_vOwnedHeroes.count(uiId) != 0; }
    HeroMap::const_iterator FindHero(std::uint32_t uiId) const { return m_vOwnedHeroes.find(uiId); }
    void SetHero(const Hero& oHero);
    void RemoveHero(std::uint32_t uiId) { m_vOwnedHeroes.erase(uiId); }
    void ClearHeroes() { m_vOwnedHeroes.clear(); }
    void SetHeroHistory(std::uint32_t uiId, const std::string& strHistory);
    const Hero& GetCurrentHero() const { return m_oCurrentHero; }
    void SetCurrentHero(const Hero& oHero) { m_oCurrentHero.CopyFrom(oHero); }
    void SetCurrentHeroReward(const std::string& strCategory, std::uint32_t uiLevel);
    std::string GetRewardKey() const;
    // The look of an owned hero as the match reads it; empty for a hero not owned.
    std::string BuildHeroCustomXml(std::uint32_t uiHeroId) const;

    // News: at most MAX_NEWS, titles and bodies cut to their limits in bytes.
    static constexpr std::size_t MAX_NEWS = 50;
    static constexpr std::size_t MAX_NEWS_TITLE_BYTES = 128;
    static constexpr std::size_t MAX_NEWS_TEXT_BYTES = 4096;
    void ClearNews() { m_vNews.clear(); }
    void AddNews(const NewsRecord& oNews);
    void RequestNews();
    const NewsMap& GetNews() const { return m_vNews; }

    // Line stores of the rewards and statistics screens.
    void AddRewardLine(std::int32_t iKey, const RewardLine& oLine) { m_vRewardLines[iKey] = oLine; }
    void ClearRewardLines() { m_vRewardLines.clear(); }
    void SnapshotRewardLines() { m_vRewardLinesSnapshot = m_vRewardLines; }
    void ClearRewardLinesSnapshot() { m_vRewardLinesSnapshot.clear(); }
    bool HaveRewardLinesChanged() const { return m_vRewardLines.size() != m_vRewardLinesSnapshot.size(); }
    const std::map<std::int32_t, RewardLine>& GetRewardLines() const { return m_vRewardLines; }
    void AddHeroStatLine(std::int32_t iKey, const HeroStatLine& oLine) { m_vHeroStatLines[iKey] = oLine; }
    std::map<std::int32_t, HeroStatLine>::const_iterator FindHeroStatLine(std::int32_t iKey) const
    {
        return m_vHeroStatLines.find(iKey);
    }
    const std::map<std::int32_t, HeroStatLine>& GetHeroStatLines() const { return m_vHeroStatLines; }
    void ClearHeroStatistics() { m_vHeroStatLines.clear(); }

    // Levels.
    void LoadLevelList();
    void LoadLevelInfo(std::int32_t iIndex, const std::string& strName);
    LevelMap::const_iterator GetLevelInfo(const std::string& strName, bool bClear);
    bool HasLevel(const std::string& strName) const;
    LevelMap::const_iterator FindLevel(std::int32_t iIndex, bool bFiltered) const;
    const LevelMap& FilterLevels(const LevelFilterCriteria& oCriteria);
    const LevelMap& GetLevels() const { return m_vLevels; }

    // Equipment.
    void SetEquipable(const Equipable& oEquipable) { m_vEquipablesById[oEquipable.id()].CopyFrom(oEquipable); }
    const Equipable* FindEquipable(std::uint32_t uiId) const;
    void SetEquipableByName(const std::string& strName, const Equipable& oEquipable)
    {
        m_vEquipablesByName[strName].CopyFrom(oEquipable);
    }
    std::int64_t GetEquipableIdByName(const std::string& strName) const;
    void AddWeaponForClass(std::uint32_t uiClass, const Equipable& oEquipable)
    {
        m_vCurrentWeaponHero[uiClass].push_back(oEquipable);
    }
    std::vector<Equipable> GetWeaponsForClass(std::uint32_t uiClass) { return m_vCurrentWeaponHero[uiClass]; }
    std::size_t GetWeaponCountForClass(std::uint32_t uiClass) const;
    // The item key of the class's weapon at that index; empty for a class
    // never seen and for an index past its weapons.
    std::string GetWeaponKeyForClass(std::uint32_t uiClass, std::size_t uiIndex) const;
    bool FindWeaponForClass(std::uint32_t uiClass, const std::string& strName, Equipable& oOut) const;
    int GetOfferedWeaponForClass(std::uint32_t uiClass, Equipable* pWeapon);
    void AddCustoEquipableForClass(std::uint32_t uiClass, const std::string& strCategory, const Equipable& oEquipable);
    std::vector<CustoGroup> GetCustoCategoriesForClass(std::uint32_t uiClass) const;
    void GetCustoCategoryForClass(std::uint32_t uiClass, const std::string& strCategory,
                                  std::vector<Equipable>& vOut) const;
    void ClearCustoEquipables() { m_vCustoEquipablesForClass.clear(); }
    // Files a per-class equipment answer: weapons, customisation groups, catalogue.
    void AddEquipablesForClass(const GC::Hero::ResponseHeroEquipableForClass& response);
    void AddOwnedCustoId(std::uint32_t uiId) { m_vOwnedCustoIds.push_back(uiId); }
    void ClearOwnedCustoIds() { m_vOwnedCustoIds.clear(); }
    bool IsCustomItemOwned(std::uint32_t uiId) const;
    void SetCurrentHeroCustoms(const std::map<std::int32_t, HeroCustom>& mapCustoms);
    void SetCurrentHeroWeapon(const Equipable& oWeapon);
    void AddUserInventoryItem(const CItemInfo& oItem) { m_vInventoryItems.push_back(oItem); }
    const std::vector<CItemInfo>& GetInventoryItems() const { return m_vInventoryItems; }
    const std::vector<CItemInfo>& GetRackSlots() const { return m_vRackSlots; }
    const std::vector<CItemInfo>& GetCustoSlots() const { return m_vCustoSlots; }
    // Nothing happens for an index past the slots.
    void SetRackSlot(const CItemInfo& oItem, std::size_t uiIndex);
    void SetCustoSlot(const CItemInfo& oItem, std::size_t uiIndex);
    void ResetRackSlots();
    void ResetCustoSlots();
    bool IsInCustoSlots(const std::string& strKindName, const std::string& strItemText) const;
    // The selected hero's items: one per filled slot whose equipable is known by name.
    void SetCurrentHeroItems(const std::vector<CItemInfo>& vSlots);
    const std::map<std::int32_t, HeroCustom>& GetEditedCustoms() const { return m_vEditedCustoms; }
    std::map<std::int32_t, HeroCustom>::const_iterator FindEditedCustom(std::int32_t iPart) const
    {
        return m_vEditedCustoms.find(iPart);
    }
    void SetEditedCustom(std::int32_t iPart, const HeroCustom& oCustom) { m_vEditedCustoms[iPart].CopyFrom(oCustom); }
    void ClearEditedCustoms() { m_vEditedCustoms.clear(); }
    const Equipable& GetEditedWeapon() const { return m_oEditedWeapon; }
    void SetEditedWeapon(const Equipable& oWeapon) { m_oEditedWeapon.CopyFrom(oWeapon); }
    // The working copy's skin colour, packed.
    std::uint32_t GetEditedSkinColor() const { return m_uEditedSkinColor; }
    void SetEditedSkinColor(std::uint32_t uColor) { m_uEditedSkinColor = uColor; }

    // Match statistics and game-end results.
    std::map<std::int32_t, PlayerInfo>& GetHeroMatchStats() { return m_vHeroMatchStats; }
    MatchStats& GetMatchStats() { return m_oMatchStats; }
    // The statistics of the match as the game center takes them; resets the stores.
    GC::Matchmaking::RequestGameSetStatistics TakeGameStatistics();
    void SendGameStatistics();
    void TagLeaver(std::uint32_t uiHeroId);
    void ResetGameEndResults();
    static void ResetHeroMatchStats(PlayerInfo& oInfo) { oInfo = PlayerInfo(); }
    void ResetMatchStats() { m_oMatchStats = MatchStats(); }

    std::uint32_t m_uGainTeam1 = 0;
    std::uint32_t m_uGainTeam2 = 0;
    bool m_bGameEndFailed = false;
    bool m_bHostDisconnected = false;
    bool m_bLeftGame = false;
    bool m_bSyncFailure = false;
    bool m_bStatsSent = false;
    bool m_bStatsOk = false;
    std::int32_t m_eNoStatsReason = 0;

    // Social stores; never null.
    ChatMessagesInfo* GetChatMessagesInfo() const { return m_pChatMessagesInfo.get(); }
    ChatMessagesFiltersInfo* GetChatMessagesFiltersInfo() const { return m_pChatMessagesFiltersInfo.get(); }
    FriendsInfo* GetFriendsInfo() const { return m_pFriendsInfo.get(); }
    PlayersGroupInfo* GetPlayersGroupInfo() const { return m_pPlayersGroupInfo.get(); }

    // Event operations of the game-center states.
    void OnLogin(const GC::LoginEvent& event);
    void OnLogout(const GC::LogoutEvent& event);
    void OnConnectionLost(const GC::ServerConnectionLostEvent& event);
    void OnGameCreated(const GC::EventGameCreate& event);
    void OnGameLeft(const GC::EventCancelGame& event);
    void OnGameLeft(const GC::GameCancelParticipationEvent& event);
    void OnGameCancelNotification(const GC::EventCancelGameNotification& event);
    void OnGameKicked(const GC::EventNotificationGameKicked& event);
    void OnSearchGame(const GC::EventSearchGame& event);
    void OnGameEndFailed(const GC::EventNoticeGameEndFailed& event);
    void OnGameEndSucceeded(const GC::EventNoticeGameEndSucceded& event);
    void OnGameInterrupted(const GC::EventNotificationGameInterrupted& event);
    void OnHeroList(const GC::EventHeroList& event);
    void OnNews(const GC::EventGetNews& event);
    // The match's host was lost.
    void OnHostDisconnected() { m_bHostDisconnected = true; }
    // A desynchronisation: flagged when it was the local player's, reported to the server in every case.
    void OnSyncFailure(bool bLocalFailure, const std::string& strReport);

    // Set while a hero pop-up waits for a hero list of its own.
    void SetWaitingForHeroList(bool bWaiting) { m_bWaitingForHeroList = bWaiting; }

private:
    void ResetAccount();
    void LeaveGameIf(bool bNoError, std::uint32_t uiGameId);

    LevelMap m_vLevels;
    LevelMap m_vFilteredLevels;
    NewsMap m_vNews;
    std::map<std::int32_t, RewardLine> m_vRewardLines;
    std::map<std::int32_t, RewardLine> m_vRewardLinesSnapshot;
    std::map<std::int32_t, HeroStatLine> m_vHeroStatLines;
    std::vector<CItemInfo> m_vInventoryItems;
    std::vector<CItemInfo> m_vRackSlots;
    std::vector<CItemInfo> m_vCustoSlots;
    std::map<std::string, Equipable> m_vEquipablesByName;
    std::map<std::uint32_t, Equipable> m_vEquipablesById;
    std::list<GameData> m_vFoundGames;
    AccountData m_oAccount;
    std::uint32_t m_uVirtualMoney = 0;
    std::int32_t m_iLocalTeam = 0;
    GameData m_oCurrentGame;
    HeroMap m_vOwnedHeroes;
    std::map<std::uint32_t, std::vector<Equipable>> m_vCurrentWeaponHero;
    std::map<std::uint32_t, std::vector<CustoGroup>> m_vCustoEquipablesForClass;
    std::vector<std::uint32_t> m_vOwnedCustoIds;
    std::map<std::int32_t, HeroCustom> m_vEditedCustoms;
    Equipable m_oEditedWeapon;
    std::uint32_t m_uEditedSkinColor = 0xFFFFFF;
    Hero m_oCurrentHero;
    std::map<std::int32_t, PlayerInfo> m_vHeroMatchStats;
    MatchStats m_oMatchStats;
    std::unique_ptr<ChatMessagesInfo> m_pChatMessagesInfo;
    std::unique_ptr<ChatMessagesFiltersInfo> m_pChatMessagesFiltersInfo;
    std::unique_ptr<FriendsInfo> m_pFriendsInfo;
    std::unique_ptr<PlayersGroupInfo> m_pPlayersGroupInfo;
    bool m_bWaitingForHeroList = false;
    // The game left last: its game-end notification comes after leaving it.
    std::uint32_t m_uiLastGameId = 0;
};
} // namespace Thalk
