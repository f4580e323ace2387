// The sample values of the gallery's pages, one class a page.

#include "engine/anim/Animator.h"
#include "engine/assets/Theme.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/core/DictSerialiser.h"
#include "framework/frontend/binding/FsmDictionaryUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/presentation/textures/ManagedRawImage.h"
#include "framework/server/LinearKeyValueGraph.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "framework/server/analytics/trackers/GameEventTracker.h"
#include "game/devtools/gallery/GalleryPage.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;

namespace {

List Names(std::initializer_list<const char*> names) {
    List list;
    for (const char* name : names) list.Add(name);
    return list;
}

/// The dictionary of a part of the page that keeps its own, so that it can start without a value.
UIDataDictionary& Inner(const Component& page, std::string_view part) {
    // Parts are told apart by the name of their dictionary, and the first match is returned. A
    // page without such a part ends in the exception below, so a renamed part shows up at once.
    for (const auto& dictionary : page.GetComponentsInChildren<UIDataDictionary>(true)) {
        if (dictionary->GetName() == part) return *dictionary;
    }
    throw std::out_of_range(Format("The gallery page has no part {0}", part));
}

}  // namespace

ENGINE_REGISTER(GalleryPage);

// The values stand in arrays with one entry per sample, read with at(index). They must keep as
// many entries as SampleCount returns, here the default of 3, because at throws when the index
// runs past the end.
class ActivationGallery final : public GalleryPage {
    void ShowSample(int index, UIDataDictionary& variables) override {
        static const std::array<List, 3> Lineups{Names({"Halloran"}), Names({"Halloran", "Okafor", "Reyes", "Lund"}),
                                                 Names({"Okafor", "Reyes"})};
        // The last sample has no roles at all, so the page is also seen with an empty list.
        static const std::array<List, 3> Roles{Names({"QB"}), Names({"WR", "RB"}), List()};
        // The size is taken from the list itself, so lineup_size follows any change to the names:
        // 1, 4 and 2 for the three samples.
        const List& lineup = Lineups.at(index);
        variables.SetVariables(
            {{"stars", std::array{1, 3, 4}.at(index)},
             {"pips", std::array{2, 4, 6}.at(index)},
             {"lineup", lineup},
             {"lineup_size", Format("{0}", lineup.Count())},
             {"roles", Roles.at(index)},
             {"edition", std::array{"AllStars", "Nobody", "PrimeTime"}.at(index)},
             {"weather", std::array{"Rain", "Clear", "Rain"}.at(index)},
             {"rating", std::array{95.0F, 80.0F, 60.0F}.at(index)},
             {"point", std::array{Vector2(0.5F), Vector2(1.2F, 0.5F), Vector2(-0.3F, 1.4F)}.at(index)}});
        // Sample 0 leaves the part's own dictionary alone, so a freshly opened page shows it
        // before its value has come. Samples 1 and 2 set the value, and nothing here takes it out
        // again when the page wraps round.
        if (index > 0) Inner(*this, "Arrival").SetVariable("kickoff", "19:30");
    }
};
ENGINE_REGISTER(ActivationGallery);

class TransformGallery final : public GalleryPage {
    void ShowSample(int index, UIDataDictionary& variables) override {
        // The first two spots lie within 0 to 1 on both axes. The last, (1.4, -0.2), lies outside
        // on both, to try a position beyond the range.
        variables.SetVariables(
            {{"level", std::array{0.0F, 0.5F, 1.0F}.at(index)},
             {"amount", std::array{0, 2, 4}.at(index)},
             {"size_mode", std::array{"Small", "Normal", "Big"}.at(index)},
             {"side", std::array{"Left", "Middle", "Right"}.at(index)},
             {"spot", std::array{Vector2(0.1F, 0.2F), Vector2(0.5F), Vector2(1.4F, -0.2F)}.at(index)}});
    }
};
ENGINE_REGISTER(TransformGallery);

