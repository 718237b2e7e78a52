// The lines of the other-module post list: its title, pictures and notes, and the summary shown
// on the screen after printing.
#pragma once

#include <array>
#include <string_view>

namespace kelto::journals::post_list_layout {

inline constexpr int LINES_TO_START_AN_ENTRY = 9;
// Covers the head and the four lines of either note; a longer note needs a larger number here, and
// a new array size in print_error_block as well.
inline constexpr int LINES_FOR_AN_ERROR_BLOCK = 7;

// The rest of the page header, the entry line and the rules are the proof list's too.
inline constexpr std::string_view TITLE_LINE =
    "  \\      \\  \\   \\           Other Module Post List                   Page ##";

// Five text fields: mark in columns 5 and 6, account 7 to 13, description 16 to 45, debit 49 to 60
// and credit 65 to 76. The amounts end in the same columns in the two pictures below, so the three
// have to change together.
inline constexpr std::string_view AMOUNT_LINE =
    "    \\\\\\     \\  \\                            \\   \\          \\    \\          \\";
// Whole numbers, nine places each, ending in columns 60 and 76; the mark's columns are blank.
inline constexpr std::string_view MEMO_AMOUNT_LINE =
    "      \\     \\  \\                            \\      #########       #########";
inline constexpr std::string_view TOTALS =
    "\\                                \\              #########.##    #########.##";
// These 29 characters and a three-character station code take 32 of the 34 places that TOTALS
// gives its first field.
inline constexpr std::string_view TOTALS_CAPTION = "OTHER MODULE ENTRY POSTED BY ";
inline constexpr std::array<std::string_view, 4> BALANCING_LINE_NOTE{
    " The original balance of this entry as it came from the other module was",
    " out of balance.  A balancing line has been added to this entry for the",
    " post dump account number.  This amount needs to be transferred to another",
    " account before this period can be closed.",
};
inline constexpr std::array<std::string_view, 4> DUMP_ACCOUNT_NOTE{
    " This journal entry contains references to accounts that do not exist in the",
    " Chart of Accounts.  The amount for the bad accounts has been posted to your",
    " post dump account number.  This amount needs to be transferred to another",
    " account before this period can be closed.",
};
// Stands in the description's field and takes 25 of its 30 places.
inline constexpr std::string_view NO_SUCH_ACCOUNT = "**ERROR** NO SUCH ACCOUNT";
inline constexpr std::string_view DUMP_ACCOUNT_MARK = "**";

inline constexpr std::string_view BANNER = " PRINTING OTHER MODULE POST LIST";
// No blank at the end here, while SUMMARY_COUNT_END starts with one: a space before the count has
// to come with the number.
inline constexpr std::string_view SUMMARY_START = "    This report has";
inline constexpr std::string_view SUMMARY_COUNT_END =
    " references to invalid account numbers or situations";
inline constexpr std::array<std::string_view, 6> SUMMARY_REST{
    "    where a journal entry did not balance.  All activity associated with",
    "    these errors has been posted into the Post Dump Account number you",
    "    assigned in 'Maintain General Ledger Control'.  This activity must",
    "    be dispursed to the correct accounts so that the Post Dump Account",
    "    is clean of all activity before the period(s) shown on this report",
    "    are closed.",
};

}  // namespace kelto::journals::post_list_layout
