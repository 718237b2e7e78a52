// The options tables: the checks the form and `kelto run` make, and the options text the form
// hands on.
#include <gtest/gtest.h>

#include "host/option_values.h"
#include "host/options_form.h"

namespace kelto::host {
namespace {

const OptionField& field_of(std::string_view program, std::string_view label) {
  for (const auto& field : options_layout(program)->fields) {
    if (field.label == label) return field;
  }
  throw std::out_of_range(std::string(label));
}

TEST(OptionsTest, TheFormsChecksExplainWhatIsWrong) {
  struct Case {
    std::string_view program, label, value;
    std::optional<std::string> problem;
  };
  const Case cases[] = {
      {"LDUAPPLY", "Post through period", "1226", std::nullopt},
      {"LDUAPPLY", "Post through period", "1326", "month 13 is not a month: give 01 to 12"},
      {"LDUAPPLY", "Post through period", "0026", "month 0 is not a month: give 01 to 12"},
      {"LDUAPPLY", "Post through period", "12A6",
       "\"12A6\" is not a period: give MMYY, such as 1226"},
      {"LDUAPPLY", "Post through period", "    ", "it must be given"},
      {"LDRCHECK", "From period", "    ", std::nullopt},
      {"LDRASSET", "Cost", "12500.00", std::nullopt},
      {"LDRASSET", "Cost", "  125.5", std::nullopt},
      {"LDRASSET", "Cost", "12,500",
       "\"12,500\" is not an amount: digits and a point, 2 decimals at most"},
      {"LDRASSET", "Cost", "1O0.00",
       "\"1O0.00\" is not an amount: digits and a point, 2 decimals at most"},
      {"LDRASSET", "Cost", "10.005",
       "\"10.005\" is not an amount: digits and a point, 2 decimals at most"},
      {"LDRASSET", "Useful life in years", "41", "41 is outside 1 to 40"},
      {"LDRASSET", "Method", "6", "\"6\" is not one of 1, 2, 3, 4, 5"},
      {"LDRASSET", "Year ended", "023126", "day 31 is not a day of month 2"},
      {"LDRASSET", "Year ended", "022928", std::nullopt},
      {"LDRAMORT", "Annual interest rate", "7.125", std::nullopt},
      // The rate takes as many decimals as its six positions hold, as the schedule prints it.
      {"LDRAMORT", "Annual interest rate", "6.0625", std::nullopt},
      {"LDRAMORT", "Annual interest rate", ".00001", std::nullopt},
      {"LDRAMORT", "Annual interest rate", "6.0.25",
       "\"6.0.25\" is not a rate: digits and a point"},
      {"LDRAMORT", "Annual interest rate", "-6.5", "\"-6.5\" is not a rate: digits and a point"},
      {"LDRAPPLD", "Account number", "1200.5 ",
       "\"1200.5\" is not an account number: give NNNN.NN, such as 1000.00"},
      {"LDRAPPLD", "Account number", "       ", std::nullopt},
      // A code is whatever the chart holds: the statements compare it as it stands.
      {"LDREARNS", "Office", "00 1", std::nullopt},
      {"LDRCHART", "Department", "n-1", std::nullopt},
      {"LDREARNS", "Group accounts", "X", "\"X\" is not one of Y, N"},
      {"LDREARNS", "Title", "", std::nullopt},
      // A title goes on every page: no code of it may act on the printer.
      {"LDREARNS", "Title", "Year\x1b", "the text holds a control character"},
      {"LDREARNS", "Title", "Year\x7f", "the text holds a control character"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check_option(field_of(c.program, c.label), c.value), c.problem)
        << c.program << " " << c.label << " \"" << c.value << "\"";
  }
}

TEST(OptionsTest, ACommandLineOptionsTextIsPaddedAndCheckedFieldByField) {
  const auto& income = *options_layout("LDREARNS");
  EXPECT_FALSE(check_options_text(income, "1226N       NY"));
  const auto wrong = check_options_text(income, "1226N       NQ");
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->what, "Footer line (positions 14-14): \"Q\" is not one of Y, N");
  const auto long_text = check_options_text(*options_layout("LDUAPPLY"), "12260");
  ASSERT_TRUE(long_text);
  EXPECT_EQ(long_text->what, "LDUAPPLY takes 4 characters of options, not 5");
}

// A field its program leaves unread under another field's choice may hold anything: method 5
// reads no months in the first year (every other method needs 1 to 12), and a report of every
// account reads no account number.
TEST(OptionsTest, AFieldItsProgramDoesNotReadUnderAnotherChoiceMayHoldAnything) {
  const auto& asset = *options_layout("LDRASSET");
  const auto with = [](char method, std::string_view months = "  ") {
    return "123126" + std::string(20, ' ') + "1226" + std::string(4, ' ') + "N" + method + " 5" +
           "   12500.00" + "          0" + std::string(months);
  };
  const auto with_method = [&](char method) { return with(method); };
  for (const auto months : {"  ", " 0", "13", "ab", "12"}) {
    EXPECT_FALSE(check_options_text(asset, with('5', months))) << months;
  }
  const auto refused = check_options_text(asset, with_method('1'));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->what, "Months in the first year (positions 61-62): it must be given");
  for (const auto months : {" 0", "13", "ab"}) {
    EXPECT_TRUE(check_options_text(asset, with('4', months))) << months;
  }
  EXPECT_FALSE(check_options_text(asset, with('4', "12")));

