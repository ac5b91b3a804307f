/*
 * Pins the behaviour of CSmartString and of the free functions around it: buffer growth, ranges,
 * searching, comparing, formatting, tokens and numbers. Most checks turn the string into a
 * std::string by its length and compare whole contents. Two themes recur: the unused end of the
 * buffer is zero, and bytes from 0x80 up count as text, neither as spaces nor as letters with a
 * case. The Guess helpers check both the estimate that formatting starts from and how many
 * arguments it takes from the list.
 */
#include "common/smart_string.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// Takes GetLength() bytes, so a zero byte inside the text is compared too instead of ending it.
std::string Bytes(const CSmartString& s) { return std::string(static_cast<const char*>(s), s.GetLength()); }

TEST(SmartString, DefaultIsEmptyWithA32ByteZeroBuffer) {
  CSmartString s;
  EXPECT_EQ(s.GetLength(), 0);
  EXPECT_EQ(s.GetCapacity(), 32);
  EXPECT_TRUE(s.IsEmpty());
  const char* p = s;
  for (int i = 0; i < 32; ++i) EXPECT_EQ(p[i], 0) << i;
}

TEST(SmartString, CapacityRuleForALength) {
  // The capacity is ((n + 1) / 32 + 1) * 32 in whole numbers, which leaves at least two zero bytes
  // after the text. For 30, 31 / 32 = 0 gives 32; for 31, 32 / 32 = 1 gives 64; for 63, 64 / 32 =
  // 2 gives 96.
  struct Case {
    int n, capacity;
  } cases[] = {{0, 32}, {1, 32}, {30, 32}, {31, 64}, {32, 64}, {62, 64}, {63, 96}, {100, 128}};
  for (auto c : cases) {
    CSmartString s('x', c.n);
    EXPECT_EQ(s.GetLength(), c.n);
    EXPECT_EQ(s.GetCapacity(), c.capacity) << "length " << c.n;
    EXPECT_GE(s.GetCapacity(), c.n + 2);
    const char* p = s;
    for (int i = c.n; i < s.GetCapacity(); ++i) ASSERT_EQ(p[i], 0) << "byte " << i << " of length " << c.n;
  }
}

TEST(SmartString, AppendKeepsBufferWhileItFitsThenGrows) {
  CSmartString s;
  // Appending needs room for the text and one terminator only, so 31 characters stay in 32 bytes,
  // although a string constructed with 31 takes 64.
  s += std::string(31, 'a').c_str();
  EXPECT_EQ(s.GetCapacity(), 32);
  EXPECT_EQ(s.GetLength(), 31);

  CSmartString t;
  t += std::string(32, 'b').c_str();
  EXPECT_EQ(t.GetCapacity(), 64);
  EXPECT_EQ(Bytes(t), std::string(32, 'b'));

  CSmartString u("abc");
  // The source here is the buffer being extended, so the append must not lose or overwrite it
  // before the bytes are copied.
  u += u;  // appending a string to itself
  EXPECT_EQ(Bytes(u), "abcabc");
  u += 'd';
  EXPECT_EQ(Bytes(u), "abcabcd");
}

TEST(SmartString, Construction) {
  EXPECT_EQ(Bytes(CSmartString(static_cast<const char*>(nullptr))), "");
  EXPECT_EQ(Bytes(CSmartString("hello")), "hello");
  EXPECT_EQ(Bytes(CSmartString('z', 3)), "zzz");
  CSmartString a("copy me");
  CSmartString b(a);
  EXPECT_EQ(Bytes(b), "copy me");
  EXPECT_NE(static_cast<const char*>(a), static_cast<const char*>(b));
}

TEST(SmartString, CopyRanges) {
  // The end index is inclusive: 0..1 of "abc" gives "ab", and 0..0 gives "a". An end equal to the
  // length is accepted as well and adds nothing beyond the last character.
  struct Case {
    const char* text;
    int from, to;
    const char* want;
  } cases[] = {
      {"abc", 0, 3, "abc"},  // to equal to the length means to the end
      {"abc", 0, 1, "ab"},   {"abc", 1, 3, "bc"}, {"abc", 0, 0, "a"}, {"", 0, 0, ""},
  };
  for (auto c : cases) {
    CSmartString s("old");
    s.Copy(c.text, c.from, c.to);
    EXPECT_EQ(Bytes(s), c.want) << c.text << " " << c.from << ".." << c.to;
  }
  CSmartString s("keep");
  // Copying from null empties the string, whereas assigning null leaves it as it was.
  s.Copy(nullptr, 0, 0);
  EXPECT_TRUE(s.IsEmpty());
  CSmartString self("self");
  // Source and target are the same buffer, so the text must survive the target being reset.
  self.Copy(self, 0, 4);
  EXPECT_EQ(Bytes(self), "self");
}

