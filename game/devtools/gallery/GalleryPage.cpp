#include "game/devtools/gallery/GalleryPage.h"

#include "engine/core/Format.h"
#include "engine/core/Type.h"
#include "engine/scene/SceneObject.h"
#include "framework/frontend/binding/UIDataDictionary.h"

namespace Brim {

using namespace Engine;

void GalleryPage::Describe(Type<GalleryPage>& type) {
    type.Handler("Next", &GalleryPage::Next).Handler("Close", &GalleryPage::Close);
}

void GalleryPage::Start() { Show(0); }

void GalleryPage::Next() { Show((m_index + 1) % SampleCount()); }

void GalleryPage::Close() { GetSceneObject()->Destroy(); }

void GalleryPage::Show(int index) {
    m_index = index;
    auto& variables = *GetComponent<KW::Frontend::UIDataDictionary>();
    variables.SetVariable("sample", Format("Sample {0} of {1}", index + 1, SampleCount()));
    ShowSample(index, variables);
}

}  // namespace Brim