  // The posted entries report reads the account number only for one account.
  const auto& posted = *options_layout("LDRAPPLD");
  EXPECT_FALSE(check_options_text(posted, "        DA1200.5 YN"));
  EXPECT_TRUE(check_options_text(posted, "        DO1200.5 YN"));
  EXPECT_FALSE(check_options_text(posted, "        DO1200.50YN"));

  // Handed back blank under method 5, the months stay blank on the form.
  const OptionContext context{"1226", 2026, 12, 30};
  OptionsForm form(asset, with_method('5'), context);
  EXPECT_FALSE(form.first_problem());
  EXPECT_EQ(form.options_text().substr(0, 62), with_method('5'));
  OptionsForm other(asset, with_method('2'), context);
  EXPECT_EQ(other.options_text().substr(60, 2), "12");
}

// A field refuses what its program would refuse of it, with the program's reason: the loan's
// payments a year and a payment above the loan, the lives that accelerated cost recovery knows,
// a salvage value above the cost.
TEST(OptionsTest, AFieldRefusesWhatItsProgramWouldRefuse) {
  const auto right = [](std::string_view text, std::size_t width) {
    return std::string(width - text.size(), ' ') + std::string(text);
  };
  const auto loan = [&](std::string_view per_year, std::string_view amount = "10000.00",
                        std::string_view payment = "") {
    return std::string(80, ' ') + right(amount, 12) + right(payment, 10) + right("7.25", 6) +
           right("360", 3) + right(per_year, 2) + "123026";
  };
  const auto asset = [&](char method, std::string_view life, std::string_view salvage) {
    return "123126" + std::string(20, ' ') + "1226" + std::string(4, ' ') + "N" + method +
           right(life, 2) + right("12500.00", 11) + right(salvage, 11) + "12";
  };
  struct Case {
    std::string program, options, problem;  // empty: taken
  };
  const std::vector<Case> cases{
      {"LDRAMORT", loan("5"),
       "Payments a year (positions 112-113): 5 is not one of 1, 2, 3, 4, 6 or 12"},
      {"LDRAMORT", loan("7"),
       "Payments a year (positions 112-113): 7 is not one of 1, 2, 3, 4, 6 or 12"},
      {"LDRAMORT", loan("13"), "Payments a year (positions 112-113): 13 is outside 1 to 12"},
      {"LDRAMORT", loan("6"), ""},
      {"LDRAMORT", loan("12"), ""},
      {"LDRAMORT", loan("12", "10000.00", "10000.01"),
       "Payment (positions 93-102): 10000.01 is more than the loan amount, 10000.00"},
      {"LDRAMORT", loan("12", "10000", "10000.00"), ""},
      // A loan amount of nothing is the one solved for.
      {"LDRAMORT", loan("12", "0", "900.00"), ""},
      {"LDRAMORT", loan("12", "", "900.00"), ""},
      {"LDRASSET", asset('5', "7", "0"),
       "Useful life in years (positions 37-38): method 5 takes 3, 5, 10 or 15, not 7"},
      {"LDRASSET", asset('5', "40", "0"),
       "Useful life in years (positions 37-38): method 5 takes 3, 5, 10 or 15, not 40"},
      {"LDRASSET", asset('5', "10", "0"), ""},
      {"LDRASSET", asset('1', "7", "0"), ""},
      {"LDRASSET", asset('1', "41", "0"),
       "Useful life in years (positions 37-38): 41 is outside 1 to 40"},
      {"LDRASSET", asset('2', "7", "12500.01"),
       "Salvage value (positions 50-60): 12500.01 is more than the cost, 12500.00"},
      {"LDRASSET", asset('2', "7", "99999999.9"),
       "Salvage value (positions 50-60): 99999999.9 is more than the cost, 12500.00"},
      {"LDRASSET", asset('2', "7", "12500"), ""},
      {"LDRASSET", asset('2', "7", ".5"), ""},
  };
  for (const auto& c : cases) {
    const auto refused = check_options_text(*options_layout(c.program), c.options);
    EXPECT_EQ(refused ? refused->what : std::string{}, c.problem) << c.program << " " << c.options;
  }
}

