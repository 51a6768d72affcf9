// Offscreen screenshots of the projects list, a project's page and the edit dialog in the light theme,
// in Polish and in English, written into the build folder for a look by eye
// (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "kit/async/helpers.h"
#include "kit/json/document.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/material/app.h"
#include "kit/ui/media_query.h"
#include "src/modules/projects/testing/project_fakes.h"
#include "src/modules/projects/ui/project_details_page.h"
#include "src/modules/projects/ui/project_edit_dialog.h"
#include "src/modules/projects/ui/projects_page.h"
#include "src/organizations/scope_record.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::projects {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace find = kit::ui::find;

// One row of the list; demoProject adds the values that are the same for all rows.
struct DemoProject {
  const char* title;
  const char* number;
  const char* status;
  const char* customer;  // none: an internal project
  const char* dueOn;
};

// Starts from the fixture's JSON for project n, overwrites the visible fields and parses the
// result, so whatever isn't set here stays as the fixture has it.
OrganizationProject demoProject(int n, const DemoProject& d) {
  kit::JsonObjectBuilder json(testing::projectJson(n));
  json.set("title", d.title).set("number", d.number).set("status", d.status).set("dueOn", d.dueOn);
  // The start date, the address and the description are shared by all the rows, so they suit the
  // first project, the one opened on its own, and are only filler for the others.
  json.set("startsOn", "2026-11-02");
  json.set("siteAddress", "ul. Piotrkowska 210, 90-368 Łódź");
  json.set("description", "Wymiana dwóch kotłów i automatyki pogodowej.");
  // Purpose and customer are set together so they can't disagree. "Nowy magazyn części" has no
  // customer and becomes an internal_project; the other three rows become a customer_order.
  if (d.customer) {
    json.set("purpose", "customer_order")
        .set("customerRef", kit::Json{{"customerId", testing::kCustomer}, {"displayName", d.customer}});
  } else {
    // The null is written out so that a customer in the fixture's JSON can't remain on an internal
    // project.
    json.set("purpose", "internal_project").set("customerRef", nullptr);
  }
  json.set("categoryRef", kit::Json{{"id", testing::kCategory},
                                    {"organizationId", testing::kOrg},
                                    {"name", "Kotłownie"},
                                    {"revision", 1}});
  return OrganizationProject::fromJson(json.build());
}

// The order matters: the first row is also the project behind the details page and the edit
// dialog.
std::vector<OrganizationProject> demoProjects() {
  const DemoProject rows[] = {
      {"Modernizacja kotłowni", "PRJ-00012", "in_progress", "Mleczarnia Łowicz Sp. z o.o.", "2027-01-29"},
      {"Chłodnia na surowiec", "PRJ-00011", "planned", "Zakłady Mięsne Warmia", "2027-03-31"},
      {"Wentylacja kuchni hotelowej", "PRJ-00010", "on_hold", "Hotel Nad Wisłą", "2026-12-18"},
      {"Nowy magazyn części", "PRJ-00007", "in_progress", nullptr, "2027-02-26"},
  };
  std::vector<OrganizationProject> projects;
  // Numbers follow the row order from 1 and have nothing to do with the PRJ numbers: the row
  // PRJ-00012 is project 1, and PRJ-00007 is project 4.
  int n = 1;
  for (const DemoProject& row : rows) projects.push_back(demoProject(n++, row));
  return projects;
}

// Fakes and host are made anew for each picture, so the pictures can be reordered or removed
// freely.
class ProjectsScreenshots : public talvaris::testing::ScreenshotTest {
 protected:
  // `screen` in the host window in `language`; `openDialog` then opens a dialog over it.
  static kit::qt::testing::Picture render(
      const std::string& language, const std::function<WidgetPtr()>& screen,
      const std::vector<kit::ui::Finder>& shows,
      const std::function<void(BuildContext&, ProjectScope)>& openDialog = {}) {
    // Has to outlive the host, which works on overrides taken from it; the order of declaration
    // sees to that.
    testing::ProjectTestSources sources;
    const std::vector<OrganizationProject> projects = demoProjects();
    // The list gets all four projects.
    sources.projects->listResults.fallback = testing::pageOf(projects);
    // A single project is answered with the first row whichever id is asked for, so a page opened
    // for another id would still show this one.
    sources.projects->getResults.fallback = projects.front();
    // The title repeats the first project's, so the share data agrees with the page it appears on.
    sources.shares->readResults.fallback =
        kit::Json{{"revision", 1}, {"enabled", true}, {"title", "Modernizacja kotłowni"}};
    talvaris::testing::ScreenshotHost app("projects", {1280, 800}, sources.overrides());
    BuildContext* home = nullptr;
    // Fills home, which the next call passes on as the context for a dialog; the two can't be
    // swapped.
    talvaris::testing::showOnScaffold(app, screen, &home, language);
    return talvaris::testing::grabSettled(app, shows, {}, home, openDialog, readScopeRecord(app.container()));
  }
};

TEST_F(ProjectsScreenshots, TheListTheProjectPageAndTheEditDialogInPolishAndEnglish) {
  // The std::string element type converts the literals, so the language can be joined into the
  // file names.
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, [] { return make<ProjectsPage>(); },
               {find::text("Modernizacja kotłowni"), find::text("Chłodnia na surowiec")}),
        path("projects-page-" + language + ".png")));
    // Shared by the page picture and the dialog picture, so the dialog opens over the same page.
    // Project 1 matches the first row of demoProjects.
    const auto details = [] { return make<ProjectDetailsPage>(testing::orgIdOf(), testing::projectIdOf(1)); };
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, details,
               {find::text("Modernizacja kotłowni"), find::byKey(kit::ui::Key("project-details-title"))}),
        path("project-page-" + language + ".png")));
    // Waits for the dialog by its semantics id, since the project's title is already visible on
    // the page behind it.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        render(language, details, {find::semanticsId("project-edit-dialog")},
               [](BuildContext& home, ProjectScope scope) {
                 // Edits the same project the page shows. The future is spawned because the
                 // callback can't await it, and the dialog has to stay open for the picture.
                 kit::spawn(showProjectEditDialog(home, std::move(scope), demoProjects().front(), "update"));
               }),
        path("project-edit-dialog-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::projects
