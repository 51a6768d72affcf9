// The purchase list of 5,000 materials: reading its pages as the backend sends them (the JSON parse of each
// page's bytes and the strict reading of every material with its quantity checks), and writing the CSV file
// of the same materials. The writing must cost at most a quarter of the reading, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/json/document.h"
#include "src/modules/project_finance/logic/purchase_list_file.h"
#include "src/modules/project_finance/texts/project_finance_strings.h"

namespace {

using kit::Json;
using talvaris::project_finance::ProjectMaterial;

constexpr int kMaterials = 5000;
constexpr int kPerPage = 50;
constexpr const char* kOrganization = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
constexpr const char* kProject = "b2d4f6a8-0c1e-4000-8000-000000000001";

std::string idOf(int n) {
  char text[48];
  std::snprintf(text, sizeof text, "c8e0a2b4-6d8f-4000-8000-%012d", n);
  return text;
}

Json materialJson(int n) {
  const bool kg = n % 3 == 0;
  return Json{{"schemaVersion", 1},
              {"materialId", idOf(n)},
              {"organizationId", kOrganization},
              {"projectId", kProject},
              {"revision", 3},
              {"name", "Rura miedziana \"22 mm\" nr " + std::to_string(n)},
              {"specification", n % 2 == 0 ? Json("Twarda, odcinki 5 m") : Json(nullptr)},
              {"notes", n % 5 == 0 ? Json("=pilne") : Json(nullptr)},
              {"unitKey", kg ? "kg" : "piece"},
              {"sourceKind", "purchase"},
              {"requiredQuantity", kg ? "12.5" : "14"},
              {"deliveredQuantity", kg ? "2.25" : "6"},
              {"consumedQuantity", kg ? "1.125" : "6"},
              {"availableQuantity", kg ? "1.125" : "0"},
              {"shortageQuantity", kg ? "10.25" : "8"},
              {"overrunQuantity", "0"},
              {"needOn", "2026-12-10"},
              {"createdAt", "2026-10-02T08:00:00.000000Z"},
              {"updatedAt", "2026-11-03T10:00:00.000000Z"},
              {"archivedAt", nullptr}};
}

std::vector<std::string> pageBodies() {
  std::vector<std::string> bodies;
  for (int first = 1; first <= kMaterials; first += kPerPage) {
    kit::JsonArrayBuilder items;
    for (int n = first; n < first + kPerPage; ++n) items.push(materialJson(n));
    const int last = first + kPerPage - 1;
    bodies.push_back(
        kit::json::compact(Json{{"schemaVersion", 1},
                                {"organizationId", kOrganization},
                                {"projectId", kProject},
                                {"items", items.build()},
                                {"nextCursor", last < kMaterials ? Json(idOf(last)) : Json(nullptr)}}));
  }
  return bodies;
}

std::vector<ProjectMaterial> readAll(const std::vector<std::string>& bodies) {
  std::vector<ProjectMaterial> materials;
  materials.reserve(kMaterials);
  for (const std::string& body : bodies) {
    const Json reply = kit::json::parseStrict(body, "materials");
    for (const Json& value : reply["items"].elements()) materials.push_back(ProjectMaterial::fromJson(value));
  }
  return materials;
}

// The reference: reading every page.
void BM_PurchaseListReadPages(benchmark::State& state) {
  const std::vector<std::string> bodies = pageBodies();
  for (auto _ : state) {
    auto materials = readAll(bodies);
    benchmark::DoNotOptimize(materials);
  }
}

// Writing the file of the materials read (Polish: decimal commas, quoted and guarded cells).
void BM_PurchaseListWriteFile(benchmark::State& state) {
  const std::vector<ProjectMaterial> materials = readAll(pageBodies());
  const talvaris::project_finance::ProjectMaterialsStrings strings("pl");
  const std::vector<std::string> headings = talvaris::project_finance::purchaseListHeadings("pl");
  for (auto _ : state) {
    std::string file = talvaris::project_finance::encodeProjectPurchaseList(
        headings, "pl", materials,
        [&strings](std::string_view unit) { return std::string(strings.unit(unit)); });
    benchmark::DoNotOptimize(file);
  }
}

BENCHMARK(BM_PurchaseListReadPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PurchaseListWriteFile)->Unit(benchmark::kMillisecond);

}  // namespace
