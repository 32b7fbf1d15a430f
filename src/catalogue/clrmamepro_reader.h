#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/game_list_reader.h"

namespace lineward {

// Reads a ClrMamePro text DAT, streaming: blocks of the form `word ( key
// value ... )`, where a value is a word or a quoted string ("\"" and "\\"
// stand for a quote and a backslash) and a key may open a block of its own
// (`rom ( name x size 1 )`). Each `game (`, `machine (` and `resource (`
// block is one game: its keys name, description, cloneof and romof (the
// first of each). Other blocks (`clrmamepro (`, the header) and other keys
// are passed over. A Ctrl-Z ends the file, as in any DOS text file.
class ClrMameProReader final : public GameListReader {
 public:
  explicit ClrMameProReader(GameSink sink) : sink_(std::move(sink)) {}

  void Feed(std::string_view bytes) override;
  void Finish() override;

 private:
  enum class Token { kWord, kString, kOpen, kClose };
  enum class Lexer { kBetween, kWord, kString, kEscape };
  enum class Expect { kBlockName, kBlockOpen, kKey, kValue, kSkip };

  // The tokens, one at a time; a word or string is in `token_`.
  void Take(Token token);
  // The key `key_` of the block being read has the value `token_`.
  void TakeValue();
  // The block being read has ended.
  void EndBlock();
  [[noreturn]] void Fault(const std::string& reason) const;

  GameSink sink_;
  bool ended_ = false;  // a Ctrl-Z was read
  int64_t line_ = 1;
  Lexer lexer_ = Lexer::kBetween;
  std::string token_;
  int64_t token_line_ = 1;

  Expect expect_ = Expect::kBlockName;
  std::string block_;  // the name of the block being read
  int64_t block_line_ = 0;
  bool in_game_ = false;
  int skip_depth_ = 0;  // blocks open inside a key's block
  std::string key_;
  bool has_name_ = false, has_description_ = false, has_cloneof_ = false, has_romof_ = false;
  std::string name_, description_, cloneof_, romof_;
};

}  // namespace lineward
