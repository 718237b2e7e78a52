// The common block's byte form: every field in declaration order, integers little-endian, a text
// as its 16-bit length and its characters. Reading checks that the bytes are exactly one block.
#include "frame/common_block.h"

#include <cstring>

#include "frame/byte_form.h"

namespace kelto::frame {
namespace {

// The block's fields on a byte form whose integers and text lengths are 16 bits wide.
class BlockWriter {
 public:
  void integer(std::int16_t value) { out_.number(static_cast<std::uint16_t>(value)); }
  void text(const std::string& value) { out_.text(value); }
  template <std::size_t N>
  void raw(const std::array<std::uint8_t, N>& value) {
    // No length goes out here: N comes from the field's type, so writer and reader agree on the
    // size without it.
    out_.raw({reinterpret_cast<const char*>(value.data()), N});
  }
  // Moves the buffer out, so it is called once, after the last field.
  std::string take() { return std::move(out_.bytes()); }

 private:
  ByteWriter out_{2};
};

class BlockReader {
 public:
  explicit BlockReader(std::string_view bytes) : in_(bytes, 2) {}
  void integer(std::int16_t& value) {
    // Goes through the unsigned 16-bit type to get the sign back: bytes FF FF read as 65535 and
    // become -1.
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(in_.number()));
  }
  void text(std::string& value) { value = in_.text(); }
  template <std::size_t N>
  void raw(std::array<std::uint8_t, N>& value) {
    const auto bytes = in_.raw(N);
    // A short read returns an empty view; the array then keeps what it held, and whole() reports
    // the failure.
    if (bytes.size() == N) std::memcpy(value.data(), bytes.data(), N);
  }
  bool whole() const { return in_.whole(); }

 private:
  ByteReader in_;
};

// One list of the fields, in order, serves writing and reading.
template <typename Stream, typename Block>
void visit_fields(Stream& s, Block& b) {
  // The order of these calls is the format. A field added to CommonBlock needs its line at the
  // same place here, or it is lost in the hand-over.
  s.text(b.HandOverCode);
  s.text(b.ProgramTitle);
  s.raw(b.PassThrough3);
  s.text(b.CurrentProgramName);
  s.text(b.ReturnProgramName);
  s.text(b.OptionsString);
  s.text(b.MenuContextText);
  s.raw(b.PassThrough8);
  s.text(b.PrinterNotReadyText);
  s.raw(b.PassThrough10);
  s.text(b.SavedReportTitle);
  s.raw(b.PassThrough12);
  s.text(b.DataDirectory);
  s.integer(b.BillingModuleFlag);
  s.raw(b.PassThrough15);
  s.integer(b.LedgerModuleFlag);
  s.integer(b.ReceivablesModuleFlag);
  s.integer(b.MediaModuleFlag);
  s.integer(b.PayablesModuleFlag);
  s.raw(b.PassThrough20);
  s.integer(b.MenuValueA);
  s.integer(b.MenuValueB);
  s.raw(b.PassThrough23);
  s.text(b.ProofListStamp);
  s.raw(b.PassThrough25);
  s.text(b.PrintRequestText1);
  s.raw(b.PassThrough27);
  s.text(b.PrintRequestText2);
  s.raw(b.PassThrough29);
  s.text(b.ParameterString);
  s.text(b.MenuProgramName);
  s.raw(b.PassThrough32);
  s.text(b.PrintEjectString);
  s.text(b.PrintSetupString);
  s.text(b.PrintEndString);
  s.text(b.ProgramStack);
  for (auto* colours : {&b.SecondColours, &b.TextColours, &b.BannerColours}) {
    s.integer(colours->foreground);
    s.integer(colours->background);
  }
  for (auto& flag : b.OpenFileFlags) s.integer(flag);
  s.raw(b.CreateBlock);
}

}  // namespace

std::string encode_common_block(const CommonBlock& block) {
  BlockWriter writer;
  visit_fields(writer, block);
  return writer.take();
}

std::optional<CommonBlock> decode_common_block(std::string_view bytes) {
  CommonBlock block;
  BlockReader reader(bytes);
  visit_fields(reader, block);
  // Reading does not stop at a shortage, so the fields may hold zeros and empty texts by now; only
  // this check keeps such a block from the caller.
  if (!reader.whole()) return std::nullopt;
  return block;
}

// Gives exactly width characters: position 5, width 3 on "ABCDEF" reads indexes 4 to 6 and returns
// "EF" and a blank.
std::string read_parameter(const CommonBlock& block, int position, int width) {
  std::string text(static_cast<std::size_t>(width), ' ');
  const auto& parameters = block.ParameterString;
  for (int i = 0; i < width; ++i) {
    const auto at = static_cast<std::size_t>(position - 1 + i);
    if (at < parameters.size()) text[static_cast<std::size_t>(i)] = parameters[at];
  }
  return text;
}

int read_parameter_code(const CommonBlock& block, int position) {
  // The unsigned cast keeps codes from 128 up positive; a position past the end gives 32, the
  // blank.
  return static_cast<unsigned char>(read_parameter(block, position, 1)[0]);
}

// Position must be at least 1. As many characters are replaced as are written, so later positions
// never shift: "XY" at 5 into "AB" pads to six characters and gives "AB  XY".
void write_parameter(CommonBlock& block, int position, std::string_view text) {
  auto& parameters = block.ParameterString;
  const auto end = static_cast<std::size_t>(position - 1) + text.size();
  if (parameters.size() < end) parameters.resize(end, ' ');
  parameters.replace(static_cast<std::size_t>(position - 1), text.size(), text);
}

}  // namespace kelto::frame
