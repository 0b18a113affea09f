#pragma once

#include <cstdint>
#include <deque>
#include <memory>

namespace Sdk
{
namespace Win32
{
class CSystemTime;
}

// Where the frame clock reads the time: one question, the current time in
// seconds. Only differences of readings matter to the clock.
class CTimeSource
{
public:
    virtual ~CTimeSource() = default;
    virtual bool Init() = 0;
    virtual void Release() = 0;
    virtual float GetTime() = 0;
};

// The application's default source: the high-resolution counter.
class CTimeSourceSystem : public CTimeSource
{
public:
    CTimeSourceSystem();
    ~CTimeSourceSystem() override;

    bool Init() override;
    void Release() override;
    // Seconds since Init at single precision; 0 before Init and after Release.
    float GetTime() override;

private:
    std::unique_ptr<Win32::CSystemTime> m_pSystemTime;
    // Readings are taken from this origin so that the float keeps its
    // sub-millisecond resolution however long the machine has been up.
    std::int64_t m_iOriginMicroseconds = 0;
};

// A source that answers times its owner pushed beforehand, oldest first,
// so that frames can run with a fixed custom duration.
class CTimeSourceQueue : public CTimeSource
{
public:
    bool Init() override { return true; }
    void Release() override {}
    // Removes and answers the oldest time; 0 when none is left.
    float GetTime() override;

    // Appends the newest time plus dt (dt itself when the list is empty).
    void Push(float dt);

    std::size_t GetCount() const { return m_lTimes.size(); }

private:
    std::deque<float> m_lTimes;
};
} // namespace Sdk
