#include "game/match/controls/ControlPad.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"

namespace Brim {
namespace {

/// From the bottom corner that the pad is anchored to.
constexpr float kHomeInset = 200;

}  // namespace

void ControlPad::Describe(Engine::Type<ControlPad>& type) { type.Field("m_pivot", &ControlPad::m_pivot); }

void ControlPad::Awake() {
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    m_area = GetComponentInParent<ControlsArea>();
}

void ControlPad::MovePadHome() {
    m_pivot->SetAnchoredPosition({m_half == eHalf::Left ? kHomeInset : -kHomeInset, kHomeInset});
}

}  // namespace Brim
