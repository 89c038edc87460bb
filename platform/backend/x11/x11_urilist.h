// text/uri-list as file drops carry it: one URI a line, "#" lines are
// comments. Only local file URIs become paths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yplat::x11 {

// The local paths of the list, in its order: the bytes each URI's escapes
// give, UTF-8 or not (as the kernel's file names carry them). A URI is left
// out when it is not a file URI, names another host (the local names are
// empty, "localhost" and `hostName`), or has a bad escape, a zero or a
// control character.
std::vector<std::u16string> PathsOfUriList(std::string_view list, std::string_view hostName);

// This machine's host name as file URIs name it.
std::string LocalHostName();

} // namespace yplat::x11
