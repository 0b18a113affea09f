/*
 * Rebuilds the geometry of two moving effects on the processor: a trail swept behind a shape, and
 * a beam between two points. The trail takes a profile from the shape's original triangles, keeps
 * a row of world-space copies of it called rings, and ages them one place at a time as Update
 * runs. The beam asks callbacks for its ends, scrolls its texture with time and lays its vertices
 * out again, turned to the camera if there is one. Both replace the shape's model data in Attach,
 * which has to come before updates can show, and mark the changed arrays after writing.
 */
#include "Platform/Gamebryo/FxControllers.h"

#include "Platform/Gamebryo/NiNode.h"

#include <algorithm>
#include <cmath>

NiImplementRTTI(CTrailController, NiTimeController);
NiImplementRTTI(CLinkController, NiTimeController);

namespace
{
// A gap between updates longer than this collapses the trail onto the current position instead of
// stretching it across the gap.
constexpr float PAUSE_RESTART = 0.5f;
constexpr float BEAM_HEIGHT = 0.5f;
constexpr float INITIAL_HALF_SIZE = 0.001f;
// A model's text that gives no usable value falls back to these.
constexpr float DEFAULT_SPEED = 1.0f;
constexpr float DEFAULT_WIDTH = 0.3f;
constexpr std::uint32_t POSITIONS_CHANGED = NiGeometryData::VERTEX_MASK;
constexpr std::uint32_t UVS_CHANGED = NiGeometryData::TEXTURE_MASK;

float SquaredDistance(const NiPoint3& a, const NiPoint3& b)
{
    return (a - b).SqrLength();
}
} // namespace

// The finite test is needed because std::clamp hands a NaN straight back; NaN and infinities
// become MIN_DELTA.
CTrailController::CTrailController(int iSteps, float fDelta)
    : m_usSteps(static_cast<std::uint16_t>(std::clamp<int>(iSteps, MIN_STEPS, MAX_STEPS))),
      m_fDelta(std::isfinite(fDelta) ? std::clamp(fDelta, MIN_DELTA, MAX_DELTA) : MIN_DELTA)
{
}

// Reduces each source triangle to its longest edge, stored as two consecutive points, so thin
// triangles act as line segments. Squared sides of 9 (AB), 16 (AC) and 25 (BC) store b and c. On a
// tie BC is preferred, then AC.
void CTrailController::BuildProfile(const NiTriShapeData& kSource)
{
    m_vkProfile.clear();
    const std::vector<NiPoint3>& vkVertices = kSource.GetVertices();
    for (const NiTriShapeData::Triangle& kTriangle : kSource.GetTriangles())
    {
        if (m_vkProfile.size() >= MAX_PROFILE_POINTS)
            break;
        const NiPoint3& a = vkVertices[kTriangle[0]];
        const NiPoint3& b = vkVertices[kTriangle[1]];
        const NiPoint3& c = vkVertices[kTriangle[2]];
        const float fAB = SquaredDistance(a, b);
        const float fAC = SquaredDistance(a, c);
        const float fBC = SquaredDistance(b, c);
        if (fBC >= fAB && fBC >= fAC)
        {
            m_vkProfile.push_back(b);
            m_vkProfile.push_back(c);
        }
        else if (fAC >= fAB)
        {
            m_vkProfile.push_back(a);
            m_vkProfile.push_back(c);
        }
        else
        {
            m_vkProfile.push_back(a);
            m_vkProfile.push_back(b);
        }
    }
}

// Lays out steps + 1 rings of p points, with point i of ring r at index r * p + i. Four points and
// 10 steps give 44 vertices and 40 triangles. The caller makes sure p is even and not zero, so p -
// 1 below never divides by zero.
bool CTrailController::BuildMesh()
{
    const std::size_t p = m_vkProfile.size();
    const std::size_t s = m_usSteps;
    std::vector<NiPoint3> vkVertices;
    std::vector<NiPoint2> vkUVs;
    vkVertices.reserve(p * (s + 1));
    vkUVs.reserve(p * (s + 1));
    for (std::size_t r = 0; r <= s; ++r)
    {
        for (std::size_t i = 0; i < p; ++i)
        {
            vkVertices.push_back(m_vkProfile[i]);
            vkUVs.emplace_back(static_cast<float>(i) / static_cast<float>(p - 1),
                               static_cast<float>(r) / static_cast<float>(s));
        }
    }
    std::vector<NiTriShapeData::Triangle> vTriangles;
    // Points are joined in pairs, 0 with 1 and 2 with 3, so separate profile edges sweep separate
    // strips with nothing between them.
    for (std::size_t k = 0; 2 * k + 1 < p; ++k)
    {
        for (std::size_t r = 0; r < s; ++r)
        {
            const auto V = [&](std::size_t uiRing, std::size_t uiPoint)
            { return static_cast<std::uint16_t>(uiRing * p + uiPoint); };
            vTriangles.push_back({V(r, 2 * k), V(r, 2 * k + 1), V(r + 1, 2 * k)});
            vTriangles.push_back({V(r, 2 * k + 1), V(r + 1, 2 * k + 1), V(r + 1, 2 * k)});
        }
    }
    m_spMesh = new NiTriShapeData();
    if (!m_spMesh->SetData(std::move(vkVertices), {}, {}, {std::move(vkUVs)}) ||
        !m_spMesh->SetTriangles(std::move(vTriangles)))
    {
        // Without a mesh Update returns early, so a half-built one is never written to.
        m_spMesh = nullptr;
        return false;
    }
    m_spMesh->SetConsistency(NiGeometryData::VOLATILE);
    return true;
}

