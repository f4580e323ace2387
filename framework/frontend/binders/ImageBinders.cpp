// Binders that choose the picture of an Image or a RawImage.

#include "engine/assets/Assets.h"
#include "engine/core/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "framework/core/Assert.h"
#include "framework/frontend/binders/IClanIdentity.h"
#include "framework/frontend/binding/ValueListeners.h"
#include "framework/presentation/textures/TextureManager.h"

using namespace Engine;

namespace KW::Frontend {
namespace {

using ManagedTexture = TextureManager::ManagedTexture;

// Null and the empty text both mean that no picture is wanted. The number 0 is not missing, as it
// can be part of a name.
bool IsMissing(const Value& value) { return value.IsNull() || (value.IsText() && value.AsText().empty()); }

}  // namespace

/// Shows sprites and textures alike, on whichever kind of image its object has.
class PictureListener : public UIDataDictionaryListener {
protected:
    void Initialise() override {
        m_image = GetComponent<Image>();
        m_rawImage = GetComponent<RawImage>();
    }

    void SetPicture(const Ref<Sprite>& sprite) const {
        // With both kinds on one object, only the Image gets the picture. A null sprite clears
        // whichever is used.
        if (m_image)
            m_image->SetSprite(sprite);
        else if (m_rawImage)
            m_rawImage->SetTexture(sprite ? sprite->GetTexture() : nullptr);
    }
    /// Also gives the picture's shape to the object's aspect fitter, if it has one.
    void Show(const Ref<Sprite>& sprite) const {
        SetPicture(sprite);
        const auto fitter = GetComponent<AspectRatioFitter>();
        // Width over height, so 200 by 100 gives 2. Without a sprite the fitter keeps its last
        // ratio.
        if (sprite && fitter) fitter->SetAspectRatio(sprite->Size().x / sprite->Size().y);
    }
    void EnableImage(bool enabled) const {
        // Unlike SetPicture, this switches both images when both are there.
        if (m_image) m_image->SetEnabled(enabled);
        if (m_rawImage) m_rawImage->SetEnabled(enabled);
    }

    Handle<Image> m_image;
    Handle<RawImage> m_rawImage;
    int m_loadRequestId = 0;  ///< Counts up, so that a slow load cannot overwrite a later value.
};

// Picks a sprite from an authored table by the value's text, with one default for everything not
// listed.
class DD_SetImageByState final : public PictureListener {
public:
    // One row of the table. It pairs a state with a sprite and holds no colour.
    struct StateAndColor {
        static void Describe(Type<StateAndColor>& type) {
            type.Field("m_state", &StateAndColor::m_state).Field("m_sprite", &StateAndColor::m_sprite);
        }

        std::string m_state;
        Ref<Sprite> m_sprite;
    };

    static void Describe(Type<DD_SetImageByState>& type) {
        type.Base<PictureListener>()
            .Field("m_states", &DD_SetImageByState::m_states)
            .Field("m_defaultSprite", &DD_SetImageByState::m_defaultSprite);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        // A missing value skips the search, so it gets the default even if a row has an empty
        // state.
        const StateAndColor* state = IsMissing(val) ? nullptr : FindState(m_states, val.ToString());
        // A matching row decides even when its sprite is null; the default is only for states that
        // were not found.
        SetPicture(state ? state->m_sprite : m_defaultSprite);
    }

