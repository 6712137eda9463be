/*
 * Places the camera after the frame's updates, either behind the car, on its bonnet, or on a
 * circle round a target. CarCamera picks the car, and CarSelectionOrbit on the same object asks it
 * for that car and takes over while enabled. ShowroomCamera works by itself with its own target.
 */
#include "platform/vehicle/vehicle_cameras.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/vehicle/vehicle_kit.h"

namespace cc {

namespace {
// Puts the camera on a circle about `centre` and turns it to look there.
void OrbitAbout(Transform& camera, Vector3 centre, float yawDegrees, float pitchDegrees, float distance) {
  // At yaw 0 and pitch 0 the camera sits at the given distance along -z from the centre.
  const Vector3 offset = Quaternion::Euler(pitchDegrees, yawDegrees, 0) * Vector3(0, 0, -distance);
  camera.setPosition(centre + offset);
  camera.LookAt(centre);
}
}  // namespace

CarSelectionOrbit* CarCamera::carSelectionOrbit() const { return GetComponent<CarSelectionOrbit>(); }

CarController* CarCamera::target() const {
  if (CarController* car = cameraTarget.get()) return car;
  VehicleRegistry* registry = VehicleRegistry::Instance();
  return registry != nullptr ? registry->activePlayerVehicle.get() : nullptr;
}

void CarCamera::Awake() {
  VehicleRegistry& registry = VehicleRegistry::GetOrCreate();
  // The first camera to wake keeps the place; later ones do not replace it.
  if (!registry.activePlayerCamera) registry.activePlayerCamera = this;
}

void CarCamera::LateUpdate() {
  const CarSelectionOrbit* orbit = carSelectionOrbit();
  // Both components write the same transform, so this one must give way.
  if (orbit != nullptr && orbit->isActiveAndEnabled()) return;
  const CarController* car = target();
  if (car == nullptr) return;
  const Transform& t = car->transform();
  if (bonnetView) {
    transform().setPosition(t.TransformPoint(bonnetOffset));
    transform().setRotation(t.rotation());
    return;
  }
  const Vector3 back = t.forward() * -distance;
  // The height goes along the world's up axis, so a car rolling over does not swing the camera
  // sideways.
  transform().setPosition(t.position() + back + Vector3(0, height, 0));
  transform().LookAt(t.position() + Vector3(0, 1, 0));
}

void CarSelectionOrbit::LateUpdate() {
  auto* camera = GetComponent<CarCamera>();
  const CarController* car = camera != nullptr ? camera->target() : nullptr;
  if (car == nullptr) return;
  // Wrapping keeps the angle from growing without end and losing float precision.
  angle = Repeat(angle + speed * Time::deltaTime(), 360);
  OrbitAbout(transform(), car->transform().position() + Vector3(0, height * 0.5f, 0), angle, 15, distance);
}

void ShowroomCamera::LateUpdate() {
  const float dt = Time::deltaTime();
  if (orbitingNow) orbitX += orbitSpeed * dt;
  orbitX = Repeat(orbitX + horizontalInput * dt, 360);
  // The vertical angle is clamped, not wrapped, so the camera stops at its limits.
  orbitY = Clamp(orbitY - verticalInput * dt, minOrbitY, maxOrbitY);
  const GameObject* centre = target.get();
  OrbitAbout(transform(), centre != nullptr ? centre->transform().position() : Vector3{}, orbitX, orbitY, distance);
}

}  // namespace cc
