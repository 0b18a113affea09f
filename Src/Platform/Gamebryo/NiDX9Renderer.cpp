/*
 * Keeps one graphics device alive behind a renderer and hides its loss and replacement from the
 * rest of the program. Textures, render targets and volume textures are registered here with their
 * device handles, so that a reset or re-creation can rebuild or detach them while outside pointers
 * to the objects stay the same. A frame runs through BeginFrame, EndFrame and DisplayFrame in that
 * order, and a lost device is recovered in BeginFrame. Much of the work holds one recursive lock,
 * which lets a notification callback call back into the renderer on the same thread. Failures to
 * open or re-create the device leave a text in a string shared by the process.
 */
#include "Platform/Gamebryo/NiDX9Renderer.h"

#include "Platform/Gamebryo/NiDX9Device.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

NiImplementRTTI(NiRenderer, NiObject);
NiImplementRTTI(NiDX9Renderer, NiRenderer);
NiImplementRTTI(NiDX9TextureRenderTarget, NiObject);
NiImplementRTTI(NiDX9Direct3DTexture, NiTexture);

namespace
{

// A static inside a function is built at first use, so the lock and the string below also work for
// code that runs during static initialisation. LastError must only be touched with this lock held.
std::mutex& ErrorLock()
{
    static std::mutex s_kLock;
    return s_kLock;
}

// Set by OpenDevice once a device is open, and read by GetRenderer without a lock, hence atomic.
std::atomic<NiDX9Renderer*> s_pkCurrentRenderer{nullptr};

std::string& LastError()
{
    static std::string s_strError;
    return s_strError;
}

} // namespace

// The handle is asked for anew at each call, because a reset or re-creation gives the target
// another device object. Callers that store the result must fetch it again after such an event.
// The result is 0 once the renderer is gone.
uint32_t NiDX9TextureRenderTarget::GetTextureHandle() const
{
    if (m_pkRenderer == nullptr || m_uiTarget == 0)
        return 0;
    return m_pkRenderer->m_pkDevice->GetTargetTexture(m_uiTarget);
}

// The renderer keeps a plain pointer to each volume texture it has filled, so the texture must
// take itself off that list before it dies. A null m_pkRenderer means that it is on no list.
NiDX9Direct3DTexture::~NiDX9Direct3DTexture()
{
    if (m_pkRenderer != nullptr)
        m_pkRenderer->PurgeTexture(this);
}

// As with volume textures, this removes the plain pointer in m_kTargets that would otherwise
// dangle.
NiDX9TextureRenderTarget::~NiDX9TextureRenderTarget()
{
    if (m_pkRenderer != nullptr)
        m_pkRenderer->ReleaseTarget(this);
}

// The lock covers only the fetching of the pointer, not its later use. Copy the text before a call
// that may set another error, as Recreate does.
const char* NiDX9Renderer::GetLastErrorString()
{
    std::lock_guard<std::mutex> kGuard(ErrorLock());
    // The text stays valid until the next error is set.
    return LastError().c_str();
}

void NiDX9Renderer::SetLastErrorString(const std::string& strError)
{
    std::lock_guard<std::mutex> kGuard(ErrorLock());
    LastError() = strError;
}

// The parameters creation and re-creation share.
static void SetParameters(NiDX9Renderer::CCreationParameters& kParams, unsigned int uiWidth, unsigned int uiHeight,
                          unsigned int uiUseFlags, void* pWindow, unsigned int uiFrameBufferFormat,
                          unsigned int uiDepthStencilFormat, unsigned int uiPresentationInterval,
                          unsigned int uiSwapEffect, unsigned int uiFrameBufferMode, unsigned int uiBackBufferCount,
                          unsigned int uiRefreshRate)
{
    kParams.m_uiWidth = uiWidth;
    kParams.m_uiHeight = uiHeight;
    kParams.m_uiUseFlags = uiUseFlags;
    kParams.m_pDeviceWindow = pWindow;
    kParams.m_uiFrameBufferFormat = uiFrameBufferFormat;
    kParams.m_uiDepthStencilFormat = uiDepthStencilFormat;
    kParams.m_uiPresentationInterval = uiPresentationInterval;
    kParams.m_uiSwapEffect = uiSwapEffect;
    kParams.m_uiFrameBufferMode = uiFrameBufferMode;
    kParams.m_uiBackBufferCount = uiBackBufferCount;
    kParams.m_uiRefreshRate = uiRefreshRate;
}

NiDX9Renderer::CCreationParameters NiDX9Renderer::MakeCreationParameters(
    unsigned int uiWidth, unsigned int uiHeight, unsigned int uiUseFlags, void* pDeviceWindow, void* pFocusWindow,
    unsigned int uiAdapter, unsigned int uiDeviceDesc, unsigned int uiFrameBufferFormat,
    unsigned int uiDepthStencilFormat, unsigned int uiPresentationInterval, unsigned int uiSwapEffect,
    unsigned int uiFrameBufferMode, unsigned int uiBackBufferCount, unsigned int uiRefreshRate)
{
    CCreationParameters kParams;
    kParams.m_pFocusWindow = pFocusWindow;
    kParams.m_uiAdapter = uiAdapter;
    kParams.m_uiDeviceDesc = uiDeviceDesc;
    SetParameters(kParams, uiWidth, uiHeight, uiUseFlags, pDeviceWindow, uiFrameBufferFormat, uiDepthStencilFormat,
                  uiPresentationInterval, uiSwapEffect, uiFrameBufferMode, uiBackBufferCount, uiRefreshRate);
    return kParams;
}

