/*
 * Turns XML pushed in pieces into one sink call per game element. Feed passes bytes to the filter,
 * whose output goes through Parse into expat; expat calls the static handlers, which forward to
 * OnStart and OnEnd or add description text. The depth and the flags for the open game and
 * description decide what counts. A handler's exception waits in `failure_` until expat has
 * returned, and Finish must come after the last Feed.
 */
#include "catalogue/xml_game_list_reader.h"

#include <expat.h>

#include <cstring>
#include <limits>
#include <new>

namespace lineward {

namespace {

bool Named(const char* name, const char* wanted) { return std::strcmp(name, wanted) == 0; }

}  // namespace

XmlGameListReader::XmlGameListReader(GameSink sink)
    : parser_(XML_ParserCreate(nullptr)),
      sink_(std::move(sink)),
      filter_([this](std::string_view bytes) { Parse(bytes, false); }) {
  if (parser_ == nullptr) throw std::bad_alloc();
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(parser_, StartElement, EndElement);
}

XmlGameListReader::~XmlGameListReader() { XML_ParserFree(parser_); }

void XmlGameListReader::Feed(std::string_view bytes) { filter_.Feed(bytes); }

void XmlGameListReader::Finish() {
  // The filter may still hold undecided bytes, which must reach expat before the empty final call
  // tells it that the document has ended.
  filter_.Finish();
  Parse({}, true);
}

void XmlGameListReader::Fail(std::exception_ptr failure) {
  failure_ = std::move(failure);
  XML_StopParser(parser_, XML_FALSE);
}

void XmlGameListReader::Parse(std::string_view bytes, bool final) {
  while (true) {
    // expat takes an int's worth at a time.
    const std::size_t size = std::min<std::size_t>(bytes.size(), std::numeric_limits<int>::max());
    // Only the last portion may be marked final: 3,000,000,000 bytes go in as 2,147,483,647 and
    // then 852,516,353. Empty input still makes one call, which Finish relies on.
    const bool last = final && size == bytes.size();
    const XML_Status status =
        XML_Parse(parser_, bytes.data(), static_cast<int>(size), last ? XML_TRUE : XML_FALSE);
    // Comes before the status check, because a stopped parser also returns an error and the
    // callback's own exception would be lost behind it.
    if (failure_) std::rethrow_exception(failure_);
    if (status != XML_STATUS_OK) {
      const XML_Error error = XML_GetErrorCode(parser_);
      std::string reason = XML_ErrorString(error);
      if (error == XML_ERROR_NO_ELEMENTS && !root_.empty())
        reason += " (the file ends before </" + root_ + ">)";
      const auto line = static_cast<int64_t>(XML_GetCurrentLineNumber(parser_));
      throw GameListFault(line + filter_.dropped_lines(), reason);
    }
    bytes.remove_prefix(size);
    if (bytes.empty()) return;
  }
}

void XmlGameListReader::StartElement(void* data, const char* name, const char** attributes) {
  auto& self = *static_cast<XmlGameListReader*>(data);
  try {
    self.OnStart(name, attributes);
  } catch (...) {
    self.Fail(std::current_exception());
  }
}

void XmlGameListReader::EndElement(void* data, const char*) {
  auto& self = *static_cast<XmlGameListReader*>(data);
  try {
    self.OnEnd();
  } catch (...) {
    self.Fail(std::current_exception());
  }
}

void XmlGameListReader::OnStart(const char* name, const char** attributes) {
  ++depth_;
  if (depth_ == 1) {
    root_ = name;
    if (!Named(name, "datafile") && !Named(name, "mame")) {
      const auto line = static_cast<int64_t>(XML_GetCurrentLineNumber(parser_));
      throw GameListFault(line + filter_.dropped_lines(),
                          "the root element is <" + root_ + ">, not <datafile> or <mame>");
    }
  } else if (depth_ == 2 && (Named(name, "game") || Named(name, "machine"))) {
    in_game_ = true;
    has_description_ = false;
    // The strings are reused from game to game, so without clearing, a game lacking `cloneof`
    // would inherit the previous one's.
    name_.clear();
    description_.clear();
    cloneof_.clear();
    romof_.clear();
    for (const char** attribute = attributes; *attribute != nullptr; attribute += 2) {
      if (Named(attribute[0], "name")) {
        name_ = attribute[1];
      } else if (Named(attribute[0], "cloneof")) {
        cloneof_ = attribute[1];
      } else if (Named(attribute[0], "romof")) {
        romof_ = attribute[1];
      }
    }
  } else if (depth_ == 3 && in_game_ && !has_description_ && Named(name, "description")) {
    in_description_ = true;
    // Text is looked at only here: most of a -listxml file is other elements.
    XML_SetCharacterDataHandler(parser_, Text);
    XML_SetSkippedEntityHandler(parser_, SkippedEntity);
  }
}

void XmlGameListReader::OnEnd() {
  // The depth test keeps the description open when an element nested in it ends at depth 4.
  if (depth_ == 3 && in_description_) {
    in_description_ = false;
    has_description_ = true;
    XML_SetCharacterDataHandler(parser_, nullptr);
    XML_SetSkippedEntityHandler(parser_, nullptr);
  } else if (depth_ == 2 && in_game_) {
    in_game_ = false;
    // Handed on at the end tag, since the description is a child element and is unknown at the
    // start tag.
    sink_(ListedGame{name_, description_, cloneof_, romof_});
  }
  --depth_;
}

void XmlGameListReader::Text(void* data, const char* text, int length) {
  auto& self = *static_cast<XmlGameListReader*>(data);
  try {
    // expat may split one text into several calls, for instance around an entity, so the pieces
    // are appended.
    self.description_.append(text, static_cast<std::size_t>(length));
  } catch (...) {
    self.Fail(std::current_exception());
  }
}

void XmlGameListReader::SkippedEntity(void* data, const char* name, int is_parameter_entity) {
  auto& self = *static_cast<XmlGameListReader*>(data);
  if (is_parameter_entity != 0) return;
  try {
    self.description_.append("&").append(name).append(";");
  } catch (...) {
    self.Fail(std::current_exception());
  }
}

}  // namespace lineward
