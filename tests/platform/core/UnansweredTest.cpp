// Named calls that nothing answers are reported, each naming its object and operation; calls
// that something answers are not.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Unanswered.h"
#include "platform/ui/UIButton.h"
#include "support/TestEngine.h"

namespace iv {
namespace {

// Collects the reports of its scope instead of failing the test.
class Reports {
public:
    // The handler captures this, so the object must stay in place until the destructor puts the
    // previous handler back.
    Reports() {
        previous = SetUnansweredHandler([this](const std::string& line) { lines.push_back(line); });
    }
    ~Reports() { SetUnansweredHandler(previous); }
    std::vector<std::string> lines;

private:
    UnansweredHandler previous;
};

struct Answers : Component {
    int calls = 0;
    void Awake() override {
        Bind("Answered", [this] { ++calls; });
    }
};

TEST(Unanswered, EveryKindOfNamedCallWithoutAReceiverIsReportedOnce) {
    test::TestEngine t;
    GameObject& o = t->CreateObject("GameManager");
    auto& answers = o.AddComponent<Answers>();
    auto& button = t->CreateObject("Button").AddComponent<UIButton>();
    button.onClick.AddOperation(ObjectRef(o), "NoSuchButtonOperation");

    Reports reports;
    EXPECT_TRUE(o.SendMessage("Answered"));
    // SendMessage has already answered once; this timed call is the second, and the ten frames
    // give its 0.1 s delay time to run out.
    answers.Invoke("Answered", 0.1);
    t.RunFrames(10);
    EXPECT_EQ(answers.calls, 2);
    EXPECT_TRUE(reports.lines.empty());

    EXPECT_FALSE(o.SendMessage("GenerateBonus"));
    // The report for this call is expected ahead of the button's, so an unbound name is noticed
    // without waiting for the delay.
    answers.Invoke("NotBound", 0.1);
    answers.Bind("BoundThenGone", [] {});
    answers.Invoke("BoundThenGone", 0.1);
    // The name was bound when Invoke took it and is gone when the delay ends. Its report therefore
    // comes last, after the button's.
    answers.Bind("BoundThenGone", nullptr);
    button.Press();
    t.RunFrames(10);

    // Stops the test on a wrong count, since the loop below indexes four lines.
    ASSERT_EQ(reports.lines.size(), 4u);
    const char* expected[][2] = {{"\"GenerateBonus\"", "\"GameManager\""},
                                 {"\"NotBound\"", "\"GameManager\""},
                                 {"\"NoSuchButtonOperation\"", "\"GameManager\""},
                                 {"\"BoundThenGone\"", "\"GameManager\""}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NE(reports.lines[i].find(expected[i][0]), std::string::npos) << reports.lines[i];
        EXPECT_NE(reports.lines[i].find(expected[i][1]), std::string::npos) << reports.lines[i];
    }
}

}  // namespace
}  // namespace iv