// Returns null when the device can't be opened; GetLastErrorString then has the reason.
NiDX9Renderer* NiDX9Renderer::Create(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiUseFlags,
                                     void* pDeviceWindow, void* pFocusWindow, unsigned int uiAdapter,
                                     unsigned int uiDeviceDesc, unsigned int uiFrameBufferFormat,
                                     unsigned int uiDepthStencilFormat, unsigned int uiPresentationInterval,
                                     unsigned int uiSwapEffect, unsigned int uiFrameBufferMode,
                                     unsigned int uiBackBufferCount, unsigned int uiRefreshRate)
{
    const CCreationParameters kParams =
        MakeCreationParameters(uiWidth, uiHeight, uiUseFlags, pDeviceWindow, pFocusWindow, uiAdapter, uiDeviceDesc,
                               uiFrameBufferFormat, uiDepthStencilFormat, uiPresentationInterval, uiSwapEffect,
                               uiFrameBufferMode, uiBackBufferCount, uiRefreshRate);
    // Handed out without a reference, as the engine does; a failed one is
    // deleted by the pointer that held it.
    auto* pkRenderer = new NiDX9Renderer;
    if (!pkRenderer->Initialize(kParams))
    {
        NiDX9RendererPtr spFailed = pkRenderer;
        return nullptr;
    }
    return pkRenderer;
}

NiDX9Renderer::NiDX9Renderer() = default;

NiDX9Renderer* NiDX9Renderer::GetRenderer()
{
    return s_pkCurrentRenderer.load();
}

// Targets and volume textures may outlive the renderer. Their back pointers are cleared here so
// that their own destructors don't call into a dead object.
NiDX9Renderer::~NiDX9Renderer()
{
    // The exchange writes the value it found into its first argument when the comparison fails, so
    // it needs a variable. The global is cleared only if it still names this renderer; a newer one
    // stays current.
    NiDX9Renderer* pkThis = this;
    s_pkCurrentRenderer.compare_exchange_strong(pkThis, nullptr);
    PurgeAllGeometryData();
    // This comes before the loop: if it drops the last reference, the target's destructor calls
    // ReleaseTarget, which changes m_kTargets and would upset an iteration over it.
    m_spCurrentTarget = nullptr;
    for (NiDX9TextureRenderTarget* pkTarget : m_kTargets)
    {
        pkTarget->m_pkRenderer = nullptr;
        pkTarget->m_uiTarget = 0;
    }
    m_kTargets.clear();
    m_kTextures.clear();
    for (NiDX9Direct3DTexture* pkVolume : m_kVolumes)
    {
        pkVolume->m_pkRenderer = nullptr;
        pkVolume->m_uiHandle = 0;
    }
    m_kVolumes.clear();
}

// Works once per renderer; a later change of parameters goes through Recreate.
bool NiDX9Renderer::Initialize(const CCreationParameters& kParams)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    if (m_pkDevice)
    {
        SetLastErrorString("Creation failed: the renderer is already initialised");
        return false;
    }
    return OpenDevice(kParams);
}

// Opens the new device in a local pointer and takes over the device and its parameters only after
// success. On failure m_pkDevice, m_kParams and the current renderer are as they were before the
// call. The caller must hold the lock.
bool NiDX9Renderer::OpenDevice(const CCreationParameters& kParams)
{
    std::unique_ptr<NiDX9Device> pkDevice = NiDX9Device::CreateFromEnvironment();
    std::string strError;
    // The window is passed on before Open, so the device knows it while it is being opened.
    pkDevice->SetPresentWindow(kParams.m_pDeviceWindow);
    if (!pkDevice->Open(kParams.m_uiWidth, kParams.m_uiHeight, (kParams.m_uiUseFlags & USE_FULLSCREEN) != 0, strError))
    {
        SetLastErrorString(strError);
        return false;
    }
    m_pkDevice = std::move(pkDevice);
    s_pkCurrentRenderer = this;
    m_kParams = kParams;
    // A count of 0 is stored as 1, so readers of the parameters find at least one back buffer.
    if (m_kParams.m_uiBackBufferCount == 0)
        m_kParams.m_uiBackBufferCount = 1;
    // GetPresentRate reads m_kParams, so this has to follow the assignment above.
    m_pkDevice->SetPresentRate(GetPresentRate());
    // A new device knows nothing of the earlier setting; it is handed over again each time one is
    // opened.
    m_pkDevice->SetCallTiming(m_bDeviceCallTiming);
    return true;
}