TEST(SmartString, InsertDeleteAndEmpty) {
  CSmartString s("held");
  s.Insert(2, "XY", 2);
  EXPECT_EQ(Bytes(s), "heXYld");
  s.Insert(0, ">", 1);
  s.Insert(s.GetLength(), "<", 1);
  EXPECT_EQ(Bytes(s), ">heXYld<");
  s.Insert(3, "ignored", 0);
  EXPECT_EQ(Bytes(s), ">heXYld<");
  s.Delete(3, 2);
  EXPECT_EQ(Bytes(s), ">held<");
  EXPECT_EQ(static_cast<const char*>(s)[s.GetLength()], 0);

  // Growing by insertion keeps head, inserted bytes and tail.
  CSmartString g(std::string(30, 'a').c_str());
  g.Insert(10, "0123456789", 10);
  // The 30 + 10 = 40 bytes no longer fit in 32, and (41 / 32 + 1) * 32 = 64.
  EXPECT_EQ(g.GetCapacity(), 64);
  EXPECT_EQ(Bytes(g), std::string(10, 'a') + "0123456789" + std::string(20, 'a'));

  // A length given to Empty keeps that many leading bytes; zero drops the text and goes back to a
  // 32-byte buffer.
  s.Empty(3);
  EXPECT_EQ(Bytes(s), ">he");
  s.Empty(0);
  EXPECT_EQ(s.GetCapacity(), 32);
  EXPECT_TRUE(s.IsEmpty());

  CSmartString big('q', 100);
  big.Clear();
  EXPECT_EQ(big.GetLength(), 0);
  EXPECT_EQ(big.GetCapacity(), 128);  // Clear keeps the buffer
  big.Empty();
  EXPECT_EQ(big.GetCapacity(), 32);  // Empty takes a fresh one
}

TEST(SmartString, Assignment) {
  CSmartString s("before");
  s = static_cast<const char*>(nullptr);
  EXPECT_EQ(Bytes(s), "before");
  s = "";
  EXPECT_TRUE(s.IsEmpty());
  s = 'k';
  EXPECT_EQ(Bytes(s), "k");
  // Assigning a zero character gives an empty string, while appending one with += adds a real byte
  // to the length.
  s = '\0';
  EXPECT_TRUE(s.IsEmpty());
  CSmartString other("other");
  s = other;
  EXPECT_EQ(Bytes(s), "other");
  s = s;
  EXPECT_EQ(Bytes(s), "other");
}

TEST(SmartString, CopiesKeepZeroBytesInsideTheText) {
  CSmartString s("ab");
  s += '\0';
  s += "cd";
  ASSERT_EQ(s.GetLength(), 5);
  CSmartString copy(s);
  EXPECT_EQ(Bytes(copy), std::string("ab\0cd", 5));
  CSmartString assigned;
  assigned = s;
  EXPECT_EQ(Bytes(assigned), std::string("ab\0cd", 5));
}

TEST(SmartString, Pieces) {
  CSmartString s("hello");
  EXPECT_EQ(Bytes(s.Mid(2, 100)), "llo");
  EXPECT_EQ(Bytes(s.Mid(7, 1)), "");
  // A negative start counts as 0 and does not shorten the count, so (-3, 2) still yields two
  // characters. A negative count yields nothing, and a missing one means up to the end.
  EXPECT_EQ(Bytes(s.Mid(-3, 2)), "he");
  EXPECT_EQ(Bytes(s.Mid(1, -1)), "");
  EXPECT_EQ(Bytes(s.Mid(1)), "ello");
  EXPECT_EQ(Bytes(s.Mid(5)), "");
  EXPECT_EQ(Bytes(s.Left(-1)), "");
  EXPECT_EQ(Bytes(s.Left(2)), "he");
  EXPECT_EQ(Bytes(s.Left(50)), "hello");
  EXPECT_EQ(Bytes(s.Right(9)), "hello");
  EXPECT_EQ(Bytes(s.Right(3)), "llo");
  EXPECT_EQ(Bytes(s.Right(-2)), "");
}

