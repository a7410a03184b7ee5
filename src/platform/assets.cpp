#include "platform/assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tr {

std::filesystem::path assetPath(const std::string& relative) {
  const char* env = std::getenv("THREEROADS_ASSETS");
  std::filesystem::path root =
      env && *env ? std::filesystem::path(env) : std::filesystem::path(TR_ASSETS_DIR);
  return root / relative;
}

std::optional<std::string> readAsset(const std::string& relative, std::string* error) {
  std::filesystem::path p = assetPath(relative);
  std::ifstream in(p, std::ios::binary);
  if (!in) {
    if (error) *error = p.string() + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace tr
