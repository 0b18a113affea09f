#pragma once

#include <map>
#include <string>

namespace Sdk
{
class CDataTree;
class CFileSystem;
} // namespace Sdk

namespace Thalk
{
// The texts the user interface shows, by label, in the current language:
// plain texts from "Data/Local/Strings.xml" and templates to be formatted
// from "Data/Local/FormatedStrings.xml", two spreadsheets in the Excel 2003
// XML form whose columns are the languages. A label the tables lack gives
// "_" + label.
class CLocalisationManager
{
public:
    using CParameters = std::map<std::string, std::string>;
    using CTextMap = std::map<std::string, std::wstring>;

    static CLocalisationManager* GetInstance();
    static void DestroyInstance();

    // Both spreadsheets, read through the file system with the column whose
    // header is the language; each load replaces both tables.
    static void Load(const std::string& strLanguage, Sdk::CFileSystem* pFileSystem);

    static std::wstring GetText(const std::string& strLabel);
    static std::string GetTextNarrow(const std::string& strLabel);
    static std::wstring GetFormatTemplate(const std::string& strLabel);
    // Each "$name" whose name the parameters hold becomes its value; the
    // result ends with one added space.
    static std::wstring FormatText(const std::wstring& wstrTemplate, const CParameters& mapParameters);
    static std::wstring GetFormattedText(const std::string& strLabel, const CParameters& mapParameters);
    static std::string GetFormattedTextNarrow(const std::string& strLabel, const CParameters& mapParameters);
    static const std::string& GetLanguage();

    // One spreadsheet into a table; an unreadable file leaves it empty.
    void LoadSpreadsheet(const Sdk::CDataTree* pDocument, const std::string& strLanguage, CTextMap& mapTexts);

    const CTextMap& GetTexts() const { return m_mapTexts; }
    const CTextMap& GetFormatTemplates() const { return m_mapTemplates; }

private:
    CTextMap m_mapTexts;
    CTextMap m_mapTemplates;
    std::string m_strLanguage;
};

// "&#NN;" (two decimal digits), "&quot;" and "&amp;" become their
// characters; any other '&' stays.
std::wstring DecodeTextEntities(const std::wstring& wstrText);
} // namespace Thalk
