/*
 * Keeps error records oldest first: Push appends at the back and PopFront destroys the front one.
 * Pointers from FindActive and Front stay valid only until their record is popped.
 */
#include "Sdk/Common/Error.h"

namespace Sdk
{
void CErrorStack::Release()
{
    while (PopFront())
    {
    }
}

const CError* CErrorStack::FindActive() const
{
    for (const auto& pError : m_lErrors)
    {
        if (pError->GetCode() != 0)
            return pError.get();
    }
    return nullptr;
}

const CError* CErrorStack::Front() const
{
    return m_lErrors.empty() ? nullptr : m_lErrors.front().get();
}

bool CErrorStack::PopFront()
{
    if (m_lErrors.empty())
        return false;
    m_lErrors.pop_front();
    return true;
}

void CErrorStack::Push(std::unique_ptr<CError> pError)
{
    // Null is dropped, so FindActive can dereference every stored pointer.
    if (pError)
        m_lErrors.push_back(std::move(pError));
}
} // namespace Sdk
