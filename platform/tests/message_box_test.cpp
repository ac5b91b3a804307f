/*
 * Checks the scripted message boxes: a call takes the next queued answer, or the box's default
 * button when none is queued, and each call is recorded for later inspection. The queue and the
 * record outlive a single call, so the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include "platform/dialog.h"

namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  // The count of four boxes below holds only if the nine of the table test are gone, whichever
  // test runs first.
  void SetUp() override { platform::ClearMessageBoxes(); }
  void TearDown() override { platform::ClearMessageBoxes(); }
};

TEST_F(MessageBoxTest, UnansweredBoxTakesItsDefaultButton) {
  const struct {
    UINT type;
    int answer;
  } kCases[] = {
      {MB_OK | MB_ICONERROR, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
      {MB_RETRYCANCEL | MB_ICONERROR, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_YESNO | MB_DEFBUTTON3, IDYES},  // no third button: the first
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON2, IDTRYAGAIN},
  };
  // Nothing is queued here, so the type alone decides. A failure prints it in decimal: yes/no with
  // the question icon and second default is 4 + 32 + 256 = 292.
  for (const auto& c : kCases) EXPECT_EQ(MessageBoxA(nullptr, "text", "title", c.type), c.answer) << c.type;
}

TEST_F(MessageBoxTest, QueuedAnswersAreTakenInOrderAndRecorded) {
  EXPECT_FALSE(platform::MessageBoxAnswerable());  // nobody: the default would answer
  platform::QueueMessageBoxAnswer(IDNO);
  EXPECT_TRUE(platform::MessageBoxAnswerable());
  platform::QueueMessageBoxAnswer(IDRETRY);
  platform::QueueMessageBoxAnswer(IDYES);  // not a button of the third box
  HWND owner = reinterpret_cast<HWND>(0x1234);
  EXPECT_EQ(MessageBoxA(owner, "Continue saving file a.htm?", "Export Document", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "Lost", nullptr, MB_RETRYCANCEL), IDRETRY);
  // The unusable IDYES is still consumed: the call returns 0 and the next box gets its default.
  EXPECT_EQ(MessageBoxA(nullptr, nullptr, "Tarvo Log System", MB_OK), 0);
  EXPECT_FALSE(platform::MessageBoxAnswerable());  // the queue is spent
  EXPECT_EQ(MessageBoxA(nullptr, "then the default", "x", MB_OKCANCEL), IDOK);
  // Interactive mode makes boxes answerable even with an empty queue.
  platform::SetMessageBoxesInteractive(true);
  EXPECT_TRUE(platform::MessageBoxAnswerable());
  platform::SetMessageBoxesInteractive(false);

  auto boxes = platform::MessageBoxesShown();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].owner, owner);
  EXPECT_EQ(boxes[0].text, "Continue saving file a.htm?");
  EXPECT_EQ(boxes[0].caption, "Export Document");
  EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(boxes[1].caption, "Error");  // a null caption, as Windows shows it
  EXPECT_EQ(boxes[2].text, "");
  EXPECT_EQ(boxes[2].answer, 0);

  // The list compared below also shows that the question box above added no beep.
  EXPECT_TRUE(MessageBeep(MB_ICONERROR));
  EXPECT_TRUE(MessageBeep(0xFFFFFFFFu));
  EXPECT_EQ(platform::BeepsSounded(), (std::vector<UINT>{MB_ICONERROR, 0xFFFFFFFFu}));
}

}  // namespace
