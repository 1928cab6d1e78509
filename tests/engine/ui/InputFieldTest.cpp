// The text field: typing (UTF-8 text, a backspace over a whole character, an input method's
// composition), what each content kind and the limit let through, focus from a press and its end
// by Return, Escape or a press elsewhere, the caret, and scripted typing through the headless driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/InputField.h"

using namespace engine;
using uitest::UiTest;

namespace {

// What a field told its listeners.
struct Heard {
  // Both logs keep arrival order and repeats, so comparing a whole vector also catches a
  // notification that came twice or not at all.
  std::vector<std::string> changes, ends;
  // The lambdas capture this, so a Heard has to stay at one address while the field can still
  // notify it.
  void Listen(InputField& field) {
    field.onValueChanged().Add(Delegate<const std::string&>::Lambda(this, &changes, [this](const std::string& t) {
      changes.push_back(t);
    }));
    field.onEndEdit().Add(Delegate<const std::string&>::Lambda(this, &ends, [this](const std::string& t) { ends.push_back(t); }));
  }
};

// Reads the keys in the game's Update, after the UI had its turn in the frame.
class KeyReader : public Component {
 public:
  // A key that the focused field has consumed must not show up here, so a count of zero proves the
  // field kept it.
  void Update() override {
    if (Input::GetKeyDown(Key::Escape)) ++escapes;
    if (Input::GetKeyDown(Key::Return)) ++returns;
  }
  int escapes = 0, returns = 0;
};

class InputFieldTest : public UiTest {
 protected:
  // Listening starts before the first frame, so a notification sent during the field's setup would
  // also land in the log.
  void SetUp() override {
    UiTest::SetUp();
    canvas = &MakeCanvas();
    field = &Make("Field", {225, 600});
    heard.Listen(*field);
    Frame();
  }

  // The cast to Text is unchecked and relies on Create having made the placeholder a Text.
  InputField& Make(const char* name, Vec2 centre) {
    RectTransform& box = Child(*canvas, name, {0.f, 0.f}, {0.f, 0.f}, centre, {400, 60});
    InputField& made = InputField::Create(box, 20.f, {0.2f, 0.2f, 0.3f, 1.f});
    static_cast<Text*>(made.placeholder())->SetText("Type here");
    return made;
  }
  static Vec2 CentreOf(InputField& f) { return f.rectTransform().WorldRect().center(); }

  void Focus(InputField& f) { Tap(CentreOf(f)); }
  // The text is fed inside one frame, so a call yields at most one change notification however
  // long the string is.
  void Type(const std::string& text) {
    Frame([&] { Input::TypeText(text); });
  }
  // Takes two frames, key down in the first and key up in the second, so the next press of the
  // same key counts as a new one.
  void Press(Key key) {
    Frame([&] { Input::PressKey(key); });
    Frame([&] { Input::ReleaseKey(key); });
  }
  // Looks at the main field only, not at others built with Make.
  bool PlaceholderShown() const { return field->placeholder()->enabled(); }

