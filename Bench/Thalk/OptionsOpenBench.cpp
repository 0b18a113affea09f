// The options screen opened on CEGUI's null renderer with the generated
// layout, as the top menu opens it: the layout loaded, the audio-video and
// other lists filled and the control list built from the game's own
// key-binding list (every built-in command), then one frame; the screen is
// closed between two openings outside the measure. Budget: under 100 ms.
#include "Thalk/GuiActor/OptionsScreenFixture.h"

#include "Sdk/Data/DataTreeFile.h"
#include "Thalk/UserData/UserData.h"

#include <benchmark/benchmark.h>

namespace
{
class COptionsScene : public OptionsScreenTest::OptionsScreen
{
public:
    void TestBody() override {}

    // The fixture's screen closed, the game's whole binding list written in
    // its place; false when it cannot be written.
    bool Open()
    {
        SetUp();
        if (m_pState == nullptr || !m_pState->CloseOptions(true))
            return false;
        Sdk::CDataTree kDefaults;
        Thalk::CUserData::BuildDefaultUserInputs(kDefaults);
        return Sdk::CDataTreeFile::GetInstance().Save(
            &kDefaults, "UserInputs", nullptr, Sdk::CPath((m_dir / "User/Inputs/UserInputs.xml").string()), -1, false);
    }
    bool Build() { return m_pState->GotoOptions(); }
    void Frame() { GameFrames(1); }
    void Shut() { m_pState->CloseOptions(true); }
    std::size_t Commands() const { return m_pState->GetBindingEntries().size(); }
    void Close() { TearDown(); }
};

void BM_OptionsOpened(benchmark::State& state)
{
    COptionsScene scene;
    if (!scene.Open())
    {
        state.SkipWithError("the options screen did not open");
        return;
    }
    std::size_t uiCommands = 0;
    for (auto _ : state)
    {
        if (!scene.Build())
        {
            state.SkipWithError("the options layout did not load");
            break;
        }
        scene.Frame();
        state.PauseTiming();
        uiCommands = scene.Commands();
        scene.Shut();
        state.ResumeTiming();
    }
    state.counters["commands"] = static_cast<double>(uiCommands);
    scene.Close();
}
BENCHMARK(BM_OptionsOpened)->Unit(benchmark::kMillisecond);
} // namespace
