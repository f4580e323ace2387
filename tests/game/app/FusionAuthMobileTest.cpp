/*
 * Drives the phone's sign-in worker against a web view that only records. The fixture starts a
 * sign-in before each of its tests; the worker gets its page from the fake view, and the test then
 * plays the part of the page and the user by raising the callbacks that the worker handed over.
 * What the worker did is read from the fake's hook, loaded addresses and scripts, and what it
 * answered from a list of answers. The last test does without the fixture, because there the view
 * must fail before the sign-in begins.
 */
#include "game/app/account/FusionAuth_Mobile.h"

#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "framework/core/http/HttpUtils.h"
#include "tests/support/framework/FrameworkTest.h"

namespace Tests {
namespace {

using Brim::FusionAuth_Mobile;
using Brim::IWebView;

/// A phone's web view that only remembers what it was asked to do.
class FakeWebView final : public Engine::Object, public IWebView {
public:
    // The page writes into its owner through a reference, so the fake must outlive it. The records
    // stay with the owner and can still be read once the page is gone.
    struct Page final : View {
        explicit Page(FakeWebView& owner) : owner(owner) {}
        ~Page() override { owner.open = nullptr; }
        void SetNavigationHook(const std::string& pattern) override { owner.hook = pattern; }
        void SetTextZoom(int) override {}
        void SetVisible(bool) override {}
        void LoadURL(const std::string& url) override { owner.loaded.push_back(url); }
        void EvaluateJS(const std::string& script) override { owner.scripts.push_back(script); }
        bool CanGoBack() const override { return false; }
        void GoBack() override {}
        FakeWebView& owner;
    };

    // A null page stands for a platform that cannot show one; the callbacks are then left as they
    // were. Otherwise the caller owns the page and the fake keeps a plain pointer, which the
    // page's destructor clears.
    std::unique_ptr<View> Create(const Options&, Callbacks given) override {
        if (cannotShow) return nullptr;
        callbacks = std::move(given);
        auto page = std::make_unique<Page>(*this);
        open = page.get();
        return page;
    }

    bool cannotShow = false;
    Callbacks callbacks;
    Page* open = nullptr;
    std::string hook;
    std::vector<std::string> loaded;
    std::vector<std::string> scripts;

private:
    // No test hands the view to the worker: it is offered here, as it is made, so a phone must
    // exist before SignIn is called.
    void OnCreated() override { Provide(); }
};

class PhoneSignIn : public FrameworkTest {
protected:
    PhoneSignIn() {
        m_worker.Init("https://identity.example/", "brim-phone", 8166);
        m_worker.SignIn(
            Engine::Callback<Answer>::Unowned([this](const Answer& answer) { m_answers.push_back(answer); }));
    }
    // Reads the state from the first address loaded, so it belongs to the sign-in that the
    // constructor began and not to a later one.
    std::string State() const { return KW::HttpUtils::GetQueryValue(m_phone->loaded.at(0), "state"); }

    using Answer = FusionAuth_Mobile::Answer;
    // Declared before the worker, so that it exists when the constructor signs in and is destroyed
    // after the worker and the page that points back to it.
    Engine::Ref<FakeWebView> m_phone = Engine::Make<FakeWebView>();
    FusionAuth_Mobile m_worker;
    std::vector<Answer> m_answers;
};

TEST_F(PhoneSignIn, TheServiceSendsTheViewBackToTheAppsAddressWithTheCode) {
    ASSERT_TRUE(m_worker.HasWebView());
    EXPECT_EQ(m_phone->hook, "^orvane://*");
    ASSERT_EQ(m_phone->loaded.size(), 1u);
    EXPECT_TRUE(m_phone->loaded[0].starts_with("https://identity.example/oauth2/authorize?client_id=brim-phone"));
    EXPECT_EQ(KW::HttpUtils::GetQueryValue(m_phone->loaded[0], "redirect_uri"), "orvane://auth");

    m_phone->callbacks.onLoaded("https://identity.example/oauth2/authorize");
    EXPECT_EQ(m_phone->scripts.size(), 1u) << "another page asks for the browser's name";
    EXPECT_TRUE(m_answers.empty());

    m_phone->callbacks.onHooked("orvane://auth?code=abc&state=" + State());
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].code, "abc");
    EXPECT_FALSE(m_worker.HasWebView());
}

