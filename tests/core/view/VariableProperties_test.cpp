// The Variable Properties dialog's OK checks and the writing of what changed,
// without widgets: the order of the checks, the messages, the box that gets
// the focus, and that a refused rename gives the stored name back.
#include <gtest/gtest.h>

#include <string>

#include "expr/modEval.h"
#include "platform/MessageRequest.h"
#include "platform/RuntimeFailure.h"
#include "view/VariableProperties.h"
#include "vars/clsVariable.h"
#include "vars/clsVariablesCollection.h"

using namespace curvix;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with rate = 1.5 as item 1
// and k = 2 as item 2, whatever an earlier test renamed or wrote.
class VariablePropertiesTest : public testing::Test {
 protected:
  VariablePropertiesTest() {
    variables.Add("rate", ParseFixed("1.5"));
    variables.Add("k", ParseFixed("2"));
  }

  // The lambda reads inUse at the time of the call, so a test sets inUse before calling this. A
  // failure thrown by the check passes straight through, before a message can be recorded.
  VariablePropertiesCheck Check(const std::string& name, const std::string& value,
                                const clsVariable& current) {
    VariablePropertiesCheck r = CheckVariableProperties(
        name, value, current, variables, [this](const std::string& n) { return n == inUse; });
    if (r.Error) messages.Boxes.push_back(r.Error->Request());
    return r;
  }

  // The warnings the checks gave, as the dialog shows them.
  struct {
    // Messages pile up over successive calls to Check, so a test that checks twice calls Clear in
    // between to see the second result alone.
    std::vector<MessageRequest> Boxes;
    std::vector<std::string> Texts() const {
      std::vector<std::string> t;
      for (const MessageRequest& b : Boxes) t.push_back(b.Text);
      return t;
    }
    void Clear() { Boxes.clear(); }
  } messages;
  clsVariablesCollection variables;
  std::string inUse = "none";  // the one name a graph uses
};

TEST_F(VariablePropertiesTest, NameIsNormalisedBeforeItIsChecked) {
  const clsVariable fresh;
  // Lower-casing and dropping the space turn "Rate 1" into "rate1", which differs from the stored
  // "rate" and so is no duplicate.
  const VariablePropertiesCheck r = Check("Rate 1", "3", fresh);
  EXPECT_EQ(r.Focus, VariablePropertiesBox::None);
  EXPECT_EQ(r.NameText, "rate1");
  EXPECT_EQ(r.Value, ParseFixed("3"));
  EXPECT_TRUE(messages.Boxes.empty());
}

TEST_F(VariablePropertiesTest, BadNamesShowTheirMessageAndFocusTheName) {
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"", "Invalid variable name."},
      {"   ", "Invalid variable name."},
      {"1a", "Invalid Name value. Must begin with a letter."},
      {"a_b", "Invalid Name value. Must consist only of letters or digits."},
      {"pi", "Illegal Name value. Reserved identifier."},
      {"SIN", "Illegal Name value. Reserved identifier."},
      {"K", "Variable already defined."},
  };
  // A variable outside the collection stands for one being added, so "K", normalised to "k",
  // collides with the stored k instead of counting as its own name.
  const clsVariable fresh;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.Clear();
    // A bad value too: the name is checked first and the value never read.
    const VariablePropertiesCheck r = Check(c.name, "x", fresh);
    EXPECT_EQ(r.Focus, VariablePropertiesBox::Name);
    // This must be an ASSERT: the lines below index Boxes[0], which is undefined when no message
    // was recorded.
    ASSERT_EQ(messages.Texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(messages.Boxes[0].Icon, MsgIcon::Exclamation);
    EXPECT_EQ(messages.Boxes[0].Title, AppTitle);
  }
}

TEST_F(VariablePropertiesTest, RenameOfAVariableInUseIsRefusedAndTheNameComesBack) {
  inUse = "rate";
  const clsVariable& rate = variables.Item(1);
  // "x" is no number, yet nothing is thrown: the refused rename ends the check before the value is
  // read.
  const VariablePropertiesCheck r = Check("speed", "x", rate);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Can't rename variable. Variable is in use."});
  EXPECT_EQ(r.NameText, "rate");
  EXPECT_EQ(r.Focus, VariablePropertiesBox::Value);

  // OK again with the name given back: no rename, only the value is read.
  messages.Clear();
  const VariablePropertiesCheck again = Check(r.NameText, "4", rate);
  EXPECT_EQ(again.Focus, VariablePropertiesBox::None);
  EXPECT_TRUE(messages.Boxes.empty());
}

TEST_F(VariablePropertiesTest, SameNameInOtherLetterCaseIsNoRename) {
  inUse = "rate";
  // "rate" is both in use and already defined, but once normalised it equals the current
  // variable's own name, so neither message applies.
  const VariablePropertiesCheck r = Check("Rate", "7", variables.Item(1));
  EXPECT_EQ(r.Focus, VariablePropertiesBox::None);
  EXPECT_EQ(r.NameText, "rate");
  EXPECT_TRUE(messages.Boxes.empty());
}

TEST_F(VariablePropertiesTest, ValueThatIsNoNumberTextThrowsTypeMismatch) {
  const clsVariable fresh;
  for (const char* text : {"1e3", "", "abc"}) {
    SCOPED_TRACE(text);
    try {
      // "z" is a valid, unused name, so the check gets past the name and reaches the value text.
      Check("z", text, fresh);
      ADD_FAILURE() << "no failure";
    } catch (const RuntimeFailure& f) {
      EXPECT_EQ(f.Number, 13);
    }
  }
  EXPECT_TRUE(messages.Boxes.empty());
}

TEST_F(VariablePropertiesTest, ApplyWritesOnlyWhatChanged) {
  // The calls below build on each other through this reference into the collection: first nothing
  // differs, then only the value, then only the name.
  clsVariable& rate = variables.Item(1);
  EXPECT_FALSE(ApplyVariableProperties(rate, "rate", ParseFixed("1.5")));
  EXPECT_EQ(rate.DisplayName(), "rate = 1.5");

  EXPECT_TRUE(ApplyVariableProperties(rate, "rate", ParseFixed("-0.25")));
  EXPECT_EQ(rate.DisplayName(), "rate = -0.25");

  EXPECT_TRUE(ApplyVariableProperties(rate, "speed", ParseFixed("-0.25")));
  EXPECT_EQ(rate.DisplayName(), "speed = -0.25");
  // The rename made through the reference shows in the collection's own lookup: the new name is
  // found and the old one is gone.
  EXPECT_TRUE(variables.IsDefined("speed"));
  EXPECT_FALSE(variables.IsDefined("rate"));
}

}  // namespace
