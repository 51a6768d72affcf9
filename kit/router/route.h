// Route definitions (paths with parameters, nested routes, a shell around its child) and the state a matched
// route is built with.
//
//   kit::router::Route customer{
//       .path = "/customers/:customerId",
//       .name = "customer",
//       .builder = [](kit::ui::BuildContext&, const kit::router::RouteState& s) {
//         return makeCustomerDetails(s.pathParameters.at("customerId"),
//         s.queryParameters.valueOr("organizationId", ""));
//       }};
//
// A path starting with '/' is absolute and stands at the top or directly in a shell at the top; a child of a
// path route gives its path relative to the parent ("details", ":lineId"). ":name" matches one non-empty
// segment, whose decoded text becomes the parameter. The first route, in declaration order, that matches the
// whole path wins.
#pragma once

#include <any>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kit/router/location.h"

namespace kit::ui {
class Widget;
class BuildContext;
}  // namespace kit::ui

namespace kit::router {

using WidgetPtr = std::shared_ptr<const kit::ui::Widget>;
using PathParameters = std::map<std::string, std::string>;

// What a builder or a redirect sees of the location being shown.
struct RouteState {
  // The whole location, canonical.
  Location uri{};
  // The canonical path matched up to the route this state belongs to ("/customers/42").
  std::string matchedLocation{};
  // The pattern of that route with its ancestors' ("/customers/:customerId"); empty when nothing matched.
  std::string fullPath{};
  // The route's name, when it has one.
  std::optional<std::string> name{};
  // Decoded path parameters of the route and its ancestors.
  PathParameters pathParameters{};
  // The location's query parameters, decoded, in order.
  QueryParameters queryParameters{};
  // What the caller passed along with go or push.
  std::any extra{};
  // Set on the state of the error page: RouteNotFoundError, RedirectError, a FormatError for a malformed
  // location, or what a redirect threw.
  std::exception_ptr error{};

  // The canonical text of `uri`.
  std::string location() const { return uri.toString(); }
};

using PageBuilder = std::function<WidgetPtr(kit::ui::BuildContext& context, const RouteState& state)>;
using ShellBuilder =
    std::function<WidgetPtr(kit::ui::BuildContext& context, const RouteState& state, WidgetPtr child)>;
// Returns the location to go to instead, or nothing to stay; returning the current location also stays.
using Redirect = std::function<std::optional<std::string>(const RouteState& state)>;

struct Route;
struct ShellRoute;

// One node of the route tree: a path route or a shell. Complete before the two route kinds, so that their
// lists of children can have default initialisers.
class RouteEntry {
 public:
  // Implicit, so that route lists read as plain lists of routes and shells.
  RouteEntry(Route route);
  RouteEntry(ShellRoute shell);

  // Exactly one of the two is non-null; both stay valid as long as any copy of this entry lives.
  const Route* route() const;
  const ShellRoute* shell() const;

 private:
  using Node = std::variant<Route, ShellRoute>;
  std::shared_ptr<const Node> node_;
};

// A route with a path pattern. It needs a builder, a redirect or both.
struct Route {
  std::string path{};
  // Unique among all routes; used by Router::namedLocation.
  std::string name{};
  PageBuilder builder{};
  // Asked before the route is shown, with the state of this route.
  Redirect redirect{};
  std::vector<RouteEntry> routes{};
};

// A frame around whichever of its routes matched (a sidebar and app bar around the page).
struct ShellRoute {
  ShellBuilder builder{};
  std::vector<RouteEntry> routes{};
};

inline RouteEntry::RouteEntry(Route route) : node_(std::make_shared<const Node>(std::move(route))) {}
inline RouteEntry::RouteEntry(ShellRoute shell) : node_(std::make_shared<const Node>(std::move(shell))) {}
inline const Route* RouteEntry::route() const {
  return std::get_if<Route>(node_.get());
}
inline const ShellRoute* RouteEntry::shell() const {
  return std::get_if<ShellRoute>(node_.get());
}

}  // namespace kit::router
