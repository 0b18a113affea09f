/*
 * Flattens a hero's reward answer into one numbered map of display lines. Each category name is
 * looked up as a protobuf field by reflection, and the same name then builds the line's name and
 * hint keys and the category sent with a chosen title. One running index spans the categories, so
 * a line's number depends on all the levels before it.
 */
#include "Thalk/Gui/HeroRewardLines.h"

#include "DelvornHeroDialect.pb.h"
#include "Sdk/Common/Output.h"

#include <cmath>

namespace Thalk::HeroRewards
{
const char* const CATEGORIES[CATEGORY_COUNT] = {
    "tutodone",   "hostandplay",     "joinandplay", "gameplayed",     "gamewin",      "gamelose",
    "herokilled", "death",           "distcarried", "consumedpotion", "consumedtrap", "cratedestroy",
    "bombdead",   "critic",          "fumble",      "cowreceive",     "distwalk",     "dooropen",
    "doorclosed", "consecutivekill", "healgiven",   "damagegiven",    "taketreasure", "throwtreasure"};

CLines BuildLines(const GC::Hero::ResponseHeroRewards& kAnswer, bool bNextLevels)
{
    CLines mapLines;
    mapLines[0] = {"reward_None_level_0", "reward_None_hint", 1.0f, 0.0f, "", 0, true};
    std::int32_t iLine = 1;
    const google::protobuf::Descriptor* pDescriptor = kAnswer.GetDescriptor();
    for (const char* szCategory : CATEGORIES)
    {
        const google::protobuf::FieldDescriptor* pField = pDescriptor->FindFieldByName(szCategory);
        // The cast below needs a message field; a name without one adds no line and uses up no
        // index.
        if (pField == nullptr || pField->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE)
            continue;
        // An absent field reads as the default reward: level 0, progress 0.
        const auto& kReward =
            static_cast<const GC::Hero::Reward&>(kAnswer.GetReflection()->GetMessage(kAnswer, pField));
        const float fTarget = std::isfinite(kReward.valuenext()) ? kReward.valuenext() : 0.0f;
        const std::string strHint = std::string("reward_") + szCategory + "_hint";
        std::uint32_t uiLevels = kReward.level();
        if (uiLevels > MAX_LEVEL)
        {
            SDK_WARNING("GUI: reward %s level %u is past the labelled %u", szCategory, uiLevels, MAX_LEVEL);
            // The cap also bounds the loop: a level of 40 gives 32 lines.
            uiLevels = MAX_LEVEL;
        }
        for (std::uint32_t uiLevel = 1; uiLevel <= uiLevels; ++uiLevel)
            mapLines[iLine++] = {std::string("reward_") + szCategory + "_level_" + std::to_string(uiLevel),
                                 strHint,
                                 1.0f,
                                 fTarget,
                                 szCategory,
                                 uiLevel,
                                 true};
        // A negative percentage means no line for a next level, while 0 still gives one with empty
        // progress.
        if (bNextLevels && kReward.percentnext() >= 0)
            // Never choosable, even at 100 %: only reached levels are titles.
            mapLines[iLine++] = {std::string("reward_") + szCategory + "_unknown",
                                 strHint,
                                 static_cast<float>(kReward.percentnext()) * 0.01f,
                                 fTarget,
                                 szCategory,
                                 0,
                                 false};
    }
    return mapLines;
}
} // namespace Thalk::HeroRewards