// Replaces the device by one with new parameters. The steps are: warn the listeners, forget the
// old handles, destroy the old device, open the new one, rebuild textures and targets, then tell
// the listeners. On failure it returns false, yet the renderer still has a device to call.
bool NiDX9Renderer::Recreate(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiUseFlags, void* pWindow,
                             unsigned int uiFrameBufferFormat, unsigned int uiDepthStencilFormat,
                             unsigned int uiPresentationInterval, unsigned int uiSwapEffect,
                             unsigned int uiFrameBufferMode, unsigned int uiBackBufferCount, unsigned int uiRefreshRate)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    // Refused between BeginFrame and EndFrame, where drawing may still rely on handles of the
    // present device.
    if (m_bInFrame)
    {
        SetLastErrorString("Recreation failed: called inside a frame");
        return false;
    }
    // Starting from the old parameters keeps the focus window, adapter and device description,
    // which SetParameters leaves alone.
    CCreationParameters kParams = m_kParams;
    SetParameters(kParams, uiWidth, uiHeight, uiUseFlags, pWindow, uiFrameBufferFormat, uiDepthStencilFormat,
                  uiPresentationInterval, uiSwapEffect, uiFrameBufferMode, uiBackBufferCount, uiRefreshRate);

    // Called while the old device still exists, so listeners can release their objects through it.
    NotifyReset(true);
    // Every device object goes with the old device; the new one gets them
    // all again (textures from their kept pixels, targets empty).
    for (NiDX9TextureRenderTarget* pkTarget : m_kTargets)
        pkTarget->m_uiTarget = 0;
    for (auto& kEntry : m_kTextures)
        kEntry.second.m_uiHandle = 0;
    // Volume textures keep no texels here: their makers restore them.
    for (NiDX9Direct3DTexture* pkVolume : m_kVolumes)
    {
        // With m_pkRenderer null, the texture's destructor won't call back. A maker gets its
        // texture registered again by calling CreateVolumeTextureRendererData, for which the
        // second notification is the earliest fitting moment.
        pkVolume->m_uiHandle = 0;
        pkVolume->m_pkRenderer = nullptr;
    }
    m_kVolumes.clear();
    std::unique_ptr<NiDX9Device> pkOld = std::move(m_pkDevice);
    // The old device is destroyed before the new one is opened, so the two never exist side by
    // side.
    pkOld.reset();
    // From here on the program handles given out earlier no longer match and CProgramProxy treats
    // them as 0. It must happen before the listeners build their programs again in the second
    // notification.
    ++m_uiGeneration;
    bool bOpened = OpenDevice(kParams);
    if (!bOpened)
    {
        // Keep a device that draws nothing so that every call stays safe;
        // the device counts as lost until a later re-creation works.
        std::string strError(GetLastErrorString());
        m_pkDevice = NiDX9Device::CreateNull();
        std::string strIgnored;
        // The null device refuses an empty size, and a zero may be the very reason for the
        // failure. A request for 0 x 600 opens it as 1 x 600.
        m_pkDevice->Open(std::max(1u, uiWidth), std::max(1u, uiHeight), false, strIgnored);
        // Makes sure that the caller reads why the real device failed to open.
        SetLastErrorString(strError);
        m_bDeviceLost = true;
    }
    else
    {
        m_bDeviceLost = false;
        // Only a re-creation that works lifts a refusal set by SimulateDeviceLoss.
        m_bResetFails = false;
    }
    // A failed upload leaves handle 0 in its entry and doesn't stop the others.
    for (auto& kEntry : m_kTextures)
        UploadTexture(kEntry.second);
    for (NiDX9TextureRenderTarget* pkTarget : m_kTargets)
        pkTarget->m_uiTarget = m_pkDevice->CreateTarget(pkTarget->m_uiWidth, pkTarget->m_uiHeight);
    // No earlier target stays bound: drawing starts again on the default frame buffer, and callers
    // must set their target anew.
    m_spCurrentTarget = nullptr;
    m_pkDevice->BindTarget(0);
    ++m_uiResetCounter;
    // Textures and targets have their new handles by now, so listeners may use them.
    NotifyReset(false);
    return bOpened;
}

bool NiDX9Renderer::IsNullDevice() const
{
    return !m_pkDevice || m_pkDevice->IsNull();
}

const char* NiDX9Renderer::GetDeviceDescription() const
{
    return m_pkDevice ? m_pkDevice->GetDescription() : "no device";
}

// Only sets flags; the next BeginFrame acts on them through ResetDevice. With bResetFails true,
// recovery depends on a lost-device callback that re-creates the device.
void NiDX9Renderer::SimulateDeviceLoss(bool bResetFails)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    m_bDeviceLost = true;
    m_bResetFails = bResetFails;
}

// Called from BeginFrame with the lock held and outside a frame, which is why a callback may call
// Recreate from here without being refused or blocking itself.
bool NiDX9Renderer::ResetDevice()
{
    if (m_bResetFails)
    {
        // The reset is refused: the owners may re-create the device.
        bool bRecovered = false;
        // Works on a copy, since a callback may add or remove entries. The call stands to the left
        // of the || below so that every callback runs; the other way round, the first success
        // would skip the rest.
        auto kFuncs = m_kLostFuncs;
        for (auto& kFunc : kFuncs)
            bRecovered = kFunc.first(kFunc.second) || bRecovered;
        // A callback's word is not enough: the device must also have stopped being lost, which a
        // successful Recreate brings about.
        return bRecovered && !m_bDeviceLost;
    }
    NotifyReset(true);
    // Default-pool objects lose their contents on a reset; textures are
    // managed and survive untouched.
    for (NiDX9TextureRenderTarget* pkTarget : m_kTargets)
    {
        // The target objects stay, but get a new device object of the same size. What was drawn
        // into them is gone and has to be drawn again.
        m_pkDevice->DestroyTarget(pkTarget->m_uiTarget);
        pkTarget->m_uiTarget = m_pkDevice->CreateTarget(pkTarget->m_uiWidth, pkTarget->m_uiHeight);
    }
    m_spCurrentTarget = nullptr;
    m_pkDevice->BindTarget(0);
    m_bDeviceLost = false;
    ++m_uiResetCounter;
    NotifyReset(false);
    return true;
}

