// Test-only: in-memory part store, CAD comparator and result source that record every call and answer
// from scripted results (a value, a failure, or held until the test completes it), and the projects test
// sources with them and a scripted document store bound.
//
//   talvaris::project_parts::testing::PartsTestSources sources;
//   sources.parts->commandResults.push(partOf(1));
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "src/modules/project_documents/logic/project_document_providers.h"
#include "src/modules/project_documents/testing/project_document_json.h"
#include "src/modules/project_parts/logic/project_parts_providers.h"
#include "src/modules/project_parts/testing/project_part_json.h"
#include "src/modules/projects/testing/project_fakes.h"

namespace talvaris::project_parts::testing {

using projects::testing::Scripted;

// One object plays both store and comparator, matching how the module binds its real store. Each
// method records its arguments first and then hands out an answer, so a call is visible to the
// test even while its result is still held back.
class FakeProjectPartStore final : public ProjectPartStore, public ProjectPartCadComparator {
 public:
  struct ListCall {
    OrganizationId organizationId;
    ProjectId projectId;
    std::optional<ProjectPartId> afterId;
    bool includeArchived;
  };
  kit::Future<ProjectPartPage> list(OrganizationId organizationId, ProjectId projectId,
                                    std::optional<ProjectPartId> afterId, bool includeArchived) override {
    // Recorded before the answer is chosen, because pages receives this very entry. The reference
    // it gets points into listCalls and may become invalid at the next list call, so a callback
    // that works later must copy what it needs.
    listCalls.push_back({organizationId, projectId, afterId, includeArchived});
    // A set pages function wins and leaves listResults untouched. It suits tests where the answer
    // depends on the cursor or the archive flag rather than on the order of calls.
    if (pages) return pages(listCalls.back());
    return listResults.next();
  }
  kit::Future<ProjectPart> command(ProjectPartCommand command) override {
    commandCalls.push_back(command);
    return commandResults.next();
  }
  kit::Future<std::vector<ProjectPartVersion>> history(OrganizationId, ProjectId,
                                                       ProjectPartId partId) override {
    // Keeps just the part id; the organization and project are ignored, so a test can't check them
    // through this list.
    historyCalls.push_back(partId);
    return historyResults.next();
  }
  kit::Future<ProjectPartFile> download(ProjectPartDownload download) override {
    downloadCalls.push_back(download);
    return downloadResults.next();
  }
  kit::Future<ProjectCadReport> compareCad(ProjectCadComparison comparison) override {
    compareCalls.push_back(comparison);
    return compareResults.next();
  }
  // When set, answers every list by its call (else the scripted results).
  std::function<kit::Future<ProjectPartPage>(const ListCall&)> pages;
  std::vector<ListCall> listCalls;
  std::vector<ProjectPartCommand> commandCalls;
  std::vector<ProjectPartId> historyCalls;
  std::vector<ProjectPartDownload> downloadCalls;
  std::vector<ProjectCadComparison> compareCalls;
  Scripted<ProjectPartPage> listResults;
  Scripted<ProjectPart> commandResults;
  Scripted<std::vector<ProjectPartVersion>> historyResults;
  Scripted<ProjectPartFile> downloadResults;
  Scripted<ProjectCadReport> compareResults;
};

class FakeProjectPartResultSource final : public ProjectPartResultSource {
 public:
  kit::Future<ProjectPartCandidatePage> list(std::optional<ToolResultId> beforeId, ProjectId,
                                             ScopeRecord) override {
    // An empty entry stands for a request without a cursor, so the vector shows the sequence of
    // pages asked for. The project and scope aren't recorded.
    listCalls.push_back(beforeId);
    return listResults.next();
  }
  kit::Future<ProjectPartReusePreview> preview(ProjectId, ToolResultId resultId, ScopeRecord) override {
    // Stored as text, so tests can compare with plain id strings.
    previewCalls.push_back(resultId.value());
    return previewResults.next();
  }
  std::vector<std::optional<ToolResultId>> listCalls;
  std::vector<std::string> previewCalls;
  Scripted<ProjectPartCandidatePage> listResults;
  Scripted<ProjectPartReusePreview> previewResults;
};

// Wraps parts into a page and converts the cursor text to a part id. Without a cursor the page has
// no nextCursor, which makes it the last one.
inline ProjectPartPage partPage(std::vector<ProjectPart> parts,
                                std::optional<std::string> cursor = std::nullopt) {
  return ProjectPartPage{.items = std::move(parts),
                         .nextCursor = cursor ? ProjectPartId::from(*cursor) : std::nullopt};
}

// The projects sources with the part store (also the comparator), a result source and a scripted
// document store bound; `unbind` leaves the optional hooks unbound.
struct PartsTestSources : projects::testing::ProjectTestSources {
  // Shared ownership lets the test script answers and read calls through this pointer while the
  // container uses the same object.
  std::shared_ptr<FakeProjectPartStore> parts = std::make_shared<FakeProjectPartStore>();
  std::shared_ptr<FakeProjectPartResultSource> results = std::make_shared<FakeProjectPartResultSource>();
  std::shared_ptr<project_documents::testing::ScriptedProjectDocumentStore> documents =
      std::make_shared<project_documents::testing::ScriptedProjectDocumentStore>();
  std::vector<ProjectPartFile> saved;  // what the file saver got
  // These three flags are read when overrides() runs, so set them before calling it; later changes
  // don't affect a list already built.
  bool bindComparator = true;
  bool bindResults = true;
  bool bindSaver = true;

  PartsTestSources() { projects->getResults.fallback = projects::testing::projectOf(1); }
  std::vector<kit::Override> overrides() {
    // The qualified name calls the base version. An unqualified call would find this method again
    // and recurse without end.
    std::vector<kit::Override> all = ProjectTestSources::overrides();
    all.push_back(
        projectPartStoreProvider.overrideWithValue(std::static_pointer_cast<ProjectPartStore>(parts)));
    all.push_back(project_documents::projectDocumentStoreProvider.overrideWithValue(
        std::static_pointer_cast<project_documents::ProjectDocumentStore>(documents)));
    // Binds the same parts object a second time, so comparisons appear in parts->compareCalls.
    // With the flag off no override is added and the provider keeps its default.
    if (bindComparator)
      all.push_back(projectPartCadComparatorProvider.overrideWithValue(
          std::static_pointer_cast<ProjectPartCadComparator>(parts)));
    if (bindResults)
      all.push_back(projectPartResultSourceProvider.overrideWithValue(
          std::static_pointer_cast<ProjectPartResultSource>(results)));
    // The saver captures this, so the sources object must outlive whatever uses the override and
    // must not be moved or copied in the meantime; otherwise files land in the wrong object or in
    // a destroyed one.
    if (bindSaver)
      all.push_back(
          projectPartFileSaverProvider.overrideWithValue(ProjectPartFileSaver([this](ProjectPartFile file) {
            saved.push_back(std::move(file));
            // Completes at once, so a save needs no dialog answer and the file is already in saved
            // when the call returns.
            return kit::Future<void>::ready();
          })));
    return all;
  }
};

}  // namespace talvaris::project_parts::testing
