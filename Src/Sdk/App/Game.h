#pragma once

#include "Sdk/App/App.h"

#include <memory>

namespace Sdk
{
class CLifeTime;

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

    // The kit installs no life-time clock of the application; a derived
    // application may create one here with CreateLifeTime.
    virtual bool InitLifeTime();
    // A paused clock at 0, stepped with every fixed step once started.
    virtual bool CreateLifeTime();
    virtual void ReleaseLifeTime();

    CLifeTime* GetLifeTime() const { return m_pLifeTime.get(); }

    // Switches the traces of actor creation and release on.
    void SetLogActorCreation(bool bLog) { m_bLogActorCreation = bLog; }
    bool GetLogActorCreation() const { return m_bLogActorCreation; }

private:
    bool m_bLogActorCreation = false;
    std::unique_ptr<CLifeTime> m_pLifeTime;
};
} // namespace Sdk