    std::vector<StateAndColor> m_states;
    Ref<Sprite> m_defaultSprite;
};
ENGINE_REGISTER(DD_SetImageByState);

/// Takes the value as part of a name for the texture manager, or of an asset's path when there is no manager.
class NamedPictureListener : public PictureListener {
public:
    static void Describe(Type<NamedPictureListener>& type) {
        type.Base<PictureListener>()
            .Field("m_pathPrefix", &NamedPictureListener::m_pathPrefix)
            .Field("m_pathPostfix", &NamedPictureListener::m_pathPostfix)
            .Field("m_instanceManagedTextures", &NamedPictureListener::m_instanceManagedTextures);
    }

protected:
    /// A value inside an authored folder, which may come from the server, names one picture of that folder and never a
    /// path out of it.
    bool IsRefusedName(const Value& val) const {
        // Without a prefix the value is itself the path, so separators are allowed in it. Values
        // other than text are not checked.
        if (m_pathPrefix.empty() || !val.IsText()) return false;
        const std::string& name = val.AsText();
        // With the prefix "Icons/", "sword" is accepted, while "../sword" and "a/b" are refused
        // for their slash. Dots inside a longer name, as in "a..b", do not matter.
        return name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos;
    }
    // Prefix "Icons/", value "sword" and postfix "_lg" give "Icons/sword_lg".
    std::string PathOf(const Value& val) const { return m_pathPrefix + val.ToString() + m_pathPostfix; }
    std::string TextureNameOf(const Value& val) const {
        // Backslashes are turned first, so that the folder test below needs only one spelling.
        std::string name = Replace(PathOf(val), "\\", "/");
        for (const std::string_view folder : {"Textures/", "/Textures/"}) {
            // The manager is asked for names without this folder: "Textures/Icons/sword" becomes
            // "Icons/sword". Only one leading folder is removed.
            if (name.starts_with(folder)) return name.substr(folder.size());
        }
        return name;
    }
    Ref<Texture> TextureOf(const ManagedTexture& loaded) const {
        // A copy needs readable pixels. Without them the manager's own texture is returned even
        // when copies are asked for.
        const bool copies = m_instanceManagedTextures && loaded.Texture && loaded.Texture->HasPixels();
        return copies ? Texture::FromBitmap(loaded.Texture->Pixels()) : loaded.Texture;
    }

private:
    std::string m_pathPrefix;
    std::string m_pathPostfix;
    bool m_instanceManagedTextures = false;  ///< Shows a copy, which outlasts the manager's texture.
};

/// Shows a sprite, a texture, or the one that the value names.
class DD_SetUIImage final : public NamedPictureListener {
public:
    static void Describe(Type<DD_SetUIImage>& type) {
        type.Base<NamedPictureListener>()
            .Field("m_disableIfNotFound", &DD_SetUIImage::m_disableIfNotFound)
            .Field("m_hideImageIfNotFound", &DD_SetUIImage::m_hideImageIfNotFound)
            .Field("m_defaultImage", &DD_SetUIImage::m_defaultImage);
    }

private:
    void Initialise() override {
        // This override replaces the base's, which finds the images, so it has to be called before
        // they are used.
        PictureListener::Initialise();
        if (m_rawImage && !m_rawImage->GetTexture()) SetPicture(m_defaultImage);
    }
    void OnVariableUpdated(const Value& val) override {
        // Counted before the branches, so that any new value outdates a running load, even one
        // that is missing or needs no load.
        ++m_loadRequestId;
        // The order matters. A missing value reports not found and leaves the picture alone,
        // without trying the default, while a refused name does show it. Sprites and textures are
        // tried before the rest is turned into a name.
        if (IsMissing(val))
            SetFound(false);
        else if (IsRefusedName(val))
            ShowOrDefault(nullptr);
        else if (const auto sprite = val.AsRef<Sprite>())
            ShowOrDefault(sprite);
        else if (const auto texture = val.AsRef<Texture>())
            ShowOrDefault(Sprite::FromTexture(texture));
        else if (TextureManager::Instance())
            Request(TextureNameOf(val));
        else
            ShowOrDefault(Assets::Load<Sprite>(PathOf(val)));
    }

    void Request(const std::string& name) {
        // While the load runs, an Image shows the default or is emptied. A RawImage without a
        // default keeps its old picture, and what SetFound controls stays as it is.
        if (m_image)
            ShowOrDefault(nullptr);
        else if (m_defaultImage)
            SetPicture(m_defaultImage);
        // The id is copied into the callback. If a newer value has raised the counter by the time
        // the load ends, the result is dropped.
        const auto onLoaded = [this, request = m_loadRequestId](const Ref<ManagedTexture>& loaded) {
            if (request == m_loadRequestId) ShowOrDefault(Sprite::FromTexture(TextureOf(*loaded)));
        };
        TextureManager::Instance()->Load(name, {}, false, {this, onLoaded});
    }
    void ShowOrDefault(const Ref<Sprite>& sprite) const {
        Show(sprite ? sprite : m_defaultImage);
        // The default counts as found, so the image is hidden only when there is neither a picture
        // nor a default.
        SetFound(sprite || m_defaultImage);
    }
    void SetFound(bool found) const {
        if (m_disableIfNotFound) m_disableIfNotFound->SetActive(found);
        if (m_hideImageIfNotFound) EnableImage(found);
    }

