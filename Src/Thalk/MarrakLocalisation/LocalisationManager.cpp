/*
 * Fills two label-to-text maps from spreadsheets and answers the user interface's text requests
 * from them. Load passes each document to LoadSpreadsheet, which finds the language's column in
 * the header row of every sheet and copies that column's cells under the labels of column 1. The
 * static getters go through the single instance, created on first use, so a request made before
 * Load gets the fallback text rather than a failure. Formatted texts take a template from the
 * second map and run it through FormatText.
 */
#include "Thalk/MarrakLocalisation/LocalisationManager.h"

#include "Sdk/Common/Assert.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Data/DataTreeFile.h"
#include "Sdk/File/Path.h"
#include "Thalk/App/StaticTexts.h"
#include "Thalk/App/TextConversion.h"

#include <cwctype>
#include <memory>

namespace Thalk
{
namespace
{
// Owned here: GetInstance creates it on demand and DestroyInstance deletes it, after which the
// next call starts again with empty tables.
CLocalisationManager* s_pInstance = nullptr;

const Sdk::CDataTree* ChildOrNull(const Sdk::CDataTree& kNode, const char* szName)
{
    return kNode.GetChild(szName);
}

// Calls the visitor with each cell of the row and its column number, until
// the visitor answers true.
template <class TVisit> void ForEachCell(const Sdk::CDataTree& kRow, TVisit&& fnVisit)
{
    // Columns count from 1, as in the spreadsheet; children that are not cells do not advance the
    // count.
    int iColumn = 1;
    for (int i = 0; i < kRow.GetNbChildren(); ++i)
    {
        const Sdk::CDataTree* pCell = kRow.GetChildAt(i);
        if (pCell == nullptr || pCell->m_strName != "Cell")
            continue;
        // A row may leave out empty cells, and the next one present then carries its own column
        // number. Three cells of which the second has ss:Index 4 are columns 1, 4 and 5.
        if (const Sdk::CDataTree* pIndex = ChildOrNull(*pCell, "ss:Index"))
            iColumn = pIndex->m_Value.ToInt();
        if (fnVisit(*pCell, iColumn))
            return;
        ++iColumn;
    }
}

// Gives -1 when no header cell bears the name. No counted column has that number, so later
// searches with it find nothing and each label gets its fallback text.
int FindColumn(const Sdk::CDataTree& kRow, const std::string& strHeader)
{
    int iFound = -1;
    ForEachCell(kRow,
                [&](const Sdk::CDataTree& kCell, int iColumn)
                {
                    const Sdk::CDataTree* pData = ChildOrNull(kCell, "Data");
                    if (pData == nullptr || pData->GetString() != strHeader)
                        return false;
                    iFound = iColumn;
                    return true;
                });
    return iFound;
}

const Sdk::CDataTree* FindCellData(const Sdk::CDataTree& kRow, int iWanted)
{
    const Sdk::CDataTree* pFound = nullptr;
    ForEachCell(kRow,
                [&](const Sdk::CDataTree& kCell, int iColumn)
                {
                    const Sdk::CDataTree* pData = iColumn == iWanted ? ChildOrNull(kCell, "Data") : nullptr;
                    // Overwritten at each cell, yet the result holds, because the walk stops as
                    // soon as it is not null. A wanted cell without "Data" gives null.
                    pFound = pData;
                    return pData != nullptr;
                });
    return pFound;
}

std::string CellText(const Sdk::CDataTree& kRow, int iColumn)
{
    const Sdk::CDataTree* pData = FindCellData(kRow, iColumn);
    return pData != nullptr ? pData->GetString() : std::string();
}

// Only displayed texts have their entities decoded; labels, read with CellText, are compared and
// stored as they stand.
std::wstring CellWideText(const Sdk::CDataTree& kRow, int iColumn)
{
    const Sdk::CDataTree* pData = FindCellData(kRow, iColumn);
    return pData != nullptr ? DecodeTextEntities(Widen(pData->GetString())) : std::wstring();
}

void LoadInto(CLocalisationManager& kManager, Sdk::CFileSystem* pFileSystem, const char* szFile,
              const std::string& strLanguage, CLocalisationManager::CTextMap& mapTexts)
{
    std::unique_ptr<Sdk::CDataTree> pDocument;
    if (pFileSystem != nullptr)
        pDocument.reset(
            Sdk::CDataTreeFile::GetInstance().LoadByExtension(pFileSystem, Sdk::CPath(szFile), false, false));
    // Called even without a document, so that a failed load empties the table instead of keeping
    // the texts of the previous language. The tree can go afterwards, since the map holds copies
    // of its strings.
    kManager.LoadSpreadsheet(pDocument.get(), strLanguage, mapTexts);
}

bool IsNameCharacter(wchar_t c)
{
    // Plain ASCII only: an accented letter ends a variable name in FormatText.
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
}
} // namespace

CLocalisationManager* CLocalisationManager::GetInstance()
{
    if (s_pInstance == nullptr)
        s_pInstance = new CLocalisationManager();
    return s_pInstance;
}

void CLocalisationManager::DestroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

void CLocalisationManager::Load(const std::string& strLanguage, Sdk::CFileSystem* pFileSystem)
{
    CLocalisationManager& kManager = *GetInstance();
    LoadInto(kManager, pFileSystem, STRINGS_SPREADSHEET, strLanguage, kManager.m_mapTexts);
    LoadInto(kManager, pFileSystem, FORMATTED_STRINGS_SPREADSHEET, strLanguage, kManager.m_mapTemplates);
}

// The first row is the header: it names the columns and its own label,
// "Label", is skipped.
void CLocalisationManager::LoadSpreadsheet(const Sdk::CDataTree* pDocument, const std::string& strLanguage,
                                           CTextMap& mapTexts)
{
    m_strLanguage = strLanguage;
    mapTexts.clear();
    if (pDocument == nullptr)
    {
        SDK_ASSERT_TEXT(false, "false", "Eather the file is opened or doesn't exist");
        return;
    }
    // The sheet element may carry the "ss:" prefix or not. The choice is made once for the
    // document, and the unprefixed name wins if both occur.
    const char* szWorksheet = pDocument->CountChildren("Worksheet") > 0 ? "Worksheet" : "ss:Worksheet";
    for (int iSheet = 0; iSheet < pDocument->CountChildren(szWorksheet); ++iSheet)
    {
        const Sdk::CDataTree* pSheet = pDocument->GetChild(szWorksheet, iSheet);
        const Sdk::CDataTree* pTable = pSheet != nullptr ? pSheet->GetChild("Table") : nullptr;
        if (pTable == nullptr)
            continue;
        const Sdk::CDataTree* pHeader = pTable->GetChild("Row");
        // Looked up again for each sheet, so sheets may order their languages differently.
        const int iLanguage = pHeader != nullptr ? FindColumn(*pHeader, strLanguage) : -1;
        for (int iRow = 0; iRow < pTable->CountChildren("Row"); ++iRow)
        {
            const Sdk::CDataTree* pRow = pTable->GetChild("Row", iRow);
            const std::string strLabel = pRow != nullptr ? CellText(*pRow, 1) : std::string();
            if (strLabel.empty() || strLabel == "Label")
                continue;
            std::wstring wstrText = CellWideText(*pRow, iLanguage);
            // An untranslated cell shows its label instead of nothing: "BTN_OK" gives "_BTN_OK".
            // Templates get this form too when their row exists but the cell is empty.
            if (wstrText.empty())
                wstrText = Widen("_" + strLabel);
            // emplace keeps the first text of a repeated label, across all sheets of the document,
            // and the later one is only reported.
            if (!mapTexts.emplace(strLabel, wstrText).second)
                SDK_ASSERTF(false, "Label already exists : %s", strLabel.c_str());
        }
    }
}

std::wstring CLocalisationManager::GetText(const std::string& strLabel)
{
    if (strLabel.empty())
        return L"Empty localized string label";
    const CTextMap& mapTexts = GetInstance()->m_mapTexts;
    const auto it = mapTexts.find(strLabel);
    return it != mapTexts.end() ? it->second : Widen("_" + strLabel);
}

std::string CLocalisationManager::GetTextNarrow(const std::string& strLabel)
{
    return Narrow(GetText(strLabel));
}

std::wstring CLocalisationManager::GetFormatTemplate(const std::string& strLabel)
{
    const CTextMap& mapTemplates = GetInstance()->m_mapTemplates;
    const auto it = mapTemplates.find(strLabel);
    // The suffix tells a label missing from the templates apart from one missing from the plain
    // texts.
    return it != mapTemplates.end() ? it->second : Widen("_" + strLabel + "_ToBeFormated");
}

std::wstring CLocalisationManager::FormatText(const std::wstring& wstrTemplate, const CParameters& mapParameters)
{
    // The added space ends a variable standing at the very end of the template, which the loop
    // would otherwise never close.
    const std::wstring wstrWork = wstrTemplate + L" ";
    std::wstring wstrResult;
    // uiCopy is the first template character not yet copied, uiVariable the first character of the
    // name being read, or npos outside a name. For "Hi $name!" with name = "Bob", the '!' at 8
    // closes the name begun at 4: "Hi " and "Bob" are appended, uiCopy becomes 8, and the tail "!
    // " completes "Hi Bob! ".
    std::size_t uiCopy = 0;
    std::size_t uiVariable = std::wstring::npos;
    for (std::size_t i = 0; i < wstrWork.size(); ++i)
    {
        const wchar_t c = wstrWork[i];
        if (c == L'$')
        {
            uiVariable = i + 1;
            continue;
        }
        if (uiVariable == std::wstring::npos || IsNameCharacter(c))
            continue;
        const auto it = mapParameters.find(Narrow(wstrWork.substr(uiVariable, i - uiVariable)));
        // An unknown name leaves uiCopy where it is, so "$name" is later copied unchanged with the
        // text around it. Inserted values are not scanned for variables themselves.
        if (it != mapParameters.end())
        {
            wstrResult += wstrWork.substr(uiCopy, uiVariable - 1 - uiCopy) + Widen(it->second);
            uiCopy = i;
        }
        uiVariable = std::wstring::npos;
    }
    return wstrResult + wstrWork.substr(uiCopy);
}

std::wstring CLocalisationManager::GetFormattedText(const std::string& strLabel, const CParameters& mapParameters)
{
    return FormatText(GetFormatTemplate(strLabel), mapParameters);
}

std::string CLocalisationManager::GetFormattedTextNarrow(const std::string& strLabel, const CParameters& mapParameters)
{
    return Narrow(GetFormattedText(strLabel, mapParameters));
}

const std::string& CLocalisationManager::GetLanguage()
{
    // The reference points into the instance and must not be kept beyond DestroyInstance.
    return GetInstance()->m_strLanguage;
}

std::wstring DecodeTextEntities(const std::wstring& wstrText)
{
    std::wstring wstrResult;
    std::size_t i = 0;
    while (i < wstrText.size())
    {
        // The shortest forms, "&#NN;" and "&amp;", take five characters, so a '&' with fewer than
        // four after it is copied as it is. This also keeps the fixed offsets below inside the
        // string.
        if (i + 4 < wstrText.size() && wstrText[i] == L'&')
        {
            if (wstrText[i + 1] == L'#')
            {
                // "&#39;" gives 3 * 10 + 9 = 39, the apostrophe.
                wstrResult += static_cast<wchar_t>((wstrText[i + 2] - L'0') * 10 + (wstrText[i + 3] - L'0'));
                i += 5;
                continue;
            }
            if (wstrText.compare(i + 1, 4, L"quot") == 0)
            {
                wstrResult += L'"';
                i += 6;
                continue;
            }
            if (wstrText.compare(i + 1, 3, L"amp") == 0)
            {
                // Decoding is a single pass and the '&' produced is not read again: "&amp;quot;"
                // becomes "&quot;", not a quotation mark.
                wstrResult += L'&';
                i += 5;
                continue;
            }
        }
        wstrResult += wstrText[i];
        ++i;
    }
    return wstrResult;
}
} // namespace Thalk
