/*
 * Serves localised texts from two database tables, by label or by ID, in the column of the current
 * language. CLocalizelanguages fixes which language columns exist, and CLocalize::Init must
 * receive that list and the database before any text can be read. SetLanguage chooses the column
 * and refills one cache per table, a label-to-ID map beside an array of texts indexed by ID.
 * GetText and GetTextById read the cache, or ask the database for a single row while the text
 * array of that table is empty. Map and array are cleared together, so labels never point into
 * texts of another language.
 */
#include "Thalk/Localize/Localize.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Common/Format.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/Database.h"

namespace Thalk
{
namespace
{
struct SColumn
{
    // The queries select a language by this name; iIndex is only handed on to
    // LanguageInfo::m_iColumn.
    const char* szName;
    std::int32_t iIndex;
};
constexpr SColumn COLUMNS[] = {{"ID", 0}, {"Label", 1}, {"French", 2}, {"English", 3}};
constexpr const char* ID_COLUMN = "ID";
constexpr const char* LABEL_COLUMN = "Label";
// Indexed by CLocalize::ETable, so the order here must follow that enum.
constexpr const char* TABLE_NAMES[] = {"Strings_Localized", "Strings_Formatted"};

// The options' language codes and the columns they name.
struct SLanguageCode
{
    const char* szCode;
    const char* szColumn;
};
constexpr SLanguageCode LANGUAGE_CODES[] = {{"Eng", "English"}, {"Fra", "French"}};
} // namespace

CLocalizelanguages::CLocalizelanguages(const std::vector<std::string>& vstrProduct)
{
    // Languages come out in the order of COLUMNS, not in that of the product's list. With
    // {"English"} alone, English gets index 0 while its m_iColumn stays 3. Product names that
    // match no column are ignored.
    for (const SColumn& column : COLUMNS)
    {
        const std::string strName = column.szName;
        if (strName == ID_COLUMN || strName == LABEL_COLUMN)
            continue;
        // An empty product list ships every language.
        bool bShipped = vstrProduct.empty();
        for (const std::string& strProduct : vstrProduct)
            bShipped = bShipped || strProduct == strName;
        if (!bShipped)
            continue;
        auto pInfo = std::make_unique<LanguageInfo>();
        pInfo->m_strName = strName;
        pInfo->m_iColumn = column.iIndex;
        m_vstrNames.push_back(strName);
        m_vecInfo.push_back(std::move(pInfo));
    }
}

const LanguageInfo* CLocalizelanguages::GetLanguage(int iIndex) const
{
    if (m_vecInfo.empty())
    {
        SDK_ASSERT_TEXT(false, "!m_vecInfo.empty()", "No language !");
        return nullptr;
    }
    // A negative index also falls back to the first language, so null comes back only from an
    // empty list.
    if (iIndex < 0 || iIndex >= GetCount())
        iIndex = 0;
    return m_vecInfo[static_cast<std::size_t>(iIndex)].get();
}

SqlText& SqlText::Append(const std::string& strPart)
{
    // The separating space is added only between clauses, so they must be called in the order SQL
    // expects: Select, From, Where, Limit.
    m_strText += (m_strText.empty() ? "" : " ") + strPart;
    return *this;
}

SqlText& SqlText::Select(const std::vector<std::string>& vstrColumns)
{
    std::string strColumns;
    for (const std::string& strColumn : vstrColumns)
        strColumns += (strColumns.empty() ? "" : ", ") + strColumn;
    return Append("SELECT " + strColumns);
}

SqlText& SqlText::From(const std::string& strTable)
{
    return Append("FROM " + strTable);
}

SqlText& SqlText::Where(const std::string& strCondition)
{
    return Append("WHERE " + strCondition);
}

SqlText& SqlText::Limit(int iCount)
{
    return Append("LIMIT " + Sdk::ToString(iCount));
}

std::string SqlText::Equals(const std::string& strColumn)
{
    return "(" + strColumn + " = ?)";
}

CLocalize::CLocalize() = default;

CLocalize::~CLocalize()
{
    // Virtual dispatch stops at this class during destruction: an override of Release in a derived
    // class is not run from here.
    Release();
}

std::string CLocalize::ColumnOfLanguage(const std::string& strName)
{
    for (const SLanguageCode& code : LANGUAGE_CODES)
    {
        if (strName == code.szCode)
            return code.szColumn;
    }
    // A name that is no options code passes through unchecked; SetLanguage is what rejects it if
    // no language bears it.
    return strName;
}

bool CLocalize::Init(const CLocalizelanguages* pLanguages, const std::string& strLanguage, Sdk::CDatabase* pDatabase,
                     Sdk::CLog* pLog, const Sdk::CDataTree* pSettings)
{
    if (pLanguages == nullptr || pDatabase == nullptr)
        return false;
    m_pDatabase = pDatabase;
    m_pLog = pLog;
    m_pLanguages = pLanguages;
    // The table records must exist before SetLanguage, which refuses to work without them and
    // writes the text column into each.
    for (std::size_t i = 0; i < m_apTables.size(); ++i)
    {
        m_apTables[i] = std::make_unique<LocalizeTable>();
        m_apTables[i]->m_strName = TABLE_NAMES[i];
    }
    // The result is not looked at: with an unknown language Init still succeeds, the tables keep
    // their default column "English" and the caches stay empty.
    SetLanguage(strLanguage);
    if (pSettings != nullptr && pSettings->GetChildBool("Preload", false))
        PreloadTables();
    return true;
}

void CLocalize::Release()
{
    // Only the table records and the caches belong to this object; the language list, the database
    // and the log are merely forgotten. Calling this twice does no harm.
    for (std::size_t i = 0; i < m_apTables.size(); ++i)
    {
        m_amLabels[i].clear();
        m_avTexts[i].clear();
        m_apTables[i].reset();
    }
    m_pLanguages = nullptr;
    m_pDatabase = nullptr;
    m_pLog = nullptr;
}

bool CLocalize::SetLanguage(const std::string& strName)
{
    if (m_pLanguages == nullptr || !m_apTables[0])
        return false;
    // "Fra" becomes "French" here, so the comparison below deals with column names only.
    const std::string strColumn = ColumnOfLanguage(strName);
    for (int i = 0; i < m_pLanguages->GetCount(); ++i)
    {
        const LanguageInfo* pInfo = m_pLanguages->GetLanguage(i);
        if (pInfo == nullptr || pInfo->m_strName != strColumn)
            continue;
        // Both tables change column and lose their cached texts before either is loaded again. A
        // load that fails then leaves an empty cache, and lookups query the new column instead of
        // returning old texts.
        for (std::size_t t = 0; t < m_apTables.size(); ++t)
        {
            m_apTables[t]->m_strTextColumn = pInfo->m_strName;
            m_amLabels[t].clear();
            m_avTexts[t].clear();
        }
        m_iCurrent = i;
        LoadTable(TABLE_LOCALIZED);
        LoadTable(TABLE_FORMATTED);
        return true;
    }
    // An unknown language changes nothing: the previous column, caches and current index stay in
    // force.
    return false;
}

const LanguageInfo* CLocalize::GetCurrentLanguage() const
{
    return m_pLanguages != nullptr ? m_pLanguages->GetLanguage(m_iCurrent) : nullptr;
}

bool CLocalize::PreloadTables()
{
    // Both tables are loaded even if the first one fails; the result is true only when both
    // succeed.
    const bool bLocalized = LoadTable(TABLE_LOCALIZED);
    return LoadTable(TABLE_FORMATTED) && bLocalized;
}

// Rows with an ID outside 0..MAX_TEXT_ID are left out of the cache.
bool CLocalize::LoadTable(int iTable)
{
    if (m_pDatabase == nullptr || iTable < 0 || iTable > 1 || !m_apTables[static_cast<std::size_t>(iTable)])
        return false;
    const std::size_t t = static_cast<std::size_t>(iTable);
    const LocalizeTable& table = *m_apTables[t];
    if (!m_pDatabase->HasTable(table.m_strName))
        return false;
    SqlText sql;
    // The order of this list fixes the column numbers read below: 0 for the ID, 1 for the text, 2
    // for the label.
    sql.Select({ID_COLUMN, table.m_strTextColumn, LABEL_COLUMN}).From(table.m_strName);
    Sdk::CDatabaseQueryScope query(m_pDatabase, sql.Get());
    if (!query.IsValid())
        return false;
    while (query->Step())
    {
        std::int32_t iId = 0;
        std::string strText;
        std::string strLabel;
        query->GetColumnInt(0, iId);
        query->GetColumnText(1, strText);
        query->GetColumnText(2, strLabel);
        if (iId < 0 || iId > MAX_TEXT_ID)
            continue;
        // When a label or an ID occurs twice, the later row wins.
        m_amLabels[t][strLabel] = iId;
        // The array grows to the highest ID met: a first row with ID 5 makes six entries, of which
        // 0 to 4 stay empty until their own rows arrive. MAX_TEXT_ID bounds this growth.
        if (m_avTexts[t].size() <= static_cast<std::size_t>(iId))
            m_avTexts[t].resize(static_cast<std::size_t>(iId) + 1);
        m_avTexts[t][static_cast<std::size_t>(iId)] = strText;
    }
    return true;
}

bool CLocalize::QueryOne(int iTable, const std::string& strColumn, const std::string* pstrLabel, std::int32_t iId,
                         std::string* pstrText)
{
    // iTable is used as an index without a range check, so callers must have checked it, as
    // GetText and GetTextById do.
    if (pstrText == nullptr || m_pDatabase == nullptr || !m_apTables[static_cast<std::size_t>(iTable)])
        return false;
    const LocalizeTable& table = *m_apTables[static_cast<std::size_t>(iTable)];
    SqlText sql;
    // Gives for instance "SELECT French FROM Strings_Localized WHERE (Label = ?) LIMIT 1".
    sql.Select({table.m_strTextColumn}).From(table.m_strName).Where(SqlText::Equals(strColumn)).Limit(1);
    Sdk::CDatabaseQueryScope query(m_pDatabase, sql.Get());
    // A non-null label is bound as text and iId is ignored; a null label means the search is by
    // ID. The statement's parameters count from 1, its result columns from 0.
    const bool bBound =
        query.IsValid() && (pstrLabel != nullptr ? query->BindText(1, *pstrLabel) : query->BindInt(1, iId));
    if (bBound && query->Step())
        query->GetColumnText(0, *pstrText);
    return true;
}

bool CLocalize::GetText(int iTable, const std::string& strLabel, std::string* pstrText)
{
    if (iTable < 0 || iTable > 1)
    {
        SDK_ASSERT_TEXT(false, "(i>=0 && i<N)", "out of array range");
        return false;
    }
    if (strLabel.empty())
        return true;
    const std::size_t t = static_cast<std::size_t>(iTable);
    // An empty array means the table was not loaded or gave no usable row, so the database is
    // asked each time.
    if (m_avTexts[t].empty())
        return QueryOne(iTable, LABEL_COLUMN, &strLabel, 0, pstrText);
    const auto it = m_amLabels[t].find(strLabel);
    if (it != m_amLabels[t].end() && pstrText != nullptr && static_cast<std::size_t>(it->second) < m_avTexts[t].size())
        *pstrText = m_avTexts[t][static_cast<std::size_t>(it->second)];
    return true;
}

bool CLocalize::GetTextById(int iTable, std::int32_t iId, std::string* pstrText)
{
    if (iTable < 0 || iTable > 1)
    {
        SDK_ASSERT_TEXT(false, "(i>=0 && i<N)", "out of array range");
        return false;
    }
    const std::size_t t = static_cast<std::size_t>(iTable);
    if (m_avTexts[t].empty())
        return QueryOne(iTable, ID_COLUMN, nullptr, iId, pstrText);
    // The cast to unsigned turns a negative ID into a huge one, -1 into 4294967295, so one
    // comparison rejects both ends of the range.
    if (pstrText != nullptr && static_cast<std::uint32_t>(iId) < m_avTexts[t].size())
        *pstrText = m_avTexts[t][static_cast<std::uint32_t>(iId)];
    return true;
}
} // namespace Thalk
