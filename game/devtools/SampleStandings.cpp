/*
 * Feeds a sample screen with a long generated table, its row count and a banner. Awake gives the
 * texture manager its source, which the banner load needs later. Activating the screen publishes
 * the variables and asks for the banner, whose callback adds its width.
 */
#include "engine/core/Format.h"
#include "engine/core/Type.h"
#include "engine/render/Texture.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/presentation/textures/TextureManager.h"
#include "framework/server/ServerSettings.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

/// Fills the page that docs/adding-a-screen.md explains and tests/journeys/frontend.drive walks through.
class SampleStandings final : public Component, public IScreenActivatedHandler {
public:
    void OnScreenActivated() override {
        List clubs;
        for (int rank = 1; rank <= ClubCount; ++rank) {
            // Points fall by 3 with each rank: rank 1 has 15000 and rank 5000 has 3.
            clubs.Add(Dictionary{{"name", Format("Club #{0}", rank)}, {"points", 3 * (ClubCount + 1 - rank)}});
        }
        Variables().SetVariables({{"clubs", clubs}, {"count", ClubCount}, {"banner", Banner}});
        TextureManager::Instance()->Load(Banner, "", false, {this, &SampleStandings::OnBannerLoaded});
    }

private:
    static constexpr int ClubCount = 5000;
    static constexpr const char* Banner = "Sample/Banner";

    /// In the game this is done by the game data, which the sample does without.
    void Awake() override {
        TextureManager::Instance()->Init(
            {{"default", KW::Server::ServerSettings::GetServerURL() + "content/Textures/"}});
    }

    // A UIDataDictionary must sit on the same object as this component.
    UIDataDictionary& Variables() const { return *GetComponent<UIDataDictionary>(); }

    void OnBannerLoaded(const Ref<TextureManager::ManagedTexture>& banner) {
        // Without a texture, banner_width is left as it was.
        if (banner->Texture) Variables().SetVariable("banner_width", banner->Texture->Width());
    }
};
ENGINE_REGISTER(SampleStandings);

}  // namespace Brim
