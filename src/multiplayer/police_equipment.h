#pragma once
// What a police car carries besides its body: a light bar on the roof with its flashing patterns,
// and siren sounds played on this device or, in an online room, on every player's copy.

#include <string_view>

namespace cc {

class GameObject;
struct CarBlueprint;

bool IsPoliceCar(std::string_view carName);
// Fits the light bar and the sirens to a police car's model.
void AddPoliceEquipment(GameObject& car, const CarBlueprint& blueprint);

}  // namespace cc