// A null function is dropped without notice. The same pair may be added twice and is then called
// twice.
template <class Func> static void AddCallback(std::vector<std::pair<Func, void*>>& kList, Func pfnFunc, void* pvData)
{
    if (pfnFunc != nullptr)
        kList.emplace_back(pfnFunc, pvData);
}

template <class Func> static void RemoveCallback(std::vector<std::pair<Func, void*>>& kList, Func pfnFunc, void* pvData)
{
    // Function and data must both match. All equal entries go at once, so one removal undoes
    // repeated additions.
    kList.erase(std::remove(kList.begin(), kList.end(), std::make_pair(pfnFunc, pvData)), kList.end());
}

void NiDX9Renderer::AddLostDeviceNotificationFunc(LostDeviceNotifyFunc pfnFunc, void* pvData)
{
    AddCallback(m_kLostFuncs, pfnFunc, pvData);
}

void NiDX9Renderer::RemoveLostDeviceNotificationFunc(LostDeviceNotifyFunc pfnFunc, void* pvData)
{
    RemoveCallback(m_kLostFuncs, pfnFunc, pvData);
}

void NiDX9Renderer::AddResetNotificationFunc(ResetNotifyFunc pfnFunc, void* pvData)
{
    AddCallback(m_kResetFuncs, pfnFunc, pvData);
}

void NiDX9Renderer::RemoveResetNotificationFunc(ResetNotifyFunc pfnFunc, void* pvData)
{
    RemoveCallback(m_kResetFuncs, pfnFunc, pvData);
}

void NiDX9Renderer::NotifyReset(bool bBeforeReset)
{
    // A copy: a callee may change the list.
    auto kFuncs = m_kResetFuncs;
    for (auto& kFunc : kFuncs)
        kFunc.first(bBeforeReset, kFunc.second);
}

// Returns false, and starts no frame, if one is already open, if there is no device or if a lost
// device can't be recovered. After false the caller must not draw and should try again later.
bool NiDX9Renderer::BeginFrame()
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    if (m_bInFrame || !m_pkDevice)
        return false;
    if (m_bDeviceLost && !ResetDevice())
        return false;
    m_bInFrame = true;
    return true;
}

bool NiDX9Renderer::EndFrame()
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    if (!m_bInFrame)
        return false;
    m_bInFrame = false;
    return true;
}

// Presents only between frames, so EndFrame has to come first. A lost device is not recovered
// here; that waits for the next BeginFrame.
bool NiDX9Renderer::DisplayFrame()
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    if (m_bInFrame || !m_pkDevice || m_bDeviceLost)
        return false;
    WaitForRefresh(true);
    m_pkDevice->Present();
    // Counts presented frames only; refused calls and KeepToFrameRate leave it as it is.
    ++m_uiFrameCount;
    return true;
}

void NiDX9Renderer::KeepToFrameRate()
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    // Nothing is presented: no swap waits for the display, the sleep does.
    WaitForRefresh(false);
}

// Returns frames per second, with 0 meaning no limit. A refresh rate of 0 gives 60, 144 stays 144
// and 5000 is cut to 1000.
unsigned int NiDX9Renderer::GetPresentRate() const
{
    // Frames keep to the refresh rate (60 Hz when none is given), as a
    // presentation interval other than immediate waits for the display.
    constexpr unsigned int PRESENT_INTERVAL_IMMEDIATE = 0x80000000u;
    constexpr unsigned int DEFAULT_REFRESH_RATE = 60;
    if (m_kParams.m_uiPresentationInterval == PRESENT_INTERVAL_IMMEDIATE)
        return 0;
    return m_kParams.m_uiRefreshRate != 0 ? std::min(m_kParams.m_uiRefreshRate, 1000u) : DEFAULT_REFRESH_RATE;
}

void NiDX9Renderer::WaitForRefresh(bool bPresenting)
{
    // Where the device's presenting waits for the display, that is the wait;
    // elsewhere (a driver that does not wait, a window not shown) it is a
    // sleep. A device that shows nothing keeps to the rate too: the game's
    // clock, not its frames, moves a match on, and an unheld loop would burn
    // a core.
    static std::chrono::steady_clock::time_point s_kLastPresent;
    const unsigned int uiRate = GetPresentRate();
    // The test for 0 also guards the division below.
    if (uiRate == 0 || (bPresenting && m_pkDevice && m_pkDevice->IsPresentPaced()))
        return;
    const std::chrono::steady_clock::time_point kBefore = std::chrono::steady_clock::now();
    // The wait runs from the end of the last one: at 60 Hz, 1000000 / 60 gives 16666 microseconds.
    // If that moment has passed because the frame was slow, there is no sleep.
    std::this_thread::sleep_until(s_kLastPresent + std::chrono::microseconds(1000000 / uiRate));
    // The time is taken after waking, not from the planned moment, so an overrun shifts the
    // following frames and isn't made up by shorter ones.
    s_kLastPresent = std::chrono::steady_clock::now();
    m_dFrameWaitSeconds += std::chrono::duration<double>(s_kLastPresent - kBefore).count();
}