class ScrollGallery final : public GalleryPage {
    void ShowSample(int index, UIDataDictionary& variables) override {
        static constexpr std::array Clubs{"Ironline",      "Harbour Hawks", "Redzone Rovers",  "Blitz Street",
                                          "Long Snappers", "Cinder Bay",    "Northern Lights", "Gridiron Gulls",
                                          "Anvils",        "Embers",        "Quarry Kings",    "Last Place"};
        // Counted from 0, while the titles count from 1: sample 0 marks index 2, which reads "3.
        // Redzone Rovers".
        const int current = std::array{2, 10, 6}.at(index);
        List standings;
        // Points fall by 3 a rank, from 3 * (12 - 0) = 36 for the first club to 3 * (12 - 11) = 3
        // for the last. Just one row gets a true "current", as long as the index above stays below
        // the number of clubs.
        for (int rank = 0; rank < std::ssize(Clubs); ++rank)
            standings.Add(Dictionary{{"name", Format("{0}. {1}", rank + 1, Clubs.at(rank))},
                                     {"points", 3 * (std::ssize(Clubs) - rank)},
                                     {"current", rank == current}});
        // last_club is an index, not a count: 11 for the twelve clubs. It is worked out from the
        // array, so adding a club keeps it right.
        variables.SetVariables({{"reel", index},
                                {"week", std::array{"Week3", "Week6", "Week4"}.at(index)},
                                {"standings", standings},
                                {"last_club", std::ssize(Clubs) - 1}});
    }
};
ENGINE_REGISTER(ScrollGallery);

class ColourGallery final : public GalleryPage {
    void ShowSample(int index, UIDataDictionary& variables) override {
        const auto squad = [](const char* name, int players) {
            return Dictionary{{"name", name}, {"players", players}};
        };
        // Built once, on the first sample shown, and kept for later ones. The lists hold two,
        // three and one squads, so a step to the next sample both adds and removes entries.
        static const std::array<List, 3> Squads{
            List{squad("Offence", 11), squad("Defence", 11)},
            List{squad("Offence", 11), squad("Defence", 11), squad("Kickers", 3)},
            List{squad("Practice", 45)},
        };
        // The rival stays at 17 while the score goes through 24, 17 and 10, which covers above,
        // equal and below. The result text is set on its own and is not worked out from the two
        // scores.
        variables.SetVariables(
            {{"fade", std::array{0.25F, 0.6F, 1.0F}.at(index)},
             {"outline", std::array{Color(1, 0.3F, 0.37F), Color(0.25F, 0.66F, 1), Color(1, 0.77F, 0.2F)}.at(index)},
             {"result", std::array{"Won", "Lost", "Drawn"}.at(index)},
             {"tier", std::array{"Gold", "Bronze", "Silver"}.at(index)},
             {"rival", 17},
             {"score", std::array{24, 17, 10}.at(index)},
             {"edition", std::array{"AllStars", "Nobody", "PrimeTime"}.at(index)},
             {"refresh", index},
             {"xp", std::array{150, 620, 1000}.at(index)},
             {"squads", Squads.at(index)}});
    }
};
ENGINE_REGISTER(ColourGallery);

/// A slot of a gallery page that a list is dealt to: it shows its pick, or that it is open.
class GallerySlot final : public Component, public KW::Frontend::IGridPopulatorItem {
public:
    void OnInitItem(int index, const Value& data) override {
        // Data that is not a dictionary marks the slot as open, and index 0 then reads "Slot 1".
        // Both kinds of dictionary carry the same two keys, so a slot that held a pick and is now
        // open keeps nothing of the old one. A new key must go into both.
        const Dictionary open{{"name", "Open"}, {"round", Format("Slot {0}", index + 1)}};
        GetComponent<UIDataDictionary>()->SetVariables(data.IsDictionary() ? data.AsDictionary() : open);
    }
};
ENGINE_REGISTER(GallerySlot);

class ControlGallery final : public GalleryPage {
    void ShowSample(int index, UIDataDictionary& variables) override {
        const auto pick = [](const char* name, int round) {
            return Dictionary{{"name", name}, {"round", Format("Round {0}", round)}};
        };
        // One, four and two picks, so that the slots are seen filled to different degrees from
        // sample to sample.
        static const std::array<List, 3> Picks{
            List{pick("D. Halloran", 1)},
            List{pick("D. Halloran", 1), pick("T. Okafor", 2), pick("M. Reyes", 3), pick("J. Lund", 4)},
            List{pick("T. Okafor", 2), pick("J. Lund", 4)},
        };
        // Each flag is false in a different sample: has_fuel in 0, clip in 1 and has_lineup in 2.
        // front_card alternates between the two cards, as 0, 1, 0.
        variables.SetVariables({{"has_lineup", index != 2},
                                {"has_fuel", index != 0},
                                {"clip", index != 1},
                                {"front_card", index % 2},
                                {"headline", std::array{"Derby day", "Last match of the season", "Final"}.at(index)},
                                {"picks", Picks.at(index)},
                                {"phase", std::array{"Camp", "Season", "Preseason"}.at(index)}});
        variables.SetVariable("checks", index);

        // The game switches no stream on: the page does, in any letter case, and shows what reaches analytics.
        const char* streams = std::array{"Gallery, drills", "drills", " GALLERY "}.at(index);
        KW::GameEventTracker::SetEnabledStreams(streams);
        // The event text goes back to its waiting state with each sample, so a line logged under
        // the previous streams is not taken for one of these.
        variables.SetVariables({{"streams", streams}, {"game_event", "Nothing logged yet."}});
        // ShowSample runs again at each step, but the handler must be added once. Without the
        // flag, three steps would leave three handlers that all write the same text.
        if (!m_listening) {
            m_listening = true;
            KW::CoreAnalytics::OnLog().Add(this, [this](const std::string& id, const Dictionary& fields) {
                // The log carries other events too, so just those named game_events whose area is
                // "Gallery" reach the page.
                if (id != "game_events" || fields.Get("area").ToString() != "Gallery") return;
                std::string text = "Logged game_events:";
                // Each field is appended as key=value after a space. An event with the area alone
                // would read "Logged game_events: area=Gallery".
                for (const auto& [key, value] : fields) text += Format(" {0}={1}", key, value.ToString());
                // The dictionary is fetched anew because the handler outlives this call, and the
                // variables reference is not captured.
                GetComponent<UIDataDictionary>()->SetVariable("game_event", text);
            });
        }
    }

