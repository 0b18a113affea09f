#include "Sdk/Common/ObjectInitRelease.h"

#include "Sdk/Common/Assert.h"

namespace Sdk
{
CObjectInitRelease::~CObjectInitRelease()
{
    SDK_ASSERT_TEXT(m_iInit == 0, "m_iInit==0", "Object is still initialized");
}

bool CObjectInitRelease::Reset()
{
    m_iInit = 0;
    return true;
}

bool CObjectInitRelease::Init()
{
    SDK_ASSERT_TEXT(m_iInit == 0, "m_iInit==0", "Object has already been initialized");
    ++m_iInit;
    return true;
}

void CObjectInitRelease::Release()
{
    SDK_ASSERT_TEXT(m_iInit == 1, "m_iInit==1", "Object has not been initialized");
    --m_iInit;
}
} // namespace Sdk