TEST(OptionsTest, TheFormHandsOnExactlyTheProgramsLengthOfOptions) {
  const OptionContext context{"1226", 2026, 12, 30};
  struct Case {
    std::string_view program;
    std::size_t length;
  };
  // The output block is 23 characters for some programs and 40 for the statements.
  for (const auto& c :
       {Case{"LDUAPPLY", 27}, Case{"LDRCHECK", 32}, Case{"LDRAPPLD", 107}, Case{"LDRFEEDS", 23},
        Case{"LDRCHART", 31}, Case{"LDRASSET", 85}, Case{"LDRAMORT", 142}, Case{"LDRPOSIT", 108},
        Case{"LDREARNS", 114}, Case{"LDRPLANS", 53}, Case{"LDRPRIOR", 54}, Case{"LDRMONTH", 55},
        Case{"LDRPLNYR", 44}}) {
    OptionsForm form(*options_layout(c.program), "", context);
    EXPECT_EQ(form.options_text().size(), c.length) << c.program;
    // Every default is sound; only an asset's cost has none and waits for the operator.
    const auto problem = form.first_problem();
    EXPECT_EQ(problem ? problem->what : "", c.program == "LDRASSET" ? "it must be given" : "")
        << c.program;
    // The posting run refuses the screen and the two lists always print: they start at the
    // printer.
    const char destination = form.options_text()[options_layout(c.program)->block_position - 1];
    const bool prints = c.program == "LDUAPPLY" || c.program == "LDRFEEDS";
    EXPECT_EQ(destination, prints ? 'L' : 'S') << c.program;
  }
}

TEST(OptionsTest, HandedBackOptionsFillTheFormAndBlanksTakeTheirDefaults) {
  const OptionContext context{"1226", 2026, 12, 30};
  // As the report options program hands them on: the period blank on a station's first use,
  // the letters from the saved record, and a saved output block that names only the printer.
  std::string handed = "    Y    PRDNY" + std::string(60, ' ') + "L";
  OptionsForm form(*options_layout("LDREARNS"), handed, context);
  const auto text = form.options_text();
  EXPECT_EQ(text.substr(0, 14), "1226Y    PRDNY");
  EXPECT_EQ(text.substr(74, 23), "L  1               N  0");
  EXPECT_EQ(text.size(), 114u);

  form.fill_in("0626N", 'S');
  EXPECT_EQ(form.options_text().substr(0, 14), "0626N         ");
  EXPECT_EQ(form.options_text()[74], 'S');
}

}  // namespace
}  // namespace kelto::host
