// Where the program works when the desktop starts it: a folder of its own
// among the user's data files, so that printer.cfg, myfile.pcx and the port
// files do not land in the home folder. From a terminal the program works in
// the current folder instead, as it always has.
#pragma once

#include <optional>
#include <string>

// The desktop folder for these values of XDG_DATA_HOME and HOME (either may
// be null): $XDG_DATA_HOME/tagsmith, or $HOME/.local/share/tagsmith when
// XDG_DATA_HOME is unset, empty or relative (the base directory rules ignore
// a relative one). Nothing when neither gives an absolute folder.
[[nodiscard]] std::optional<std::string> DesktopFolder(const char* xdgDataHome, const char* home);

// Makes folder, and every folder above it that is missing, readable by the
// user only, then makes it the current directory. On failure says why in
// error and leaves the current directory as it was.
[[nodiscard]] bool EnterFolder(const std::string& folder, std::string& error);

// The desktop folder of this process's environment, entered.
[[nodiscard]] bool EnterDesktopFolder(std::string& error);
