/*
 * Lists the saved games of a slot by walking its folder and reading one row from the database in
 * each save file. Init stores the places and runs ListSavedGames once per slot, and GetList hands
 * out those results; a later ListSavedGames call fills the caller's vector and leaves the stored
 * lists alone. Listing needs pDatabases to be set, so an Init without it leaves the lists empty,
 * and SetPlaces can supply it afterwards. The database open for the slot is read first, and the
 * file carrying its name is then not opened a second time.
 */
#include "Thalk/UserData/Saves.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Common/Log.h"
#include "Sdk/Common/Output.h"
#include "Sdk/Data/Database.h"
#include "Sdk/File/FileOperations.h"
#include "Sdk/File/System.h"
#include "Thalk/DB/Databases.h"
#include "Thalk/Localize/Localize.h"

#include <ctime>
#include <optional>

namespace Thalk
{
namespace
{
constexpr const char* RESERVED_PREFIX = "__Thalk__";
constexpr const char* SAVE_EXTENSION = ".db";

// Cuts after the last slash of either kind, so "a/b\c.db" gives "c.db"; a path without a slash
// comes back whole.
std::string FileNameOf(const Sdk::CPath& path)
{
    const std::string strPath = path.ToString();
    const std::size_t uiSlash = strPath.find_last_of("/\\");
    return uiSlash == std::string::npos ? strPath : strPath.substr(uiSlash + 1);
}

// Each save file of the folder, in name order.
template <typename FFile> void ForEachSaveFile(const Sdk::CPath& folder, FFile fnFile)
{
    if (folder.IsEmpty() || !Sdk::IsDirectory(folder))
        return;
    for (Sdk::CDirectoryIterator it(folder); !it.GetPath().IsEmpty(); it.Next())
    {
        const Sdk::CPath& entry = it.GetPath();
        if (Sdk::IsDirectory(entry) || Sdk::StartsWith(entry.ToString(), "."))
            continue;
        const std::string strName = FileNameOf(entry);
        if (IsSaveFileName(strName))
            fnFile(entry, strName);
    }
}

// The value starts at 0, so a column the query does not write reads as 0.
std::int32_t ColumnInt(const Sdk::CDatabaseQuery& query, std::uint32_t uiColumn)
{
    std::int32_t iValue = 0;
    query.GetColumnInt(uiColumn, iValue);
    return iValue;
}

std::string ColumnText(const Sdk::CDatabaseQuery& query, std::uint32_t uiColumn)
{
    std::string strValue;
    query.GetColumnText(uiColumn, strValue);
    return strValue;
}
} // namespace

// The name ".db" alone fails the dot test, so an accepted name has at least one character before
// its extension; ListSavedGames counts on this when it cuts the extension off.
bool IsSaveFileName(const std::string& strName)
{
    return !Sdk::StartsWith(strName, ".") && !Sdk::StartsWith(strName, RESERVED_PREFIX) &&
           Sdk::EndsWith(strName, SAVE_EXTENSION);
}

bool CSaves::Init(const SPlaces& places)
{
    m_places = places;
    std::optional<Sdk::CLogBlock> block;
    Sdk::LogBlockF(Sdk::GetAppLogOrCurrent(), block, "Initialize saved games system");
    // The result is ignored on purpose of the start-up order: without databases every call returns
    // false and Init still succeeds.
    for (int i = 0; i < SLOT_COUNT; ++i)
        ListSavedGames(i, m_avLists[static_cast<std::size_t>(i)], nullptr);
    return true;
}

const std::vector<CSavedGameInfo>& CSaves::GetList(int iSlot) const
{
    if (iSlot < 0 || iSlot >= SLOT_COUNT)
    {
        SDK_ASSERT_TEXT(false, "(i>=0 && i<N)", "out of array range");
        return m_avLists[0];
    }
    return m_avLists[static_cast<std::size_t>(iSlot)];
}

bool CSaves::ReadSavedGameInfo(Sdk::CDatabase& database, CSavedGameInfo& info)
{
    // ReadSavedGameInfoFile fills in the file's date before it calls here, so the date has to
    // survive the Clear.
    const CSavedGameInfo kept = info;
    info.Clear();
    info.m_iYear = kept.m_iYear;
    info.m_iMonth = kept.m_iMonth;
    info.m_iDay = kept.m_iDay;
    info.m_iHour = kept.m_iHour;
    info.m_iMinute = kept.m_iMinute;
    info.m_iSecond = kept.m_iSecond;
    if (!database.IsOpen() || !database.HasMainTable("SavedGameInfo"))
        return false;
    SqlText sql;
    sql.Append("SELECT ALL *").From("SavedGameInfo").Limit(1);
    Sdk::CDatabaseQueryScope query(&database, sql.Get());
    if (!query.IsValid() || !query->Step())
        return false;
    // Columns are taken by position from "SELECT *", with 0 and 3 skipped, so a change in the
    // table's column order would silently mix up the fields.
    const Sdk::CDatabaseQuery& row = *query.Get();
    info.m_strName = ColumnText(row, 1);
    info.m_iSaveDate = ColumnInt(row, 2);
    info.m_strTeamName = ColumnText(row, 4);
    info.m_iTeamLogo = ColumnInt(row, 5);
    info.m_iCurrentDay = ColumnInt(row, 6);
    info.m_iCurrentSeason = ColumnInt(row, 7);
    info.m_iTeamCash = ColumnInt(row, 8);
    info.m_iTeamValue = ColumnInt(row, 9);
    info.m_iTeamPopularity = ColumnInt(row, 10);
    return true;
}

bool CSaves::ReadSavedGameInfoFile(const Sdk::CPath& path, CSavedGameInfo& info) const
{
    info.Clear();
    if (!Sdk::Exists(path))
    {
        SDK_WARNING("Could not find database : %s", path.ToString().c_str());
        return false;
    }
    const std::time_t iTime = static_cast<std::time_t>(Sdk::LastWriteTime(path));
    std::tm local = {};
    if (localtime_r(&iTime, &local) != nullptr)
    {
        // The C library counts years from 1900 and months from 0: 124 and 0 become 2024 and 1. If
        // the conversion fails, the date fields stay 0.
        info.m_iYear = local.tm_year + 1900;
        info.m_iMonth = local.tm_mon + 1;
        info.m_iDay = local.tm_mday;
        info.m_iHour = local.tm_hour;
        info.m_iMinute = local.tm_min;
        info.m_iSecond = local.tm_sec;
    }
    CDatabase database;
    if (!database.InitWithLog(m_places.pLog))
    {
        SDK_WARNING("Could not initialize database");
        return false;
    }
    if (!database.OpenDatabase(path.ToString()))
    {
        SDK_WARNING("Could not open database : %s", path.ToString().c_str());
        database.CloseDatabase();
        return false;
    }
    const bool bRead = ReadSavedGameInfo(database, info);
    database.CloseDatabase();
    return bRead;
}

// A predefined save the player already has is never copied again.
void CSaves::CopyPredefinedSaves() const
{
    if (m_places.pDataFS == nullptr || m_places.predefinedFolder.IsEmpty())
        return;
    ForEachSaveFile(m_places.pDataFS->GetFullPath(Sdk::CPath(PREDEFINED_FOLDER)),
                    [&](const Sdk::CPath& file, const std::string& strName)
                    { Sdk::Copy(file, m_places.predefinedFolder / Sdk::CPath(strName), true); });
}

bool CSaves::ListSavedGames(int iSlot, std::vector<CSavedGameInfo>& vList, const ISavedGameFilter* pFilter)
{
    // On this early return vList keeps its old content.
    if (m_places.pDatabases == nullptr || iSlot < 0 || iSlot >= SLOT_COUNT)
        return false;
    CSavedGameInfo current;
    // If this read fails, the name stays empty and the test below sends every file through
    // ReadSavedGameInfoFile.
    if (CDatabaseUser* pUser = m_places.pDatabases->GetUser(iSlot))
        ReadSavedGameInfo(*pUser, current);
    vList.clear();
    // Copying comes before the walk, so that a slot folder which is also the predefined folder
    // shows the new copies at once.
    CopyPredefinedSaves();
    ForEachSaveFile(m_places.slotFolders[static_cast<std::size_t>(iSlot)],
                    [&](const Sdk::CPath& file, const std::string& strName)
                    {
                        // 3 is the length of ".db" and must follow SAVE_EXTENSION: "Cup.db" gives
                        // "Cup".
                        const std::string strSave = strName.substr(0, strName.size() - 3);
                        CSavedGameInfo info;
                        // Letter case is ignored in the match with the open game. A file whose row
                        // cannot be read is still listed, under its file name.
                        if (!current.m_strName.empty() && Sdk::StrEqualNoCase(strSave, current.m_strName.c_str()))
                            info = current;
                        else if (!ReadSavedGameInfoFile(file, info))
                            info.m_strName = strSave;
                        if (pFilter == nullptr || pFilter->Accept(info))
                            vList.push_back(info);
                    });
    return true;
}
} // namespace Thalk
