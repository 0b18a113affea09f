#include "Thalk/MarrakLocalisation/LocalisationManager.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/Path.h"
#include "Thalk/App/TextConversion.h"

namespace Thalk
{
namespace
{
std::unique_ptr<CLocalisationManager>& Instance()
{
    static std::unique_ptr<CLocalisationManager> s_pInstance;
    return s_pInstance;
}

// Calls fnCell(column, cell) for each cell of the row with its column
// number (from 1, or its "ss:Index"), until fnCell answers true.
template <typename FCell> void ForEachCell(const Sdk::CDataTree& row, FCell fnCell)
{
    int iColumn = 1;
    const int iCount = row.CountChildren("Cell");
    for (int i = 0; i < iCount; ++i)
    {
        const Sdk::CDataTree* pCell = row.GetChild("Cell", i);
        if (const Sdk::CDataTree* pIndex = pCell->GetChild("ss:Index"))
            iColumn = pIndex->m_Value.ToInt();
        if (fnCell(iColumn, *pCell))
            return;
        ++iColumn;
    }
}

int SpreadsheetFindColumn(const Sdk::CDataTree* pRow, const std::string& strHeader)
{
    int iFound = -1;
    if (pRow == nullptr)
        return iFound;
    ForEachCell(*pRow,
                [&](int iColumn, const Sdk::CDataTree& cell)
                {
                    const Sdk::CDataTree* pData = cell.GetChild("Data");
                    if (pData == nullptr || pData->GetString() != strHeader)
                        return false;
                    iFound = iColumn;
                    return true;
                });
    return iFound;
}

const Sdk::CDataTree* SpreadsheetCellData(const Sdk::CDataTree& row, int iColumn)
{
    const Sdk::CDataTree* pFound = nullptr;
    ForEachCell(row,
                [&](int iCellColumn, const Sdk::CDataTree& cell)
                {
                    pFound = iCellColumn == iColumn ? cell.GetChild("Data") : nullptr;
                    return pFound != nullptr;
                });
    return pFound;
}

std::string SpreadsheetCellText(const Sdk::CDataTree& row, int iColumn)
{
    const Sdk::CDataTree* pData = SpreadsheetCellData(row, iColumn);
    return pData != nullptr ? pData->GetString() : std::string();
}

std::wstring SpreadsheetCellWideText(const Sdk::CDataTree& row, int iColumn)
{
    const Sdk::CDataTree* pData = SpreadsheetCellData(row, iColumn);
    return pData != nullptr ? CLocalisationManager::DecodeTextEntities(Widen(pData->GetString())) : std::wstring();
}

bool IsNameCharacter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
}

// Each byte one character.
CEGUI::String ByteCeguiString(const std::string& strBytes)
{
    CEGUI::String strResult;
    for (unsigned char c : strBytes)
        strResult += static_cast<CEGUI::utf32>(c);
    return strResult;
}

// The worksheets of the document: "Worksheet" children, else "ss:Worksheet".
std::vector<const Sdk::CDataTree*> Worksheets(const Sdk::CDataTree& document)
{
    std::vector<const Sdk::CDataTree*> vpSheets;
    for (const char* szName : {"Worksheet", "ss:Worksheet"})
    {
        const int iCount = document.CountChildren(szName);
        for (int i = 0; i < iCount; ++i)
            vpSheets.push_back(document.GetChild(szName, i));
        if (!vpSheets.empty())
            break;
    }
    return vpSheets;
}
} // namespace

CLocalisationManager& CLocalisationManager::GetInstance()
{
    if (!Instance())
        Instance() = std::make_unique<CLocalisationManager>();
    return *Instance();
}

void CLocalisationManager::DestroyInstance()
{
    Instance().reset();
}

void CLocalisationManager::Load(const std::string& strLanguage, Sdk::CFileSystem* pFileSystem)
{
    LoadSpreadsheet(STRINGS_FILE, strLanguage, m_mTexts, pFileSystem);
    LoadSpreadsheet(FORMATTED_STRINGS_FILE, strLanguage, m_mFormatTemplates, pFileSystem);
}

void CLocalisationManager::LoadSpreadsheet(const std::string& strFile, const std::string& strLanguage,
                                           std::map<std::string, std::wstring>& mTexts, Sdk::CFileSystem* pFileSystem)
{
    m_strLanguage = strLanguage;
    mTexts.clear();
    const std::unique_ptr<Sdk::CDataTree> pDocument(
        Sdk::CDataTreeFile::GetInstance().LoadByExtension(pFileSystem, Sdk::CPath(strFile), false, false));
    if (!pDocument)
    {
        SDK_ASSERT_TEXT(false, "false", "Eather the file is opened or doesn't exist");
        return;
    }
    for (const Sdk::CDataTree* pSheet : Worksheets(*pDocument))
    {
        const Sdk::CDataTree* pTable = pSheet->GetChild("Table");
        if (pTable == nullptr)
            continue;
        const int iColumn = SpreadsheetFindColumn(pTable->GetChild("Row"), strLanguage);
        const int iRows = pTable->CountChildren("Row");
        for (int i = 0; i < iRows; ++i)
        {
            const Sdk::CDataTree& row = *pTable->GetChild("Row", i);
            const std::string strLabel = SpreadsheetCellText(row, 1);
            if (strLabel.empty() || strLabel == "Label")
                continue;
            std::wstring wstrText = SpreadsheetCellWideText(row, iColumn);
            if (wstrText.empty())
                wstrText = L"_" + Widen(strLabel);
            if (!mTexts.emplace(strLabel, wstrText).second)
                SDK_ASSERT_TEXT(false, "false", ("Label already exists : " + strLabel).c_str());
        }
    }
}

