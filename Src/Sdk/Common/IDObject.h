#pragma once

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/ID.h"
#include "Sdk/Common/NonCopyable.h"

namespace Sdk
{
// Base of objects that carry their own ID (actors). The ID is the invalid ID
// until a store adds the object; the store writes it on adding and clears it
// on removing.
class CIDObject : private CNonCopyable
{
    SDK_CLASS_DESC_ROOT(CIDObject)

public:
    CIDObject() = default;
    virtual ~CIDObject() = default;

    CID& GetObjectId() { return m_kID; }
    const CID& GetObjectId() const { return m_kID; }

protected:
    CID m_kID;
};
} // namespace Sdk
