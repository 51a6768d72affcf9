// Tests of the router: matching with parameters and queries, redirects, the shell, errors, the stack and
// its listeners.
#include "kit/router/router.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/async/manual_event_loop.h"

namespace {

using kit::router::PathParameters;
using kit::router::QueryParameters;
using kit::router::RedirectError;
using kit::router::Route;
using kit::router::RouteEntry;
using kit::router::RouteMatchList;
using kit::router::RouteNotFoundError;
using kit::router::Router;
using kit::router::RouterConfig;
using kit::router::RouteState;
using kit::router::ShellRoute;
using kit::router::WidgetPtr;

// The router only hands the context on to builders; these tests never touch it.
struct ContextStandIn {
  // BuildContext is only declared here, so aligned raw bytes stand in for one. A builder in these
  // tests must leave its context parameter unused.
  alignas(std::max_align_t) unsigned char bytes[64] = {};
  kit::ui::BuildContext& get() { return reinterpret_cast<kit::ui::BuildContext&>(bytes); }
};

// A distinct non-null widget pointer that is only compared, never dereferenced.
WidgetPtr token(const std::shared_ptr<int>& owner) {
  // The aliasing constructor shares ownership with the int but stores its address as a Widget
  // pointer. Equality compares stored pointers, so two tokens of one owner are equal and tokens of
  // different owners are not.
  return WidgetPtr(owner, reinterpret_cast<const kit::ui::Widget*>(owner.get()));
}

// Satisfies the check that a route has a builder. Resolving doesn't call builders, so most tests
// never run it.
kit::router::PageBuilder noPage() {
  return [](kit::ui::BuildContext&, const RouteState&) -> WidgetPtr { return nullptr; };
}

std::exception_ptr errorOf(const RouteMatchList& list) {
  return list.state.error;
}

// True only when the list carries an error of type E or derived from it. No error and an error of
// another type both give false, so a negative result alone doesn't show that the location
// resolved.
template <class E>
bool failsWith(const RouteMatchList& list) {
  if (!list.state.error) return false;
  try {
    std::rethrow_exception(list.state.error);
  } catch (const E&) {
    return true;
  } catch (...) {
    return false;
  }
}

// One shell around all routes, so every successful match starts with a shell entry. Order matters
// where patterns overlap, and the two redirect-only routes have no builder on purpose. Tests count
// on these paths and names.
std::vector<RouteEntry> workspaceRoutes() {
  auto page = noPage();
  return {ShellRoute{
      .builder = [](kit::ui::BuildContext&, const RouteState&, WidgetPtr child) { return child; },
      .routes = {
          Route{.path = "/", .builder = page},
          Route{.path = "/customers", .builder = page},
          Route{.path = "/customers/:customerId", .name = "customer", .builder = page},
          Route{.path = "/customers/:customerId/notes", .builder = page},
          Route{.path = "/devices", .builder = page},
          Route{.path = "/projects",
                .builder = page,
                .routes = {Route{.path = ":projectId", .name = "project", .builder = page}}},
          Route{.path = "/machine-service-work-orders", .builder = page},
          Route{.path = "/work-orders",
                .redirect =
                    [](const RouteState&) {
                      // This route has no page of its own, so the redirect must always give a
                      // location; returning nothing would produce an error state.
                      return std::optional<std::string>("/machine-service-work-orders");
                    }},
          Route{.path = "/old-customers/:legacyId",
                .redirect =
                    [](const RouteState& s) {
                      // Path parameters arrive decoded and have to be encoded again: an id "a/b"
                      // put in as it stands would become two segments and miss the customer route.
                      return std::optional<std::string>(
                          "/customers/" + kit::router::encodePathSegment(s.pathParameters.at("legacyId")) +
                          "?from=legacy");
                    }},
          Route{.path = "/extensions", .builder = page},
      }}};
}

class RouterTest : public ::testing::Test {
 protected:
  // Declared before the router, so it is built first and destroyed last. Pushes still pending at
  // the end of a test are dropped while the loop exists.
  kit::ManualEventLoop loop_;
  Router router_{RouterConfig{.routes = workspaceRoutes()}};
};

// Segments are split before they are decoded, which is why "a%2Fb" stays one parameter with the
// value "a/b". The raw and the encoded spelling of a name give the same parameter and the same
// canonical location.
TEST_F(RouterTest, PathParametersAreDecodedPerSegment) {
  struct Case {
    const char* name;
    const char* location;
    std::string customerId;
    const char* shown;
  };
  const Case cases[] = {
      {"plain", "/customers/42", "42", "/customers/42"},
      {"non-ASCII, encoded", "/customers/%C5%81%C3%B3d%C5%BA", "Łódź", "/customers/%C5%81%C3%B3d%C5%BA"},
      {"non-ASCII, raw", "/customers/Łódź", "Łódź", "/customers/%C5%81%C3%B3d%C5%BA"},
      {"encoded slash", "/customers/a%2Fb", "a/b", "/customers/a%2Fb"},
      {"trailing slash", "/customers/42/", "42", "/customers/42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouteMatchList list = router_.resolve(c.location);
    // Stops here on an error state and prints its message, which says more than the mismatches
    // that would follow.
    ASSERT_FALSE(list.isError()) << kit::describeException(list.state.error);
    EXPECT_EQ(list.state.pathParameters, (PathParameters{{"customerId", c.customerId}}));
    EXPECT_EQ(list.state.fullPath, "/customers/:customerId");
    EXPECT_EQ(list.state.matchedLocation, c.shown);
    EXPECT_EQ(list.state.name, "customer");
    EXPECT_EQ(list.state.location(), c.shown);
  }
}

TEST_F(RouterTest, QueryParametersReachTheRouteInOrder) {
  RouteMatchList list = router_.resolve("/customers/7?organizationId=org%201&tag=b&tag=a");
  EXPECT_EQ(list.state.pathParameters.at("customerId"), "7");
  EXPECT_EQ(list.state.queryParameters.valueOr("organizationId", ""), "org 1");
  // A repeated key keeps its values in the order of the location, not sorted.
  EXPECT_EQ(list.state.queryParameters.getAll("tag"), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(list.state.matchedLocation, "/customers/7") << "the matched location has no query";

  // An absent parameter gives the fallback passed to valueOr.
  EXPECT_EQ(router_.resolve("/customers/7").state.queryParameters.valueOr("organizationId", ""), "");
  EXPECT_EQ(router_.resolve("/devices").state.queryParameters.valueOr("ownership", "all"), "all");
}

TEST_F(RouterTest, NestedRouteGivesEachLevelItsOwnState) {
  RouteMatchList list = router_.resolve("/projects/p-9?organizationId=3");
  // The chain is the shell, "/projects" and ":projectId", from the outside in.
  ASSERT_EQ(list.matches.size(), 3u);
  EXPECT_NE(list.matches[0].shell, nullptr);
  ASSERT_NE(list.matches[1].route, nullptr);
  EXPECT_EQ(list.matches[1].route->path, "/projects");
  EXPECT_EQ(list.matches[1].state.matchedLocation, "/projects");
  EXPECT_EQ(list.matches[1].state.fullPath, "/projects");
  // The parent's state is copied before the child's segment is read, so it doesn't know projectId.
  EXPECT_TRUE(list.matches[1].state.pathParameters.empty());
  EXPECT_EQ(list.matches[2].state.matchedLocation, "/projects/p-9");
  EXPECT_EQ(list.matches[2].state.fullPath, "/projects/:projectId");
  EXPECT_EQ(list.matches[2].state.pathParameters.at("projectId"), "p-9");
  EXPECT_EQ(list.matches[0].state.fullPath, "/projects/:projectId") << "the shell sees its child's state";
  EXPECT_EQ(list.state.queryParameters.get("organizationId"), "3");
  // The parent alone matches too, as the shell and "/projects"; its child isn't part of the chain.
  EXPECT_EQ(router_.resolve("/projects").matches.size(), 2u);
}

TEST_F(RouterTest, UnknownAndMalformedLocationsGiveTheErrorState) {
  struct Case {
    const char* name;
    const char* location;
    // Tells an unmatched path from one that doesn't parse; the loop expects RouteNotFoundError for
    // the first and FormatError for the second.
    bool notFound;
    const char* shown;
  };
  const Case cases[] = {
      {"unknown path", "/nowhere?x=1", true, "/nowhere?x=1"},
      {"paths are case-sensitive", "/Customers", true, "/Customers"},
      {"extra segment", "/customers/1/extra", true, "/customers/1/extra"},
      {"empty inner segment", "/customers//1", true, "/customers//1"},
      {"empty parameter before a literal", "/customers//notes", true, "/customers//notes"},
      {"broken escape", "/customers/%zz", false, "/"},
      {"not UTF-8", "/customers/%FF", false, "/"},
  };
  // "/customers//notes" would match the notes route if a parameter could be empty. The two
  // malformed locations show "/", the text of a default Location, since there is no parsed one to
  // keep.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RouteMatchList list = router_.resolve(c.location);
    ASSERT_TRUE(list.isError());
    EXPECT_TRUE(list.matches.empty());
    EXPECT_EQ(failsWith<RouteNotFoundError>(list), c.notFound);
    if (!c.notFound) {
      EXPECT_TRUE(failsWith<kit::FormatError>(list));
    }
    EXPECT_EQ(list.state.location(), c.shown);
  }
  EXPECT_EQ(router_.resolve("/customers//").state.fullPath, "/customers")
      << "trailing slashes go before matching, so no empty parameter is left";
}

TEST(Router, ErrorBuilderGetsTheStateWithTheLocation) {
  kit::ManualEventLoop loop;
  // The builder captures these locals by reference, so they are declared before the router that
  // holds it.
  auto errorPage = std::make_shared<int>(0);
  std::string seen;
  Router router(RouterConfig{.routes = workspaceRoutes(),
                             .errorBuilder = [&](kit::ui::BuildContext&, const RouteState& s) {
                               seen = s.location() + " | " + kit::describeException(s.error);
                               return token(errorPage);
                             }});
  // Going to an unknown path doesn't throw; the error page becomes the current entry and build
  // hands its state to the error builder.
  router.go("/nowhere");
  ContextStandIn context;
  EXPECT_EQ(router.build(context.get(), router.current()), token(errorPage));
  EXPECT_EQ(seen, "/nowhere | no route for /nowhere");
}

TEST_F(RouterTest, RoutesRedirectWithTheirParameters) {
  RouteMatchList workOrders = router_.resolve("/work-orders");
  EXPECT_EQ(workOrders.state.location(), "/machine-service-work-orders");
  // The chain starts with the location asked for and ends with the one shown, both canonical.
  EXPECT_EQ(workOrders.redirectChain,
            (std::vector<std::string>{"/work-orders", "/machine-service-work-orders"}));

  // The encoded id is decoded for the redirect, encoded into the new location and decoded again
  // for the customer route, and must come out unchanged.
  RouteMatchList legacy = router_.resolve("/old-customers/%C5%81%C3%B3d%C5%BA", std::string("kept"));
  ASSERT_FALSE(legacy.isError()) << kit::describeException(legacy.state.error);
  EXPECT_EQ(legacy.state.fullPath, "/customers/:customerId");
  EXPECT_EQ(legacy.state.pathParameters.at("customerId"), "Łódź");
  EXPECT_EQ(legacy.state.queryParameters.get("from"), "legacy");
  EXPECT_EQ(std::any_cast<std::string>(legacy.state.extra), "kept") << "extra travels through redirects";
}

TEST(Router, TopLevelRedirectRunsFirstAlsoForUnknownPaths) {
  kit::ManualEventLoop loop;
  // Both locals are used by the redirect, which the router's constructor already calls for the
  // initial location, so they must exist before it.
  bool signedIn = false;
  std::vector<std::string> asked;
  Router router(RouterConfig{
      .routes = {Route{.path = "/", .builder = noPage()}, Route{.path = "/login", .builder = noPage()},
                 Route{.path = "/settings", .builder = noPage()}},
      .redirect = [&](const RouteState& s) -> std::optional<std::string> {
        asked.push_back(s.location());
        // The matched location has no query, so the test holds for every "/login?returnTo=...".
        // Without it the login page would redirect to itself with an ever longer returnTo until
        // the limit is reached.
        if (!signedIn && s.matchedLocation != "/login") {
          return "/login?returnTo=" + kit::router::encodeQueryComponent(s.location());
        }
        // Staying where one is counts as no redirect.
        return s.location();
      }});
  EXPECT_EQ(router.location(), "/login?returnTo=/") << "the initial location goes through the redirect too";

  router.go("/settings?section=billing");
  // In the query value '?' and '=' are encoded while '/' stays as it is; the next check shows that
  // decoding gives the full location back.
  EXPECT_EQ(router.location(), "/login?returnTo=/settings%3Fsection%3Dbilling");
  EXPECT_EQ(router.state().queryParameters.get("returnTo"), "/settings?section=billing");

  // An unmatched path has an empty matchedLocation, so the redirect treats it like a page that
  // needs signing in.
  router.go("/gone");
  EXPECT_EQ(router.location(), "/login?returnTo=/gone") << "an unknown path is redirected before it fails";

  signedIn = true;
  asked.clear();
  router.go("/settings");
  EXPECT_EQ(router.location(), "/settings");
  // Returning the current location must not start another round, so the redirect is asked exactly
  // once.
  EXPECT_EQ(asked, (std::vector<std::string>{"/settings"}));
}

TEST(Router, RedirectLoopsAndLongChainsFailWithTheChain) {
  kit::ManualEventLoop loop;
  // Makes a redirect with a fixed target, captured by copy because the lambda outlives this call.
  auto to = [](std::string target) {
    return [target](const RouteState&) { return std::optional<std::string>(target); };
  };
  Router router(RouterConfig{
      .routes = {Route{.path = "/", .builder = noPage()}, Route{.path = "/a", .redirect = to("/b")},
                 Route{.path = "/b", .redirect = to("/a/")},
                 Route{.path = "/step/:n",
                       .redirect =
                           [](const RouteState& s) {
                             int n = std::stoi(s.pathParameters.at("n"));
                             return std::optional<std::string>("/step/" + std::to_string(n + 1));
                           }},
                 Route{.path = "/self", .builder = noPage(), .redirect = to("/self/")}},
      .redirectLimit = 3});

  // "/b" points to "/a/", whose canonical form "/a" is already in the chain, so the loop is found
  // in spite of the trailing slash. Two redirects are within the limit of 3, which leaves the loop
  // as the reason.
  RouteMatchList loop1 = router.resolve("/a");
  ASSERT_TRUE(failsWith<RedirectError>(loop1));
  try {
    std::rethrow_exception(errorOf(loop1));
  } catch (const RedirectError& e) {
    EXPECT_EQ(e.reason(), RedirectError::Reason::loop);
    EXPECT_EQ(e.chain(), (std::vector<std::string>{"/a", "/b", "/a"}));
    EXPECT_STREQ(e.what(), "redirect loop: /a -> /b -> /a");
  }

  RouteMatchList endless = router.resolve("/step/1");
  try {
    std::rethrow_exception(errorOf(endless));
  } catch (const RedirectError& e) {
    EXPECT_EQ(e.reason(), RedirectError::Reason::limitExceeded);
    // Three redirects lead from /step/1 to /step/4 and are allowed; the fourth, to /step/5, goes
    // past the limit. The location that broke the limit is part of the chain.
    EXPECT_EQ(e.chain(), (std::vector<std::string>{"/step/1", "/step/2", "/step/3", "/step/4", "/step/5"}));
  }

  RouteMatchList self = router.resolve("/self");
  EXPECT_FALSE(self.isError()) << "a redirect to the same location stays";
  EXPECT_EQ(self.state.location(), "/self");
}

TEST(Router, FailingOrEmptyRedirectGivesTheErrorState) {
  kit::ManualEventLoop loop;
  Router router(RouterConfig{
      .routes = {Route{.path = "/", .builder = noPage()},
                 Route{.path = "/throws",
                       .redirect = [](const RouteState&) -> std::optional<std::string> {
                         // Errors thrown by a redirect are caught by resolve and end up in the
                         // state.
                         throw kit::StateError("no organization");
                       }},
                 Route{.path = "/declines",
                       .redirect = [](const RouteState&) { return std::optional<std::string>(); }},
                 Route{.path = "/broken",
                       .redirect = [](const RouteState&) { return std::optional<std::string>("%"); }}}});
  RouteMatchList thrown = router.resolve("/throws");
  EXPECT_EQ(kit::describeException(thrown.state.error), "no organization");
  // The state keeps the location whose redirect threw, so an error page can name it.
  EXPECT_EQ(thrown.state.location(), "/throws");
  EXPECT_TRUE(failsWith<kit::StateError>(router.resolve("/declines"))) << "a redirect-only route has no page";
  // The target "%" doesn't parse, so the error comes from the round after the redirect.
  EXPECT_TRUE(failsWith<kit::FormatError>(router.resolve("/broken")));
}

TEST(Router, ShellWrapsTheDeepestPage) {
  kit::ManualEventLoop loop;
  // Two owners give two distinct tokens, so the checks can tell the shell's page from the page
  // inside it.
  auto shellPage = std::make_shared<int>(1);
  auto customerPage = std::make_shared<int>(2);
  std::vector<std::string> calls;
  Router router(RouterConfig{
      .routes = {
          Route{.path = "/login", .builder = noPage()},
          ShellRoute{.builder =
                         [&](kit::ui::BuildContext&, const RouteState& s, WidgetPtr child) {
                           calls.push_back("shell " + s.location());
                           // The shell must receive exactly what the page builder returned.
                           EXPECT_EQ(child, token(customerPage));
                           return token(shellPage);
                         },
                     .routes = {Route{.path = "/", .builder = noPage()},
                                Route{.path = "/customers/:customerId",
                                      .builder =
                                          [&](kit::ui::BuildContext&, const RouteState& s) {
                                            calls.push_back("page " + s.pathParameters.at("customerId"));
                                            return token(customerPage);
                                          }}}},
      }});
  ContextStandIn context;
  router.go("/customers/c1");
  ASSERT_EQ(router.current().matches.size(), 2u);
  EXPECT_NE(router.current().matches[0].shell, nullptr);
  EXPECT_EQ(router.build(context.get(), router.current()), token(shellPage));
  // The page is built before the shell, because the shell's builder takes the finished page as an
  // argument.
  EXPECT_EQ(calls, (std::vector<std::string>{"page c1", "shell /customers/c1"}));

  calls.clear();
  router.go("/login");
  EXPECT_EQ(router.current().matches.size(), 1u) << "a route outside the shell has no shell";
  EXPECT_EQ(router.build(context.get(), router.current()), nullptr);
  // Neither recording builder ran, so the null page came from the login route itself.
  EXPECT_TRUE(calls.empty());
}

TEST_F(RouterTest, GoReplacesTheStackAndPushAddsToIt) {
  EXPECT_EQ(router_.location(), "/");
  EXPECT_FALSE(router_.canPop());
  // The initial location is the one entry that can't be popped.
  EXPECT_THROW(router_.pop(), kit::StateError);

  router_.go("/customers");
  router_.go("/devices?ownership=owned");
  EXPECT_EQ(router_.depth(), 1u) << "go never stacks";
  EXPECT_EQ(router_.location(), "/devices?ownership=owned");

  // The typed push opens the page right away, as the depth below shows, while its future waits for
  // the pop.
  kit::Future<std::optional<std::string>> picked =
      router_.push<std::string>("/extensions?googleCalendar=connected");
  EXPECT_EQ(router_.depth(), 2u);
  EXPECT_TRUE(router_.canPop());
  EXPECT_EQ(router_.state().queryParameters.get("googleCalendar"), "connected");
  EXPECT_EQ(router_.entry(0).state.location(), "/devices?ownership=owned");

  // A second page goes on top of the pending one. The first pop closes only this page, so `picked`
  // stays open until the next pop.
  auto plain = router_.push("/customers/9");
  router_.pop();
  // The results are checked only after the loop has run its pending work.
  loop_.runUntilIdle();
  ASSERT_TRUE(plain.hasValue());
  EXPECT_FALSE(plain.value().has_value()) << "popped without a result";

  // The result has to be a std::string and not a literal: the type in the std::any must be exactly
  // the T of the push, and a literal would be stored as a const char*.
  router_.pop(std::string("calendar"));
  loop_.runUntilIdle();
  EXPECT_EQ(router_.location(), "/devices?ownership=owned");
  ASSERT_TRUE(picked.hasValue());
  EXPECT_EQ(picked.value(), "calendar");
}

TEST_F(RouterTest, GoCompletesThePushesItRemoves) {
  // One untyped and one typed push, since the typed one passes "no result" on through its own
  // coroutine.
  auto first = router_.push("/customers");
  auto second = router_.push<int>("/customers/1");
  router_.go("/devices");
  loop_.runUntilIdle();
  EXPECT_EQ(router_.depth(), 1u);
  ASSERT_TRUE(first.hasValue());
  // The future has a value, but the optional inside is empty: removal by go is not an error.
  EXPECT_FALSE(first.value());
  ASSERT_TRUE(second.hasValue());
  EXPECT_FALSE(second.value());

  auto typed = router_.push<int>("/customers/2");
  // A string for a push of int closes the page as usual; only the future fails.
  router_.pop(std::string("not an int"));
  loop_.runUntilIdle();
  EXPECT_TRUE(typed.hasError());
  EXPECT_THROW(typed.value(), kit::StateError);
}

TEST_F(RouterTest, PushOfAnUnknownPathShowsTheErrorPageOnTop) {
  // The bad location still takes a level of the stack, so the caller gets a page to pop and a
  // future that completes.
  auto pending = router_.push("/nowhere");
  EXPECT_EQ(router_.depth(), 2u);
  EXPECT_TRUE(router_.current().isError());
  router_.pop();
  EXPECT_FALSE(router_.current().isError());
  loop_.runUntilIdle();
  EXPECT_TRUE(pending.hasValue());
}

TEST_F(RouterTest, ListenersHearEachChangeOnceUntilCancelled) {
  std::vector<std::string> heard;
  kit::Subscription subscription =
      router_.listen([&](const RouteState& s) { heard.push_back(s.location()); });
  EXPECT_TRUE(subscription.isActive());

  // The listener hears the location after the redirect, not the one asked for.
  router_.go("/work-orders");
  router_.go("/machine-service-work-orders");  // already shown: no change
  auto pushed = router_.push("/customers/1");
  router_.pop();
  // Three changes, three calls. The pop reports the page that was uncovered, and the repeated go
  // reports nothing.
  EXPECT_EQ(heard, (std::vector<std::string>{"/machine-service-work-orders", "/customers/1",
                                             "/machine-service-work-orders"}));

  subscription.cancel();
  EXPECT_FALSE(subscription.isActive());
  router_.go("/devices");
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(RouterTest, ChangeMadeByAListenerReachesEveryoneAfterTheCurrentOne) {
  std::vector<std::string> heard;
  kit::Subscription redirecting = router_.listen([&](const RouteState& s) {
    heard.push_back("A " + s.location());
    // Navigates in the middle of a delivery. The new location isn't "/customers", so the listener
    // doesn't go round again.
    if (s.location() == "/customers") router_.go("/devices");
  });
  kit::Subscription second =
      router_.listen([&](const RouteState& s) { heard.push_back("B " + s.location()); });
  router_.go("/customers");
  // B hears /customers although the router has already moved on to /devices by then. The state
  // passed in says which change is being delivered; the router says where things stand now.
  EXPECT_EQ(heard, (std::vector<std::string>{"A /customers", "B /customers", "A /devices", "B /devices"}));
  EXPECT_EQ(router_.location(), "/devices");
}

TEST_F(RouterTest, ListenerCancellingAnotherStopsItsDeliveryAtOnce) {
  std::vector<std::string> heard;
  // Declared before `first`, whose listener refers to it, and filled in afterwards. Listeners run
  // in the order of subscription, so the cancelling one comes first.
  kit::Subscription second;
  kit::Subscription first = router_.listen([&](const RouteState&) {
    heard.push_back("first");
    second.cancel();
  });
  second = router_.listen([&](const RouteState&) { heard.push_back("second"); });
  router_.go("/customers");
  // The second listener was already listed for this delivery; it is left out because each id is
  // looked up again just before its call.
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

TEST_F(RouterTest, FailingListenerGoesToTheLoopAndOthersStillHear) {
  std::vector<std::string> errors;
  // Errors of listeners reach this handler through the current event loop instead of leaving
  // through go.
  loop_.setErrorHandler([&](std::exception_ptr e) { errors.push_back(kit::describeException(e)); });
  std::vector<std::string> heard;
  kit::Subscription failing =
      router_.listen([](const RouteState&) { throw kit::StateError("listener broke"); });
  kit::Subscription other = router_.listen([&](const RouteState& s) { heard.push_back(s.location()); });
  router_.go("/customers");
  router_.go("/devices");
  // Two entries, because a listener that throws stays subscribed and is called again for the next
  // change.
  EXPECT_EQ(errors, (std::vector<std::string>{"listener broke", "listener broke"}));
  EXPECT_EQ(heard, (std::vector<std::string>{"/customers", "/devices"}));
}

TEST(Router, RouterDestroyedByAListenerStopsDelivery) {
  kit::ManualEventLoop loop;
  auto router = std::make_unique<Router>(RouterConfig{.routes = workspaceRoutes()});
  int later = 0;
  // Destroys the router from inside its own push. That also erases this listener while it runs,
  // which works because notify calls a copy of it.
  kit::Subscription closing = router->listen([&](const RouteState&) { router.reset(); });
  kit::Subscription after = router->listen([&](const RouteState&) { ++later; });
  auto pushed = router->push("/customers");
  EXPECT_EQ(router, nullptr);
  // The later listener is not reached: the destructor closed the listeners before the loop came to
  // it.
  EXPECT_EQ(later, 0);
  EXPECT_FALSE(after.isActive());
  loop.runUntilIdle();
  // push still returned a future from its own completer, and it fails as nothing can complete the
  // page any more.
  EXPECT_TRUE(pushed.hasError()) << "the page went with its router";
}

TEST(Router, SubscriptionOutlivingItsRouterIsHarmless) {
  kit::ManualEventLoop loop;
  kit::Subscription subscription;
  {
    Router router(RouterConfig{.routes = workspaceRoutes()});
    subscription = router.listen([](const RouteState&) {});
  }
  // The subscription refers weakly to listeners that went with the router, so it is inactive and
  // cancelling it does nothing.
  EXPECT_FALSE(subscription.isActive());
  subscription.cancel();
}

TEST_F(RouterTest, NamedLocationsEncodeTheirParameters) {
  EXPECT_EQ(router_.namedLocation("customer", {{"customerId", "Łódź"}}), "/customers/%C5%81%C3%B3d%C5%BA");
  // '/' and '?' inside a value are encoded, or the value would split into another segment and a
  // query.
  EXPECT_EQ(router_.namedLocation("customer", {{"customerId", "a/b?c"}},
                                  QueryParameters{{"organizationId", "o 1"}}),
            "/customers/a%2Fb%3Fc?organizationId=o%201");
  // The route's own path is just ":projectId"; the parent's "/projects" comes from the full
  // pattern.
  EXPECT_EQ(router_.namedLocation("project", {{"projectId", "p#1"}}), "/projects/p%231");
  EXPECT_EQ(router_.resolve(router_.namedLocation("customer", {{"customerId", "a/b?c"}}))
                .state.pathParameters.at("customerId"),
            "a/b?c")
      << "a built location resolves back to the same parameter";

  // In turn an unknown name, a missing parameter, an empty one that no location could match, and
  // one the route doesn't have.
  EXPECT_THROW(router_.namedLocation("nobody"), kit::ArgumentError);
  EXPECT_THROW(router_.namedLocation("customer"), kit::ArgumentError);
  EXPECT_THROW(router_.namedLocation("customer", {{"customerId", ""}}), kit::ArgumentError);
  EXPECT_THROW(router_.namedLocation("customer", {{"customerId", "1"}, {"extra", "2"}}), kit::ArgumentError);
}

TEST(Router, RejectsInvalidDefinitions) {
  kit::ManualEventLoop loop;
  auto page = noPage();
  struct Case {
    const char* name;
    std::vector<RouteEntry> routes;
  };
  // Each entry breaks one rule and is valid otherwise, so the exception can be put down to the
  // rule it names. The second duplicate-name case shows that names are unique across the tree, not
  // just among siblings.
  const Case cases[] = {
      {"relative top-level path", {Route{.path = "customers", .builder = page}}},
      {"absolute child path",
       {Route{.path = "/customers", .builder = page, .routes = {Route{.path = "/x", .builder = page}}}}},
      {"no builder and no redirect", {Route{.path = "/customers"}}},
      {"duplicate name",
       {Route{.path = "/a", .name = "same", .builder = page},
        Route{.path = "/b", .name = "same", .builder = page}}},
      {"duplicate name across levels",
       {Route{.path = "/a", .name = "same", .builder = page},
        ShellRoute{.builder = [](kit::ui::BuildContext&, const RouteState&, WidgetPtr c) { return c; },
                   .routes = {Route{.path = "/b", .name = "same", .builder = page}}}}},
      {"parameter repeated by a child",
       {Route{.path = "/a/:id", .builder = page, .routes = {Route{.path = ":id", .builder = page}}}}},
      {"invalid parameter name", {Route{.path = "/a/:", .builder = page}}},
      {"empty segment", {Route{.path = "/a//b", .builder = page}}},
      {"shell without builder", {ShellRoute{.routes = {Route{.path = "/", .builder = page}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Definitions are checked in the constructor, so building the router is enough. The copied
    // entries share their nodes with the table.
    EXPECT_THROW(Router(RouterConfig{.routes = c.routes}), kit::ArgumentError);
  }
}

}  // namespace
