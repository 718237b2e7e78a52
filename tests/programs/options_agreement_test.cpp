// The options form writes each program's options text by the shared options layouts; each program
// reads it by its own record. The two must place every option, and the output block, alike.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "journals/posted_report_request.h"
#include "ledger_files/options_layouts.h"
#include "posting/posting_options.h"
#include "posting/proof_list_request.h"
#include "schedules/chart_request.h"
#include "schedules/depreciation_request.h"
#include "schedules/loan_request.h"

namespace kelto {
namespace {

using ledger_files::Field;

struct ProgramReading {
  std::string program;
  std::vector<Field> fields;  // what the program reads before its output block
  int block_position;
};

// The positions a list of fields covers, and where each of them starts and ends.
struct Cover {
  std::set<int> positions, starts, ends;
  void add(int position, int width) {
    for (int p = position; p < position + width; ++p) positions.insert(p);
    starts.insert(position);
    ends.insert(position + width);
  }
};

TEST(OptionsAgreementTest, TheFormPlacesEveryOptionWhereItsProgramReadsIt) {
  using posting::PostingOptionsText;
  using posting::ProofListOptionsText;
  using Posted = journals::PostedReportOptions;
  using Chart = schedules::ChartListOptions;
  using Asset = schedules::DepreciationOptions;
  using Loan = schedules::LoanOptions;
  const ProgramReading readings[] = {
      {"LDUAPPLY",
       {PostingOptionsText::PostThroughMonth, PostingOptionsText::PostThroughYear},
       PostingOptionsText::OutputBlock.position},
      {"LDRCHECK",
       {ProofListOptionsText::FromMonth, ProofListOptionsText::FromYear,
        ProofListOptionsText::ToMonth, ProofListOptionsText::ToYear,
        ProofListOptionsText::MemoOption},
       ProofListOptionsText::OutputBlock.position},
      {"LDRAPPLD",
       {Posted::FromMonth, Posted::FromYear, Posted::ThroughMonth, Posted::ThroughYear,
        Posted::LayoutSwitch, Posted::OneAccountSwitch, Posted::Account, Posted::MemoSwitch,
        Posted::HistorySwitch, Posted::Title},
       Posted::OUTPUT_BLOCK_BASE},
      {"LDRCHART",
       {Chart::OfficeFilter, Chart::DepartmentFilter, Chart::MemoAccounts},
       Chart::OUTPUT_BLOCK_BASE},
      {"LDRASSET",
       {Asset::YearEndedMonth, Asset::YearEndedDay, Asset::YearEndedYear, Asset::KindOfProperty,
        Asset::AcquisitionMonth, Asset::AcquisitionYear, Asset::InvestmentCreditYear,
        Asset::NewOrUsed, Asset::Method, Asset::UsefulLife, Asset::Cost, Asset::SalvageValue,
        Asset::FirstYearMonths},
       Asset::OUTPUT_BLOCK_BASE},
      {"LDRAMORT",
       {Loan::FirstDescription, Loan::SecondDescription, Loan::LoanAmount, Loan::PaymentAmount,
        Loan::AnnualRate, Loan::NumberOfPayments, Loan::PaymentsPerYear, Loan::LoanMonth,
        Loan::LoanDay, Loan::LoanYear},
       Loan::OUTPUT_BLOCK_BASE},
  };
  for (const auto& reading : readings) {
    SCOPED_TRACE(reading.program);
    const auto* layout = ledger_files::options_layout(reading.program);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->block_position, reading.block_position);
    Cover form, program;
    for (const auto& field : layout->fields) form.add(field.position, field.width);
    for (const auto& field : reading.fields) program.add(field.position, field.width);
    EXPECT_EQ(form.positions, program.positions);
    // A form field may hold several of the program's (a period is its month and its year), but
    // never part of one.
    for (const int start : form.starts) EXPECT_TRUE(program.starts.contains(start)) << start;
    for (const int end : form.ends) EXPECT_TRUE(program.ends.contains(end)) << end;
  }
}

}  // namespace
}  // namespace kelto
