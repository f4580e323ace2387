/*
 * Runs the game data packer script on small inputs in a temporary folder and checks what it
 * produces or complains of. A test writes JSON pieces under written and generated, calls Pack,
 * then reads the results from out. Each test has its own folder, but successive runs within one
 * test share it.
 */
#include "engine/assets/AssetFolders.h"
#include "engine/core/Json.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/Files.h"
#include "framework/core/encoding/Encryption.h"
#include "tests/support/engine/Required.h"

namespace {

using Engine::Dictionary;

class Packer : public testing::Test {
protected:
    void Write(const char* path, const char* json) {
        ASSERT_TRUE(Engine::WriteFileAtomically(m_folder.Path() / path, json));
    }

    /// Returns the packer's complaint, if it has one.
    std::optional<std::string> Pack() {
        const auto script = canonical(Engine::SourceAssetFolder()).parent_path() / "tools/gamedata/pack.py";
        // The shell takes the arguments after the command as $0 and $1, here the folder and the
        // script. Standard error joins the output so that a complaint can be read; silence gives
        // nullopt.
        const char* command = R"(cd "$0" && python3 "$1" out written generated 2>&1)";
        return Engine::ChildProcess("/bin/sh", {"-c", command, m_folder.Path(), script}).ReadLine(60);
    }

    Engine::Value Read(const char* path) {
        return Tests::ParsedJson(Tests::Required(Engine::ReadFile(m_folder.Path() / path), path));
    }
    // The packed file is a list whose first element carries the compressed content and its
    // version.
    Dictionary Envelope() { return Read("out/shop.json").AsList().At(0).AsDictionary(); }

    Engine::TemporaryFolder m_folder;
};

TEST_F(Packer, MergesAnEntrysPiecesIntoAnEnvelopeWhoseVersionFollowsItsContent) {
    Write("written/shop.json", R"({"packs": [1], "prices": {"gold": 2}})");
    // Lists are joined with the written piece first, and dictionaries are merged key by key.
    Write("generated/shop/more.json", R"({"packs": [2], "prices": {"é": 0.5}})");
    ASSERT_EQ(Pack(), std::nullopt);
    EXPECT_EQ(KW::Encryption::Decompress(Envelope().At("data").AsText()),
              R"({"segment":0,"cohort":"","packs":[1,2],"prices":{"gold":2,"\u00e9":0.5}})");
    const Engine::Value version = Envelope().At("version");
    EXPECT_EQ(Read("out/versions.json"), Engine::Value(Dictionary{{"shop", Dictionary{{"v", version}}}}));

    Write("written/shop.json", "{}");
    ASSERT_EQ(Pack(), std::nullopt);
    EXPECT_NE(Envelope().At("version"), version);
}

TEST_F(Packer, NamesTheFileThatIsWrong) {
    // An unclosed object, a top level that is no object, and a repeated key, which many JSON
    // parsers accept silently.
    for (const char* json : {"{", "[]", R"({"a": 1, "a": 2})"}) {
        Write("written/shop.json", json);
        EXPECT_THAT(Pack().value_or(""), testing::StartsWith("written/shop.json: error:")) << json;
    }
}

}  // namespace
