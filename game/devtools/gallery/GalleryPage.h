#pragma once

#include <string>

#include "engine/core/Value.h"
#include "engine/scene/Component.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// The root of a page of the developers' gallery (assets/GalleryPages/), which shows the framework's general pieces at
/// work on made-up values. Each page steps through a few sets of values: the first when it opens, the next on
/// "Next sample". Its title bar's back button closes it.
class GalleryPage : public Engine::Component {
public:
    static void Describe(Engine::Type<GalleryPage>& type);

    int SampleIndex() const { return m_index; }
    void Next();
    void Close();

protected:
    virtual int SampleCount() const { return 3; }
    /// Sets the page's variables for the sample of that index, from 0.
    virtual void ShowSample(int index, KW::Frontend::UIDataDictionary& variables) = 0;

private:
    void Start() override;
    void LateUpdate() override;
    void Show(int index);

    int m_index = 0;
};

}  // namespace Brim
