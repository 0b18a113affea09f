#pragma once

#include <CEGUI/String.h>

#include <map>
#include <memory>
#include <string>

namespace Sdk
{
class CDataTree;
class CFileSystem;
} // namespace Sdk

namespace Thalk
{
// The texts the interface shows: label -> text of one language, read from
// the two spreadsheets (Excel 2003 XML) of the data folder. The language is
// the column whose header is the options' language code ("Eng", "Fra").
// An unknown label comes back as "_" + label. Wide texts hold one byte of
// the spreadsheet (UTF-8) per character; they become Unicode only as CEGUI
// strings.
class CLocalisationManager
{
public:
    using CParameters = std::map<std::string, std::string>;

    static constexpr const char* STRINGS_FILE = "Data/Local/Strings.xml";
    static constexpr const char* FORMATTED_STRINGS_FILE = "Data/Local/FormatedStrings.xml";

    static CLocalisationManager& GetInstance();
    static void DestroyInstance();

    // Both spreadsheets, through the file system (null: a private one).
    void Load(const std::string& strLanguage, Sdk::CFileSystem* pFileSystem = nullptr);
    // Fills the map from one spreadsheet; a missing file leaves it empty.
    void LoadSpreadsheet(const std::string& strFile, const std::string& strLanguage,
                         std::map<std::string, std::wstring>& mTexts, Sdk::CFileSystem* pFileSystem);

    std::wstring GetText(const std::string& strLabel) const;
    std::string GetTextNarrow(const std::string& strLabel) const;
    CEGUI::String GetCeguiText(const std::string& strLabel) const;
    std::wstring GetFormatTemplate(const std::string& strLabel) const;
    // Each "$name" the parameters hold becomes its value; the result ends
    // with one added space.
    static std::wstring FormatText(const std::wstring& wstrTemplate, const CParameters& mParameters);
    std::wstring GetFormattedText(const std::string& strLabel, const CParameters& mParameters) const;
    std::string GetFormattedTextNarrow(const std::string& strLabel, const CParameters& mParameters) const;
    CEGUI::String GetFormattedCeguiText(const std::string& strLabel, const CParameters& mParameters) const;
    CEGUI::String GetColouredFormattedCeguiText(const std::string& strLabel, const CParameters& mParameters,
                                                const std::string& strColourTag) const;
    const std::string& GetLanguage() const { return m_strLanguage; }

    // "&#nn;", "&quot;" and "&amp;"; any other '&' stays.
    static std::wstring DecodeTextEntities(const std::wstring& wstrText);
    // The bytes of a wide text as a CEGUI string: UTF-8, except a text that
    // starts with '_' (a missing label), whose bytes are taken one by one.
    static CEGUI::String ToCeguiString(const std::wstring& wstrText);

private:
    std::map<std::string, std::wstring> m_mTexts;
    std::map<std::string, std::wstring> m_mFormatTemplates;
    std::string m_strLanguage;
};

CEGUI::String GetLocalizedCeguiString(const std::string& strLabel);
} // namespace Thalk
