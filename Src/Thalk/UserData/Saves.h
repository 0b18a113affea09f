#pragma once

#include "Sdk/File/Path.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Sdk
{
class CDatabase;
class CFileSystem;
class CLog;
} // namespace Sdk

namespace Thalk
{
class CDatabases;

// One saved game, as its database's "SavedGameInfo" table tells it.
struct CSavedGameInfo
{
    void Clear() { *this = CSavedGameInfo(); }

    std::string m_strName;
    std::int32_t m_iSaveDate = 0;
    std::string m_strTeamName;
    std::int32_t m_iTeamLogo = 0;
    std::int32_t m_iCurrentDay = 0;
    std::int32_t m_iCurrentSeason = 0;
    std::int32_t m_iTeamCash = 0;
    std::int32_t m_iTeamValue = 0;
    std::int32_t m_iTeamPopularity = 0;
    // Local time of the file's last change.
    std::int32_t m_iYear = 0;
    std::int32_t m_iMonth = 0;
    std::int32_t m_iDay = 0;
    std::int32_t m_iHour = 0;
    std::int32_t m_iMinute = 0;
    std::int32_t m_iSecond = 0;
};

class ISavedGameFilter
{
public:
    virtual ~ISavedGameFilter() = default;
    virtual bool Accept(const CSavedGameInfo& info) const = 0;
};

// The saved games of the five save slots: ".db" files whose table
// "SavedGameInfo" describes them, plus the predefined saves of the data
// folder's "DB/Predefined" copied into the player's folder. Only read.
class CSaves
{
public:
    static constexpr int SLOT_COUNT = 5;
    static constexpr const char* PREDEFINED_FOLDER = "DB/Predefined";

    // Where the listing looks; the databases exist only after start-up.
    struct SPlaces
    {
        Sdk::CFileSystem* pDataFS = nullptr;
        const CDatabases* pDatabases = nullptr;
        Sdk::CPath predefinedFolder;
        std::array<Sdk::CPath, SLOT_COUNT> slotFolders;
        Sdk::CLog* pLog = nullptr;
    };

    virtual ~CSaves() = default;
    virtual bool Init(const SPlaces& places);
    virtual void Release() {}

    bool ListSavedGames(int iSlot, std::vector<CSavedGameInfo>& vList, const ISavedGameFilter* pFilter);
    const std::vector<CSavedGameInfo>& GetList(int iSlot) const;
    void SetPlaces(const SPlaces& places) { m_places = places; }

    bool ReadSavedGameInfoFile(const Sdk::CPath& path, CSavedGameInfo& info) const;
    static bool ReadSavedGameInfo(Sdk::CDatabase& database, CSavedGameInfo& info);

private:
    void CopyPredefinedSaves() const;

    SPlaces m_places;
    std::array<std::vector<CSavedGameInfo>, SLOT_COUNT> m_avLists;
};

// A save file name: a ".db" file not hidden and not one of the game's own.
bool IsSaveFileName(const std::string& strName);
} // namespace Thalk
