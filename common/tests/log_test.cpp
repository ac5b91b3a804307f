/*
 * Checks CLog and the process-wide front end built of free functions by writing to temporary files
 * and comparing their exact contents. CLog takes the path, the limit in KB, the enabled switch and
 * the stamp switch, in that order. Most tests turn stamps off so that whole files can be compared;
 * only the line format test looks at the stamp itself. Logs are closed by the end of their scope,
 * or by LogClose, before the finished file is read.
 */
#include "common/log.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_root.h"

namespace {

using testsupport::ReadText;
using testsupport::WriteText;

class LogFile : public testsupport::TempRoot {};

// "%2d/%2d/%4d %2d:%2d:%2d = ": each number right-aligned in its width with
// blanks, never zeros.
bool IsStamp(const std::string& s) {
  // N stands for a digit or a blank, and everything else must match literally. Five past nine
  // gives " 9: 5: 0" for the time.
  const char* shape = "NN/NN/NNNN NN:NN:NN = ";
  if (s.size() != 22) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (shape[i] != 'N') {
      if (s[i] != shape[i]) return false;
    } else if (!(s[i] >= '0' && s[i] <= '9') && s[i] != ' ') {
      return false;
    }
  }
  // The first place of each two-digit field may be blank but not zero; the year is left out.
  for (size_t first : {0, 3, 11, 14, 17})
    if (s[first] == '0') return false;
  // The last place of those fields must hold a digit, since even a zero prints as " 0".
  return s[1] != ' ' && s[4] != ' ' && s[12] != ' ' && s[15] != ' ' && s[18] != ' ';
}

TEST_F(LogFile, LineFormat) {
  std::string f = Path("app.log");
  {
    CLog log(f.c_str(), 32, 1, 1);
    ASSERT_TRUE(log.IsOpen());
    log.Write("first");
    log.Write("");  // nothing at all, not even the stamp
    log.WriteFormat("n=%d", 5);
    log.WriteFormat("%s!", "text");
    log.WriteFormat("%d,%d", 1, 2);
    log.WriteFormat("%ld,%ld", 3L, 4L);
    log.WriteFormat("%d:%d:%d", 7, 8, 9);
  }
  std::string content = ReadText(f);
  const char* bodies[] = {"first", "n=5", "text!", "1,2", "3,4", "7:8:9"};
  size_t at = 0;
  for (const char* body : bodies) {
    size_t end = content.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << body;
    std::string line = content.substr(at, end - at);
    ASSERT_GE(line.size(), 22u);
    EXPECT_TRUE(IsStamp(line.substr(0, 22))) << line;
    EXPECT_EQ(line.substr(22), body);
    at = end + 2;
  }
  // Ending exactly at the file's size shows that nothing besides the six lines was written, so the
  // empty Write left no trace.
  EXPECT_EQ(at, content.size());
}

TEST_F(LogFile, WithoutStampsDisabledOrPathless) {
  std::string f = Path("plain.log");
  {
    CLog log(f.c_str(), 32, 1, 0);
    log.Write("bare");
  }
  EXPECT_EQ(ReadText(f), "bare\r\n");
  {
    CLog off(Path("off.log").c_str(), 32, 0, 1);
    off.Write("never");
    EXPECT_FALSE(off.IsOpen());
  }
  EXPECT_FALSE(std::filesystem::exists(Path("off.log")));
  // Without a usable path the object can still be made and written to; it stays closed and the
  // text is lost.
  CLog none(nullptr, 32, 1, 1);
  none.Write("nowhere");
  EXPECT_FALSE(none.IsOpen());
  CLog unopenable(Path("no/such/folder/x.log").c_str(), 32, 1, 1);
  EXPECT_FALSE(unopenable.IsOpen());
  unopenable.Write("dropped");
}

TEST_F(LogFile, AppendsToAnExistingFile) {
  std::string f = Path("keep.log");
  WriteText(f, "old\r\n");
  {
    CLog log(f.c_str(), 32, 1, 0);
    log.Write("new");
  }
  EXPECT_EQ(ReadText(f), "old\r\nnew\r\n");
}