    bool m_listening = false;
};
ENGINE_REGISTER(ControlGallery);

class TweenerGallery final : public GalleryPage {
    void ShowSample(int index, UIDataDictionary& variables) override {
        // The deadline is a moment on the clock, not a length of time: shown at 100 seconds,
        // sample 0 gets 103. It is worked out at each showing, so coming back to a sample starts a
        // fresh countdown.
        variables.SetVariables({{"goals", std::array{1, 2, 3}.at(index)},
                                {"deadline", static_cast<float>(Time::Now()) + std::array{3.0F, 6.0F, 1.5F}.at(index)},
                                {"progress", std::array{0.1F, 0.5F, 0.9F}.at(index)},
                                {"mood", std::array{"Calm", "Tense", "Frantic"}.at(index)},
                                {"spin_time", std::array{3.0F, 1.0F, 0.4F}.at(index)},
                                {"stagger", std::array{0.1F, 0.2F, 0.05F}.at(index)},
                                {"broadcast", std::array{"Live", "Off", "Live"}.at(index)},
                                {"charge", std::array{0.2F, 0.6F, 1.0F}.at(index)}});

        // As an entry of game data would carry it.
        KW::DictReader data(R"({"levels":[{"key":1,"val":0},{"key":5,"val":1000},{"key":10,"val":4000}]})");
        KW::LinearKeyValueGraph levels;
        levels.Serialise("levels", data);
        // Level 3 falls between the keys 1 and 5, level 5 is a key itself, and level 12 lies past
        // the last key, 10.
        const int level = std::array{3, 5, 12}.at(index);
        // The way back is tried at the same kinds of place: 2600 lies between the values 1000 and
        // 4000, 999 is one short of a value, and 9000 is above the highest.
        const int experience = std::array{2600, 999, 9000}.at(index);
        variables.SetVariables(
            {{"curve_level", Format("Level {0} needs {1} XP.", level, levels.Evaluate(static_cast<float>(level)))},
             {"curve_reached",
              Format("{0} XP reach level {1}.", experience, levels.CalculateKey(static_cast<float>(experience)))}});
    }
};
ENGINE_REGISTER(TweenerGallery);

class GraphGallery final : public GalleryPage {
    void ShowSample(int index, UIDataDictionary& variables) override {
        variables.SetVariables({{"target", std::array{2450, 800, 12000}.at(index)},
                                {"formation", std::array{"Shotgun", "I formation", "Pistol"}.at(index)}});
        // The whole page at once, into a graph that has two of its names.
        for (const Handle<StateMachine>& machine : GetComponentsInChildren<StateMachine>(true)) {
            // Other state machines on the page are passed over, so the graph that receives the
            // copy must sit on an object of this name.
            if (machine->GetName() != "Copier") continue;
            // The order matters: the dictionary already holds this sample's values, they are
            // copied into the graph, and the event goes out last, so that whatever it starts reads
            // the new values.
            KW::Frontend::FsmActions::FsmDictionaryUtils::SetVariablesFromDataDictionary(*machine, variables);
            machine->SendEvent("COPIED");
        }
    }
};
ENGINE_REGISTER(GraphGallery);

