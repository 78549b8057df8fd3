/*
 * Composes the transforms of a scene and flattens its nodes into a list of placements. placeModels
 * works through a stack of visits, each carrying the place composed so far and the name of the
 * transform directly above; transforms and groups push further visits, and shapes turn theirs into
 * placements.
 */
#include "VoxScene.h"

#include <cstdlib>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

// Small enough that a checked translation fits the int32_t it is cast to.
constexpr int64_t kFarthest = int64_t{1} << 30;

} // namespace

VoxPlace composePlaces(const VoxPlace& parent, const VoxPlace& child) {
    VoxPlace place;
    for (std::size_t i = 0; i < 3; ++i) {
        int64_t moved = parent.Translation[i];
        for (std::size_t j = 0; j < 3; ++j) {
            int32_t entry = 0;
            for (std::size_t k = 0; k < 3; ++k)
                entry += parent.Turn[i][k] * child.Turn[k][j];
            place.Turn[i][j] = entry;
            // The child's translation is turned by the parent before the parent's own is added. If
            // row 0 of the parent's turn is (0, -1, 0), its translation 10 and the child's (0, 3,
            // 0), the result on that axis is 10 - 3 = 7.
            moved += int64_t(parent.Turn[i][j]) * child.Translation[j];
        }
        if (std::llabs(moved) > kFarthest)
            throw std::range_error("the scene moves a model too far");
        place.Translation[i] = static_cast<int32_t>(moved);
    }
    return place;
}

std::vector<VoxPlacement> placeModels(const VoxNodes& nodes, std::vector<VoxModel>& models) {
    struct Visit {
        int32_t Node;
        VoxPlace Place;
        std::string Name;
    };
    std::vector<Visit> pending{{0, VoxPlace{}, std::string()}};
    std::set<int32_t> seen;
    std::vector<bool> placed(models.size(), false);
    std::vector<VoxPlacement> placements;
    while (!pending.empty()) {
        Visit visit = std::move(pending.back());
        pending.pop_back();
        const auto found = nodes.find(visit.Node);
        // Visiting each node once is also what ends the walk when nodes form a loop.
        if (found == nodes.end() || !seen.insert(visit.Node).second)
            continue;
        const VoxNode& node = found->second;
        switch (node.Type) {
        case VoxNode::Kind::Transform:
            if (!node.Children.empty())
                pending.push_back(
                    {node.Children.front(), composePlaces(visit.Place, node.Place), node.Name});
            break;
        case VoxNode::Kind::Group:
            // The stack gives back the last visit pushed, so children are pushed in reverse to be
            // visited in order.
            for (auto child = node.Children.rbegin(); child != node.Children.rend(); ++child)
                pending.push_back({*child, visit.Place, std::string()});
            break;
        case VoxNode::Kind::Shape:
            for (int32_t model : node.Children) {
                if (model < 0 || std::size_t(model) >= models.size())
                    continue;
                placements.push_back({std::size_t(model), visit.Name, visit.Place});
                if (placed[std::size_t(model)])
                    continue;
                placed[std::size_t(model)] = true;
                // Only the first placement reaches this point; later ones are listed but leave the
                // model as it is.
                models[std::size_t(model)].Place = visit.Place;
                if (!visit.Name.empty())
                    models[std::size_t(model)].Name = visit.Name;
            }
            break;
        }
    }
    for (std::size_t model = 0; model < models.size(); ++model)
        if (!placed[model])
            placements.push_back({model, models[model].Name, models[model].Place});
    return placements;
}
