// The router: checked route tree, matching, redirects, the page stack and its listeners.
#include "kit/router/router.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <deque>
#include <map>
#include <set>

#include "kit/async/event_loop.h"

namespace kit::router {

namespace {

// ":customerId" becomes {"customerId", true} and "notes" becomes {"notes", false}.
struct PatternSegment {
  std::string text;  // the literal, or the parameter's name
  bool parameter = false;
};

// A route entry prepared for matching. Its route or shell pointer leads into the definitions held
// by the tree's config. A shell consumes no segments, so its own pattern stays empty, and its full
// pattern and path are those of the nearest path route above it.
struct Node {
  const Route* route = nullptr;
  const ShellRoute* shell = nullptr;
  std::vector<PatternSegment> pattern;      // this route's own segments
  std::vector<PatternSegment> fullPattern;  // with its ancestors'
  std::string fullPath;
  std::vector<Node> children;
};

// Accepts "customerId" and "_id" but not "" or "1st". The casts are needed because the cctype
// functions are undefined for most negative char values.
bool isParameterName(std::string_view name) {
  if (name.empty()) return false;
  auto first = static_cast<unsigned char>(name.front());
  if (!(std::isalpha(first) || first == '_')) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || u == '_';
  });
}

// Drops at most one slash at each end and splits the rest, so "/customers/:customerId" gives two
// segments and "/" gives none. Literals are later compared with decoded location segments, so they
// are written unencoded.
std::vector<PatternSegment> parsePattern(const std::string& path) {
  std::string_view rest = path;
  if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  std::vector<PatternSegment> segments;
  if (rest.empty()) return segments;
  while (true) {
    std::size_t slash = rest.find('/');
    std::string_view piece = rest.substr(0, slash);
    if (piece.empty()) throw ArgumentError("route path has an empty segment: \"" + path + "\"");
    if (piece.front() == ':') {
      if (!isParameterName(piece.substr(1))) {
        throw ArgumentError("route path has an invalid parameter name: \"" + path + "\"");
      }
      segments.push_back({std::string(piece.substr(1)), true});
    } else {
      segments.push_back({std::string(piece), false});
    }
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
  }
  return segments;
}

std::string patternText(const std::vector<PatternSegment>& pattern) {
  if (pattern.empty()) return "/";
  std::string out;
  for (const auto& segment : pattern) out += (segment.parameter ? "/:" : "/") + segment.text;
  return out;
}

// Goes through Location so that decoded segments are encoded again: {"customers", "a/b"} with a
// count of 2 gives "/customers/a%2Fb". The count must not exceed the number of segments.
std::string joinPath(const std::vector<std::string>& segments, std::size_t count) {
  return Location(std::vector<std::string>(segments.begin(),
                                           segments.begin() + static_cast<std::ptrdiff_t>(count)),
                  {})
      .path();
}

// A location's canonical text, or nothing when it does not parse.
std::optional<std::string> canonicalOf(std::string_view text) {
  // A malformed redirect target gives nothing here, so it compares as different from the current
  // location. resolve then follows it and reports the FormatError in its next round.
  try {
    return Location::parse(text).toString();
  } catch (const FormatError&) {
    return std::nullopt;
  }
}

}  // namespace

// The definitions and the index compiled from them. Nodes point into config_ and names_ points
// into the nodes, so a tree has to stay where it was built; Router keeps it behind a pointer.
class Router::Tree {
 public:
  explicit Tree(RouterConfig config) : config_(std::move(config)) {
    if (config_.redirectLimit < 0) throw ArgumentError("redirectLimit must not be negative");
    std::vector<std::string> parameters;
    // Compiles from config_, because the argument has been moved from and the nodes keep pointers
    // to the definitions they come from.
    roots_ = compile(config_.routes, nullptr, parameters);
  }

  const RouterConfig& config() const { return config_; }
  const Node* named(const std::string& name) const {
    auto it = names_.find(name);
    return it == names_.end() ? nullptr : it->second;
  }

  // The chain of nodes matching all segments, with the number of segments consumed up to each.
  bool match(const std::vector<std::string>& segments,
             std::vector<std::pair<const Node*, std::size_t>>& chain) const {
    return matchNodes(roots_, segments, 0, chain);
  }