TEST_F(LogFile, RotatesOnlyWhenOverTheLimitAtOpen) {
  struct Case {
    size_t size;
    int limitKB;
    bool rotated;
  } cases[] = {{40000, 32, true}, {32768, 32, false}, {1025, 0, true}, {1024, 0, false}};
  for (auto c : cases) {
    std::string f = Path("rot.log");
    std::filesystem::remove(f + ".bak");
    std::string old(c.size, 'o');
    WriteText(f, old);
    {
      CLog log(f.c_str(), c.limitKB, 1, 0);
      log.Write("x");
    }
    if (c.rotated) {
      EXPECT_EQ(ReadText(f + ".bak"), old) << c.size;
      EXPECT_EQ(ReadText(f), "x\r\n") << c.size;
    } else {
      EXPECT_FALSE(std::filesystem::exists(f + ".bak")) << c.size;
      EXPECT_EQ(ReadText(f), old + "x\r\n") << c.size;
    }
  }
  // While open the file grows past its limit without rotating.
  std::string f = Path("grow.log");
  {
    CLog log(f.c_str(), 1, 1, 0);
    // Each line takes 12 bytes with its CR LF, so 200 of them make 2400, well over the 1024
    // allowed at opening.
    for (int i = 0; i < 200; ++i) log.Write("0123456789");
    EXPECT_EQ(log.Rotate(), 1);  // an explicit rotation works at any time
    log.Write("after");
  }
  EXPECT_EQ(ReadText(f), "after\r\n");
  EXPECT_EQ(ReadText(f + ".bak").size(), 200u * 12);
}

TEST_F(LogFile, FormatsThatDoNotMatchTheirArgumentsAreWrittenPlain) {
  std::string f = Path("fmt.log");
  {
    CLog log(f.c_str(), 32, 1, 0);
    // For this line and the next three, the format text itself is expected in the file, directives
    // included.
    log.WriteFormat("%s", 5);               // a text directive with a number
    log.WriteFormat("%d %d", 1);            // too few arguments
    log.WriteFormat("%n", 1);               // never
    log.WriteFormat("%s and %s", "one");    // too few texts
    log.WriteFormat(std::string(2000, 'x').append("%d").c_str(), 7);  // longer than the buffer
  }
  std::string content = ReadText(f);
  EXPECT_NE(content.find("%s\r\n%d %d\r\n%n\r\n%s and %s\r\n"), std::string::npos);
  // The run of x must meet the line end directly, which shows the text was cut before the "%d" at
  // position 2000; 1023 characters are the least that must survive.
  EXPECT_NE(content.find(std::string(1023, 'x') + "\r\n"), std::string::npos);
}

TEST_F(LogFile, FrontEnd) {
  // The front end holds one log for the whole process, so this test needs it closed at the start
  // and closes it again at the end.
  EXPECT_EQ(IsLogOpen(), 0);
  EXPECT_EQ(LogWrite("dropped"), 0);
  EXPECT_EQ(LogWriteFormat("%d", 1), 0);
  std::string f = Path("front.log");
  EXPECT_NE(LogOpen(f.c_str(), 0, 32, 1), 0);  // note: stamps before limit
  // A second open while one is active still returns nonzero, but its path is ignored and other.log
  // is never created.
  EXPECT_NE(LogOpen(Path("other.log").c_str(), 0, 32, 1), 0);  // keeps the first
  EXPECT_EQ(LogWrite("a"), 1);
  EXPECT_EQ(LogWriteFormat("b%d", 2), 1);
  EXPECT_EQ(LogWriteFormat("c%s", "3"), 1);
  EXPECT_EQ(LogWriteFormat("%d%d", 4, 5), 1);
  EXPECT_EQ(LogWriteFormat("%ld%ld", 6L, 7L), 1);
  EXPECT_EQ(LogWriteFormat("%d%d%d", 7, 8, 9), 1);
  EXPECT_EQ(LogClose(), 1);
  EXPECT_EQ(IsLogOpen(), 0);
  EXPECT_EQ(ReadText(f), "a\r\nb2\r\nc3\r\n45\r\n67\r\n789\r\n");
  EXPECT_FALSE(std::filesystem::exists(Path("other.log")));
  // Closing with no log open also returns 1, unlike the writes, which return 0 then.
  EXPECT_EQ(LogClose(), 1);
}

}  // namespace
