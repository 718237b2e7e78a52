// Field access and CSV columns of the record layouts.
#include <gtest/gtest.h>

#include <stdexcept>

#include "frame/errors.h"
#include "ledger_files/columns.h"
#include "ledger_files/journal_records.h"
#include "ledger_files/ledger_records.h"
#include "ledger_files/summary_records.h"

namespace kelto::ledger_files {
namespace {

TEST(RecordLayout, WritesEachKindAlignedAndCut) {
  struct Case {
    Field field;
    std::string value;
    std::string stored;
  };
  const Case cases[] = {
      {{"T", 1, 6, Kind::Text}, "AB", "AB    "},
      {{"T", 1, 4, Kind::Text}, "ABCDEF", "ABCD"},
      {{"R", 1, 6, Kind::RightText}, "42", "    42"},
      {{"A", 1, 12, Kind::Amount}, "-5.00", "-5.00       "},
      {{"RA", 1, 12, Kind::RightAmount}, "1234.50", "     1234.50"},
  };
  for (const auto& c : cases) {
    std::string record(c.field.width, '#');
    write_text(record, c.field, c.value);
    EXPECT_EQ(record, c.stored) << c.value;
  }
}

TEST(RecordLayout, RepeatedFieldsAndBinaryNumbersSitWhereTheLayoutSays) {
  ActivityRecord activity;
  activity.set_number(ActivityRecord::MonthlyAmounts, 1.0, 24);
  // Slot 24 at positions 209-216; 1.0 is 3FF0000000000000, low byte first.
  EXPECT_EQ(activity.text.substr(208, 8), std::string("\0\0\0\0\0\0\xF0\x3F", 8));
  EXPECT_EQ(activity.text.substr(200, 8), std::string(8, ' '));
  EXPECT_EQ(activity.monthly_amount(*ActivitySlot::of(24)), 1.0);

  StatementLayoutRecord layout;
  layout.set(StatementLayoutRecord::SubsectionFirstAccounts, "4100", 2);  // 523 + 4
  EXPECT_EQ(layout.text.substr(526, 4), "4100");
  EXPECT_THROW(layout.get(StatementLayoutRecord::SubsectionFirstAccounts, 9), std::out_of_range);
  EXPECT_THROW(layout.get(StatementLayoutRecord::SectionTitle, 0), std::out_of_range);
}

TEST(RecordLayout, ReadingDropsOnlyThePadding) {
  JournalLineRecord line;
  line.set(JournalLineRecord::DebitAmount, "12.00");
  line.set(JournalLineRecord::Account, "1200.00");
  EXPECT_EQ(line.text.substr(42, 12), "       12.00");
  EXPECT_EQ(line.get(JournalLineRecord::DebitAmount), "12.00");
  EXPECT_EQ(line.get(JournalLineRecord::Account), "1200.00");
  EXPECT_EQ(line.get(JournalLineRecord::CreditAmount), "");
}

// A field that runs past the end of a record cut short is read as damage, never short or empty.
TEST(RecordLayout, AFieldPastTheEndOfARecordReadsAsDamage) {
  const std::string cut = JournalHeaderRecord().text.substr(0, 21);
  EXPECT_EQ(field_slice(cut, JournalHeaderRecord::EntryDate).size(), 6u);  // ends at 21
  for (const auto* field : {&JournalHeaderRecord::EntryKind, &JournalHeaderRecord::EnteredBy}) {
    try {
      (void)field_slice(cut, *field);
      ADD_FAILURE() << field->name << " was read from a record of 21 characters";
    } catch (const frame::RunTimeError& error) {
      EXPECT_EQ(error.number(), frame::ERROR_DAMAGED_RECORD);
    }
  }
  EXPECT_THROW(read_double(std::string(12, ' '), ActivityRecord::ForwardBalance),
               frame::RunTimeError);
}

TEST(Columns, RepeatedFieldsAreNumberedAndProtectionIsNoColumn) {
  const auto activity = columns_of(ActivityRecord::Fields);
  ASSERT_EQ(activity.size(), 29u);
  EXPECT_EQ(activity[4].name, "MonthlyAmounts1");
  EXPECT_EQ(activity[27].name, "MonthlyAmounts24");
  EXPECT_EQ(activity[28].name, "YearToDateEntries");

  EXPECT_FALSE(find_column(JournalLineRecord::Fields, "LineKeyByte"));
  EXPECT_FALSE(find_column(JournalLineRecord::Fields, "LineChecksum"));
  EXPECT_TRUE(find_column(StatementLayoutRecord::Fields, "SubsectionHeadings8"));
  EXPECT_FALSE(find_column(StatementLayoutRecord::Fields, "SubsectionHeadings9"));
}

TEST(Columns, LoadedValuesAreCheckedAndStoredAsTheRecordHoldsThem) {
  struct Case {
    std::span<const Field> fields;
    std::string column;
    std::string value;
    bool accepted;
    std::string dumped;  // what the column reads back as
  };
  const Case cases[] = {
      {BudgetRecord::Fields, "BudgetAmount", "-1234.5", true, "-1234.50"},
      {BudgetRecord::Fields, "BudgetAmount", "007", true, "7.00"},
      {BudgetRecord::Fields, "BudgetAmount", "12.345", false, ""},
      {BudgetRecord::Fields, "BudgetAmount", "1,000.00", false, ""},
      {BudgetRecord::Fields, "BudgetAmount", "123456789012.00", false, ""},  // too wide
      {BudgetRecord::Fields, "BudgetPeriod", "2612", true, "2612"},
      {BudgetRecord::Fields, "BudgetPeriod", "2613", false, ""},
      {BudgetRecord::Fields, "Account", "1200.5", false, ""},
      {BudgetRecord::Fields, "Account", "", true, ""},
      {AccountRecord::Fields, "AccountType", "GM", false, ""},
      {JournalLineRecord::Fields, "CreditAmount", "99", true, "99.00"},
      {JournalLineRecord::Fields, "CreditAmount", "-0", true, "0.00"},
      // The totals owed are as wide as the ledger writes them, every digit kept.
      {SummaryDueRecord::Fields, "OtherDebits", "12345678901234567.5", true,
       "12345678901234567.50"},
      {SummaryDueRecord::Fields, "OtherDebits", "-1234567890123456.75", true,
       "-1234567890123456.75"},
      {ActivityRecord::Fields, "MonthlyAmounts3", "-0.10", true, "-0.10"},
      {ActivityRecord::Fields, "MonthlyAmounts3", "", true, "0.00"},
      {ActivityRecord::Fields, "ForwardBalance", "1e3", false, ""},
      {ControlRecord::Fields, "LastSerialNumber", "17", true, "17"},
      // A right-aligned number is kept as the ledger writes it; a left-aligned one as given.
      {ControlRecord::Fields, "LastSerialNumber", "000237", true, "237"},
      {ControlRecord::Fields, "LastSerialNumber", "1234567", false, ""},
      {ControlRecord::Fields, "PostedMonthsKept", "06", true, "06"},
      {ControlRecord::Fields, "PostedMonthsKept", "6", true, "6"},
      {ControlRecord::Fields, "FiscalYearEndMonth", "00", false, ""},
      {ControlRecord::Fields, "FiscalYearEndMonth", "7", false, ""},
      {ControlRecord::Fields, "YearStartFlags", "000000000001", true, "000000000001"},
      {JournalHeaderRecord::Fields, "EntryDate", "240229", true, "240229"},
      {JournalHeaderRecord::Fields, "EntryDate", "250229", false, ""},
      {JournalHeaderRecord::Fields, "EntryDate", "261200", false, ""},
      {StatementLayoutRecord::Fields, "FirstMainAccount", "41A0", false, ""},
      // A left-aligned text keeps its leading blanks; a right-aligned one only loses its padding.
      {AccountRecord::Fields, "Description", "  Indented", true, "  Indented"},
      {StatementLayoutRecord::Fields, "LayoutCode", "2", true, "2"},
      // A binary amount reads back as the double it is: whole cents with two decimals, any other
      // value in the shortest text that gives it back.
      {ActivityRecord::Fields, "ForwardBalance", "-6230.410000000005", true, "-6230.410000000005"},
      {ActivityRecord::Fields, "ForwardBalance", "0.1", true, "0.10"},
      {ActivityRecord::Fields, "ForwardBalance", "9999999999999.99", true, "9999999999999.99"},
      {ActivityRecord::Fields, "ForwardBalance", "99999999999999.99", false, ""},
      // Past 2 to the 46th a cent more could not be stored: refused, though it reads back.
      {ActivityRecord::Fields, "CarriedBalance", "70368744177663.99", true, "70368744177663.99"},
      {ActivityRecord::Fields, "CarriedBalance", "-70368744177663.99", true, "-70368744177663.99"},
      {ActivityRecord::Fields, "CarriedBalance", "70368744177664", false, ""},
      {ActivityRecord::Fields, "MonthlyAmounts3", "-99999999999999", false, ""},
      {ActivityRecord::Fields, "ForwardBalance", "1.0000000000000001", false, ""},
      // Whole cents are kept, however many zeros follow them; a fraction of a cent is refused in
      // every amount. A binary sum of cents lies a hair off its cent and is taken; a value
      // further off than such sums come, or than a thousandth of a cent, is refused.
      {BudgetRecord::Fields, "BudgetAmount", "12.3400", true, "12.34"},
      {JournalLineRecord::Fields, "DebitAmount", "-7.000", true, "-7.00"},
      {JournalLineRecord::Fields, "CreditAmount", "0.005", false, ""},
      {SummaryDueRecord::Fields, "OtherDebits", "12345678901234567.501", false, ""},
      {ActivityRecord::Fields, "MonthlyAmounts1", "1.005", false, ""},
      {ActivityRecord::Fields, "MonthlyAmounts1", "0.001", false, ""},
      {ActivityRecord::Fields, "MonthlyAmounts1", "1.50000", true, "1.50"},
      {ActivityRecord::Fields, "MonthlyAmounts1", "-6230.4100001", true, "-6230.4100001"},
      {ActivityRecord::Fields, "MonthlyAmounts1", "-6230.410002", false, ""},
      {ActivityRecord::Fields, "YearToDateEntries", "1.0000001", false, ""},
      {ActivityRecord::Fields, "YearToDateEntries", "1.00000000001", true, "1.00000000001"},
      {ActivityRecord::Fields, "CarriedBalance", "1000000.000001", true, "1000000.000001"},
      {ActivityRecord::Fields, "CarriedBalance", "1000000.0001", false, ""},
      {ActivityRecord::Fields, "CarriedBalance", "35184372088832.01", true, "35184372088832.01"},
  };
  for (const auto& c : cases) {
    const auto column = find_column(c.fields, c.column);
    ASSERT_TRUE(column) << c.column;
    std::string record(400, ' ');
    const auto error = set_column_value(record, *column, c.value);
    EXPECT_EQ(!error, c.accepted) << c.column << " " << c.value;
    if (c.accepted) {
      EXPECT_EQ(column_value(record, *column), c.dumped) << c.column << c.value;
    }
  }
}

TEST(Columns, StoredAmountsKeepTheirAlignment) {
  JournalLineRecord line;
  ASSERT_FALSE(
      set_column_value(line.text, *find_column(JournalLineRecord::Fields, "DebitAmount"), "-5"));
  EXPECT_EQ(field_slice(line.text, JournalLineRecord::DebitAmount), "       -5.00");
  BudgetRecord budget;
  ASSERT_FALSE(
      set_column_value(budget.text, *find_column(BudgetRecord::Fields, "BudgetAmount"), "-5"));
  EXPECT_EQ(field_slice(budget.text, BudgetRecord::BudgetAmount), "-5.00       ");
}

}  // namespace
}  // namespace kelto::ledger_files
