#include "Sdk/Common/ID.h"

namespace Sdk
{
std::string CID::ToString() const
{
    const auto uiPosition = static_cast<std::uint32_t>(m_nSlot) * 65536u + m_nList;
    return std::to_string(static_cast<std::int32_t>(uiPosition)) +
           std::to_string(static_cast<std::int32_t>(m_uiRevision));
}
} // namespace Sdk
