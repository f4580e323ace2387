// A typing filter of the framework on a text field of the developers' gallery, for filters that no screen of the game
// uses itself.

#include "engine/core/Type.h"
#include "engine/ui/controls/InputField.h"
#include "framework/core/utils/StringUtils.h"

namespace Brim {
namespace {

using Engine::InputField;

ENGINE_ENUM(eGalleryFilter, AccountName, Punctuation);

/// Gives the text field below it the filter it names: an account's name, or free text with punctuation.
class GalleryInputFilter final : public Engine::Component {
public:
    static void Describe(Engine::Type<GalleryInputFilter>& type) {
        type.Field("filter", &GalleryInputFilter::m_filter);
    }

private:
    static constexpr int kPunctuatedLength = 24;

    void Awake() override {
        const Engine::Handle<InputField> field = GetComponentInChildren<InputField>(true);
        if (!field) return;
        if (m_filter == eGalleryFilter::AccountName) {
            field->onValidateInput = KW::StringUtils::ValidateAccountCreationNameAndPassword;
        } else {
            field->onValidateInput = [](const std::string& text, int index, char32_t character) {
                return KW::StringUtils::ValidateTextInput(text, index, character, kPunctuatedLength, true, false);
            };
        }
    }

    eGalleryFilter m_filter = eGalleryFilter::AccountName;
};
ENGINE_REGISTER(GalleryInputFilter);

}  // namespace
}  // namespace Brim
