// Where NumEditStr deliberately differs from a COBOL numeric-edited picture:
// one row for each class of difference that tools/cobol-compare counts, with
// COBOL's result in the comment and the routine's in the row. These are the
// routine's rules, not faults; a row that starts to fail means the routine
// has moved towards (or away from) COBOL and the README's section
// "Differences from COBOL editing" needs the same change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RV_COM6B.h"

namespace {

struct Row {
  int line;
  std::string value;
  std::string pattern;
  std::string expected;
};

TEST(CobolDifferences, OneRowPerClass) {
  const std::vector<Row> rows = {
      // 1. Overflow: COBOL keeps the low digits ("234.50"); we fill with '*'
      //    and still write the point and the fraction.
      {__LINE__, "1234.5", "ZZ9.99", "***.50"},
      // 2. A floating '-' string of n symbols holds n digits of a value that
      //    is not negative; COBOL's holds n - 1 (" 2,345").
      {__LINE__, "12345", "--,--9", "12,345"},
      // 3. '9' positions left of the value's digits stay blank unless the
      //    integer part is all '9' without commas; COBOL writes '0' ("  007").
      {__LINE__, "7", "ZZ999", "    7"},
      // 4. A negative value under a floating currency shows '-' where the
      //    currency would stand; COBOL keeps the currency (" $45.50").
      {__LINE__, "-45.5", "\\\\\\9.99", " -45.50"},
      // 5. Trailing fraction zeros under 'Z' are blanked; COBOL prints them
      //    ("380.50").
      {__LINE__, "380.5", "ZZZ.ZZ", "380.5 "},
      // 6. A negative value that edits to zero keeps its '-'; COBOL shows a
      //    zero with no sign ("  0.0").
      {__LINE__, "-0.04", "--9.9", " -0.0"},
      // 7. A zero integer part under a currency string with no '9' is shown;
      //    COBOL suppresses it ("   $.75").
      {__LINE__, "0.75", "\\\\\\\\.99", "  \\0.75"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "row at line " << row.line << ": «" << row.value
                                    << "» under «" << row.pattern << "»");
    EXPECT_EQ(RV_COM6B::NumEditStr(row.value, row.pattern), row.expected);
  }
}

}  // namespace
