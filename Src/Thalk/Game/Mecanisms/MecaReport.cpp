/*
 * Small helpers the mechanisms share: where they log, which path grid they may use and how a
 * number is read strictly from a level-file child. Nothing is cached here, so each call looks its
 * source up again.
 */
#include "Thalk/Game/Mecanisms/MecaReport.h"

#include "Sdk/App/Game.h"
#include "Sdk/Data/DataTree.h"
#include "Thalk/Game/Mecanisms/MecanismManager.h"

#include <charconv>
#include <cmath>

namespace Thalk
{
Sdk::CLog* GetMecaLog()
{
    return Sdk::GetAppLogOrCurrent();
}

CPathFind* GetMecaPathFind()
{
    const CMecanismManager* pManager = CMecanismManager::GetExisting();
    CPathFind* pGrid = pManager ? pManager->GetPathFind() : nullptr;
    // An unbuilt grid counts as none, so one null check is enough for callers.
    return pGrid && pGrid->IsBuilt() ? pGrid : nullptr;
}

bool ReadFiniteChild(const Sdk::CDataTree& kParent, const std::string& strChild, float& fValue)
{
    const Sdk::CDataTree* pChild = kParent.GetChild(strChild);
    if (!pChild)
        return false;
    const std::string strText = pChild->GetString();
    const std::size_t uiBegin = strText.find_first_not_of(" \t\r\n");
    if (uiBegin == std::string::npos)
        return false;
    const char* const pLast = strText.data() + strText.find_last_not_of(" \t\r\n") + 1;
    float fRead = 0.0f;
    const auto result = std::from_chars(strText.data() + uiBegin, pLast, fRead);
    // The parse must reach the last non-blank character: " 12.5 " gives 12.5, while "12.5m" stops
    // at the m and fails. from_chars also accepts "inf" and "nan", hence the finite test. On
    // failure fValue keeps what the caller put there.
    if (result.ec != std::errc() || result.ptr != pLast || !std::isfinite(fRead))
        return false;
    fValue = fRead;
    return true;
}
} // namespace Thalk
