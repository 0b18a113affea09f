#include "Thalk/App/ActionKeys.h"

#include <memory>

namespace Thalk
{
namespace
{
std::unique_ptr<CActionKeyTable>& Table()
{
    static std::unique_ptr<CActionKeyTable> s_pTable;
    return s_pTable;
}
} // namespace

CActionKeyTable* GetActionKeyTable()
{
    std::unique_ptr<CActionKeyTable>& pTable = Table();
    if (!pTable)
        pTable = std::make_unique<CActionKeyTable>();
    return pTable.get();
}

void ReleaseActionKeyTable()
{
    Table().reset();
}
} // namespace Thalk