bool CTrailController::Attach(NiTriShape* pkShape)
{
    if (!pkShape)
        return false;
    SetTarget(pkShape);
    // The profile has to be read before SetModelData puts the trail mesh in place of the source.
    // When false is returned, the shape keeps the data it had.
    const NiTriShapeData* pkSource = pkShape->GetTriShapeData();
    if (pkSource)
        BuildProfile(*pkSource);
    else
        m_vkProfile.clear();
    if (m_vkProfile.empty() || m_vkProfile.size() % 2 != 0 || !BuildMesh())
        return false;
    pkShape->SetModelData(m_spMesh);
    m_bResetPending = true;
    return true;
}

void CTrailController::WriteRings(bool bShift)
{
    auto* pkShape = static_cast<NiAVObject*>(GetTarget());
    const NiNode* pkParent = pkShape->GetParent();
    const NiTransform& kWorld = pkParent->GetWorldTransform();
    // The rings are world points: the shape's own transform cancels its parent's.
    NiTransform kInverse;
    // If the parent's transform cannot be inverted, the local transform stays as it was.
    if (kWorld.Invert(kInverse))
        pkShape->SetLocalTransform(kInverse);
    std::vector<NiPoint3>& vkVertices = m_spMesh->GetVertices();
    const std::size_t p = m_vkProfile.size();
    // Moves every ring one place older and drops the last. The ranges overlap towards higher
    // indexes, so copying starts at the back; a forward copy would smear ring 0 over the rest.
    // With 44 vertices and p = 4, vertices 0 to 39 move to 4 to 43.
    if (bShift && !m_bResetPending)
        std::copy_backward(vkVertices.begin(), vkVertices.end() - static_cast<std::ptrdiff_t>(p), vkVertices.end());
    // Ring 0 is rewritten on every call, shifted or not, so the head of the trail stays with the
    // parent between shifts.
    for (std::size_t i = 0; i < p; ++i)
        vkVertices[i] = kWorld * m_vkProfile[i];
    // All older rings take the new ring 0, giving a trail of no length that grows from here.
    if (m_bResetPending)
    {
        m_bResetPending = false;
        for (std::size_t uiRing = 1; uiRing <= m_usSteps; ++uiRing)
            std::copy(vkVertices.begin(), vkVertices.begin() + static_cast<std::ptrdiff_t>(p),
                      vkVertices.begin() + static_cast<std::ptrdiff_t>(uiRing * p));
    }
    m_spMesh->MarkAsChanged(POSITIONS_CHANGED);
}

void CTrailController::Update(float fTime)
{
    m_fLastTime = fTime;
    auto* pkShape = static_cast<NiAVObject*>(GetTarget());
    if (!pkShape || !pkShape->GetParent() || !m_spMesh)
        return;
    // Has to be tested before the last update time is overwritten.
    if (m_fLastUpdate + PAUSE_RESTART < fTime)
        m_bResetPending = true;
    m_fLastUpdate = fTime;
    bool bShift = false;
    if (m_fNextShiftTime < fTime)
    {
        bShift = true;
        // At most one shift per update, with no backlog after a delay. For a delta of 0.1 and a
        // shift due at 1.0, time 1.02 sets the next to 1.1, while time 5 sets it to 5.
        m_fNextShiftTime = std::max(fTime, m_fNextShiftTime + m_fDelta);
    }
    WriteRings(bShift);
}

