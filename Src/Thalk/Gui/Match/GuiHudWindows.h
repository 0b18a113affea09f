#pragma once

#include <CEGUI/Event.h>

#include <string>

namespace CEGUI
{
class Window;
} // namespace CEGUI

// Small window helpers the HUD's buttons and spell shop share.
namespace Thalk::HudWindows
{
// Sets the picture of an older "set:<set> image:<image>" text; an image the
// GUI does not know is reported and not set. An empty text clears it.
void SetImage(CEGUI::Window* pWindow, const std::string& strImage);
// The window's "Image" property ("set/image"); empty without a window.
std::string GetImage(const CEGUI::Window* pWindow);
// Marks a window as an interactive HUD window (the HUD's user string).
void Mark(CEGUI::Window* pWindow);
// The path of a window without the GUI's own root, as the kit names it.
std::string KitName(const CEGUI::Window* pWindow);
// Switches one of the game's input contexts; nothing without the game.
void SetContext(const char* szName, bool bOn);
// The descendant of a window by its path below it; null without a parent.
CEGUI::Window* Child(CEGUI::Window* pParent, const std::string& strPath);
// Draws a window over its siblings, the always-on-top ones aside, without
// activating it nor its parents (moving to front would take the keys from a
// box shown since).
void RaiseAmongSiblings(CEGUI::Window* pWindow);
// Draws a window under all its siblings (the always-on-top ones apart),
// without deactivating its parents: what the scene shows (plates, markers)
// sinks below the HUD's panels.
void SinkAmongSiblings(CEGUI::Window* pWindow);
// Sinks a window now and again whenever the order of its siblings changes
// (one made, raised by a click, sunk with its child, shown again): the
// scene's layer stays under every panel, whatever order they came in. The
// connection ends the watch.
CEGUI::Event::Connection KeepAtBack(CEGUI::Window* pWindow);
} // namespace Thalk::HudWindows