std::wstring CLocalisationManager::GetText(const std::string& strLabel) const
{
    if (strLabel.empty())
        return L"Empty localized string label";
    const auto it = m_mTexts.find(strLabel);
    return it != m_mTexts.end() ? it->second : L"_" + Widen(strLabel);
}

std::string CLocalisationManager::GetTextNarrow(const std::string& strLabel) const
{
    return Narrow(GetText(strLabel));
}

CEGUI::String CLocalisationManager::GetCeguiText(const std::string& strLabel) const
{
    return ToCeguiString(GetText(strLabel));
}

std::wstring CLocalisationManager::GetFormatTemplate(const std::string& strLabel) const
{
    const auto it = m_mFormatTemplates.find(strLabel);
    return it != m_mFormatTemplates.end() ? it->second : L"_" + Widen(strLabel) + L"_ToBeFormated";
}

std::wstring CLocalisationManager::FormatText(const std::wstring& wstrTemplate, const CParameters& mParameters)
{
    const std::wstring wstrWork = wstrTemplate + L" ";
    std::wstring wstrResult;
    std::size_t uiCopy = 0;
    std::size_t uiDollar = std::wstring::npos;
    for (std::size_t i = 0; i < wstrWork.size(); ++i)
    {
        const wchar_t c = wstrWork[i];
        if (c == L'$')
        {
            uiDollar = i;
            continue;
        }
        if (uiDollar == std::wstring::npos || IsNameCharacter(c))
            continue;
        const auto it = mParameters.find(Narrow(wstrWork.substr(uiDollar + 1, i - uiDollar - 1)));
        if (it != mParameters.end())
        {
            wstrResult += wstrWork.substr(uiCopy, uiDollar - uiCopy) + Widen(it->second);
            uiCopy = i;
        }
        uiDollar = std::wstring::npos;
    }
    return wstrResult + wstrWork.substr(uiCopy);
}

std::wstring CLocalisationManager::GetFormattedText(const std::string& strLabel, const CParameters& mParameters) const
{
    return FormatText(GetFormatTemplate(strLabel), mParameters);
}

std::string CLocalisationManager::GetFormattedTextNarrow(const std::string& strLabel,
                                                         const CParameters& mParameters) const
{
    return Narrow(GetFormattedText(strLabel, mParameters));
}

CEGUI::String CLocalisationManager::GetFormattedCeguiText(const std::string& strLabel,
                                                          const CParameters& mParameters) const
{
    return ToCeguiString(GetFormattedText(strLabel, mParameters));
}

CEGUI::String CLocalisationManager::GetColouredFormattedCeguiText(const std::string& strLabel,
                                                                  const CParameters& mParameters,
                                                                  const std::string& strColourTag) const
{
    CEGUI::String strResult = ByteCeguiString(strColourTag);
    strResult += GetFormattedCeguiText(strLabel, mParameters);
    strResult += ByteCeguiString("#/color#");
    return strResult;
}

// An entity near the end of the text is only decoded when it is whole.
std::wstring CLocalisationManager::DecodeTextEntities(const std::wstring& wstrText)
{
    std::wstring wstrResult;
    bool bDecoded = false;
    const std::size_t uiLength = wstrText.size();
    std::size_t i = 0;
    while (i < uiLength)
    {
        if (i + 4 < uiLength && wstrText[i] == L'&')
        {
            if (wstrText[i + 1] == L'#')
            {
                wstrResult += static_cast<wchar_t>((wstrText[i + 2] - L'0') * 10 + (wstrText[i + 3] - L'0'));
                i += 5;
                bDecoded = true;
                continue;
            }
            if (i + 5 < uiLength && wstrText.compare(i + 1, 4, L"quot") == 0)
            {
                wstrResult += L'"';
                i += 6;
                bDecoded = true;
                continue;
            }
            if (wstrText.compare(i + 1, 3, L"amp") == 0)
            {
                wstrResult += L'&';
                i += 5;
                bDecoded = true;
                continue;
            }
        }
        wstrResult += wstrText[i++];
    }
    return bDecoded ? wstrResult : wstrText;
}

CEGUI::String CLocalisationManager::ToCeguiString(const std::wstring& wstrText)
{
    std::string strBytes;
    strBytes.reserve(wstrText.size());
    for (wchar_t c : wstrText)
        strBytes += static_cast<char>(static_cast<unsigned char>(c & 0xFF));
    if (!strBytes.empty() && strBytes[0] == '_')
        return ByteCeguiString(strBytes);
    return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(strBytes.c_str()));
}

CEGUI::String GetLocalizedCeguiString(const std::string& strLabel)
{
    return CLocalisationManager::GetInstance().GetCeguiText(strLabel);
}
} // namespace Thalk