TEST(SmartString, TrimmingLeavesHighBytesAlone) {
  CSmartString s(" \t x\xA0");
  s.TrimRight();
  EXPECT_EQ(Bytes(s), " \t x\xA0");
  s.TrimLeft();
  EXPECT_EQ(Bytes(s), "x\xA0");
  CSmartString w(" \r\n\v\f\t");
  w.TrimLeft();
  EXPECT_TRUE(w.IsEmpty());
  // The high bytes are negative where char is signed, so this range also checks that isspace copes
  // with negative values.
  for (int c = 0x80; c <= 0xFF; ++c) EXPECT_EQ(CSmartString::isspace(static_cast<char>(c)), 0) << c;
  for (char c : std::string(" \t\n\v\f\r")) EXPECT_EQ(CSmartString::isspace(c), 1);
  EXPECT_EQ(CSmartString::isspace('a'), 0);

  // A run of mixed white space between words becomes one space, and runs at both ends disappear.
  CSmartString x("  a \t\r\n b  ");
  x.RemoveExtraSpaces();
  EXPECT_EQ(Bytes(x), "a b");
  CSmartString glyphs("\xA0 \xC1\xA0");
  glyphs.RemoveExtraSpaces();
  EXPECT_EQ(Bytes(glyphs), "\xA0 \xC1\xA0");
}

TEST(SmartString, Searching) {
  // The searches return 1 or 0 for found or not and hand the position back through pos.
  int pos = -1;
  CSmartString path("C:\\x\\y");
  EXPECT_EQ(path.ReverseFind('\\', pos), 1);
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(CSmartString("abc").ReverseFind('\\', pos), 0);
  // The terminator can be searched for and is found at the index equal to the length.
  EXPECT_EQ(CSmartString("abc").ReverseFind('\0', pos), 1);
  EXPECT_EQ(pos, 3);

  CSmartString s("abcb");
  EXPECT_EQ(s.FindFrom("b", 2, pos, 1), 1);
  EXPECT_EQ(pos, 3);
  // The last argument is 1 for an exact match and 0 to ignore case. A failed Find sets pos to 0,
  // so the return value, not pos, tells a miss from a match at the start.
  EXPECT_EQ(s.Find("B", pos, 1), 0);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(s.Find("B", pos, 0), 1);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(s.Find("abcbx", pos, 1), 0);  // longer than the string
  // An empty pattern matches right where the search starts.
  EXPECT_EQ(s.FindFrom("", 2, pos, 1), 1);
  EXPECT_EQ(pos, 2);

  CSmartString lines("ab\ncd");
  int n = -1;
  // GetLine gives the length of the line from an offset, its newline included, so adding n to the
  // offset reaches the next line: 0 + 3 = 3, then 3 + 2 = 5, where the text ends and the result is
  // 0.
  EXPECT_EQ(lines.GetLine(0, n), 1);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(lines.GetLine(3, n), 1);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(lines.GetLine(5, n), 0);
  EXPECT_EQ(n, 0);
}

TEST(SmartString, CaseAndReverse) {
  CSmartString s("aBc\xE1z");
  s.MakeUpper();
  EXPECT_EQ(Bytes(s), "ABC\xE1Z");
  s.MakeLower();
  EXPECT_EQ(Bytes(s), "abc\xE1z");
  s.MakeReverse();
  // The literal is split because a hex escape takes every hex digit that follows, and "cba" would
  // be read as part of it.
  EXPECT_EQ(Bytes(s), "z\xE1" "cba");
}

TEST(SmartString, ComparisonsKeepTheirSides) {
  CSmartString a("apple"), b("banana");
  EXPECT_LT(a.Compare("banana"), 0);
  EXPECT_EQ(a.CompareNoCase("APPLE"), 0);
  EXPECT_GT(CSmartString("\xE0").Compare("a"), 0);  // unsigned byte order
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(a < "b");
  // With the literal on the left the operands must not be swapped inside the operator, or
  // less-than would answer the opposite question.
  EXPECT_TRUE("a" < b);
  EXPECT_FALSE("c" < b);
  EXPECT_TRUE("c" > b);
  EXPECT_TRUE(a == "apple");
  EXPECT_TRUE("apple" == a);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a <= "apple" && a >= "apple");
  EXPECT_TRUE("zebra" >= a);
}

