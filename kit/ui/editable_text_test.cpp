// EditableText: host edits pass the input formatters before they land, and the host hears what was kept.
#include "kit/ui/editable_text.h"

#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/testing/widget_tester.h"

namespace kit::ui {
namespace {

// Mounts an editable text in a test host, sends edits the way the host would, and compares the
// controller's text with the changes reported through onChanged. Two small formatters do the
// filtering: one rewrites the value, the other turns it down by handing back the old one. Input
// has to mount the widget before view() can find it.
TextInputFormatter keepDigits() {
  return [](const TextEditingValue&, const TextEditingValue& v) {
    TextEditingValue out;
    for (char c : v.text) {
      if (c >= '0' && c <= '9') out.text += c;
    }
    // The caret is recomputed because dropped characters shorten the text: "12a3" with the caret
    // at 4 becomes "123" with it at 3.
    out.selectionBase = out.selectionExtent = static_cast<int>(out.text.size());
    return out;
  };
}

TextInputFormatter refuseLongerThan(std::size_t n) {
  return [n](const TextEditingValue& old, const TextEditingValue& v) { return v.text.size() > n ? old : v; };
}

struct Input {
  WidgetTester tester;
  std::shared_ptr<TextEditingController> controller = std::make_shared<TextEditingController>();
  std::vector<std::string> changes;

  void mount(EditableTextOptions o) {
    // The callback captures this, so an Input must stay where it was built while its tree is
    // mounted.
    o.onChanged = [this](const std::string& t) { changes.push_back(t); };
    tester.pumpWidget(make<Center>(make<SizedBox>(200, -1, make<EditableText>(controller, std::move(o)))));
  }
  HostViewId view() {
    for (const auto& [id, v] : tester.host().views()) {
      if (dynamic_cast<const RenderEditableText*>(v.box)) return id;
    }
    return 0;
  }
};

TEST(EditableText, HostEditsPassTheFormattersInOrder) {
  Input in;
  EditableTextOptions o;
  o.keyboardType = TextInputType::number;
  // Order matters: "1a2b3" is cut to "123" first and fits the limit of 4, but would be refused if
  // its five characters were measured first.
  o.inputFormatters = {keepDigits(), refuseLongerThan(4)};
  in.mount(std::move(o));
  HostViewId view = in.view();
  ASSERT_NE(view, 0u);
  auto* box = static_cast<const RenderEditableText*>(in.tester.root().boxOfView(view));
  EXPECT_EQ(box->options().keyboardType, TextInputType::number);

  EXPECT_TRUE(in.tester.root().hostTextInput(view, {"12a3", 4, 4}));
  EXPECT_EQ(in.controller->text(), "123");
  EXPECT_EQ(in.changes, std::vector<std::string>{"123"});
  in.tester.pump();

  // Refused: the controller keeps its text, nobody hears of a change, and the host is told to show it again.
  in.tester.host().resetCounts();
  // Five digits survive the first formatter, and the second returns the old value "123".
  EXPECT_TRUE(in.tester.root().hostTextInput(view, {"12345", 5, 5}));
  EXPECT_EQ(in.controller->text(), "123");
  EXPECT_EQ(in.changes.size(), 1u);
  EXPECT_TRUE(in.tester.root().scheduler().hasScheduledFrame());
  in.tester.pump();
  EXPECT_EQ(in.tester.host().counts().updated, 1u);

  // A tester's edit takes the same road.
  EXPECT_TRUE(in.tester.enterText(find::byType<EditableText>(), "9x8"));
  EXPECT_EQ(in.controller->text(), "98");
  EXPECT_EQ(in.changes.back(), "98");
}

TEST(EditableText, ReadOnlyAndDisabledInputsTakeNoHostEdits) {
  for (bool readOnly : {true, false}) {
    SCOPED_TRACE(readOnly ? "read-only" : "disabled");
    Input in;
    EditableTextOptions o;
    o.inputFormatters = {keepDigits()};
    // Each round sets one obstacle only: enabled but read-only, then disabled but not read-only.
    o.enabled = readOnly;
    o.readOnly = readOnly;
    in.mount(std::move(o));
    EXPECT_FALSE(in.tester.root().hostTextInput(in.view(), {"1", 1, 1}));
    EXPECT_EQ(in.controller->text(), "");
    EXPECT_TRUE(in.changes.empty());
  }
}

}  // namespace
}  // namespace kit::ui
