#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/scene/Transform.h"

namespace Engine {

/// Keeps its object turning clockwise, even while the game is paused.
class Spin : public Component {
public:
    static void Describe(Type<Spin>& type) { type.Field("m_degreesPerSecond", &Spin::m_degreesPerSecond); }

private:
    void Update() override {
        m_angle = Repeat(m_angle - m_degreesPerSecond * Time::UnscaledDeltaTime(), 360);
        GetTransform()->SetLocalEulerAngles({0, 0, m_angle});
    }

    float m_degreesPerSecond = 360;
    float m_angle = 0;
};

ENGINE_REGISTER(Spin);

}  // namespace Engine
