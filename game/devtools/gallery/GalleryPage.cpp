/*
 * Steps a page through its samples: Show stores the index, writes the counter text, then lets the
 * subclass fill the same dictionary. Start shows sample 0 and Next moves on, wrapping at the end.
 */
#include "game/devtools/gallery/GalleryPage.h"

#include "engine/core/Format.h"
#include "engine/core/Type.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreenManager.h"

namespace Brim {

using namespace Engine;

void GalleryPage::Describe(Type<GalleryPage>& type) {
    type.Handler("Next", &GalleryPage::Next).Handler("Close", &GalleryPage::Close);
}

void GalleryPage::Start() { Show(0); }

void GalleryPage::LateUpdate() {
    // A question that a sample puts through the game's own dialog must be seen and answered over the page.
    constexpr int kOverEverything = 900000;
    const auto screens = KW::Frontend::FEScreenManager::Instance();
    const bool asking = screens && screens->IsScreenOnStack("ConfirmationDialog");
    // Set every frame, so the page comes back to the front by itself once the dialog leaves the
    // stack.
    if (const auto canvas = GetComponentInParent<Canvas>()) canvas->sortingOrder = asking ? -1 : kOverEverything;
}

// With three samples, index 2 gives (2 + 1) % 3 = 0. An override of SampleCount must return at
// least 1, or this divides by zero.
void GalleryPage::Next() { Show((m_index + 1) % SampleCount()); }

void GalleryPage::Close() { GetSceneObject()->Destroy(); }

void GalleryPage::Show(int index) {
    m_index = index;
    auto& variables = *GetComponent<KW::Frontend::UIDataDictionary>();
    variables.SetVariable("sample", Format("Sample {0} of {1}", index + 1, SampleCount()));
    ShowSample(index, variables);
}

}  // namespace Brim