 private:
  // `parent` is the nearest enclosing path route, or null at the top (also inside a top shell).
  std::vector<Node> compile(const std::vector<RouteEntry>& entries, const Node* parent,
                            std::vector<std::string>& parameters) {
    // Checks and compiles one level, depth first. `parameters` holds the names taken by the routes
    // above and is back to its old length on return. The first invalid definition throws, so no
    // router comes into being.
    std::vector<Node> nodes;
    nodes.reserve(entries.size());
    for (const RouteEntry& entry : entries) {
      Node node;
      if (const ShellRoute* shell = entry.shell()) {
        if (!shell->builder) throw ArgumentError("a shell route needs a builder");
        if (shell->routes.empty()) throw ArgumentError("a shell route needs routes");
        node.shell = shell;
        if (parent) {
          node.fullPattern = parent->fullPattern;
          node.fullPath = parent->fullPath;
        }
        // The shell passes on its own parent, so its routes follow the same rule for absolute and
        // relative paths as if they stood in its place.
        node.children = compile(shell->routes, parent, parameters);
        nodes.push_back(std::move(node));
        continue;
      }
      const Route* route = entry.route();
      node.route = route;
      bool absolute = !route->path.empty() && route->path.front() == '/';
      if (!parent && !absolute)
        throw ArgumentError("a top-level route path must start with '/': \"" + route->path + "\"");
      if (parent && absolute) {
        throw ArgumentError("a child route path must be relative to its parent: \"" + route->path + "\"");
      }
      if (parent && route->path.empty()) throw ArgumentError("a child route needs a path");
      if (!route->builder && !route->redirect) {
        throw ArgumentError("route \"" + route->path + "\" needs a builder or a redirect");
      }
      node.pattern = parsePattern(route->path);
      if (parent) node.fullPattern = parent->fullPattern;
      node.fullPattern.insert(node.fullPattern.end(), node.pattern.begin(), node.pattern.end());
      node.fullPath = patternText(node.fullPattern);
      std::size_t added = 0;
      for (const auto& segment : node.pattern) {
        if (!segment.parameter) continue;
        // The parameters of a whole chain end up in one map, where a child ":id" below "/a/:id"
        // would overwrite its parent's value.
        if (std::find(parameters.begin(), parameters.end(), segment.text) != parameters.end()) {
          throw ArgumentError("route \"" + node.fullPath + "\" repeats the parameter \"" + segment.text +
                              "\"");
        }
        parameters.push_back(segment.text);
        ++added;
      }
      // The children copy what they need from this local node and keep no pointer to it, so it can
      // be moved into the vector afterwards.
      node.children = compile(route->routes, &node, parameters);
      // Frees this route's names for its siblings: "/customers/:customerId" and
      // "/customers/:customerId/notes" may stand side by side.
      parameters.resize(parameters.size() - added);
      nodes.push_back(std::move(node));
    }
    // Names point into the finished vector, whose elements no longer move.
    for (const Node& node : nodes) {
      if (!node.route || node.route->name.empty()) continue;
      // One map serves all levels, so names collide across shells and parents too. Child nodes
      // registered earlier keep their addresses, because moving a vector hands over its storage.
      if (!names_.emplace(node.route->name, &node).second) {
        throw ArgumentError("two routes are named \"" + node.route->name + "\"");
      }
    }
    return nodes;
  }

  // Depth-first search with backtracking; `position` counts the segments already consumed. For
  // /customers/1/notes the route "/customers/:customerId" consumes two segments, finds no child
  // for the third and is popped, and then a later sibling "/customers/:customerId/notes" gets its
  // turn.
  static bool matchNodes(const std::vector<Node>& nodes, const std::vector<std::string>& segments,
                         std::size_t position, std::vector<std::pair<const Node*, std::size_t>>& chain) {
    for (const Node& node : nodes) {
      if (node.shell) {
        // A shell stays in the chain only when something inside it matches, so a successful chain
        // ends in a path route. resolve and build both rely on that.
        chain.emplace_back(&node, position);
        if (matchNodes(node.children, segments, position, chain)) return true;
        chain.pop_back();
        continue;
      }
      std::size_t end = position + node.pattern.size();
      if (end > segments.size()) continue;
      bool same = true;
      for (std::size_t i = 0; i < node.pattern.size() && same; ++i) {
        const std::string& segment = segments[position + i];
        // An empty segment, as in "/customers//notes", fits no parameter, and no literal either,
        // since parsePattern rejects empty pieces.
        same = node.pattern[i].parameter ? !segment.empty() : segment == node.pattern[i].text;
      }
      if (!same) continue;
      chain.emplace_back(&node, end);
      // Tested before the children, so a route that uses up the path is itself the result and
      // shells among its children are left out.
      if (end == segments.size()) return true;
      if (matchNodes(node.children, segments, end, chain)) return true;
      chain.pop_back();
    }
    return false;
  }

