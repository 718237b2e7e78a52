// The common block's byte form: every field in declaration order, integers little-endian, a text
// as its 16-bit length and its characters. Reading checks that the bytes are exactly one block.
#include "frame/common_block.h"

#include <cstring>

namespace kelto::frame {
namespace {

class Writer {
 public:
  void integer(std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    bytes_.push_back(static_cast<char>(bits & 0xFF));
    bytes_.push_back(static_cast<char>(bits >> 8));
  }
  void text(const std::string& value) {
    integer(static_cast<std::int16_t>(value.size()));
    bytes_ += value;
  }
  template <std::size_t N>
  void raw(const std::array<std::uint8_t, N>& value) {
    bytes_.append(reinterpret_cast<const char*>(value.data()), N);
  }
  void pair(const ColourPairValue& value) {
    integer(value.foreground);
    integer(value.background);
  }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  void integer(std::int16_t& value) {
    if (!take(2)) return;
    const auto low = static_cast<std::uint8_t>(bytes_[at_ - 2]);
    const auto high = static_cast<std::uint8_t>(bytes_[at_ - 1]);
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
  }
  void text(std::string& value) {
    std::int16_t length = 0;
    integer(length);
    const auto size = static_cast<std::uint16_t>(length);
    if (!take(size)) return;
    value.assign(bytes_.substr(at_ - size, size));
  }
  template <std::size_t N>
  void raw(std::array<std::uint8_t, N>& value) {
    if (take(N)) std::memcpy(value.data(), bytes_.data() + at_ - N, N);
  }
  void pair(ColourPairValue& value) {
    integer(value.foreground);
    integer(value.background);
  }
  bool whole() const { return good_ && at_ == bytes_.size(); }

 private:
  bool take(std::size_t count) {
    if (!good_ || bytes_.size() - at_ < count) return good_ = false;
    at_ += count;
    return true;
  }
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool good_ = true;
};

// One list of the fields, in order, serves writing and reading.
template <typename Stream, typename Block>
void visit_fields(Stream& s, Block& b) {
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
  s.pair(b.SecondColours);
  s.pair(b.TextColours);
  s.pair(b.BannerColours);
  for (auto& flag : b.OpenFileFlags) s.integer(flag);
  s.raw(b.CreateBlock);
}

}  // namespace

std::string encode_common_block(const CommonBlock& block) {
  Writer writer;
  visit_fields(writer, block);
  return writer.take();
}

std::optional<CommonBlock> decode_common_block(std::string_view bytes) {
  CommonBlock block;
  Reader reader(bytes);
  visit_fields(reader, block);
  if (!reader.whole()) return std::nullopt;
  return block;
}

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
  return static_cast<unsigned char>(read_parameter(block, position, 1)[0]);
}

void write_parameter(CommonBlock& block, int position, std::string_view text) {
  auto& parameters = block.ParameterString;
  const auto end = static_cast<std::size_t>(position - 1) + text.size();
  if (parameters.size() < end) parameters.resize(end, ' ');
  parameters.replace(static_cast<std::size_t>(position - 1), text.size(), text);
}

}  // namespace kelto::frame
