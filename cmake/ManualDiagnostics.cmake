# The manual page's DIAGNOSTICS section is made from the message reference,
# doc/messages.md, so that the two cannot drift apart: each row of its
# table becomes one tagged paragraph, the message in bold, then where it
# stands, what it means and what to do.
#
# lineward_manual_diagnostics(<markdown-file> <out-var>) sets <out-var> to
# the roff text.

# `text` of a table cell as roff: backslashes and hyphens escaped, code
# spans in bold.
function(lineward_roff_text text out_var)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "`([^`]*)`" "\\\\fB\\1\\\\fR" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

function(lineward_manual_diagnostics markdown out_var)
  file(READ "${markdown}" content)
  # Semicolons would split CMake's lists: held as a byte of their own.
  string(ASCII 1 semicolon)
  string(REPLACE ";" "${semicolon}" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(roff "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^\\| `(.+)` \\| ([a-z ]+) \\| (.+) \\| (.+) \\|$")
      continue()
    endif()
    set(message "${CMAKE_MATCH_1}")
    set(where "${CMAKE_MATCH_2}")
    set(meaning "${CMAKE_MATCH_3}")
    set(remedy "${CMAKE_MATCH_4}")
    lineward_roff_text("${message}" message)
    lineward_roff_text("${meaning}" meaning)
    lineward_roff_text("${remedy}" remedy)
    string(APPEND roff ".TP\n\\fB${message}\\fR (${where})\n${meaning}\n${remedy}\n")
  endforeach()
  if(roff STREQUAL "")
    message(FATAL_ERROR "${markdown} holds no table of messages")
  endif()
  string(REPLACE "${semicolon}" ";" roff "${roff}")
  set(${out_var} "${roff}" PARENT_SCOPE)
endfunction()
