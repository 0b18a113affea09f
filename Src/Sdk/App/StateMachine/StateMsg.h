#pragma once

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Common/NonCopyable.h"

namespace Sdk
{
// Base of every state message. Messages belong to their sender and live only
// for the delivery.
class CStateMsg : private CNonCopyable
{
    SDK_CLASS_DESC_ROOT(CStateMsg)

public:
    CStateMsg() = default;
    virtual ~CStateMsg() = default;
};

// Carries the frame or step duration to the machine's update and step events.
class CStateMsgDt : public CStateMsg
{
    SDK_CLASS_DESC(CStateMsgDt, CStateMsg)

public:
    explicit CStateMsgDt(const unsigned& uiDt) : m_uiDt(uiDt) {}

    const unsigned& GetDt() const { return m_uiDt; }

private:
    const unsigned& m_uiDt;
};
} // namespace Sdk
