#pragma once

#include "Sdk/Common/Output.h"

#include <memory>
#include <string>

namespace CEGUI
{
class EventArgs;
} // namespace CEGUI

namespace Thalk
{
class CGuiMessageBoxYesNo;

// The game's output: every report goes into the game log at the caller's
// source location. An error ends the run while the user interface cannot
// show it yet; once message boxes are on, it raises a yes/no box instead
// and the player decides.
class COutput : public Sdk::CAppOutput
{
public:
    COutput();
    ~COutput() override;

    void End() override;
    void Write(const std::string& strText) override;
    void Output(const std::string& strLine) override;
    virtual std::string MessageBoxText(const std::string& strText);
    virtual bool OnMessageBoxYes();
    virtual bool OnMessageBoxNo();
    bool OnBoxYes(const CEGUI::EventArgs&) { return OnMessageBoxYes(); }
    bool OnBoxNo(const CEGUI::EventArgs&) { return OnMessageBoxNo(); }

    void SetMessageBoxes(bool bOn) { m_bMessageBoxes = bOn; }
    bool HasMessageBoxes() const { return m_bMessageBoxes; }
    // The text of the box on screen; empty when none is open.
    const std::string& GetMessageBox() const { return m_strMessageBox; }
    CGuiMessageBoxYesNo* GetMessageBoxWindow() const { return m_pBox.get(); }
    // Hides, releases and deletes the box.
    void CloseMessageBox();

private:
    void RequestExit();
    void OpenMessageBox(const std::string& strText);

    bool m_bMessageBoxes = false;
    std::string m_strMessageBox;
    std::unique_ptr<CGuiMessageBoxYesNo> m_pBox;
    // The report as written, without the log line's level prefix: the box
    // says the level in the player's language itself.
    std::string m_strText;
    // An error reported while a box opens waits for the next one.
    bool m_bOpeningBox = false;
};
} // namespace Thalk