  RouterConfig config_;
  std::vector<Node> roots_;
  std::map<std::string, const Node*> names_;
};

namespace {

RouteMatchList errorList(Location uri, std::any extra, std::exception_ptr error) {
  RouteMatchList list;
  // Copied first, because the next line moves `uri` away.
  list.state.queryParameters = uri.query();
  list.state.uri = std::move(uri);
  list.state.extra = std::move(extra);
  list.state.error = std::move(error);
  return list;
}

}  // namespace

// The base class is initialised first, so the message is composed from `chain` before chain_ takes
// it over.
RedirectError::RedirectError(Reason reason, std::vector<std::string> chain)
    : kit::Error([&] {
        std::string text = reason == Reason::loop ? "redirect loop: " : "too many redirects: ";
        for (std::size_t i = 0; i < chain.size(); ++i) text += (i ? " -> " : "") + chain[i];
        return text;
      }()),
      reason_(reason),
      chain_(std::move(chain)) {}

// Ids grow and are not reused, and the map is ordered by id, so listeners are called in the order
// they subscribed.
class Router::Listeners {
 public:
  std::uint64_t add(std::function<void(const RouteState&)> listener) {
    std::uint64_t id = nextId_++;
    listeners_.emplace(id, std::move(listener));
    return id;
  }
  void remove(std::uint64_t id) { listeners_.erase(id); }
  bool has(std::uint64_t id) const { return listeners_.count(id) != 0; }
  void close() {
    closed_ = true;
    listeners_.clear();
    queue_.clear();
  }

  // Delivers in order; a change made while delivering waits until the current one has reached everyone.
  void notify(const RouteState& state) {
    if (closed_) return;
    // Queues a copy, since the stack the state belongs to may change or be destroyed while
    // listeners run.
    queue_.push_back(state);
    // A call made from inside a listener stops here; the loop of the outer call picks its state up
    // later.
    if (delivering_) return;
    delivering_ = true;
    while (!queue_.empty() && !closed_) {
      RouteState next = std::move(queue_.front());
      queue_.pop_front();
      // Listeners may come and go during the loop, so it runs over a snapshot of ids. One removed
      // meanwhile is skipped by the lookup, and one added meanwhile first hears the following
      // state.
      std::vector<std::uint64_t> ids;
      ids.reserve(listeners_.size());
      for (const auto& entry : listeners_) ids.push_back(entry.first);
      for (std::uint64_t id : ids) {
        auto it = listeners_.find(id);
        if (it == listeners_.end()) continue;
        auto listener = it->second;  // the listener may cancel itself while it runs
        try {
          listener(next);
        } catch (...) {
          if (EventLoop* loop = EventLoop::currentOrNull()) {
            loop->reportError(std::current_exception());
          } else {
            // Without a loop the exception leaves through go, push or pop. The flag has to be
            // reset first, or later changes would be queued and never delivered.
            delivering_ = false;
            queue_.clear();
            throw;
          }
        }
        if (closed_) break;
      }
    }
    delivering_ = false;
  }

 private:
  std::map<std::uint64_t, std::function<void(const RouteState&)>> listeners_;
  std::deque<RouteState> queue_;
  std::uint64_t nextId_ = 1;
  bool delivering_ = false;
  bool closed_ = false;
};

namespace {

class ListenerSubscription final : public kit::detail::SubscriptionCore {
 public:
  using Cancel = std::function<void()>;
  using Active = std::function<bool()>;
  ListenerSubscription(Cancel cancel, Active active)
      : cancel_(std::move(cancel)), active_(std::move(active)) {}
  void cancel() override {
    // Emptying cancel_ before the call makes a second cancel do nothing.
    if (auto cancel = std::exchange(cancel_, {})) cancel();
    active_ = {};
  }
  bool isActive() const override { return active_ && active_(); }

 private:
  Cancel cancel_;
  Active active_;
};

}  // namespace

Router::Router(RouterConfig config)
    : tree_(std::make_unique<const Tree>(std::move(config))), listeners_(std::make_shared<Listeners>()) {
  // From here on the stack always has an entry for current() to return: go puts a new one in place
  // of the old and pop refuses to take the last.
  stack_.push_back(StackEntry{resolve(tree_->config().initialLocation), std::nullopt});
}

Router::~Router() {
  // A delivery in progress holds its own reference to the listeners and would go on after the
  // router; closing ends it after the listener now running.
  listeners_->close();
}

