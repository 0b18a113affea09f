#pragma once

#include "Sdk/App/StateMachine/StateMsg.h"

namespace Thalk
{
// The game's exit request, sent to the root machine with forwarding.
class CStateMsgExit : public Sdk::CStateMsg
{
    SDK_CLASS_DESC(CStateMsgExit, Sdk::CStateMsg)
};

// The renderer is ready; no game state acts on it.
class CStateMsgRendererInitialized : public Sdk::CStateMsg
{
    SDK_CLASS_DESC(CStateMsgRendererInitialized, Sdk::CStateMsg)
};

// The lockstep start handshake succeeded.
class CStateMsgNetworkSyncSucceed : public Sdk::CStateMsg
{
    SDK_CLASS_DESC(CStateMsgNetworkSyncSucceed, Sdk::CStateMsg)
};
} // namespace Thalk
