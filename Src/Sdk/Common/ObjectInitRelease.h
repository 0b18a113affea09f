#pragma once

namespace Sdk
{
// The guard member of objects with an explicit Init / Release lifecycle: it
// counts initialisations and reports a second Init, a Release without Init and
// the destruction of an object still initialised. It never prevents the call.
class CObjectInitRelease
{
public:
    CObjectInitRelease() = default;
    CObjectInitRelease(const CObjectInitRelease&) = delete;
    CObjectInitRelease& operator=(const CObjectInitRelease&) = delete;
    virtual ~CObjectInitRelease();

    // Back to 0 without a report.
    virtual bool Reset();
    virtual bool Init();
    virtual void Release();
    virtual bool IsInitialized() const { return m_iInit == 1; }

    int GetInitCount() const { return m_iInit; }

private:
    int m_iInit = 0;
};
} // namespace Sdk