// Each round parses one location, matches it and asks the redirects; a different target starts
// another round. The result points into this router's tree and must not be used after the router
// is gone.
RouteMatchList Router::resolve(std::string_view location, std::any extra) const {
  const RouterConfig& config = tree_->config();
  std::vector<std::string> chain;
  std::string requested(location);
  while (true) {
    Location uri;
    try {
      uri = Location::parse(requested);
    } catch (...) {
      RouteMatchList list = errorList(Location(), std::move(extra), std::current_exception());
      chain.push_back(requested);
      list.redirectChain = std::move(chain);
      return list;
    }
    std::string canonical = uri.toString();
    bool seen = std::find(chain.begin(), chain.end(), canonical) != chain.end();
    chain.push_back(canonical);
    // The chain holds the requested location and one more per redirect, so its size minus one
    // counts the redirects. With a limit of 3, a fourth redirect makes five entries and fails.
    if (seen || static_cast<int>(chain.size()) - 1 > config.redirectLimit) {
      auto reason = seen ? RedirectError::Reason::loop : RedirectError::Reason::limitExceeded;
      RouteMatchList list =
          errorList(uri, std::move(extra), std::make_exception_ptr(RedirectError(reason, chain)));
      list.redirectChain = std::move(chain);
      return list;
    }

    RouteMatchList list;
    std::vector<std::pair<const Node*, std::size_t>> nodes;
    if (!tree_->match(uri.segments(), nodes)) {
      list = errorList(uri, extra, std::make_exception_ptr(RouteNotFoundError(canonical)));
    } else {
      // Collects parameters on the way down; each path route stores a copy as it stands at its own
      // level.
      RouteState base;
      base.uri = uri;
      base.queryParameters = uri.query();
      base.extra = extra;
      std::vector<std::size_t> shells;
      for (auto [node, end] : nodes) {
        RouteMatch match;
        if (node->shell) {
          match.shell = node->shell;
          // Shells get the deepest state, which is known only after the walk. They are noted by
          // index because the vector may reallocate as it grows.
          shells.push_back(list.matches.size());
          list.matches.push_back(std::move(match));
          continue;
        }
        // For ":projectId" in /projects/p-9, `end` is 2 and the pattern has one segment, so its
        // value is segment 1.
        std::size_t start = end - node->pattern.size();
        for (std::size_t i = 0; i < node->pattern.size(); ++i) {
          if (node->pattern[i].parameter)
            base.pathParameters[node->pattern[i].text] = uri.segments()[start + i];
        }
        base.matchedLocation = joinPath(uri.segments(), end);
        base.fullPath = node->fullPath;
        base.name = node->route->name.empty() ? std::nullopt : std::optional<std::string>(node->route->name);
        match.route = node->route;
        match.state = base;
        list.matches.push_back(std::move(match));
      }
      list.state = base;
      for (std::size_t index : shells) list.matches[index].state = base;
    }

    std::optional<std::string> next;
    try {
      auto differs = [&](const std::optional<std::string>& target) {
        // Compares canonical text, so a redirect from "/self" to "/self/" counts as staying.
        return target && canonicalOf(*target) != canonical;
      };
      if (config.redirect) {
        next = config.redirect(list.state);
        if (!differs(next)) next.reset();
      }
      // Runs from the outermost route inwards and ends at the first different target, so a
      // parent's redirect goes before its children's. An error list has no matches to ask.
      for (std::size_t i = 0; !next && i < list.matches.size(); ++i) {
        const RouteMatch& match = list.matches[i];
        if (!match.route || !match.route->redirect) continue;
        next = match.route->redirect(match.state);
        if (!differs(next)) next.reset();
      }
    } catch (...) {
      RouteMatchList failed = errorList(uri, std::move(extra), std::current_exception());
      failed.redirectChain = std::move(chain);
      return failed;
    }
    if (next) {
      // Drops what this round matched, including a not-found error. `extra` was only copied so
      // far, so the next round still has it.
      requested = std::move(*next);
      continue;
    }
    // build calls the deepest route's builder without a check, so a route with just a redirect
    // that chose to stay must become an error here.
    if (!list.isError() && !list.matches.back().route->builder) {
      list =
          errorList(uri, std::move(extra),
                    std::make_exception_ptr(StateError("route \"" + list.state.fullPath +
                                                       "\" has no page and its redirect gave no location")));
    }
    list.redirectChain = std::move(chain);
    return list;
  }
}

