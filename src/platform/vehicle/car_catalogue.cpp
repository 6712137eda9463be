#include "platform/vehicle/car_catalogue.h"

#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/base/json.h"

namespace cc {

Result<CarCatalogue> CarCatalogue::Parse(std::string_view json) {
  using R = Result<CarCatalogue>;
  auto parsed = ParseJson(json);
  if (!parsed) return R::Fail("the car catalogue is not JSON: " + parsed.error());
  const Json* list = FindMember(parsed.value(), "cars");
  if (list == nullptr || !list->is_array()) return R::Fail("the car catalogue has no \"cars\" list");
  CarCatalogue catalogue;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& item = (*list)[i];
    CarCatalogueEntry entry;
    const std::string where = "car " + std::to_string(i) + " of the catalogue";
    if (!ReadMember(item, "name", entry.name) || entry.name.empty()) return R::Fail(where + " has no name");
    if (!ReadMember(item, "price", entry.price) || entry.price < 0) return R::Fail(where + " has no valid price");
    if (FindMember(item, "owned") != nullptr && !ReadMember(item, "owned", entry.ownedAtStart))
      return R::Fail(where + " has an \"owned\" that is no boolean");
    catalogue.cars.push_back(std::move(entry));
  }
  return R::Ok(std::move(catalogue));
}

Result<CarCatalogue> CarCatalogue::LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Result<CarCatalogue>::Fail("cannot read the car catalogue " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

Result<CarCatalogue> CarCatalogue::LoadFromContent() {
  Engine* engine = Engine::Current();
  if (engine == nullptr) return Result<CarCatalogue>::Fail("no engine run");
  return LoadFile(engine->contentDirectory() / kFileName);
}

}  // namespace cc
