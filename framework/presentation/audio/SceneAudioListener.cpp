#include "framework/presentation/audio/SceneAudioListener.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Global.h"
#include "engine/core/Type.h"

namespace KW::Audio {
namespace {

Engine::Global<Engine::Handle<SceneAudioListener>> g_instance;

}  // namespace

ENGINE_REGISTER(SceneAudioListener);

void SceneAudioListener::Describe(Engine::Type<SceneAudioListener>& type) {
    type.Field("m_target", &SceneAudioListener::m_target);
}

Engine::Handle<SceneAudioListener> SceneAudioListener::Instance() { return *g_instance; }

void SceneAudioListener::OnEnable() { *g_instance = this; }

void SceneAudioListener::LateUpdate() {
    // Where the match is heard from matters only while a device can sound it.
    if (Engine::AudioOutput::IsOpen()) ForceUpdate();
}

void SceneAudioListener::ForceUpdate() {
    if (m_target) GetTransform()->SetPosition(m_target->Position());
}

}  // namespace KW::Audio