  Canvas* canvas = nullptr;
  InputField* field = nullptr;
  Heard heard;
};

TEST_F(InputFieldTest, TypedTextIsAppendedAndABackspaceErasesOneWholeCharacter) {
  Type("ignored");
  EXPECT_EQ(field->text(), "") << "nothing is typed into a field without focus";
  EXPECT_TRUE(PlaceholderShown());

  Focus(*field);
  ASSERT_TRUE(field->isFocused());
  Type("ab");
  Type("张三");  // two characters, six bytes
  EXPECT_EQ(field->text(), "ab张三");
  EXPECT_EQ(field->textComponent()->text(), "ab张三");
  EXPECT_FALSE(PlaceholderShown());
  EXPECT_EQ(heard.changes, (std::vector<std::string>{"ab", "ab张三"})) << "one change a frame, with the whole text";

  Press(Key::Backspace);
  EXPECT_EQ(field->text(), "ab张") << "the backspace takes the three bytes of 三";
  // Typed, erased and typed again within one frame keeps the order; a stray byte is dropped.
  Type("c\b\bd\xFF");
  // Traced from "ab张": c is added, the first backspace removes c, the second removes 张, d is added
  // and the lone 0xFF byte is refused, which leaves "abd".
  EXPECT_EQ(field->text(), "abd");
  // Four backspaces meet three characters; the surplus one finds an empty text and does nothing.
  Type("\b\b\b\b");
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(PlaceholderShown());
  const size_t changes = heard.changes.size();
  Type("\b");
  EXPECT_EQ(heard.changes.size(), changes) << "erasing nothing changes nothing";
  // The field has kept its focus throughout, so no edit has ended yet.
  EXPECT_TRUE(heard.ends.empty());
}

TEST_F(InputFieldTest, TheKindAndTheLimitDecideWhatIsTaken) {
  using CT = InputField::ContentType;
  struct Case {
    const char* what;
    CT kind;
    // Zero means no limit.
    size_t limit;
    // Each string is typed in a frame of its own, so a case can check that the count carries over
    // between frames.
    std::vector<std::string> typed;
    std::string text;
  };
  // In the digits case "13a8-0 0" leaves 13800, and the second string adds just its 3 because its
  // first character is a full-width digit, giving 138003. In the last case the backspace turns
  // "ab" into "a", c fills the second place and d no longer fits.
  const std::vector<Case> cases = {
      {"any printable text", CT::Standard, 0, {"Hi 你好\t!\r"}, "Hi 你好!"},
      {"digits only", CT::IntegerNumber, 0, {"13a8-0 0", "１3"}, "138003"},
      {"letters and digits", CT::Alphanumeric, 0, {"11010X-张 y"}, "11010Xy"},
      {"a limit of characters, not bytes", CT::Standard, 3, {"张三丰x"}, "张三丰"},
      {"a limit across frames", CT::IntegerNumber, 4, {"12", "345"}, "1234"},
      {"room again after a backspace", CT::Standard, 2, {"ab", "\bcd"}, "ac"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One field serves all cases, so it is emptied before the new kind and limit are set;
    // otherwise they would act on the previous case's text.
    field->SetTextWithoutNotify("");
    field->SetContentType(c.kind);
    field->SetCharacterLimit(c.limit);
    Focus(*field);
    for (const std::string& t : c.typed) Type(t);
    EXPECT_EQ(field->text(), c.text);
    // 张三丰 counts as 3 here although it takes nine bytes. The 100 is just a loose bound for cases
    // without a limit.
    EXPECT_LE(InputField::CharacterCount(field->text()), c.limit ? c.limit : 100u);
  }
  // Set by code, the text goes through the same filter; a tighter limit cuts what is there.
  field->SetContentType(CT::IntegerNumber);
  // Lifts the limit of 2 left by the last case, which would cut "1234" to "12" too early.
  field->SetCharacterLimit(0);
  field->SetText("12ab34");
  EXPECT_EQ(field->text(), "1234");
  field->SetCharacterLimit(2);
  // The cut keeps the start of the text and, as the next check shows, is reported to listeners
  // like typed input.
  EXPECT_EQ(field->text(), "12");
  EXPECT_EQ(heard.changes.back(), "12");
}

TEST_F(InputFieldTest, APressFocusesAndReturnEscapeOrAPressElsewhereEndTheEditing) {
  // Stands in for game code that reads the same keys, to show whether Return and Escape leak past
  // the field.
  KeyReader& game = GameObject::Create("Game").AddComponent<KeyReader>();
  InputField& other = Make("Other", {225, 400});
  Heard otherHeard;
  otherHeard.Listen(other);
  Frame();
  EXPECT_FALSE(Input::textInputWanted());

  struct Case {
    const char* what;
    enum { Return, Escape, PressElsewhere, PressBlank, Hidden } how;
  };
  const std::vector<Case> cases = {{"Return", Case::Return},
                                   {"Escape", Case::Escape},
                                   {"a press on another field", Case::PressElsewhere},
                                   {"a press on nothing", Case::PressBlank},
                                   {"hiding the field", Case::Hidden}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared on every pass so that the check below demands exactly one end notification per way
    // of ending.
    heard.ends.clear();
    Focus(*field);
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputWanted()) << "the device's text input is on while a field has focus";
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), &field->gameObject());
    Focus(*field);
    EXPECT_TRUE(field->isFocused()) << "a second press keeps the focus";
    Type("hi");
    switch (c.how) {
      case Case::Return: Press(Key::Return); break;
      case Case::Escape: Press(Key::Escape); break;
      // A single press both ends this field's edit and gives the other one focus.
      case Case::PressElsewhere: Focus(other); break;
      // The field covers x 25..425 and y 570..630, the other y 370..430, so this point lies
      // outside both.
      case Case::PressBlank: Tap({20, 20}); break;
      case Case::Hidden:
        // No input event ends the edit here; the field has to give up focus because its object
        // became inactive.
        field->gameObject().SetActive(false);
        Frame();
        break;
    }
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(field->caretShown());
    EXPECT_EQ(heard.ends, std::vector<std::string>{field->text()});
    EXPECT_EQ(other.isFocused(), c.how == Case::PressElsewhere);
    // The device's text input stays on when focus moves straight to another field and goes off in
    // the other four cases.
    EXPECT_EQ(Input::textInputWanted(), c.how == Case::PressElsewhere);
    if (other.isFocused()) {
      Type("x");
      EXPECT_EQ(other.text(), "x") << "typing goes to the focused field only";
      // Ends the other field's edit so that the next pass starts with nothing focused.
      Press(Key::Return);
    }
    // Needed after the Hidden case, since an inactive field could not be focused on a later pass.
    field->gameObject().SetActive(true);
    field->SetTextWithoutNotify("");
  }
  EXPECT_EQ(game.escapes, 0) << "the field took Escape";
  EXPECT_EQ(game.returns, 0) << "the field took Return";
  // Without focus the keys are the game's.
  Press(Key::Escape);
  EXPECT_EQ(game.escapes, 1);

  // A field that is not interactable takes no focus.
  field->SetInteractable(false);
  // The press lands on the field as before; just the interactable flag differs.
  Focus(*field);
  EXPECT_FALSE(field->isFocused());
  Type("no");
  EXPECT_EQ(field->text(), "");
}