// Besides its sample values, the page watches its models every frame and reports what they do, and
// it can stop the game's clock, which it must hand back.
class ModelGallery final : public GalleryPage {
    void ShowSample(int index, UIDataDictionary& variables) override {
        variables.SetVariables({{"kit", std::array{"Home", "Away", "Neutral"}.at(index)},
                                {"finish", std::array{"Default", "Ball/Standard", "Glow"}.at(index)},
                                {"poster", std::array{"Modes/QuickMatch", "Modes/Chest", "Boot/Logo"}.at(index)},
                                {"sparks", std::array{"Home", "Away", "Neutral"}.at(index)},
                                {"dial", std::array{0.0F, 0.5F, 1.0F}.at(index)},
                                {"move", std::array{"Warm-up", "Celebrate", "Warm-up"}.at(index)}});
        // The last sample stops the game's clock: of the clips, only the block's keeps to real time then.
        StopClock(index == 2);
    }

    void Update() override {
        // Looked up once and then kept. While the block is not found, Update returns early and
        // tries again on the next frame, so neither "block" nor "picked" is written until then.
        if (!m_block) {
            for (const Handle<Transform>& mover : GetComponentsInChildren<Transform>(true)) {
                // The loop does not stop at a match, so with several objects named Mover the last
                // one decides.
                if (mover->GetSceneObject()->Name() == "Mover") m_block = mover->Find("Body");
            }
            if (!m_block) return;
        }
        if (!m_penguin) m_penguin = GetComponentInChildren<Animator>(true);
        // Position and rotation are compared together and exactly, so the smallest change of
        // either since the previous Update counts as moving. The first comparison is with the
        // default pose, not with an earlier frame.
        const std::pair pose{m_block->LocalPosition(), m_block->LocalEulerAngles()};
        const auto variables = GetComponent<UIDataDictionary>();
        if (variables) {
            variables->SetVariable("block", pose == m_lastPose ? "still" : "moving");
            // The penguin makes its draw when it starts, so the page reads what it picked rather than choosing.
            if (m_penguin) variables->SetVariable("picked", m_penguin->CurrentState().name);
        }
        m_lastPose = pose;
    }

    // The time scale belongs to the whole game. Closing the page on its last sample without this
    // would leave the game standing still.
    void OnDisable() override { StopClock(false); }

    void StopClock(bool stop) {
        // Needed in both directions: a second stop would save 0 as the scale to return to, and a
        // start without a stop would overwrite a scale that this page never changed.
        if (stop == m_stopped) return;
        m_stopped = stop;
        // Whatever speed the game ran at is restored: a scale of 0.5 is saved here, replaced by 0,
        // and set again on the next start.
        if (stop) m_timeScale = Time::TimeScale();
        Time::SetTimeScale(stop ? 0 : m_timeScale);
    }

    Handle<Transform> m_block;
    Handle<Animator> m_penguin;
    std::pair<Vector3, Vector3> m_lastPose;
    bool m_stopped = false;
    // Counts only while m_stopped is true; it is saved anew at each stop.
    float m_timeScale = 1;
};
ENGINE_REGISTER(ModelGallery);

class MatchPiecesGallery final : public GalleryPage {
    void ShowSample(int index, UIDataDictionary& variables) override {
        // The trim is looked up in the theme here, so the page receives a colour rather than its
        // name. "played" goes back to a dash, which clears whatever the previous sample left
        // there.
        variables.SetVariables(
            {{"trim", Theme::Get().GetColor(std::array{"go", "sky", "red"}.at(index))},
             {"hold", std::array{0.0F, 1.5F, 3.0F}.at(index)},
             {"snap", index},
             {"landing", std::array{Vector3(120, 0, 0), Vector3(0, 0, 0), Vector3(60, 0, 0)}.at(index)},
             {"played", "–"}});
    }
};
ENGINE_REGISTER(MatchPiecesGallery);

/// Each sample names the picture another way, and shows it afresh; the last names one that nothing has.
class SoundAndPicturesGallery final : public GalleryPage {
    void ShowSample(int index, UIDataDictionary& variables) override {
        // The first two differ in form alone: the second has a leading separator and backslashes
        // where the first has slashes.
        const std::string path =
            std::array{"Textures/Skins/FrontendNight", "\\Textures\\Skins\\FrontendNight", "Skins/Daybreak"}.at(index);
        variables.SetVariables({{"picture_path", path}, {"heard", "–"}});
        const auto picture = GetComponentInChildren<KW::Frontend::ManagedRawImage>(true);
        // The path goes in before the object is switched off and on, so the component already has
        // the new one when it is enabled again.
        picture->m_path = path;
        picture->GetSceneObject()->SetActive(false);
        picture->GetSceneObject()->SetActive(true);
    }
};
ENGINE_REGISTER(SoundAndPicturesGallery);

}  // namespace Brim