TEST(SmartString, BufferAccess) {
  CSmartString s("abc");
  char* p = s.GetBuffer(10);
  EXPECT_EQ(s.GetCapacity(), 32);  // 10 < 32: unchanged
  std::strcpy(p, "direct");
  // Writing through the pointer does not change the stored length; ReleaseBuffer finds it again
  // from the terminator, or takes the length it is given, as in the last call below.
  s.ReleaseBuffer();
  EXPECT_EQ(Bytes(s), "direct");
  p = s.GetBuffer(40);
  EXPECT_EQ(s.GetCapacity(), ((40 + 6 + 1) / 32 + 1) * 32);
  EXPECT_EQ(std::string(p), "direct");
  for (int i = 6; i < s.GetCapacity(); ++i) ASSERT_EQ(p[i], 0);
  s.ReleaseBuffer(2);
  EXPECT_EQ(Bytes(s), "di");
}

int Guess(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = GuessFormatedLen(format, args);
  va_end(args);
  return n;
}

// Returns the estimate and the int argument that follows those the format took.
std::pair<int, int> GuessAndNext(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = GuessFormatedLen(format, args);
  // This reads the right value only if the estimate took exactly the arguments its format names;
  // one too many or too few shows up as a wrong number here.
  int next = va_arg(args, int);
  va_end(args);
  return {n, next};
}

TEST(SmartString, GuessFormatedLen) {
  // A plain number counts 32 and one with a long modifier 64. Width and precision can replace or
  // extend that: "%40.5f" gives 40 + 5 and "%#x" gives 32 + 2. A star takes its int from the
  // arguments before the value.
  EXPECT_EQ(GuessAndNext("%d", 5, 77), std::make_pair(32, 77));
  EXPECT_EQ(Guess("ab"), 3);  // 2 for a, 1 for b
  EXPECT_EQ(Guess(""), 0);
  EXPECT_EQ(Guess("%s", "hello"), 5);
  EXPECT_EQ(Guess("%s", ""), 1);
  EXPECT_EQ(Guess("%10s", "hi"), 10);
  EXPECT_EQ(Guess("%.3s", "hello"), 3);
  EXPECT_EQ(Guess("%c", 'x'), 2);
  EXPECT_EQ(Guess("%40.5f", 1.0), 45);
  EXPECT_EQ(Guess("%#x", 1), 34);
  EXPECT_EQ(Guess("%%"), 1);
  EXPECT_EQ(Guess("%n", nullptr), 0);
  EXPECT_EQ(GuessAndNext("%*d", 50, 1, 99), std::make_pair(50, 99));
  EXPECT_EQ(GuessAndNext("%.*s", 2, "abcdef", 42), std::make_pair(2, 42));
  EXPECT_EQ(GuessAndNext("%f%s", 2.5, "x", 9), std::make_pair(33, 9));
  EXPECT_EQ(Guess("a%"), 2);  // a lone '%' at the end takes nothing
  // Every length modifier of printf takes its argument, so the walk stays in step.
  EXPECT_EQ(GuessAndNext("%zu%d", sizeof(int), 1, 77), std::make_pair(64, 77));
  EXPECT_EQ(GuessAndNext("%lld%d", -1LL, 1, 77), std::make_pair(64, 77));
  EXPECT_EQ(GuessAndNext("%Lf%d", 1.5L, 1, 77), std::make_pair(64, 77));
}

// What CSmartString::Format prints, as a std::string.
#define PRINTED(...)            \
  [&] {                         \
    CSmartString printed;       \
    printed.Format(__VA_ARGS__); \
    return std::string(printed); \
  }()

// Formats the compiler's check accepts never crash and print as printf does.
TEST(SmartString, FormatReadsEveryLengthModifier) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {PRINTED("%zu %s", sizeof(int), "z"), std::string("4 z")},
      {PRINTED("%lld %s", -9000000000LL, "ll"), std::string("-9000000000 ll")},
      {PRINTED("%jd %s", static_cast<intmax_t>(7), "j"), std::string("7 j")},
      {PRINTED("%td %s", static_cast<ptrdiff_t>(-3), "t"), std::string("-3 t")},
      {PRINTED("%hhu %hd %s", 300 & 0xFF, 2, "h"), std::string("44 2 h")},
      {PRINTED("%Lf %s", 2.5L, "L"), std::string("2.500000 L")},
      {PRINTED("%F %p %s", 1.0, nullptr, "F"), std::string("1.000000 (nil) F")},
      {PRINTED("%2$s %1$d", 5, "second"), std::string("second 5")},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(SmartString, FormatNeverOverrunsAndNeverCuts) {
  CSmartString s;
  s.Format("%d-%s", 42, "x");
  EXPECT_EQ(Bytes(s), "42-x");

  s = "previous";
  s.Format("%s", "");
  EXPECT_EQ(Bytes(s), "");
  s = "previous";
  s.Format(nullptr);
  EXPECT_EQ(Bytes(s), "previous");

  // Inputs the estimate does not cover.
  std::string wide(500, ' ');
  // The result is 500 spaces and "abc", 503 characters in all.
  wide += "abc";
  s.Format("%503.503s", "abc");
  EXPECT_EQ(Bytes(s), wide);
  // 1e300 prints 301 digits, far more than the 32 that "%f" is estimated at, so the result must be
  // sized by what is really printed.
  s.Format("%.0f", 1e300);
  EXPECT_EQ(s.GetLength(), 301);
  EXPECT_EQ(s[0], '1');
  // Being volatile, the pointer is not known to be null at compile time, so the call reaches the
  // formatter at run time.
  const char* volatile none = nullptr;
  s.Format("%s", none);
  EXPECT_EQ(Bytes(s), "(null)");

  CSmartString t("old");
  // With a null argument list the text is copied unformatted, so "%d" stays in it.
  Format(t, "kept as it is %d", nullptr);
  EXPECT_EQ(Bytes(t), "kept as it is %d");
}

