#pragma once

#include <string>
#include <string_view>

#include "check/finding.h"
#include "config/settings.h"

namespace lineward {

// The words of each kind of finding, shared by every report.

// What a field message says after the field's Name: " : Bad chars", and
// for kLongValue the part before the excess, " : Long name (+".
std::string_view FieldTestText(FindingKind kind);

// The message as the corrected file words it, without the " / " that
// follows a message on the line itself: "Data : Not hexa", "Misplaced",
// "; [ Pac-Man (Midway) ]", "Unwanted game.", "Too much cheats : remove 3
// cheats.".
std::string FindingMessage(const Finding& finding, const Configuration& config);
void AppendMessage(std::string& out, const Finding& finding, const Configuration& config);

// The message with its details, for a person who reads a tool's output:
// the games, the header as written, the option that leaves a game out, the
// names close to an unknown game.
std::string FindingSentence(const Finding& finding, const Configuration& config);
void AppendSentence(std::string& out, const Finding& finding, const Configuration& config);

// The kind's short name ("not-hexa"), and one sentence that says what it is.
std::string_view KindName(FindingKind kind);
std::string_view KindDescription(FindingKind kind);

}  // namespace lineward
