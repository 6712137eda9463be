#pragma once
// What a police car carries besides its body: a light bar on the roof with its flashing patterns,
// and siren sounds played on this device or, in an online room, on every player's copy.

namespace cc {

class GameObject;
struct CarBlueprint;

// Whether a car, or a car model of the kit, carries the equipment (the catalogue says which do).
bool IsPoliceCar(const GameObject& car);
// Fits the light bar and the sirens to a police car's model.
void AddPoliceEquipment(GameObject& car, const CarBlueprint& blueprint);

}  // namespace cc
