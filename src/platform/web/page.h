// The files of the web view's page (src/platform/web/page/), built into the program.
#pragma once

#include <string_view>

namespace vantro::platform::web {

struct PageFile {
  std::string_view name;  // "index.html", "app.js", ...
  std::string_view body;
};

// The file of that name; null when there is none.
const PageFile* FindPageFile(std::string_view name);

// The content type a file is served with, from its name.
std::string_view ContentType(std::string_view name);

}  // namespace vantro::platform::web
