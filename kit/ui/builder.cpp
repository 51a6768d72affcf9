// StatefulBuilder and LayoutBuilder.
#include "kit/ui/builder.h"

#include "kit/core/errors.h"
#include "kit/ui/build_owner.h"
#include "kit/ui/ui_error.h"

namespace kit::ui {

namespace {

// Runs widget builders that need more than a context: one receives a setState function, the other
// the constraints found during layout. For the latter, an update or rebuild of the element only
// marks its box. The box's performLayout then calls back into the element to build the child
// before laying it out.
class StatefulBuilderState final : public State<StatefulBuilder> {
  using SetState = StatefulBuilder::SetState;
  WidgetPtr build(BuildContext& context) override {
    // The function captures this state, so it must not be called after the state is destroyed.
    SetState set = [this](const std::function<void()>& change) { setState(change); };
    return widget().builder(context, set);
  }
};

class LayoutBuilderElement;

class RenderLayoutBuilder final : public RenderBox {
 public:
  LayoutBuilderElement* element = nullptr;
  // Starts true so that the first layout builds even if the constraints equal the default
  // lastBuilt_.
  bool needsBuild = true;

 protected:
  void performLayout() override;

 private:
  BoxConstraints lastBuilt_;
};

class LayoutBuilderElement final : public RenderElement {
 public:
  void visitChildren(const std::function<void(Element&)>& visitor) const override {
    if (child_) visitor(*child_);
  }
  void buildFor(const BoxConstraints& c) {
    // The new child's boxes are attached before this call returns, so performLayout finds them
    // through child() straight afterwards.
    owner().buildDuringLayout([&] {
      owner().countBuild();
      WidgetPtr built;
      try {
        built = static_cast<const LayoutBuilder&>(widget()).builder(*this, c);
      } catch (...) {
        // A throwing builder is reported and replaced by an error widget, so layout still has a
        // child to work with.
        UiError e{std::current_exception(), "building " + widget().typeName(),
                  describeException(std::current_exception())};
        owner().reportError(e.error, e.context);
        built = buildErrorWidget(e);
      }
      child_ = updateChild(std::move(child_), built);
    });
  }

 protected:
  void mount(Element* parent) override {
    RenderElement::mount(parent);
    // Until this link is set, performLayout skips the build step.
    box().element = this;
  }
  void update(WidgetPtr w) override {
    RenderElement::update(std::move(w));
    requestBuild();
  }
  // The builder needs constraints, so a rebuild is put off until layout supplies them.
  void performRebuild() override { requestBuild(); }

 private:
  RenderLayoutBuilder& box() const { return static_cast<RenderLayoutBuilder&>(renderBox()); }
  void requestBuild() {
    box().needsBuild = true;
    box().markNeedsLayout();
  }
  std::unique_ptr<Element> child_;
};

void RenderLayoutBuilder::performLayout() {
  // A new layout with equal constraints and no request keeps the existing child without running
  // the builder.
  if (element && (needsBuild || !(constraints() == lastBuilt_))) {
    // Cleared before the build, so a request made while building is kept for the next layout.
    needsBuild = false;
    lastBuilt_ = constraints();
    element->buildFor(constraints());
  }
  if (RenderBox* c = child()) {
    c->layout(constraints());
    c->setOffset({});
    setSize(constraints().constrain(c->size()));
  } else {
    setSize(constraints().smallest());
  }
}

}  // namespace

std::unique_ptr<StateBase> StatefulBuilder::createState() const {
  return std::make_unique<StatefulBuilderState>();
}

std::unique_ptr<Element> LayoutBuilder::createElement() const {
  return std::make_unique<LayoutBuilderElement>();
}
std::unique_ptr<RenderBox> LayoutBuilder::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderLayoutBuilder>();
}

}  // namespace kit::ui