    Handle<SceneObject> m_disableIfNotFound;
    bool m_hideImageIfNotFound = false;
    Ref<Sprite> m_defaultImage;
};
ENGINE_REGISTER(DD_SetUIImage);

/// Shows a texture, or the one that the value names, which it holds only while it is enabled.
class DD_SetRawImage final : public NamedPictureListener {
public:
    static void Describe(Type<DD_SetRawImage>& type) {
        type.Base<NamedPictureListener>()
            .Field("m_onlySetIfImageReady", &DD_SetRawImage::m_onlySetIfImageReady)
            .Field("m_refCountTextures", &DD_SetRawImage::m_refCountTextures)
            .Field("m_keepInMemory", &DD_SetRawImage::m_keepInMemory)
            .Field("m_defaultTexture", &DD_SetRawImage::m_defaultTexture)
            .Field("m_showDefaultWhileLoading", &DD_SetRawImage::m_showDefaultWhileLoading);
    }

private:
    void Initialise() override {
        PictureListener::Initialise();
        if (!m_rawImage) return Assert::LogError("DD_SetRawImage: no RawImage on " + GetName(), this);
        // Without an authored default, the texture already on the image takes that role. It has to
        // be read here, before a value replaces it.
        if (!m_defaultTexture) m_defaultTexture = m_rawImage->GetTexture();
        if (!m_rawImage->GetTexture()) ShowDefault();
    }
    // Disabling dropped the texture, so the last value is applied anew. A copy is passed because
    // OnVariableUpdated assigns its argument to m_lastValue.
    void OnEnable() override { OnVariableUpdated(Value(m_lastValue)); }
    void OnDisable() override {
        // Outdates a load still under way, whose callback then releases its texture and does not
        // show it on a disabled object.
        ++m_loadRequestId;
        ShowDefault();
        Hold(nullptr);
    }
    void OnVariableUpdated(const Value& val) override {
        m_lastValue = val;
        // A missing value is remembered for the next OnEnable, but the picture, the held texture
        // and a running load all stay as they are.
        if (IsMissing(val)) return;
        ++m_loadRequestId;
        if (IsRefusedName(val)) {
            Hold(nullptr);
            return ShowOrDefault(nullptr);
        }
        if (const auto texture = val.AsRef<Texture>())
            ShowOrDefault(texture);
        else if (TextureManager::Instance())
            Request(TextureNameOf(val));
        else
            ShowOrDefault(Assets::Load<Texture>(PathOf(val)));
    }

    void Request(const std::string& name) {
        const auto manager = TextureManager::Instance();
        if (m_keepInMemory) manager->AddCriticalTexture(name);
        // Asked before Load, which may itself bring the texture in. With m_onlySetIfImageReady on,
        // a texture not yet local is still loaded and held, but the image is not changed by it.
        const bool shows = manager->IsTextureAvailableLocally(name) || !m_onlySetIfImageReady;
        if (m_showDefaultWhileLoading && !manager->IsLoaded(name)) ShowDefault();
        const auto onLoaded = [this, shows, request = m_loadRequestId](const Ref<ManagedTexture>& loaded) {
            // A late result is not passed to Hold, so its reference has to be given back here.
            if (request != m_loadRequestId) return loaded->ReleaseRef();
            Hold(loaded);
            if (shows) ShowOrDefault(TextureOf(*loaded));
        };
        manager->Load(name, {}, m_refCountTextures, {this, onLoaded});
    }
    // All changes to m_managedTexture go through here, so that the previous texture is released
    // when another takes its place. Null only releases.
    void Hold(const Ref<ManagedTexture>& texture) {
        if (m_managedTexture && m_managedTexture != texture) m_managedTexture->ReleaseRef();
        m_managedTexture = texture;
    }
    void ShowOrDefault(const Ref<Texture>& texture) const {
        // Wrapped in a sprite because Show takes one and reads its size for the aspect fitter.
        Show(Sprite::FromTexture(texture ? texture : m_defaultTexture));
    }
    void ShowDefault() const {
        // Sets the texture directly, so the fitter keeps its ratio. Without a default the current
        // picture stays.
        if (m_rawImage && m_defaultTexture) m_rawImage->SetTexture(m_defaultTexture);
    }

