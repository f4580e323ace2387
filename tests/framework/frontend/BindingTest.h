/*
 * Gives binding tests a canvas with a dictionary at its root, built from a snippet of layout XML.
 * Load builds it and fills m_root and m_dd, which the other helpers read, so a test must call Load
 * before Set, First, Find or Shown. The texts to localise are installed earlier, in the
 * constructor.
 */
#pragma once

#include "engine/ui/Text.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/localisation/Localization.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/FrameworkTest.h"

namespace Tests {

/// A layout under a dictionary that takes any name, with a few texts to localise.
class BindingTest : public FrameworkTest {
protected:
    BindingTest() {
        KW::Frontend::Localization::Set("en",
                                        Engine::Dictionary{{"TEXT_Hello", "Hello"},
                                                           {"TEXT_Role_QB", "Quarterback"},
                                                           {"TEXT_Pair", "{0} of {1}"},
                                                           {"TEXT_Ends", "Ends in {0}"}},
                                        true);
    }

    void Load(const std::string& content) {
        // A second Load replaces the first layout, so handles taken from the old one must be
        // fetched again.
        if (m_root) m_root->DestroyImmediate();
        m_root = InstantiateXml("<Canvas><UIDataDictionary/>" + content + "</Canvas>");
        m_dd = m_root->GetComponent<KW::Frontend::UIDataDictionary>();
    }
    void Set(std::string_view name, const Engine::Value& value) { m_dd->SetVariable(name, value); }

    /// The first one below the root.
    template <class T>
    Engine::Handle<T> First() const {
        // The search starts at the root's first child, so the layout given to Load needs an object
        // there.
        return m_root->GetTransform()->GetChild(0)->GetComponentInChildren<T>(true);
    }
    Engine::Handle<Engine::SceneObject> Find(std::string_view path) const {
        return m_root->GetTransform()->Find(path)->GetSceneObject();
    }
    std::string Shown() const { return First<Engine::Text>()->PlainText(); }

    Engine::Handle<Engine::SceneObject> m_root;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

}  // namespace Tests
