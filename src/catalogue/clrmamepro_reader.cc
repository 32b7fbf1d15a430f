/*
 * Splits the bytes into tokens and checks their order with two state machines: Feed moves lexer_,
 * and Take moves expect_ from block name to opening parenthesis to keys and values. Both states
 * and the partial token are members, so a piece may end anywhere, even between a backslash and its
 * quote. The closing parenthesis of a game block sends the collected texts to the sink. Finish
 * must follow the last piece, since it takes a word still open and faults an unfinished block.
 */
#include "catalogue/clrmamepro_reader.h"

#include <array>
#include <cstddef>

#include "util/text.h"

namespace lineward {

namespace {

constexpr char kCtrlZ = 26;

constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// A table of the bytes for which `ends` holds, looked up by byte value.
template <typename Ends>
constexpr std::array<bool, 256> ByteTable(Ends ends) {
  std::array<bool, 256> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = ends(static_cast<char>(i));
  return table;
}

// The bytes that end a word: a blank, a parenthesis, a quote, Ctrl-Z.
constexpr std::array<bool, 256> kEndsWord =
    ByteTable([](char c) { return IsBlank(c) || c == '(' || c == ')' || c == '"' || c == kCtrlZ; });
// The bytes that end a run of a quoted string's plain bytes.
constexpr std::array<bool, 256> kEndsStringRun =
    ByteTable([](char c) { return c == '"' || c == '\\' || c == '\n' || c == '\r'; });

// How many bytes of `bytes` from `at` on come before the first byte that
// `ends` marks (all of them when none does).
std::size_t RunLength(std::string_view bytes, std::size_t at, const std::array<bool, 256>& ends) {
  std::size_t end = at;
  while (end < bytes.size() && !ends[static_cast<unsigned char>(bytes[end])]) ++end;
  return end - at;
}

// A text quoted for a hint.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

void ClrMameProReader::Fault(const std::string& reason) const {
  throw GameListFault(line_, reason);
}

void ClrMameProReader::Feed(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (ended_) return;
    const char c = bytes[at];
    switch (lexer_) {
      case Lexer::kWord:
        // A run of zero means that this byte ends the word: the word is taken and the same byte
        // goes on to the code after the switch, so "game(" gives a word and an opening
        // parenthesis. A longer run is stepped over less one, as the loop adds one.
        if (const std::size_t run = RunLength(bytes, at, kEndsWord); run != 0) {
          token_.append(bytes.substr(at, run));
          at += run - 1;
          continue;
        }
        lexer_ = Lexer::kBetween;
        Take(Token::kWord);
        break;
      case Lexer::kString:
        if (const std::size_t run = RunLength(bytes, at, kEndsStringRun); run != 0) {
          token_.append(bytes.substr(at, run));
          at += run - 1;
        } else if (c == '"') {
          lexer_ = Lexer::kBetween;
          Take(Token::kString);
        } else if (c == '\\') {
          lexer_ = Lexer::kEscape;
        } else {  // a line end
          Fault("a quoted string that begins on line " + Decimal(token_line_) +
                " is not closed on its line");
        }
        // The closing quote is used up; below, it would open a new string.
        continue;
      case Lexer::kEscape:
        if (c == '\n' || c == '\r') {
          Fault("a quoted string that begins on line " + Decimal(token_line_) +
                " is not closed on its line");
        }
        // Only a quote or a backslash loses the backslash before it: a\"b becomes a"b, while C:\x
        // keeps its own.
        if (c != '"' && c != '\\') token_ += '\\';
        token_ += c;
        lexer_ = Lexer::kString;
        continue;
      case Lexer::kBetween:
        break;
    }
    // Between tokens.
    if (c == '\n') {
      // Lines are counted here alone: a line end after a word falls through to this point, and one
      // inside a string is a fault.
      ++line_;
    } else if (c == kCtrlZ) {
      ended_ = true;
    } else if (c == '(') {
      Take(Token::kOpen);
    } else if (c == ')') {
      Take(Token::kClose);
    } else if (c == '"') {
      lexer_ = Lexer::kString;
      token_.clear();
      token_line_ = line_;
    } else if (!IsBlank(c)) {
      lexer_ = Lexer::kWord;
      token_.assign(1, c);
      token_line_ = line_;
    }
  }
}

void ClrMameProReader::Finish() {
  if (lexer_ == Lexer::kString || lexer_ == Lexer::kEscape) {
    Fault("the file ends inside a quoted string that begins on line " + Decimal(token_line_));
  }
  // A word has no closing mark of its own, so the end of the file ends it too.
  if (lexer_ == Lexer::kWord) {
    lexer_ = Lexer::kBetween;
    Take(Token::kWord);
  }
  switch (expect_) {
    case Expect::kBlockName:
      return;
    case Expect::kBlockOpen:
      Fault("the file ends after " + Quoted(block_) + ", before its \"(\"");
    case Expect::kKey:
    case Expect::kValue:
    case Expect::kSkip:
      break;
  }
  Fault("the file ends inside the block " + Quoted(block_) + " that begins on line " +
        Decimal(block_line_));
}

void ClrMameProReader::Take(Token token) {
  switch (expect_) {
    case Expect::kBlockName:
      if (token == Token::kClose) Fault("a \")\" closes no block");
      if (token != Token::kWord) Fault("a block must begin with its name, such as \"game (\"");
      block_ = token_;
      block_line_ = token_line_;
      expect_ = Expect::kBlockOpen;
      return;
    case Expect::kBlockOpen: {
      if (token != Token::kOpen) Fault(Quoted(block_) + " is not followed by \"(\"");
      // Lowered in a copy, so that faults quote the name as the file spells it.
      std::string kind = block_;
      LowerCase(kind);
      in_game_ = kind == "game" || kind == "machine" || kind == "resource";
      has_name_ = has_description_ = has_cloneof_ = has_romof_ = false;
      name_.clear();
      description_.clear();
      cloneof_.clear();
      romof_.clear();
      expect_ = Expect::kKey;
      return;
    }
    case Expect::kKey:
      if (token == Token::kClose) return EndBlock();
      if (token == Token::kOpen) Fault("a \"(\" in the block " + Quoted(block_) + " has no name");
      key_ = token_;
      expect_ = Expect::kValue;
      return;
    case Expect::kValue:
      // A key with no value before the parenthesis is dropped.
      if (token == Token::kClose) return EndBlock();
      if (token == Token::kOpen) {
        skip_depth_ = 1;
        expect_ = Expect::kSkip;
        return;
      }
      TakeValue();
      expect_ = Expect::kKey;
      return;
    case Expect::kSkip:
      // In `rom ( a ( b ) )` the depth goes 1, 2, 1, 0, and at 0 the next key is expected. Words
      // in between are ignored, so a rom's name cannot become the game's.
      if (token == Token::kOpen) ++skip_depth_;
      if (token == Token::kClose && --skip_depth_ == 0) expect_ = Expect::kKey;
      return;
  }
}

void ClrMameProReader::TakeValue() {
  if (!in_game_) return;
  const auto take = [&](bool& has, std::string& value) {
    // The flag, not an empty value, tells that the key was seen: after `name ""` a later name is
    // ignored.
    if (has) return;
    has = true;
    value = token_;
  };
  if (key_ == "name") {
    take(has_name_, name_);
  } else if (key_ == "description") {
    take(has_description_, description_);
  } else if (key_ == "cloneof") {
    take(has_cloneof_, cloneof_);
  } else if (key_ == "romof") {
    take(has_romof_, romof_);
  }
}

void ClrMameProReader::EndBlock() {
  expect_ = Expect::kBlockName;
  // The sink gets views of members that the next block's opening clears. A game without a name is
  // handed over too, with an empty one.
  if (in_game_) sink_(ListedGame{name_, description_, cloneof_, romof_});
}

}  // namespace lineward