// Translates the renderer's flags one by one into the device's, as the two sets need not have the
// same values. Nothing is cleared while the device is lost.
void NiDX9Renderer::ClearBuffer(unsigned int uiMode)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    if (!m_pkDevice || m_bDeviceLost)
        return;
    const float afColor[4] = {m_kBackground.r, m_kBackground.g, m_kBackground.b, m_kBackground.a};
    unsigned int uiFlags = 0;
    if ((uiMode & CLEAR_BACKBUFFER) != 0)
        uiFlags |= NiDX9Device::CLEAR_COLOR;
    if ((uiMode & CLEAR_ZBUFFER) != 0)
        uiFlags |= NiDX9Device::CLEAR_DEPTH;
    if ((uiMode & CLEAR_STENCIL) != 0)
        uiFlags |= NiDX9Device::CLEAR_STENCIL;
    // A depth of 1.0 is the far end of the usual range, so whatever is drawn next lies in front of
    // it.
    m_pkDevice->Clear(afColor, 1.0f, uiFlags);
}

// The caller receives the object without a reference. m_kTargets holds a plain pointer that
// doesn't keep it alive, and the target's destructor takes it off the list.
NiDX9TextureRenderTarget* NiDX9Renderer::CreateRenderTarget(unsigned int uiWidth, unsigned int uiHeight)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    if (!m_pkDevice || uiWidth == 0 || uiHeight == 0 || m_bOutOfVideoMemory)
        return nullptr;
    uint32_t uiTarget = m_pkDevice->CreateTarget(uiWidth, uiHeight);
    if (uiTarget == 0)
        return nullptr;
    auto* pkTarget = new NiDX9TextureRenderTarget;
    pkTarget->m_pkRenderer = this;
    pkTarget->m_uiTarget = uiTarget;
    pkTarget->m_uiWidth = uiWidth;
    pkTarget->m_uiHeight = uiHeight;
    m_kTargets.push_back(pkTarget);
    return pkTarget;
}

void NiDX9Renderer::ReleaseTarget(NiDX9TextureRenderTarget* pkTarget)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    m_kTargets.erase(std::remove(m_kTargets.begin(), m_kTargets.end(), pkTarget), m_kTargets.end());
    // The handle is 0 when the target couldn't be created again after a loss; there is nothing to
    // destroy then.
    if (m_pkDevice && pkTarget->m_uiTarget != 0)
        m_pkDevice->DestroyTarget(pkTarget->m_uiTarget);
}

bool NiDX9Renderer::SetRenderTarget(NiDX9TextureRenderTarget* pkTarget)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    // A handle means something only to the device that made it, so a target of another renderer,
    // or one whose renderer is gone, is refused. Null stands for the default frame buffer.
    if (!m_pkDevice || (pkTarget != nullptr && pkTarget->m_pkRenderer != this))
        return false;
    if (!m_pkDevice->BindTarget(pkTarget != nullptr ? pkTarget->m_uiTarget : 0))
        return false;
    // Stored only after the device has accepted the target, so the member keeps naming the one
    // really bound.
    m_spCurrentTarget = pkTarget;
    return true;
}

// Sends the replacement's pixels if there is one, otherwise the texture's own. It reads the pixels
// already kept in memory, which lets Recreate use it without touching files. The entry's former
// handle isn't destroyed, so callers must pass an entry whose handle is new or already void.
bool NiDX9Renderer::UploadTexture(CTexture& kTexture)
{
    const NiSourceTexture* pkSource = kTexture.m_spReplacement ? kTexture.m_spReplacement : kTexture.m_spTexture;
    const NiSourceTexture::CPixels* pkPixels = pkSource->GetPixels();
    // Four bytes per texel are required: 256 x 256 needs exactly 262144. A compressed texture must
    // pass this too, since its decoded pixels are the fallback. The check keeps the device from
    // reading past the buffer.
    if (pkPixels == nullptr || pkPixels->m_uiWidth == 0 || pkPixels->m_uiHeight == 0 ||
        pkPixels->m_vucRGBA.size() != static_cast<size_t>(pkPixels->m_uiWidth) * pkPixels->m_uiHeight * 4)
        return false;
    // Blocks the device takes stay compressed in its memory; the decoded
    // pixels serve every other device and a refused upload.
    kTexture.m_uiHandle = 0;
    if (pkPixels->m_uiCompression != NiSourceTexture::COMPRESSION_NONE && !pkPixels->m_vucBlocks.empty())
        kTexture.m_uiHandle =
            m_pkDevice->CreateCompressedTexture(pkPixels->m_uiWidth, pkPixels->m_uiHeight, pkPixels->m_uiCompression,
                                                pkPixels->m_vucBlocks.data(), pkPixels->m_vucBlocks.size());
    if (kTexture.m_uiHandle == 0)
        kTexture.m_uiHandle =
            m_pkDevice->CreateTexture(pkPixels->m_uiWidth, pkPixels->m_uiHeight, pkPixels->m_vucRGBA.data());
    return kTexture.m_uiHandle != 0;
}

