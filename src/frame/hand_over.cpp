// The hand-over's byte form: a mark, the common block's bytes, the station's settings, and a
// checksum over all of it, so that a damaged hand-over is told from a sound one.
#include "frame/hand_over.h"

#include <cstdint>

#include "frame/byte_form.h"

namespace kelto::frame {
namespace {

// Packs the common block and the station's settings into one string for the next program, and
// unpacks it there. The layout is the mark, the fields in a fixed order and an 8-byte checksum
// over everything before it. Fields carry no names, so encode_hand_over and decode_hand_over must
// list them in the same order, and a field added to one must be added to the other at the same
// place.
constexpr std::string_view MARK = "KELTO-HAND-OVER-1";

// This is the 64-bit FNV-1a hash. The product wraps modulo 2^64, which is defined for unsigned
// numbers.
std::uint64_t checksum(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : bytes) {
    // Without the cast a byte above 127 would be sign-extended where char is signed, and would
    // change the upper bits too.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

}  // namespace

std::string encode_hand_over(const HandOver& hand_over) {
  // Numbers and text lengths are 64 bits wide.
  ByteWriter writer(8);
  const auto& s = hand_over.station;
  writer.raw(MARK);
  writer.text(encode_common_block(hand_over.common));
  writer.number(s.unattended ? 1 : 0);
  writer.text(s.printer_path);
  writer.text(s.fixed_clock);
  writer.number(s.node_number);
  writer.number(s.lock_timeout_ms);
  // The flag keeps "no options" apart from options that are present but empty, since both write an
  // empty text.
  writer.number(s.pending_options ? 1 : 0);
  writer.text(s.pending_options.value_or(""));
  writer.text(s.pending_destination);
  writer.text(s.run_program);
  writer.number(s.keys.size());
  for (const auto& key : s.keys) writer.text(key);
  writer.number(s.outcome);
  writer.text(s.last_report);
  writer.number(s.last_report_kind);
  writer.number(s.last_report_from);
  writer.number(s.last_report_to);
  writer.number(s.last_report_stopped ? 1 : 0);
  writer.number(s.jobs_printed);
  writer.text(s.form_place.program);
  writer.number(s.form_place.field);
  writer.text(s.form_place.last_report);
  writer.number(s.form_place.jobs_printed);
  writer.text(s.view_report);
  // The sum is taken before its own number is appended, so it covers the mark and all fields but
  // not itself.
  writer.number(checksum(writer.bytes()));
  return std::move(writer.bytes());
}

std::optional<HandOver> decode_hand_over(std::string_view bytes) {
  // The mark has 17 characters, so fewer than 25 bytes are refused, which also keeps the
  // subtraction of 8 below from wrapping round.
  if (bytes.size() < MARK.size() + 8 || bytes.substr(0, MARK.size()) != MARK) return std::nullopt;
  const auto body = bytes.substr(0, bytes.size() - 8);
  ByteReader trailer(bytes.substr(body.size()), 8);
  if (trailer.number() != checksum(body)) return std::nullopt;

  ByteReader reader(body.substr(MARK.size()), 8);
  auto common = decode_common_block(reader.text());
  if (!common) return std::nullopt;
  HandOver hand_over{std::move(*common), {}};
  auto& s = hand_over.station;
  s.unattended = reader.number() != 0;
  s.printer_path = reader.text();
  s.fixed_clock = reader.text();
  s.node_number = static_cast<int>(reader.number());
  s.lock_timeout_ms = static_cast<int>(reader.number());
  // The text is read even when the flag is 0, because it was written then too and the next field
  // starts behind it.
  const bool has_options = reader.number() != 0;
  auto options = reader.text();
  if (has_options) s.pending_options = std::move(options);
  s.pending_destination = reader.text();
  s.run_program = reader.text();
  const auto key_count = reader.number();
  // The second bound limits the loop whatever count the bytes claim.
  for (std::uint64_t i = 0; i < key_count && i < 100'000; ++i) s.keys.push_back(reader.text());
  s.outcome = static_cast<int>(reader.number());
  s.last_report = reader.text();
  s.last_report_kind = static_cast<int>(reader.number());
  s.last_report_from = reader.number();
  s.last_report_to = reader.number();
  s.last_report_stopped = reader.number() != 0;
  s.jobs_printed = static_cast<int>(reader.number());
  s.form_place.program = reader.text();
  s.form_place.field = static_cast<int>(reader.number());
  s.form_place.last_report = reader.text();
  s.form_place.jobs_printed = static_cast<int>(reader.number());
  s.view_report = reader.text();
  // Single reads are not checked above; this one question at the end decides whether the fields
  // are kept or dropped together.
  if (!reader.whole()) return std::nullopt;
  return hand_over;
}

}  // namespace kelto::frame
