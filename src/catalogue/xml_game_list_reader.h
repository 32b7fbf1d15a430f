#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/game_list_reader.h"
#include "catalogue/xml_input_filter.h"

struct XML_ParserStruct;

namespace lineward {

// Reads an XML game list with expat, streaming: a Logiqx datafile
// (<datafile> with <game> or <machine> elements) or MAME's -listxml (<mame>
// with <machine>, or <game> in older versions). Each element of a game
// directly under the root is one game: its attributes name, cloneof and
// romof, and the text of its first <description>, entities and CDATA
// decoded (an entity that only an external DTD, never read, could declare
// stays as written, "&name;"). Everything else is passed over. The input goes through
// XmlInputFilter first, so blank lines ahead of the XML declaration and a
// bare "&" are read through.
class XmlGameListReader final : public GameListReader {
 public:
  explicit XmlGameListReader(GameSink sink);
  ~XmlGameListReader() override;
  XmlGameListReader(const XmlGameListReader&) = delete;
  XmlGameListReader& operator=(const XmlGameListReader&) = delete;

  void Feed(std::string_view bytes) override;
  void Finish() override;

 private:
  // expat's callbacks; they throw nothing (expat is C), a failure is kept
  // and the parser stopped.
  static void StartElement(void* self, const char* name, const char** attributes);
  static void EndElement(void* self, const char* name);
  static void Text(void* self, const char* text, int length);
  static void SkippedEntity(void* self, const char* name, int is_parameter_entity);
  void OnStart(const char* name, const char** attributes);
  void OnEnd();

  // Hands `bytes` to expat; throws what a callback kept, or GameListFault.
  void Parse(std::string_view bytes, bool final);
  // Stops the parser, keeping `failure` to be thrown once it has returned.
  void Fail(std::exception_ptr failure);

  XML_ParserStruct* parser_;
  GameSink sink_;
  XmlInputFilter filter_;
  int depth_ = 0;  // of the element being read; the root is 1
  bool in_game_ = false;
  bool in_description_ = false;
  bool has_description_ = false;
  std::string root_;
  std::string name_, description_, cloneof_, romof_;
  std::exception_ptr failure_;
};

}  // namespace lineward