// Returns true only if the texture's own pixels are on the device. False may still leave something
// to draw, because GetTextureHandle then gives the handle of the replacement.
bool NiDX9Renderer::CreateSourceTextureRendererData(NiSourceTexture* pkTexture)
{
    if (pkTexture == nullptr)
        return false;
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    if (!m_pkDevice)
        return false;
    auto it = m_kTextures.find(pkTexture);
    // A known texture isn't uploaded again. One that shows its replacement still reports false.
    if (it != m_kTextures.end())
        return it->second.m_uiHandle != 0 && it->second.m_spReplacement == nullptr;
    CTexture kTexture;
    kTexture.m_spTexture = pkTexture;
    const bool bRead = pkTexture->LoadPixels();
    if (bRead && UploadTexture(kTexture))
    {
        m_kTextures.emplace(pkTexture, std::move(kTexture));
        return true;
    }
    // Kept with its replacement, so that the failure is told once and the
    // file is not read again at every draw.
    TextureFailureFunc pfnFailure = GetTextureFailureFunc();
    // The handler learns which step failed: TEXTURE_FAILURE_FILE if the pixels couldn't be loaded,
    // TEXTURE_FAILURE_DEVICE if they could but the upload was refused.
    NiTexture* pkReplacement = pfnFailure(pkTexture, bRead ? TEXTURE_FAILURE_DEVICE : TEXTURE_FAILURE_FILE);
    kTexture.m_spReplacement = NiDynamicCast<NiSourceTexture>(pkReplacement);
    // The handler may return null, a texture of another kind, which the cast turns into null, or
    // the failed texture itself. None of these can serve as a replacement.
    if (kTexture.m_spReplacement != nullptr && kTexture.m_spReplacement != pkTexture &&
        kTexture.m_spReplacement->LoadPixels())
        UploadTexture(kTexture);
    else
        kTexture.m_spReplacement = nullptr;
    if (kTexture.m_spReplacement != nullptr)
        m_kTextures.emplace(pkTexture, std::move(kTexture));
    return false;
}

namespace
{
// Shared by all renderers of the process; null means that no handler has been set.
NiDX9Renderer::TextureFailureFunc& TextureFailureHook()
{
    static NiDX9Renderer::TextureFailureFunc s_pfnFunc = nullptr;
    return s_pfnFunc;
}
} // namespace

void NiDX9Renderer::SetTextureFailureFunc(TextureFailureFunc pfnFunc)
{
    TextureFailureHook() = pfnFunc;
}

// Never returns null, so callers can call the result directly. Setting a null handler brings back
// the default.
NiDX9Renderer::TextureFailureFunc NiDX9Renderer::GetTextureFailureFunc()
{
    TextureFailureFunc pfnFunc = TextureFailureHook();
    return pfnFunc != nullptr ? pfnFunc : &DefaultTextureFailureFunc;
}

// Ignores both arguments and gives every failed texture the same image, a magenta and grey
// chequerboard of 8 x 8 texels.
NiTexture* NiDX9Renderer::DefaultTextureFailureFunc(NiTexture*, unsigned int)
{
    // Made once and kept for the process, as the engine keeps its own.
    static const NiSourceTexturePtr s_spReplacement = []
    {
        constexpr uint32_t SIDE = 8;
        NiSourceTexture::CPixels kPixels;
        kPixels.m_uiWidth = SIDE;
        kPixels.m_uiHeight = SIDE;
        kPixels.m_vucRGBA.reserve(SIDE * SIDE * 4);
        for (uint32_t y = 0; y < SIDE; ++y)
            for (uint32_t x = 0; x < SIDE; ++x)
            {
                // Halving the coordinates makes squares of 2 x 2 texels. Texel (0,0) gives 0 and
                // is magenta, (2,0) gives 1 and is grey, (2,2) gives 2 and is magenta again.
                const bool bMagenta = ((x / 2) + (y / 2)) % 2 == 0;
                const uint8_t aucTexel[4] = {uint8_t(bMagenta ? 255 : 128), uint8_t(bMagenta ? 0 : 128),
                                             uint8_t(bMagenta ? 255 : 128), 255};
                kPixels.m_vucRGBA.insert(kPixels.m_vucRGBA.end(), aucTexel, aucTexel + 4);
            }
        NiSourceTexturePtr spTexture = NiSourceTexture::Create("");
        spTexture->SetPixels(std::move(kPixels));
        return spTexture;
    }();
    return s_spReplacement;
}

// Gives 0 for a texture that was never registered. The handle changes when the device is
// re-created, so it should not be stored beyond that.
uint32_t NiDX9Renderer::GetTextureHandle(const NiSourceTexture* pkTexture) const
{
    auto it = m_kTextures.find(pkTexture);
    return it == m_kTextures.end() ? 0 : it->second.m_uiHandle;
}

// Drops the device copy and the entry, so that the next CreateSourceTextureRendererData starts
// afresh, also for a texture that had a replacement.
void NiDX9Renderer::PurgeTexture(NiSourceTexture* pkTexture)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    auto it = m_kTextures.find(pkTexture);
    if (it == m_kTextures.end())
        return;
    if (m_pkDevice)
        m_pkDevice->DestroyTexture(it->second.m_uiHandle);
    m_kTextures.erase(it);
}

// Turns a target, or null for the back buffer, into the device handle and the size that FitRect
// needs. The outputs are set only when it returns true.
bool NiDX9Renderer::ResolveTarget(const NiDX9TextureRenderTarget* pkTarget, uint32_t& uiTarget, unsigned int& uiWidth,
                                  unsigned int& uiHeight) const
{
    if (pkTarget == nullptr)
    {
        uiTarget = 0;
        uiWidth = m_kParams.m_uiWidth;
        uiHeight = m_kParams.m_uiHeight;
        return true;
    }
    if (pkTarget->m_pkRenderer != this || pkTarget->m_uiTarget == 0)
        return false;
    uiTarget = pkTarget->m_uiTarget;
    uiWidth = pkTarget->m_uiWidth;
    uiHeight = pkTarget->m_uiHeight;
    return true;
}

