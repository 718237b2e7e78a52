// Number pictures, plain number texts and report-line pictures.
#include "frame/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "frame/amount.h"
#include "frame/decimal_text.h"
#include "frame/page_heading.h"

namespace kelto::frame {
namespace {

TEST(FormatNumberPicture, LaysNumbersIntoPictures) {
  const struct {
    char fill;
    const char* number;
    const char* picture;
    const char* want;
  } cases[] = {
      {' ', "12", "#####-", "   12 "},
      {' ', "-12", "#####-", "   12-"},
      {' ', "5", "###+", "  5+"},
      {' ', "-5", "###+", "  5-"},
      {' ', "5", "+###", "  +5"},
      {' ', "-5", "+###", "  -5"},
      // Cut, not rounded; without a point the fraction is dropped.
      {' ', "1234567.891", "##########,.##", "  1,234,567.89"},
      {' ', "3.14159", "#.###", "3.141"},
      {' ', "-0.5", "###.##", " -0.50"},
      {' ', "1234.5", "####", "1234"},
      {' ', ".5", "##########.##", "         0.50"},
      {' ', "5.", "###.##", "  5.00"},
      {' ', ".25", ".##", ".25"},
      {' ', "1234567", "#,###,###", "1,234,567"},
      {' ', "12345678901234567890", "####################", "12345678901234567890"},
      // Too wide: "%" first, the rightmost characters stay.
      {' ', "999999999.99", "##########,.##", "999,999,999.99"},
      {' ', "9999999999.99", "##########,.##", "%99,999,999.99"},
      {' ', "-1234567890", "##########.##", "%234567890.00"},
      {' ', "12345", "####", "%345"},
      {' ', "-1234", "#,###", "%,234"},
      // Dollars: a single one in the first position, a pair floating before the digits.
      {' ', "12", "$#####", "$   12"},
      {' ', "12.5", "$$###.##", "  $12.50"},
      {' ', "-12.5", "$$###.##", " -$12.50"},
      {'*', "12", "#####", "***12"},
  };
  for (const auto& c : cases) {
    const auto result = format_number_picture(c.fill, c.number, c.picture);
    EXPECT_EQ(result.status, PICTURE_OK) << c.number << " in " << c.picture;
    EXPECT_EQ(result.text, c.want) << c.number << " in " << c.picture;
  }
}

TEST(FormatNumberPicture, RefusesTextsOutsideTheirLengths) {
  const std::string twenty_one(21, '#');
  EXPECT_EQ(format_number_picture(' ', "", "###").status, PICTURE_BAD_NUMBER);
  EXPECT_EQ(format_number_picture(' ', ".", "###").status, PICTURE_BAD_NUMBER);
  EXPECT_EQ(format_number_picture(' ', "123456789012345678901", "###").status, PICTURE_BAD_NUMBER);
  EXPECT_EQ(format_number_picture(' ', "5", "").status, PICTURE_BAD_PICTURE);
  EXPECT_EQ(format_number_picture(' ', "5", twenty_one).status, PICTURE_BAD_PICTURE);
}

TEST(FormatNumberField, KeepsATooWideNumberWhole) {
  EXPECT_EQ(format_number_field(' ', "-1234567890", "##########.##"), "%-1234567890.00");
  EXPECT_EQ(format_number_field(' ', "123456789012345678901234", "##########"),
            "%123456789012345678901234");
  EXPECT_EQ(format_number_field(' ', "12", "#####-"), "   12 ");
}

TEST(NumberText, WritesSixteenDigitsWithoutExponent) {
  const struct {
    double value;
    const char* want;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {12.0, "12"},
      {-12.5, "-12.5"},
      {0.5, "0.5"},
      {1234567.891, "1234567.891"},
      {0.1 + 0.2, "0.3"},
      {AMOUNT_ROUNDING, "0.004999999888241291"},
      {1e20, "100000000000000000000"},
      {1e-7, "0.0000001"},
      {-9.5e-5, "-0.000095"},
      {123456789012345678.0, "123456789012345700"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.want) << c.want;
  EXPECT_THROW(number_text(std::nan("")), std::domain_error);
  EXPECT_THROW(number_text(std::numeric_limits<double>::infinity()), std::domain_error);
}

PrintItem text(const char* value) { return PrintItem::text_item(value); }
PrintItem number(const char* value) { return PrintItem::number_item(value); }
PrintItem number(long long value) { return PrintItem::number_item(value); }

struct LineCase {
  const char* picture;
  std::vector<PrintItem> items;
  std::string want;
};

const std::vector<LineCase>& line_cases() {
  static const std::vector<LineCase> cases{
      // Text fields run from backslash to backslash; "&" takes the whole text.
      {"\\   \\|", {text("ab")}, "ab   |"},
      {"\\  \\", {text("abcdef")}, "abcd"},
      {"\\\\x", {text("abc")}, "abx"},
      {"\\  \\ - \\   \\", {text("1000"), text("1999")}, "1000 - 1999 "},
      {"YEAR ENDED &  ", {text("12/31/88")}, "YEAR ENDED 12/31/88  "},
      {"a\\b", {}, "a\\b"},
      // Number fields round half away from zero on the decimal text.
      {"Page ####", {number(7)}, "Page    7"},
      {"####", {number(-12)}, " -12"},
      {"###.##", {number("1.005")}, "  1.01"},
      {"###.##", {number("-1.005")}, " -1.01"},
      {"###.##", {number("-0.001")}, "  0.00"},
      {"####", {number("2.5")}, "   3"},
      {"##,###,###.##", {number("1234567.891")}, " 1,234,567.89"},
      {"###,###,###,###,###.##", {number("90071992547409.93")}, " 90,071,992,547,409.93"},
      {"###.##-", {number("-5")}, "  5.00-"},
      {"###.##-", {number("5")}, "  5.00 "},
      // Amounts as the ledger writes them, in the fields of its reports.
      {"##########,.##", {number("-1234567.89")}, " -1,234,567.89"},
      {"####.##", {number("-999.99")}, "-999.99"},
      {"#,###.##", {number("1000.00")}, "1,000.00"},
      {"#,###.##-", {number(" -0.05 ")}, "    0.05-"},
      {"##,###.##", {number("  ")}, "     0.00"},
      {"$##", {number(5)}, "$ 5"},
      {"##, done", {number(5)}, " 5, done"},
      // An amount already marked keeps its mark.
      {"##########,.##", {number("OVERFLOW")}, "     %OVERFLOW"},
      // The line ends before the first field that no item is left for.
      {"Total: ###.##", {}, "Total: "},
  };
  return cases;
}

TEST(PrintUsing, FillsFieldsFromLeftToRight) {
  for (const auto& c : line_cases()) {
    EXPECT_EQ(print_using(c.picture, c.items), c.want) << c.picture;
  }
}

// A picture read once fills line after line as print_using does, from items or from views of
// their texts, with or without the cents a caller read, after what the line already holds: an
// amount too wide for the short way into its field leaves nothing of that attempt behind.
TEST(LinePicture, FillsTheLinesPrintUsingFillsAfterWhatTheLineHolds) {
  for (const auto& c : line_cases()) {
    const LinePicture picture(c.picture);
    std::vector<PrintItemView> views, with_cents;
    for (const auto& item : c.items) {
      views.push_back({item.kind, item.value, std::nullopt});
      with_cents.push_back(
          {item.kind, item.value,
           item.kind == PrintItem::Kind::number ? plain_amount_cents(item.value) : std::nullopt});
    }
    std::string from_items = "> ";
    picture.append_to(from_items, c.items);
    EXPECT_EQ(from_items, "> " + c.want) << c.picture;
    std::string from_views = "> ";
    picture.append_to(from_views, views);
    EXPECT_EQ(from_views, "> " + c.want) << c.picture;
    std::string from_cents = "> ";
    picture.append_to(from_cents, with_cents);
    EXPECT_EQ(from_cents, "> " + c.want) << c.picture;
  }
}

TEST(PrintUsing, LoanScheduleLines) {
  const auto terms =
      print_using("     $$###,###,###,###.##    ###.####%    $$####,###,###.##         #####",
                  {number("10000"), number("12"), number("888.48"), number(12)});
  EXPECT_EQ(terms, "     " + std::string(10, ' ') + "$10,000.00" + "    " + " 12.0000" + "%" +
                       "    " + std::string(10, ' ') + "$888.48" + "         " + "   12");

  // The balance field gets no item: the line ends after the payment.
  const auto totals =
      print_using("\\           \\ ##,###,###,###.## ##,###,###.## ##,###,###.## ##,###,###,###.##",
                  {text("FINAL TOTALS"), number("1000"), number("60"), number("1060")});
  EXPECT_EQ(totals, "FINAL TOTALS  " + std::string(9, ' ') + "1,000.00 " + std::string(8, ' ') +
                        "60.00 " + std::string(5, ' ') + "1,060.00 ");
}

// A figure too wide for its field is marked with "%" and keeps the field's right edge, so that no
// later column moves: it takes the blanks before the field, keeping one that parts it from what
// stands there, then gives up its separators, then its leftmost digits (never its sign). One that
// ends its line runs on instead, losing nothing; a word too wide leaves its "%" alone.
TEST(PrintUsing, AFigureTooWideKeepsItsRightEdgeAndItsMark) {
  const std::string_view spaced = "\\    \\ ##,###.## |";
  const struct {
    std::string_view picture;
    std::string_view caption, amount;
    std::string_view line;
  } cases[] = {
      {spaced, "AB", "1234.5", "AB      1,234.50 |"},
      {spaced, "AB", "1234567.89", "AB %1,234,567.89 |"},
      {spaced, "ABCD", "1234567.89", "ABCD %1234567.89 |"},
      {spaced, "ABCDEF", "1234567.89", "ABCDEF %34567.89 |"},
      {spaced, "ABCDEF", "-1234567.89", "ABCDEF %-4567.89 |"},
      {spaced, "AB", "%1234567890123.00", "AB %567890123.00 |"},
      {spaced, "AB", "OVERFLOW", "AB     %OVERFLOW |"},
      {"\\    \\##.##|", "ABCDEF", "OVERFLOW", "ABCDEF    %|"},
      {"\\    \\ ##,###.##-|", "AB", "-1234567.89", "AB %1,234,567.89-|"},
      {"\\    \\ ##,###.##", "AB", "1234567.89", "AB %1,234,567.89"},
      {"\\    \\ ##,###.##", "ABCDEF", "-1234567.89", "ABCDEF %-1234567.89"},
      {"\\    \\ Page ##", "AB", "100", "AB     Page %100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        print_using(c.picture, {PrintItem::text_item(c.caption), PrintItem::number_item(c.amount)}),
        c.line)
        << c.amount;
  }
  // After an indent that the line already holds, the whole indent is the figure's to take.
  std::string indented(6, ' ');
  LinePicture("##,###.##").append_to(indented, std::vector{number("1234567.89")});
  EXPECT_EQ(indented, "  %1,234,567.89");
}

// A page number wider than its "#"s takes the blanks in front of "Page", keeping one, so that
// the heading keeps its width; with no blanks to spare it is marked as too wide.
TEST(PrintUsing, PageNumbersWiderThanTheirFieldTakeTheBlanksBeforePage) {
  const std::string_view heading = "\\  \\ Proof List   Page ##";
  const struct {
    std::string_view picture;
    int page;
    std::string line;
  } cases[] = {
      {heading, 7, "ABC  Proof List   Page  7"},
      {heading, 99, "ABC  Proof List   Page 99"},
      {heading, 100, "ABC  Proof List  Page 100"},
      {heading, 1000, "ABC  Proof List Page 1000"},
      {heading, 10000, "ABC  Proof List   Page %10000"},
      {"\\  \\Page ##", 100, "ABC Page %100"},
  };
  for (const auto& c : cases) {
    const auto line = print_using(page_heading_picture(c.picture, c.page),
                                  {text("ABC"), PrintItem::number_item(c.page)});
    EXPECT_EQ(line, c.line) << c.page;
  }
}

}  // namespace
}  // namespace kelto::frame