TEST_F(PhoneSignIn, AnAnswerWithoutAnOwnCodeLeavesTheViewOpenForAnotherTry) {
    // The first address has no code at all; the second has one, but with a state that is not this
    // sign-in's. Both give an answer with an empty code.
    for (const std::string url : {"orvane://auth", "orvane://auth?code=abc&state=other"}) {
        m_phone->callbacks.onHooked(url);
        EXPECT_TRUE(m_worker.HasWebView()) << url;
    }
    ASSERT_EQ(m_answers.size(), 2u);
    EXPECT_EQ(m_answers[1].code, "");
    // The state survives the two refusals, so the same sign-in can still succeed.
    m_phone->callbacks.onHooked("orvane://auth?code=def&state=" + State());
    EXPECT_EQ(m_answers.back().code, "def");
}

TEST_F(PhoneSignIn, AViewThatTheUserClosesEndsTheSignInAsCancelledOnce) {
    m_phone->callbacks.onClosed("https://identity.example/oauth2/authorize");
    ASSERT_EQ(m_answers.size(), 1u);
    EXPECT_EQ(m_answers[0].error, "login_cancelled");
    EXPECT_FALSE(m_worker.HasWebView());

    // After an answer without a code, which the caller has heard, closing says nothing more.
    m_worker.SignIn(Engine::Callback<Answer>::Unowned([this](const Answer& answer) { m_answers.push_back(answer); }));
    // This error is the second answer in the list; the closing that follows must not add a third.
    m_phone->callbacks.onHooked("orvane://auth?error=login_cancelled");
    m_phone->callbacks.onClosed("https://identity.example/oauth2/authorize");
    EXPECT_EQ(m_answers.size(), 2u);
    EXPECT_FALSE(m_worker.HasWebView());
}

TEST_F(PhoneSignIn, APackedPageIsCopiedWithItsScriptAndOpenedFromTheDataFolder) {
    Engine::TemporaryFolder packed;
    ASSERT_TRUE(Engine::WriteFileAtomically(packed.Path() / "help page.html", "<p>Help</p>"));
    ASSERT_TRUE(Engine::WriteFileAtomically(packed.Path() / "help page.js", "let x = 1;"));
    m_worker.OpenPage("help page.html", packed.Path());
    // The blank in the name is escaped in the address only; the copied file keeps it.
    EXPECT_EQ(m_phone->loaded.back(),
              "file://" + Engine::Replace((Engine::DataFolder() / "help page.html").string(), " ", "%20"));
    EXPECT_EQ(Engine::ReadFile(Engine::DataFolder() / "help page.js"), "let x = 1;");
    const size_t before = m_phone->loaded.size();
    m_worker.OpenPage("../secret.html", packed.Path());
    EXPECT_EQ(m_phone->loaded.size(), before) << "a name that climbs out of the folder opens nothing";
}

using PhoneWithoutAView = FrameworkTest;

TEST_F(PhoneWithoutAView, TheSignInEndsAtOnceWithAnErrorWhenThePlatformCannotShowThePage) {
    const auto phone = Engine::Make<FakeWebView>();
    phone->cannotShow = true;
    FusionAuth_Mobile worker;
    worker.Init("https://identity.example/", "brim-phone", 8166);
    std::vector<FusionAuth_Mobile::Answer> answers;
    // No frame is stepped after this call, so the error has to be given before SignIn returns.
    worker.SignIn(Engine::Callback<FusionAuth_Mobile::Answer>::Unowned(
        [&](const FusionAuth_Mobile::Answer& answer) { answers.push_back(answer); }));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].error, "no_web_view");
    EXPECT_FALSE(worker.HasWebView());
}

}  // namespace
}  // namespace Tests
