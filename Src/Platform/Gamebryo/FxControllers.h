#pragma once

#include "Platform/Gamebryo/NiGeometry.h"
#include "Platform/Gamebryo/NiTimeController.h"

#include <cstdint>
#include <functional>
#include <vector>

NiSmartPointer(CTrailController);
NiSmartPointer(CLinkController);

// Turns a small shape into a ribbon that follows the moving model: rings of
// the shape's profile written in world space, shifted back every delta
// seconds. The ribbon replaces the shape's data; the shape's own transform
// is cancelled so the device draws the rings where they are.
class CTrailController : public NiTimeController
{
    NiDeclareRTTI;

public:
    static constexpr std::uint16_t MIN_STEPS = 2;
    static constexpr std::uint16_t MAX_STEPS = 20;
    static constexpr float MIN_DELTA = 0.01f;
    static constexpr float MAX_DELTA = 0.5f;
    static constexpr std::size_t MAX_PROFILE_POINTS = 16;

    CTrailController(int iSteps, float fDelta);

    // Takes the shape: its profile, then the ribbon mesh; false, with a
    // report, for a shape whose profile is empty or odd.
    bool Attach(NiTriShape* pkShape);
    void Update(float fTime) override;

    std::uint16_t GetSteps() const { return m_usSteps; }
    float GetDelta() const { return m_fDelta; }
    const std::vector<NiPoint3>& GetProfile() const { return m_vkProfile; }
    NiTriShapeData* GetMesh() const { return m_spMesh; }
    float GetNextShiftTime() const { return m_fNextShiftTime; }

private:
    void BuildProfile(const NiTriShapeData& kSource);
    bool BuildMesh();
    void WriteRings(bool bShift);

    std::vector<NiPoint3> m_vkProfile;
    bool m_bResetPending = true;
    NiTriShapeDataPtr m_spMesh;
    std::uint16_t m_usSteps;
    float m_fDelta;
    float m_fLastTime = 0.0f;
    float m_fLastUpdate = 0.0f;
    float m_fNextShiftTime = 0.0f;
};

// Turns a shape into a beam from a launcher to a target, facing the camera,
// with a texture scrolling along it. The ends are read through getters that
// answer false once their character is gone (the last point stays).
class CLinkController : public NiTimeController
{
    NiDeclareRTTI;

public:
    using FPoint = std::function<bool(NiPoint3&)>;

    CLinkController(FPoint fnLauncher, FPoint fnTarget, float fSpeed, float fRatio, float fWidth, bool bSquare,
                    FPoint fnCamera);

    // Puts the beam mesh in place of the shape's data.
    void Attach(NiTriShape* pkShape, float fAspect);
    void Update(float fTime) override;
    // The vertices, from the ends and the camera.
    void Rebuild();

    NiTriShapeData* GetMesh() const { return m_spMesh; }
    float GetRatio() const { return m_fRatio; }

private:
    void RefreshEnds();

    NiPoint3 m_kLauncherPoint;
    NiPoint3 m_kTargetPoint;
    FPoint m_fnCamera;
    FPoint m_fnTarget;
    FPoint m_fnLauncher;
    NiTriShapeDataPtr m_spMesh;
    float m_fSpeed;
    float m_fRatio;
    float m_fWidth;
    float m_fAspect = 1.0f;
    bool m_bSquare;
};