void Router::go(std::string_view location, std::any extra) {
  bool hasExtra = extra.has_value();
  RouteMatchList next = resolve(location, std::move(extra));
  const RouteMatchList& shown = current();
  // Compares the resolved target, so going to a location that redirects to the one shown changes
  // nothing either.
  if (stack_.size() == 1 && !hasExtra && next.isError() == shown.isError() &&
      next.state.location() == shown.state.location()) {
    return;
  }
  std::vector<StackEntry> removed = std::move(stack_);
  stack_.clear();
  stack_.push_back(StackEntry{std::move(next), std::nullopt});
  changed();
  // Pushes complete from the top down and after the listeners ran. `removed` is a local, so this
  // works even when a listener destroyed the router.
  for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
    if (it->completer && !it->completer->isCompleted()) it->completer->complete(std::nullopt);
  }
}

Future<std::optional<std::any>> Router::push(std::string_view location, std::any extra) {
  Completer<std::optional<std::any>> completer;
  // The local completer shares its future with the one in the entry, so the future can still be
  // returned when a listener pops the page or destroys the router.
  stack_.push_back(StackEntry{resolve(location, std::move(extra)), completer});
  changed();
  return completer.future();
}

void Router::pop() {
  pop(std::any());
}

void Router::pop(std::any result) {
  if (!canPop()) throw StateError("cannot pop the only page");
  // Taken out before the listeners run, as they may change the stack again; the result is handed
  // over last.
  StackEntry closed = std::move(stack_.back());
  stack_.pop_back();
  changed();
  if (closed.completer) {
    closed.completer->complete(result.has_value() ? std::optional<std::any>(std::move(result))
                                                  : std::nullopt);
  }
}

void Router::changed() {
  // Keeps the listeners alive through the delivery even if one of them destroys the router.
  std::shared_ptr<Listeners> keep = listeners_;
  keep->notify(stack_.back().matches.state);
}

Subscription Router::listen(std::function<void(const RouteState&)> listener) {
  // A weak reference lets a subscription outlive the router: cancel then does nothing and isActive
  // gives false.
  std::weak_ptr<Listeners> weak = listeners_;
  std::uint64_t id = listeners_->add(std::move(listener));
  return Subscription(std::make_shared<ListenerSubscription>(
      [weak, id] {
        if (auto listeners = weak.lock()) listeners->remove(id);
      },
      [weak, id] {
        auto listeners = weak.lock();
        return listeners && listeners->has(id);
      }));
}

std::string Router::namedLocation(const std::string& name, const PathParameters& pathParameters,
                                  const QueryParameters& queryParameters) const {
  const Node* node = tree_->named(name);
  if (!node) throw ArgumentError("no route is named \"" + name + "\"");
  std::vector<std::string> segments;
  std::set<std::string> used;
  // The full pattern includes the ancestors, so their parameters are needed as well.
  for (const auto& segment : node->fullPattern) {
    if (!segment.parameter) {
      segments.push_back(segment.text);
      continue;
    }
    auto it = pathParameters.find(segment.text);
    if (it == pathParameters.end()) {
      throw ArgumentError("route \"" + name + "\" needs the parameter \"" + segment.text + "\"");
    }
    if (it->second.empty()) {
      throw ArgumentError("route \"" + name + "\" got an empty parameter \"" + segment.text + "\"");
    }
    segments.push_back(it->second);
    used.insert(segment.text);
  }
  for (const auto& [key, value] : pathParameters) {
    if (!used.count(key)) throw ArgumentError("route \"" + name + "\" has no parameter \"" + key + "\"");
  }
  return Location(std::move(segments), queryParameters).toString();
}

WidgetPtr Router::build(kit::ui::BuildContext& context, const RouteMatchList& matches) const {
  if (matches.isError() || matches.matches.empty()) {
    const PageBuilder& errorBuilder = tree_->config().errorBuilder;
    return errorBuilder ? errorBuilder(context, matches.state) : nullptr;
  }
  std::size_t leaf = matches.matches.size() - 1;
  // The leaf is a path route with a builder, as resolve ensures. Path routes above it add nothing
  // to the page; only shells wrap it.
  WidgetPtr page = matches.matches[leaf].route->builder(context, matches.matches[leaf].state);
  for (std::size_t i = leaf; i-- > 0;) {
    const RouteMatch& match = matches.matches[i];
    if (match.shell) page = match.shell->builder(context, match.state, std::move(page));
  }
  return page;
}

}  // namespace kit::router