// A null rectangle means the whole surface. Right and bottom are exclusive: on a surface 800 wide,
// 0 to 800 fits and 0 to 801 doesn't. Empty or reversed rectangles are refused, not clipped. The
// tests on left and top run first, so right and bottom are known to be positive when they are cast
// to unsigned.
static bool FitRect(const NiDX9Device::CRect* pkRect, unsigned int uiWidth, unsigned int uiHeight,
                    NiDX9Device::CRect& kOut)
{
    kOut =
        pkRect != nullptr ? *pkRect : NiDX9Device::CRect{0, 0, static_cast<int>(uiWidth), static_cast<int>(uiHeight)};
    return kOut.m_iLeft >= 0 && kOut.m_iTop >= 0 && kOut.m_iLeft < kOut.m_iRight && kOut.m_iTop < kOut.m_iBottom &&
           static_cast<unsigned int>(kOut.m_iRight) <= uiWidth && static_cast<unsigned int>(kOut.m_iBottom) <= uiHeight;
}

bool NiDX9Renderer::StretchRect(NiDX9TextureRenderTarget* pkSource, const NiDX9Device::CRect* pkSourceRect,
                                NiDX9TextureRenderTarget* pkDest, const NiDX9Device::CRect* pkDestRect,
                                unsigned int uiFilter)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    if (!m_pkDevice || m_bDeviceLost || uiFilter > TEXF_LINEAR)
        return false;
    uint32_t uiSource = 0;
    uint32_t uiDest = 0;
    unsigned int auiSize[4] = {};
    NiDX9Device::CRect kSource;
    NiDX9Device::CRect kDest;
    // The order matters: each ResolveTarget fills in the sizes against which the later FitRect
    // calls measure.
    if (!ResolveTarget(pkSource, uiSource, auiSize[0], auiSize[1]) ||
        !ResolveTarget(pkDest, uiDest, auiSize[2], auiSize[3]) ||
        !FitRect(pkSourceRect, auiSize[0], auiSize[1], kSource) || !FitRect(pkDestRect, auiSize[2], auiSize[3], kDest))
        return false;
    return m_pkDevice->StretchRect(uiSource, kSource, uiDest, kDest, uiFilter == TEXF_LINEAR);
}

bool NiDX9Renderer::CreateVolumeTextureRendererData(NiDX9Direct3DTexture* pkTexture, unsigned int uiWidth,
                                                    unsigned int uiHeight, unsigned int uiDepth, const uint8_t* pucRGBA)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    if (!m_pkDevice || pkTexture == nullptr || pucRGBA == nullptr)
        return false;
    const uint32_t uiHandle = m_pkDevice->CreateVolumeTexture(uiWidth, uiHeight, uiDepth, pucRGBA);
    if (uiHandle == 0)
        return false;
    // The new volume is made before the old one is released, so a refused creation leaves the
    // texture as it was. The purge also takes the texture off m_kVolumes, which keeps it from
    // being listed twice.
    PurgeTexture(pkTexture);
    pkTexture->m_uiHandle = uiHandle;
    pkTexture->m_pkRenderer = this;
    m_kVolumes.push_back(pkTexture);
    return true;
}

// Does nothing for a texture this renderer doesn't hold, so a second call is harmless. Clearing
// m_pkRenderer also stops the texture's destructor from calling here again.
void NiDX9Renderer::PurgeTexture(NiDX9Direct3DTexture* pkTexture)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    if (pkTexture == nullptr || pkTexture->m_pkRenderer != this)
        return;
    if (m_pkDevice && pkTexture->m_uiHandle != 0)
        m_pkDevice->DestroyTexture(pkTexture->m_uiHandle);
    pkTexture->m_uiHandle = 0;
    pkTexture->m_pkRenderer = nullptr;
    m_kVolumes.erase(std::remove(m_kVolumes.begin(), m_kVolumes.end(), pkTexture), m_kVolumes.end());
}

bool NiDX9Renderer::SetCursorProperties(unsigned int uiHotX, unsigned int uiHotY,
                                        const NiSourceTexture::CPixels& kPixels)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    // The byte count is checked before the pointer is handed on, as the device gets only width and
    // height to go by. The hot spot is left for the device to judge.
    if (!m_pkDevice || kPixels.m_vucRGBA.size() != size_t(kPixels.m_uiWidth) * kPixels.m_uiHeight * 4 ||
        !m_pkDevice->SetCursorProperties(uiHotX, uiHotY, kPixels.m_uiWidth, kPixels.m_uiHeight,
                                         kPixels.m_vucRGBA.data()))
        return false;
    ++m_uiCursorChanges;
    return true;
}

bool NiDX9Renderer::ShowCursor(bool bShow)
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    if (!m_pkDevice)
        return false;
    m_pkDevice->ShowCursor(bShow);
    return true;
}

// Answers from a fixed list and doesn't ask the device, but without a device no format is
// accepted.
bool NiDX9Renderer::CheckRenderTargetFormat(unsigned int uiD3DFormat) const
{
    return m_pkDevice && (uiD3DFormat == D3DFMT_A8R8G8B8 || uiD3DFormat == D3DFMT_X8R8G8B8);
}