TEST_F(InputFieldTest, AnInputMethodsCompositionIsShownButTypedOnlyWhenCommitted) {
  Focus(*field);
  Type("ab");
  // Drops the entry for "ab", so the log checked below holds nothing but what composing and
  // committing cause.
  heard.changes.clear();
  Frame([] { Input::SetComposition("zhang"); });
  EXPECT_EQ(field->text(), "ab");
  // The label shows the text with the composition appended, while text() stays free of it.
  EXPECT_EQ(field->textComponent()->text(), "abzhang");
  Press(Key::Backspace);  // the input method's own backspace
  // Without the open composition this key would have erased the b.
  EXPECT_EQ(field->text(), "ab");
  Frame([] { Input::SetComposition("zhan"); });
  EXPECT_EQ(field->textComponent()->text(), "abzhan");
  EXPECT_TRUE(heard.changes.empty()) << "composing changes nothing yet";
  Type("张");  // committed
  // The commit arrives as ordinary typed text and replaces the composition, so no "zhan" is left
  // behind in the label.
  EXPECT_EQ(field->text(), "ab张");
  EXPECT_EQ(field->textComponent()->text(), "ab张");
  EXPECT_EQ(heard.changes, std::vector<std::string>{"ab张"});
  // A composition left when the field loses focus is dropped.
  Frame([] { Input::SetComposition("san"); });
  Tap({20, 20});
  EXPECT_EQ(field->textComponent()->text(), "ab张");
  EXPECT_EQ(Input::compositionString(), "");
}

TEST_F(InputFieldTest, TheCaretStandsAfterTheTextAndBlinks) {
  Focus(*field);
  EXPECT_TRUE(field->caretShown());
  const Rect text = field->textComponent()->rectTransform().WorldRect();
  // Runs a frame before measuring so that the caret has caught up with the last change.
  auto caretX = [&] {
    Frame();
    return field->caret()->rectTransform().WorldRect().center().x;
  };
  EXPECT_NEAR(caretX(), text.x, 1.5f) << "an empty field: at the start";
  Type("abcd");
  // The stand-in measure: each character half the font size (20) wide.
  EXPECT_NEAR(caretX(), text.x + 4 * 10.f, 1.5f);
  Type("张");
  // 张 moves the caret by one character width, not three, because positions count characters and
  // not bytes: 5 * 10 = 50 from the left edge.
  EXPECT_NEAR(caretX(), text.x + 5 * 10.f, 1.5f);
  const float y = field->caret()->rectTransform().WorldRect().center().y;
  EXPECT_NEAR(y, text.center().y, 1.5f);

  // Half a second shown, half a second hidden; typing shows it again at once.
  std::vector<bool> shown;
  // Records every frame; the samples at 10, 40 and 70 are 30 frames apart and should fall in a
  // shown, a hidden and again a shown half.
  for (int i = 0; i < 80; ++i) {
    Frame();
    shown.push_back(field->caretShown());
  }
  EXPECT_TRUE(shown[10]);
  EXPECT_FALSE(shown[40]);
  EXPECT_TRUE(shown[70]);
  while (field->caretShown()) Frame();
  // The loop above stops on a hidden caret, so finding it shown after this one frame is due to the
  // typing.
  Type("e");
  EXPECT_TRUE(field->caretShown());
}

TEST_F(InputFieldTest, AScriptTypesThroughTheHeadlessDriver) {
  InputScript script;
  // The script is keyed by absolute frame numbers, so it is offset from the current count; earlier
  // tests and SetUp have already used some frames.
  const uint64_t next = Time::frameCount() + 1;
  script.Tap(next, CentreOf(*field));
  script.Type(next + 2, "Li 李");
  script.Compose(next + 3, "si");
  script.Type(next + 4, "四");
  script.KeyTap(next + 5, Key::Backspace);
  script.Type(next + 7, "四");
  script.KeyTap(next + 8, Key::Return);
  HeadlessDriver driver;
  driver.SetScript(&script);
  // Ten frames cover next to next + 9, one more than the last scripted entry.
  driver.Run(10);
  EXPECT_EQ(field->text(), "Li 李四");
  // Composing "si" adds no entry; the four come from the first text, the commit, the backspace and
  // the retyped character.
  EXPECT_EQ(heard.changes, (std::vector<std::string>{"Li 李", "Li 李四", "Li 李", "Li 李四"}));
  EXPECT_EQ(heard.ends, std::vector<std::string>{"Li 李四"});
  EXPECT_FALSE(field->isFocused());
}

}  // namespace
