#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Sdk
{
class CDataTree;
class CDatabase;
class CLog;
} // namespace Sdk

namespace Thalk
{
// One language column of the localised-text tables.
struct LanguageInfo
{
    std::string m_strName;
    std::int32_t m_iColumn = 0;
};

// The languages the tables offer ("French", "English"), kept to those the
// product ships when it names any.
class CLocalizelanguages
{
public:
    explicit CLocalizelanguages(const std::vector<std::string>& vstrProduct);
    virtual ~CLocalizelanguages() = default;

    int GetCount() const { return static_cast<int>(m_vecInfo.size()); }
    // An index past the end selects the first language.
    const LanguageInfo* GetLanguage(int iIndex) const;
    const std::vector<std::string>& GetNames() const { return m_vstrNames; }

private:
    std::vector<std::unique_ptr<LanguageInfo>> m_vecInfo;
    std::vector<std::string> m_vstrNames;
};

// A query text built clause by clause: "SELECT a, b FROM t WHERE (a = ?)".
class SqlText
{
public:
    SqlText& Append(const std::string& strPart);
    SqlText& Select(const std::vector<std::string>& vstrColumns);
    SqlText& From(const std::string& strTable);
    SqlText& Where(const std::string& strCondition);
    SqlText& Limit(int iCount);
    // "(column = ?)": the value is bound to the statement, never written in.
    static std::string Equals(const std::string& strColumn);
    const std::string& Get() const { return m_strText; }

private:
    std::string m_strText;
};

// Localised texts of the main database's tables "Strings_Localized" and
// "Strings_Formatted", by label or by ID, in the current language's column.
// The language is given by its column name or by the options' code ("Eng",
// "Fra"), which names the same column.
class CLocalize
{
public:
    enum ETable
    {
        TABLE_LOCALIZED = 0,
        TABLE_FORMATTED = 1,
    };
    // An ID above this is no text ID: the cache is an array indexed by it.
    static constexpr std::int32_t MAX_TEXT_ID = 1000000;

    CLocalize();
    virtual ~CLocalize();

    virtual bool Init(const CLocalizelanguages* pLanguages, const std::string& strLanguage, Sdk::CDatabase* pDatabase,
                      Sdk::CLog* pLog, const Sdk::CDataTree* pSettings);
    virtual void Release();

    bool SetLanguage(const std::string& strName);
    const LanguageInfo* GetCurrentLanguage() const;
    // True unless the query could not be asked; an unknown label leaves
    // the text as it was.
    bool GetText(int iTable, const std::string& strLabel, std::string* pstrText);
    bool GetText(const std::string& strLabel, std::string* pstrText)
    {
        return GetText(TABLE_LOCALIZED, strLabel, pstrText);
    }
    bool GetTextById(int iTable, std::int32_t iId, std::string* pstrText);
    bool PreloadTables();
    // The column name of an options code, or the name itself.
    static std::string ColumnOfLanguage(const std::string& strName);

private:
    struct LocalizeTable
    {
        std::string m_strName;
        std::string m_strTextColumn = "English";
    };
    bool LoadTable(int iTable);
    // The text of the one row whose column holds the label (or the ID).
    bool QueryOne(int iTable, const std::string& strColumn, const std::string* pstrLabel, std::int32_t iId,
                  std::string* pstrText);

    Sdk::CDatabase* m_pDatabase = nullptr;
    Sdk::CLog* m_pLog = nullptr;
    const CLocalizelanguages* m_pLanguages = nullptr;
    std::int32_t m_iCurrent = 0;
    std::array<std::unique_ptr<LocalizeTable>, 2> m_apTables;
    std::array<std::map<std::string, std::int32_t>, 2> m_amLabels;
    std::array<std::vector<std::string>, 2> m_avTexts;
};
} // namespace Thalk