    bool m_onlySetIfImageReady = false;  ///< A texture that has to be downloaded is not shown this time.
    bool m_refCountTextures = false;
    bool m_keepInMemory = false;
    Ref<Texture> m_defaultTexture;
    bool m_showDefaultWhileLoading = false;
    Ref<ManagedTexture> m_managedTexture;
    Value m_lastValue;
};
ENGINE_REGISTER(DD_SetRawImage);

/// Shows the avatar of a clan, of an avatar id, or a texture; and a default one while it loads.
class DD_SetClanAvatar final : public PictureListener {
public:
    static void Describe(Type<DD_SetClanAvatar>& type) {
        type.Base<PictureListener>()
            .Field("m_hideImageIfNotFound", &DD_SetClanAvatar::m_hideImageIfNotFound)
            .Field("m_defaultImageName", &DD_SetClanAvatar::m_defaultImageName)
            .Names("texture");
    }

private:
    void Initialise() override {
        PictureListener::Initialise();
        // Requested once at the start. Values may come before it arrives, which m_showsDefault
        // takes care of.
        if (!m_defaultImageName.empty() && TextureManager::Instance())
            TextureManager::Instance()->Load(m_defaultImageName, {}, false, {this, &DD_SetClanAvatar::OnDefaultLoaded});
    }
    void OnVariableUpdated(const Value& val) override {
        ++m_loadRequestId;
        const auto clan = val.AsHandle<IClanIdentity>();
        const auto texture = val.AsRef<Texture>();
        // A clan's record gives its own id; any other value is read as the id itself.
        const std::string id = clan ? clan->ClanId() : val.ToString();
        // A texture is shown directly, and an empty id gives the default. Otherwise the part
        // before the first hyphen names the folder: "eu-42" asks for "CharterLeague/eu/eu-42".
        // Without a hyphen the whole id is used twice, so "lion" gives "CharterLeague/lion/lion".
        if (texture || id.empty())
            ShowOrDefault(texture);
        else if (TextureManager::Instance())
            Request("CharterLeague/" + id.substr(0, id.find('-')) + "/" + id);
    }

    void Request(const std::string& name) {
        ShowOrDefault(nullptr);
        const auto onLoaded = [this, request = m_loadRequestId](const Ref<ManagedTexture>& loaded) {
            if (request == m_loadRequestId) ShowOrDefault(loaded->Texture);
        };
        TextureManager::Instance()->Load(name, {}, false, {this, onLoaded});
    }
    void OnDefaultLoaded(const Ref<ManagedTexture>& loaded) {
        m_defaultImage = loaded->Texture;
        // Redraws only if the default is what should be on show. An avatar already shown is not
        // replaced, and before the first value nothing is drawn.
        if (m_showsDefault) ShowOrDefault(nullptr);
    }
    void ShowOrDefault(const Ref<Texture>& texture) {
        // Noted even while the default itself is still loading, so that OnDefaultLoaded knows to
        // show it.
        m_showsDefault = !texture;
        Show(Sprite::FromTexture(texture ? texture : m_defaultImage));
        // With neither texture the image is disabled; the default's arrival enables it again
        // through OnDefaultLoaded.
        if (m_hideImageIfNotFound) EnableImage(texture || m_defaultImage);
    }

    bool m_hideImageIfNotFound = true;
    std::string m_defaultImageName = "Guilds/lg/Default";
    Ref<Texture> m_defaultImage;
    bool m_showsDefault = false;
};
ENGINE_REGISTER(DD_SetClanAvatar);

}  // namespace KW::Frontend
