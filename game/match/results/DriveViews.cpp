/*
 * Shows a match's CombinedPlayData in two forms, a graph and a list item. The graph takes the
 * whole list in OnVariableUpdated, clears what it drew before and has Plot walk the drives once
 * for each side; PositionOf turns a drive and a total into a point, and Place puts a copy of a
 * template there. The list item takes a single drive and hands its fields to the data dictionary
 * beside it.
 */
#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/match/results/ScoreLists.h"

namespace Brim {

using Engine::Handle;
using Engine::SceneObject;
using Engine::Vector2;
using KW::Frontend::UIDataDictionary;

/// Plots both sides' running totals, drive by drive, over its own rectangle. Its templates are its children, each with
/// variables of its own; that of a line is one unit long.
class DD_GraphResults final : public KW::Frontend::UIDataDictionaryListener {
public:
    static void Describe(Engine::Type<DD_GraphResults>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_point", &DD_GraphResults::m_point)
            .Field("m_line", &DD_GraphResults::m_line)
            .Field("m_label", &DD_GraphResults::m_label);
    }

    // The value is checked in full before anything is touched, so bad data leaves the old graph
    // standing. An empty list passes the check and, like a single drive, clears the graph and
    // draws nothing, since a line needs two points.
    void OnVariableUpdated(const Engine::Value& val) override {
        const auto isDrive = [](const Engine::Value& drive) { return drive.Unbox<CombinedPlayData>() != nullptr; };
        if (!val.IsList() || !std::ranges::all_of(val.AsList(), isDrive))
            return KW::Debug::LogError("DD_GraphResults received null or invalid data.");

        // The member is emptied as its contents pass to the loop, so it keeps no handle to a
        // destroyed copy.
        for (const auto& copy : std::exchange(m_copies, {})) copy->Destroy();
        for (const auto& original : {m_point, m_line, m_label}) original->SetActive(false);
        std::vector<CombinedPlayData> drives;
        for (const Engine::Value& drive : val.AsList()) drives.push_back(*drive.Unbox<CombinedPlayData>());
        if (drives.size() < 2) return;

        const bool hasPlayerWon = drives.back().player.totalScore > drives.back().opponent.totalScore;
        Plot(drives, false, !hasPlayerWon);
        Plot(drives, true, hasPlayerWon);
        // Labels run along the bottom edge, at a total of 0. The first entry gets none, as it
        // serves only as the starting corner.
        for (int i = 1; i < std::ssize(drives); ++i) Place(m_label, PositionOf(drives, i, 0), {{"play_index", i}});
    }

private:
    // Scales a place in the list by the last drive's number, and a total by the higher final
    // total. With a last driveIndex of 4 and finals of 21 and 14, a total of 14 at place 2 lies
    // half way across and two thirds up. The last point meets the right edge only if the last
    // driveIndex equals its place in the list. The 1 among the maxima keeps a scoreless match from
    // dividing by zero.
    Vector2 PositionOf(const std::vector<CombinedPlayData>& drives, int driveIndex, int total) const {
        const CombinedPlayData& last = drives.back();
        const int most = std::max({last.player.totalScore, last.opponent.totalScore, 1});
        const Vector2 share = Vector2(driveIndex, std::clamp(total, 0, most)) / Vector2(last.driveIndex, most);
        const Engine::Rect& area = GetTransform().As<Engine::RectTransform>()->GetRect();
        return area.Min() + area.Size() * share;
    }

    void Plot(const std::vector<CombinedPlayData>& drives, bool isPlayer, bool isWinner) {
        Vector2 from = PositionOf(drives, 0, 0);
        for (int i = 1; i < std::ssize(drives); ++i) {
            const CombinedPlayData::Side& side = isPlayer ? drives[i].player : drives[i].opponent;
            const Engine::Dictionary variables{{"team", side.team},
                                               {"is_winner", isWinner},
                                               {"is_player", isPlayer},
                                               {"is_last_point", i + 1 == std::ssize(drives)}};
            const Vector2 to = PositionOf(drives, i, side.totalScore);
            // Centred between the two points and then scaled to their distance, a line of one unit
            // spans them exactly: from (0, 0) to (30, 40) it sits at (15, 20) with a length of 50.
            // For a level step to the right the angle comes to 90 + 90 = 180 degrees.
            const Handle<Engine::Transform> line = Place(m_line, (from + to) / 2.0f, variables);
            // The line's x axis points from the new point back to the one before.
            line->SetLocalEulerAngles({0, 0, std::atan2(to.x - from.x, from.y - to.y) * Engine::RadToDeg + 90});
            line->SetLocalScale({glm::distance(from, to), 1, 1});
            Place(m_point, to, variables);
            from = to;
        }
    }

    // Each copy is recorded in m_copies, which is how the next update finds it to destroy. The
    // templates are hidden before plotting, so a copy has to be switched on here.
    Handle<Engine::Transform> Place(const Handle<SceneObject>& original, Vector2 position,
                                    const Engine::Dictionary& variables) {
        const Handle<SceneObject> copy = m_copies.emplace_back(Engine::Instantiate(original, GetTransform()));
        copy->GetTransform()->SetLocalPosition({position, 0});
        copy->SetActive(true);
        copy->GetComponent<UIDataDictionary>()->SetVariables(variables);
        return copy->GetTransform();
    }

    Handle<SceneObject> m_point;
    Handle<SceneObject> m_line;
    Handle<SceneObject> m_label;
    std::vector<Handle<SceneObject>> m_copies;
};
ENGINE_REGISTER(DD_GraphResults);

/// A list item that shows both sides' drives of one number, side by side.
class ResultsPlayWidget final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    // The number shown is the drive's own, not the item's place in the list, which goes unused.
    // Data of another type leaves the variables as they were.
    void OnInitItem(int, const Engine::Value& data) override {
        const CombinedPlayData* drive = data.Unbox<CombinedPlayData>();
        if (!drive)
            return KW::Debug::LogErrorCat(GetSceneObject()->Name(), " received data that is not a CombinedPlayData");
        GetComponent<UIDataDictionary>()->SetVariables({{"play_index", drive->driveIndex},
                                                        {"player_score", drive->player.score},
                                                        {"opponent_score", drive->opponent.score},
                                                        {"player_team", drive->player.team},
                                                        {"opponent_team", drive->opponent.team},
                                                        {"winning_team", drive->WinnerIndex()},
                                                        {"max_event_count", drive->LargestEventCount()},
                                                        {"player_events", drive->player.events},
                                                        {"opponent_events", drive->opponent.events}});
    }
};
ENGINE_REGISTER(ResultsPlayWidget);

}  // namespace Brim
