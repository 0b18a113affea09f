#pragma once

#include "Sdk/App/App.h"

namespace Sdk
{
// The last kit layer of the application: what a game adds on top of the
// application frame. Each fixed step ends here, after the derived game's own
// step work.
class CGame : public CApp
{
    SDK_CLASS_DESC(CGame, CApp)

public:
    CGame();
    ~CGame() override;

    bool Init() override;
    void Release() override;
    bool PhysicStep(const std::uint32_t& uiStepMs) override;

    // The kit installs no life-time clock of the application.
    virtual bool InitLifeTime();

    // Switches the traces of actor creation and release on.
    void SetLogActorCreation(bool bLog) { m_bLogActorCreation = bLog; }
    bool GetLogActorCreation() const { return m_bLogActorCreation; }

private:
    bool m_bLogActorCreation = false;
};
} // namespace Sdk