bool NiDX9Renderer::CheckDepthStencilFormat(unsigned int uiD3DFormat) const
{
    return m_pkDevice && (uiD3DFormat == D3DFMT_D24S8 || uiD3DFormat == D3DFMT_D24X8 || uiD3DFormat == D3DFMT_D16);
}

bool NiDX9Renderer::ReadPixels(unsigned int uiX, unsigned int uiY, unsigned int uiWidth, unsigned int uiHeight,
                               std::vector<uint8_t>& vucRGBA) const
{
    return m_pkDevice && !m_bDeviceLost && m_pkDevice->ReadPixels(uiX, uiY, uiWidth, uiHeight, vucRGBA);
}

void NiDX9Renderer::Finish()
{
    std::lock_guard<std::recursive_mutex> kGuard(m_kLock);
    if (m_pkDevice)
        m_pkDevice->Finish();
}

void NiDX9Renderer::SetDeviceCallTiming(bool bOn)
{
    // Remembered even without a device; OpenDevice passes it to the next one.
    m_bDeviceCallTiming = bOn;
    if (m_pkDevice)
        m_pkDevice->SetCallTiming(bOn);
}

double NiDX9Renderer::GetDeviceCallSeconds() const
{
    // The device counts in nanoseconds: 2500000 become 0.0025 seconds.
    return m_pkDevice ? static_cast<double>(m_pkDevice->GetCallNanoseconds()) * 1e-9 : 0.0;
}

double NiDX9Renderer::GetDeviceCallCpuSeconds() const
{
    return m_pkDevice ? static_cast<double>(m_pkDevice->GetCallCpuNanoseconds()) * 1e-9 : 0.0;
}

bool NiDX9Renderer::IsCompressedTexture(uint32_t uiTexture) const
{
    return m_pkDevice && m_pkDevice->IsCompressedTexture(uiTexture);
}

bool NiDX9Renderer::ReadTexture(uint32_t uiTexture, std::vector<uint8_t>& vucRGBA) const
{
    return m_pkDevice && m_pkDevice->ReadTexture(uiTexture, vucRGBA);
}

bool NiDX9Renderer::SetGammaRamp(const uint16_t* pusRamp)
{
    return pusRamp != nullptr && m_pkDevice && m_pkDevice->SetGammaRamp(pusRamp);
}

// Handles carry the device generation in their top byte.
uint32_t NiDX9Renderer::CProgramProxy::Current(uint32_t uiProgram) const
{
    // Generation 1 and device program 5 make the handle 0x01000005. After a re-creation the
    // generation is 2, the top byte no longer matches and the result is 0, so an old handle can't
    // reach a program of the new device that happens to have the same number.
    if ((uiProgram >> 24) != (m_kRenderer.m_uiGeneration & 0xFFu) || !m_kRenderer.m_pkDevice)
        return 0;
    return uiProgram & 0xFFFFFFu;
}

uint32_t NiDX9Renderer::CProgramProxy::CreateProgram(const std::string& strVertex, const std::string& strPixel,
                                                     const std::vector<std::string>& kAttributes, std::string& strLog)
{
    if (!m_kRenderer.m_pkDevice)
        return 0;
    uint32_t uiProgram = m_kRenderer.m_pkDevice->CreateProgram(strVertex, strPixel, kAttributes, strLog);
    if (uiProgram == 0)
        return 0;
    // Only the lower 24 bits are free for the device's own number. A larger one, above 16777215,
    // would run into the generation byte, so the program is given back and the creation fails.
    if (uiProgram > 0xFFFFFFu)
    {
        m_kRenderer.m_pkDevice->DestroyProgram(uiProgram);
        strLog = "too many programs";
        return 0;
    }
    return ((m_kRenderer.m_uiGeneration & 0xFFu) << 24) | uiProgram;
}

void NiDX9Renderer::CProgramProxy::DestroyProgram(uint32_t uiProgram)
{
    // A handle from an earlier device is ignored: its program went with that device.
    if (uint32_t uiName = Current(uiProgram))
        m_kRenderer.m_pkDevice->DestroyProgram(uiName);
}

bool NiDX9Renderer::CProgramProxy::UseProgram(uint32_t uiProgram)
{
    uint32_t uiName = Current(uiProgram);
    return uiName != 0 && m_kRenderer.m_pkDevice->UseProgram(uiName);
}

int NiDX9Renderer::CProgramProxy::GetUniform(uint32_t uiProgram, const std::string& strName)
{
    uint32_t uiName = Current(uiProgram);
    // A stale program gives -1, which SetUniform and SetSampler skip, so callers needn't check
    // each location.
    return uiName == 0 ? -1 : m_kRenderer.m_pkDevice->GetUniform(uiName, strName);
}

void NiDX9Renderer::CProgramProxy::SetUniform(int iLocation, unsigned int uiCount, const float* pfValues)
{
    if (m_kRenderer.m_pkDevice && iLocation >= 0)
        m_kRenderer.m_pkDevice->SetUniform(iLocation, uiCount, pfValues);
}

void NiDX9Renderer::CProgramProxy::SetSampler(int iLocation, unsigned int uiUnit, uint32_t uiTexture)
{
    if (m_kRenderer.m_pkDevice && iLocation >= 0)
        m_kRenderer.m_pkDevice->SetSampler(iLocation, uiUnit, uiTexture);
}