// Width must be positive because Update divides by it. A ratio of zero would remove the texture's
// repeat along the beam, so it becomes 1; negative ratios are kept.
CLinkController::CLinkController(FPoint fnLauncher, FPoint fnTarget, float fSpeed, float fRatio, float fWidth,
                                 bool bSquare, FPoint fnCamera)
    : m_fnCamera(std::move(fnCamera)), m_fnTarget(std::move(fnTarget)), m_fnLauncher(std::move(fnLauncher)),
      m_fSpeed(std::isfinite(fSpeed) ? fSpeed : DEFAULT_SPEED),
      m_fRatio(fRatio == 0.0f || !std::isfinite(fRatio) ? 1.0f : fRatio),
      m_fWidth(fWidth > 0.0f && std::isfinite(fWidth) ? fWidth : DEFAULT_WIDTH), m_bSquare(bSquare)
{
    m_spMesh = new NiTriShapeData();
    const float h = INITIAL_HALF_SIZE;
    if (m_bSquare)
    {
        m_spMesh->SetData({{-h, -h, 0.0f}, {h, -h, 0.0f}, {h, h, 0.0f}, {-h, h, 0.0f}}, {}, {},
                          {std::vector<NiPoint2>(4)});
        m_spMesh->SetTriangles({{0, 1, 2}, {0, 2, 3}});
    }
    else
    {
        m_spMesh->SetData(std::vector<NiPoint3>(7, NiPoint3(h, h, 0.0f)), {}, {}, {std::vector<NiPoint2>(7)});
        // Seven vertices form a diamond around vertex 6 at its middle. Its two tips are stored
        // twice (0 and 5, 2 and 3) so that each half can have its own texture coordinate there.
        m_spMesh->SetTriangles({{0, 1, 6}, {1, 2, 6}, {6, 3, 4}, {5, 6, 4}});
    }
    m_spMesh->SetConsistency(NiGeometryData::VOLATILE);
}

void CLinkController::Attach(NiTriShape* pkShape, float fAspect)
{
    if (!pkShape)
        return;
    SetTarget(pkShape);
    pkShape->SetModelData(m_spMesh);
    // Set before Update, which divides by it.
    m_fAspect = fAspect > 0.0f && std::isfinite(fAspect) ? fAspect : 1.0f;
    Update(0.0f);
    Rebuild();
}

// A callback that is unset or returns false leaves the previous point in place. The height it
// reports is ignored, so both ends lie at BEAM_HEIGHT.
void CLinkController::RefreshEnds()
{
    NiPoint3 kPoint;
    if (m_fnTarget && m_fnTarget(kPoint))
        m_kTargetPoint = NiPoint3(kPoint.x, kPoint.y, BEAM_HEIGHT);
    if (m_fnLauncher && m_fnLauncher(kPoint))
        m_kLauncherPoint = NiPoint3(kPoint.x, kPoint.y, BEAM_HEIGHT);
}

void CLinkController::Update(float fTime)
{
    RefreshEnds();
    const float t = m_fSpeed * fTime;
    const float L = (m_kTargetPoint - m_kLauncherPoint).Length();
    // Number of texture repeats along the beam, tied to its length so that the image does not
    // stretch. Length 6, ratio 1, width 0.3 and aspect 2 give 10; with speed 1 at time 2, u runs
    // from 2 to 12.
    const float a = L * m_fRatio / (m_fWidth * m_fAspect);
    std::vector<NiPoint2>& vkUVs = m_spMesh->GetTextureSetsArray()[0];
    if (m_bSquare)
        vkUVs = {{t, 0.0f}, {t + a, 0.0f}, {t + a, 1.0f}, {t, 1.0f}};
    else
        vkUVs = {{t, 1.0f}, {t + a / 2.0f, 1.0f}, {t + a, 1.0f}, {t + a, 0.0f}, {t + a / 2.0f, 0.0f},
                 {t, 0.0f}, {t + a / 2.0f, 0.5f}};
    m_spMesh->MarkAsChanged(UVS_CHANGED);
    Rebuild();
}

void CLinkController::Rebuild()
{
    RefreshEnds();
    const NiPoint3 kDelta = m_kTargetPoint - m_kLauncherPoint;
    const float L = kDelta.Length();
    // Coinciding ends have no direction, so the x axis stands in and the division by zero is
    // avoided.
    const NiPoint3 d = L > 0.0f ? kDelta * (1.0f / L) : NiPoint3(1.0f, 0.0f, 0.0f);
    // The sideways direction used without a camera: d turned a quarter circle in the horizontal
    // plane.
    NiPoint3 s(-d.y, d.x, 0.0f);
    NiPoint3 kCamera;
    if (m_fnCamera && m_fnCamera(kCamera))
    {
        // Perpendicular to both the beam and the line to the camera, so the flat side faces the
        // viewer. With the camera on the beam's own line this has no length, and the horizontal
        // side is kept.
        NiPoint3 kSide = d.Cross(kCamera - m_kTargetPoint);
        if (kSide.Unitize() > 0.0f)
            s = kSide;
    }
    const float w = m_fWidth / 2.0f;
    const NiPoint3 D = d * L;
    // Vertices are offsets from the launcher's end, not world points. A beam of length 6 along x,
    // 0.3 wide and without a camera, has square corners at x 0 and 6 and y -0.15 and 0.15.
    std::vector<NiPoint3>& vkVertices = m_spMesh->GetVertices();
    if (m_bSquare)
        vkVertices = {s * -w, s * -w + D, s * w + D, s * w};
    else
        vkVertices = {NiPoint3(0.0f, 0.0f, 0.0f), s * -w + D * 0.5f,          D,       D,
                      s * w + D * 0.5f,           NiPoint3(0.0f, 0.0f, 0.0f), D * 0.5f};
    m_spMesh->MarkAsChanged(POSITIONS_CHANGED);
}
