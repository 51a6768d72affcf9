// Test-only: the projects test sources with the assigned project's ports bound: a scripted card store, a
// scripted document store for the downloads, and whether assigned projects are available (which may be
// held to test the loading state).
//
//   talvaris::project_documents::testing::AssignedProjectTestSources sources;
//   sources.assigned->onGet = [](const auto&) { return kit::Future<AssignedProjectCard>::ready(card); };
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "kit/async/completer.h"
#include "src/modules/project_documents/logic/assigned_project_providers.h"
#include "src/modules/project_documents/logic/project_document_providers.h"
#include "src/modules/project_documents/testing/project_document_json.h"
#include "src/modules/projects/testing/project_fakes.h"

namespace talvaris::project_documents::testing {

struct AssignedProjectTestSources : projects::testing::ProjectTestSources {
  std::shared_ptr<ScriptedAssignedProjectStore> assigned = std::make_shared<ScriptedAssignedProjectStore>();
  std::shared_ptr<ScriptedProjectDocumentStore> documents = std::make_shared<ScriptedProjectDocumentStore>();
  kit::StateProvider<bool> relationAvailable{[](kit::Ref&) { return true; }};
  // While set, the relation stays loading until the test completes it.
  std::shared_ptr<std::optional<kit::Completer<bool>>> heldRelation =
      std::make_shared<std::optional<kit::Completer<bool>>>();

  std::vector<kit::Override> overrides() {
    std::vector<kit::Override> all = ProjectTestSources::overrides();
    all.push_back(assignedProjectStoreProvider.overrideWithValue(
        std::static_pointer_cast<AssignedProjectStore>(assigned)));
    all.push_back(projectDocumentStoreProvider.overrideWithValue(
        std::static_pointer_cast<ProjectDocumentStore>(documents)));
    all.push_back(assignedProjectRelationAvailableProvider.overrideWith([this](kit::Ref& ref) {
      const bool available = ref.watch(relationAvailable);
      if (*heldRelation) return (*heldRelation)->future();
      return kit::Future<bool>::ready(available);
    }));
    return all;
  }
};

}  // namespace talvaris::project_documents::testing
