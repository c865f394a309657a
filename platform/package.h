#pragma once
// Where the package's own files and programs are: the current directory
// first, then the folder installed beside the programs (<bin>/../share/varlen,
// found from the running binary, so an install into any prefix works).
#include <optional>
#include <source_location>
#include <string>
#include <vector>

namespace platform {

// The folder of the running program's binary.
std::string program_directory();
// <program directory>/../share/varlen, made absolute; the folder named by
// VARLEN_SHARE instead when that is set.
std::string package_share_directory();

// The package file `name` (a help document, VARLEN.DBA, sample data): in the
// current directory, else in the share folder; either without regard to case.
// The path to open, or nothing when neither has it.
std::optional<std::string> find_package_file(const std::string& name);

// Makes the folder that holds `name` the current directory when the
// current one has no such file: the current directory stays when it has it,
// the share folder is entered when only it has it. False when neither has it.
bool enter_folder_with_package_file(const std::string& name);

// The package program `name` beside the running binary, when it is there.
std::optional<std::string> package_program(const std::string& name);

// Puts the running program's folder first on PATH, so that a hand-off
// started from a program of the package finds its MAIN.EXE and VIZO.EXE.
void put_program_directory_on_path();

std::optional<std::string> environment_value(const std::string& name);
void set_environment_value(const std::string& name, const std::string& value);
void remove_environment_value(const std::string& name);

// A file the user named on the command line, anywhere (files.h keeps to the
// current directory). Fails with the file error codes.
std::string read_file_at(const std::string& path);
// The same as text: up to its first end-of-file mark (code 26).
std::string read_text_file_at(const std::string& path,
                              std::source_location where = std::source_location::current());
// Written to a temporary name beside it, then renamed (replace_file_at).
void write_file_at(const std::string& path, const std::string& bytes);

// Whether two paths name one file: the same file by any name or link, or
// two names in one folder that differ only in case (the programs find a
// file by either).
bool same_file(const std::string& a, const std::string& b);
// Whether anything is at `path`, a link that leads nowhere included.
bool path_exists(const std::string& path);

// Modification time (ns since the epoch) of a file in the current
// directory, found as find_file finds it; 0 when there is none.
long long file_modified_ns(const std::string& name);
// The lines of a file in the current directory, found as find_file finds
// it: its line ends, and a last line without one. Read a piece at a time,
// so a file of any size is counted in little memory. Fails with the file
// error codes.
long count_file_lines(const std::string& name);
// Regular files in `folder` modified at or after `since_ns`, sorted.
std::vector<std::string> files_changed_since(const std::string& folder, long long since_ns);
// The names of the regular files in `folder`, sorted.
std::vector<std::string> files_in(const std::string& folder);
// The wall clock in the same unit as the modification times.
long long clock_now_ns();

// The absolute current directory.
std::string current_directory();
// Enters `folder`; fails with 76 when it cannot be entered.
void enter_directory(const std::string& folder);

}  // namespace platform
