#pragma once

#include <string>

namespace CEGUI
{
class Window;
}

namespace Gfx
{
namespace Win32
{
class CDX9RenderTarget;
}
} // namespace Gfx

namespace Thalk
{
namespace Gui
{
// "RTTScene_%02d" of the run's counter, which advances only after an image
// was made, so no name is used twice in a run.
std::string MakeRTTImageName(int iIndex);
int GetNextRTTImageIndex();
// Publishes the target's texture in the window as the image
// "<name>/full_image" and returns the name; empty (the counter unchanged)
// when no image could be made.
std::string MakeRTTImage(CEGUI::Window* pWindow, Gfx::Win32::CDX9RenderTarget* pTarget);
// False without window, target or "Image" property; the window is hidden
// until the image is in place.
bool CreateRTTImage(CEGUI::Window* pWindow, Gfx::Win32::CDX9RenderTarget* pTarget, const std::string& strName);
// Points the image at the target's device texture again, after a device
// reset made a new one; nothing when it is the same.
void RefreshRTTImage(const std::string& strName, Gfx::Win32::CDX9RenderTarget* pTarget);
// Withdraws the image and its texture and clears the window's "Image".
void ReleaseRTTImage(CEGUI::Window* pWindow, const std::string& strName);
} // namespace Gui
} // namespace Thalk
