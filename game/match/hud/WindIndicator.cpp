/*
 * Copies the match's wind into the data dictionary on its own object, in the several forms that
 * the view needs. Start publishes it once and then again at each change of play state; without a
 * match it does neither.
 */
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/match/flow/Game.h"

namespace Brim {

/// Shows the wind, which may change with each play.
class WindIndicator final : public Engine::Component {
public:
    static void Describe(Engine::Type<WindIndicator>& type) {
        type.Field("m_degreesPerKeyframe", &WindIndicator::m_degreesPerKeyframe)
            .Field("m_strengthThresholds", &WindIndicator::m_strengthThresholds);
    }

private:
    // Turns the match's wind speed into the figure shown: 3.4 becomes 6.8 and is rounded to 7.
    static constexpr float kMphPerUnit = 2;

    void Start() override {
        if (!Game::Instance()) return;
        Game::Instance()->m_onPlayStateChanged.Add(this, [this](ePlayState, ePlayState) { Refresh(); });
        Refresh();
    }

    void Refresh() const {
        const float direction = Game::Instance()->WindDirection;
        const float speed = Game::Instance()->WindSpeed;
        // Finds the first threshold above the speed, so its position is the number of thresholds
        // reached. With 2, 5 and 8, a speed of 5 gives 2 and a speed of 9 gives 3, one past the
        // last; the view needs one more level than there are thresholds. This relies on their
        // ascending order.
        const auto stronger = std::ranges::find_if(m_strengthThresholds, [speed](int least) { return least > speed; });

        KW::Frontend::UIDataDictionary& variables = *GetComponent<KW::Frontend::UIDataDictionary>();
        variables.SetVariable("wind_direction", direction);
        // The keyframe holds only the size of the angle, and the next variable holds its side: at
        // 22.5 degrees a keyframe, 90 and -90 both give 4.
        variables.SetVariable("wind_keyframe", Engine::RoundToInt(std::abs(direction) / m_degreesPerKeyframe));
        variables.SetVariable("wind_lateral_direction", Engine::Sign(direction));
        variables.SetVariable("wind_speed", speed);
        variables.SetVariable("wind_speed_mph", Engine::RoundToInt(speed * kMphPerUnit));
        variables.SetVariable("wind_strength_index", static_cast<int>(stronger - m_strengthThresholds.begin()));
        // The camera looks along the play.
        variables.SetVariable("wind_screen_direction", direction + (Game::Instance()->PlayDirection.z < 0 ? 180 : 0));
    }

    float m_degreesPerKeyframe = 22.5f;
    std::vector<int> m_strengthThresholds;  ///< Ascending.
};
ENGINE_REGISTER(WindIndicator);

}  // namespace Brim
