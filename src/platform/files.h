#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lineward {

// The running program's full path, symbolic links resolved; empty when the
// system cannot tell.
std::string ExecutablePath();

// The value of the environment variable `name`, or nullopt when it is unset.
std::optional<std::string> GetEnvironment(const char* name);

// The current directory's full path; empty when the system cannot tell.
std::string CurrentDirectory();

// True when there is something under the name `path`: a file of any kind,
// a symbolic link even when it leads nowhere, or a name that cannot be
// looked at (no search permission on its directory). False only when no
// such name exists.
bool NameExists(const std::string& path);

// True when `path` is a directory that could be made the current one
// (a directory with search permission). Changes nothing. When false and
// `reason` is given, it says why.
bool CanMakeCurrent(const std::string& path, std::string* reason = nullptr);

// Up to `count` bytes from the start of the file `path`. Returns nullopt,
// without waiting, when it cannot be opened or is not a regular file (a
// directory, a pipe, a device), and then sets `reason` when given to say
// why; throws IoFailure when the read or the close
// fails.
std::optional<std::string> ReadFirstBytes(const std::string& path, int count,
                                          std::string* reason = nullptr);

// True when both names exist and are the same file (device and inode).
bool SameFile(const std::string& a, const std::string& b);

// Creates `path` exclusively, readable and writable by its owner only.
// Returns the open descriptor, or -1 with errno set (EEXIST when the name is
// taken).
int CreateExclusive(const std::string& path);

// Erases the file `path`; true on success.
bool RemoveFile(const std::string& path);

}  // namespace lineward
