// The router: resolves locations to route chains through redirects, keeps the page stack that go, push and
// pop change, and tells listeners when the location changes.
//
//   kit::router::Router router({.routes = {kit::router::ShellRoute{.builder = layout, .routes = {...}}}});
//   router.go("/customers/42?organizationId=7");
//   router.current().state.pathParameters.at("customerId");          // "42"
//   auto picked = co_await router.push<std::string>("/extensions");   // completed by router.pop(result)
//
// Navigation never throws for a bad location: an unknown path, a malformed location, a redirect loop or too
// many redirects give the error page, whose state carries the error. The router needs no widgets; a
// navigator builds pages from the matched chains (Router::build does it for the page on top).
#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/completer.h"
#include "kit/async/future.h"
#include "kit/async/stream.h"
#include "kit/core/errors.h"
#include "kit/router/location.h"
#include "kit/router/route.h"

namespace kit::router {

// No route matches the location.
class RouteNotFoundError : public kit::Error {
 public:
  explicit RouteNotFoundError(const std::string& location)
      : kit::Error("no route for " + location), location_(location) {}
  const std::string& location() const { return location_; }

 private:
  std::string location_;
};

// Redirects went round in a loop or past the limit; the chain lists the locations in the order visited.
class RedirectError : public kit::Error {
 public:
  enum class Reason { loop, limitExceeded };
  RedirectError(Reason reason, std::vector<std::string> chain);
  Reason reason() const { return reason_; }
  const std::vector<std::string>& chain() const { return chain_; }

 private:
  Reason reason_;
  std::vector<std::string> chain_;
};

struct RouterConfig {
  std::vector<RouteEntry> routes{};
  std::string initialLocation = "/";
  // Asked for every location before the routes' own redirects, also for one that matches no route.
  Redirect redirect{};
  // The most redirects one navigation may follow.
  int redirectLimit = 5;
  // Builds the page for an error state; without one Router::build gives null for it.
  PageBuilder errorBuilder{};
};

// One level of a matched chain.
struct RouteMatch {
  // Exactly one of the two is set; they point into the router's definitions.
  const Route* route = nullptr;
  const ShellRoute* shell = nullptr;
  // The state at this level: a path route's own matched location and pattern; a shell gets its child's.
  RouteState state{};
};

// A resolved location: the chain of matched routes from the outermost shell or route to the deepest route,
// and the state of the deepest one. An error state has no matches.
struct RouteMatchList {
  RouteState state{};
  std::vector<RouteMatch> matches{};
  // The locations passed through on the way, the requested one first and the shown one last.
  std::vector<std::string> redirectChain{};

  bool isError() const { return state.error != nullptr; }
};

class Router {
 public:
  // Checks the definitions (ArgumentError for a path route without builder and redirect, a relative path at
  // the top, an absolute one below a path route, duplicate names or parameters) and shows the initial
  // location.
  explicit Router(RouterConfig config);
  ~Router();
  Router(const Router&) = delete;
  Router& operator=(const Router&) = delete;

  // Resolves a location through the redirects, without navigating.
  RouteMatchList resolve(std::string_view location, std::any extra = {}) const;

  // Replaces the stack with the location. Pending pushes below complete with no result. A go to the location
  // already shown, with nothing above it and no extra, changes nothing.
  void go(std::string_view location, std::any extra = {});
  // Opens the location on top of the current page; the future completes with the result given to the pop
  // that closes it, or with no result when it is popped without one or removed by a go; it fails with a
  // CancelledError when the router goes first.
  Future<std::optional<std::any>> push(std::string_view location, std::any extra = {});
  // The same, with the result as T; a result of another type fails the future with a StateError.
  template <class T>
  Future<std::optional<T>> push(std::string_view location, std::any extra = {});
  // Closes the page on top; a StateError when it is the only one.
  void pop();
  void pop(std::any result);
  bool canPop() const { return stack_.size() > 1; }

  // The page on top, and the whole stack from the bottom.
  const RouteMatchList& current() const { return stack_.back().matches; }
  const RouteState& state() const { return current().state; }
  std::string location() const { return current().state.location(); }
  std::size_t depth() const { return stack_.size(); }
  const RouteMatchList& entry(std::size_t index) const { return stack_.at(index).matches; }

  // Called with the new current state after each change of the stack, once per change, in order (a change
  // made by a listener is delivered after the one being delivered). Cancelling stops delivery at once.
  [[nodiscard]] Subscription listen(std::function<void(const RouteState&)> listener);

  // The location of a named route with its parameters percent-encoded; an ArgumentError for an unknown
  // name, a missing, empty or unknown parameter.
  std::string namedLocation(const std::string& name, const PathParameters& pathParameters = {},
                            const QueryParameters& queryParameters = {}) const;

  // The page of the deepest route inside the shells around it, innermost first; the error builder's page
  // for an error state.
  WidgetPtr build(kit::ui::BuildContext& context, const RouteMatchList& matches) const;

 private:
  struct StackEntry {
    RouteMatchList matches;
    std::optional<Completer<std::optional<std::any>>> completer;
  };
  class Tree;
  class Listeners;

  void changed();

  std::unique_ptr<const Tree> tree_;
  std::vector<StackEntry> stack_;
  std::shared_ptr<Listeners> listeners_;
};

template <class T>
Future<std::optional<T>> Router::push(std::string_view location, std::any extra) {
  Future<std::optional<std::any>> untyped = push(location, std::move(extra));
  std::optional<std::any> result = co_await untyped;
  if (!result) co_return std::nullopt;
  if (const T* value = std::any_cast<T>(&*result)) co_return *value;
  throw StateError("the page was popped with a result of another type");
}

}  // namespace kit::router