TEST(SmartString, Tokens) {
  CSmartString out("junk");
  // Tokens are counted from 1 and a run of blanks separates only once, so "c" is the third. A
  // number outside the tokens leaves the output empty, not with its old content.
  GetNthToken("a  b c", out, 3);
  EXPECT_EQ(Bytes(out), "c");
  GetNthToken("a  b c", out, 4);
  EXPECT_EQ(Bytes(out), "");
  GetNthToken("a  b c", out, 0);
  EXPECT_EQ(Bytes(out), "");
  GetNthToken(" \t ", out, 1);
  EXPECT_EQ(Bytes(out), "");
  GetNthToken("\t\xA0x\xA1 y", out, 1);
  EXPECT_EQ(Bytes(out), "\xA0x\xA1");
}

TEST(SmartString, Numbers) {
  float f = -1;
  // The number is stored even when the result is 0: 0.0005 counts as zero, 0.001 does not. A zero
  // result therefore doesn't tell a small number from text without one.
  EXPECT_EQ(GetNumber(" 0.0005 ", f), 0);
  EXPECT_FLOAT_EQ(f, 0.0005f);
  EXPECT_EQ(GetNumber("  -2.5 x", f), 1);
  EXPECT_FLOAT_EQ(f, -2.5f);
  EXPECT_EQ(GetNumber("0.001", f), 1);
  EXPECT_EQ(GetNumber("", f), 0);
  EXPECT_FLOAT_EQ(f, 0.0f);
  unsigned u = 99;
  EXPECT_NE(GetNumber("12 7", u), 0);
  EXPECT_EQ(u, 12u);
  EXPECT_EQ(GetNumber("0", u), 0);
  EXPECT_EQ(GetNumber("x1", u), 0);
  EXPECT_EQ(u, 0u);
}

TEST(SmartString, CharacterClasses) {
  for (int c = 0; c < 256; ++c) {
    // Tab is the only control character in the class. Digits, letters and bytes from 0x7F up are
    // outside it.
    bool punct = c == '\t' || (c >= 0x20 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
                 (c >= 0x7B && c <= 0x7E);
    EXPECT_EQ(IsPunctuation(static_cast<char>(c)), punct ? 1 : 0) << c;
    EXPECT_EQ(IsNumeral(static_cast<char>(c)), (c >= '0' && c <= '9') ? 1 : 0) << c;
  }
}

TEST(SmartString, IsValidString) {
  EXPECT_EQ(IsValidString(nullptr, 10), 0);
  EXPECT_NE(IsValidString("text", 10), 0);
  EXPECT_NE(IsValidString("text", 2), 0);

  // A string that runs into an unreadable page is not valid unless the length
  // limit stops before it.
  long page = sysconf(_SC_PAGESIZE);
  // Two neighbouring pages are mapped and the second is made unreadable. The four letters fill the
  // end of the first, so reading a fifth byte would fault: limit 100 needs that byte, limit 4 does
  // not.
  auto* area = static_cast<char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(area, MAP_FAILED);
  ASSERT_EQ(mprotect(area + page, page, PROT_NONE), 0);
  char* tail = area + page - 4;
  std::memcpy(tail, "abcd", 4);  // no terminator before the guard page
  EXPECT_EQ(IsValidString(tail, 100), 0);
  EXPECT_NE(IsValidString(tail, 4), 0);
  munmap(area, 2 * page);
}

}  // namespace
