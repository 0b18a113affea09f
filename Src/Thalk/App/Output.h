#pragma once

#include "Sdk/Common/Output.h"

#include <string>

namespace Thalk
{
// The game's output: every report goes into the game log at the caller's
// source location. An error ends the run while the user interface cannot
// show it yet; once message boxes are on, it raises a yes/no box instead
// and the player decides.
class COutput : public Sdk::CAppOutput
{
public:
    ~COutput() override;

    void End() override;
    void Output(const std::string& strLine) override;
    virtual std::string MessageBoxText(const std::string& strText);
    virtual bool OnMessageBoxYes();
    virtual bool OnMessageBoxNo();

    void SetMessageBoxes(bool bOn) { m_bMessageBoxes = bOn; }
    bool HasMessageBoxes() const { return m_bMessageBoxes; }
    // The box on screen; empty when none is open.
    const std::string& GetMessageBox() const { return m_strMessageBox; }
    void CloseMessageBox() { m_strMessageBox.clear(); }

private:
    void RequestExit();

    bool m_bMessageBoxes = false;
    std::string m_strMessageBox;
};
} // namespace Thalk
