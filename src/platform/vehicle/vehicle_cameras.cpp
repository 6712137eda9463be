#include "platform/vehicle/vehicle_cameras.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/physics/physics.h"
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

float CarCamera::FreeDistance(Vector3 pivot, Vector3 direction, float wanted) const {
  PhysicsWorld* world = PhysicsWorld::Find();
  if (world == nullptr) return wanted;
  float travelled = 0;
  // A ray stops at the first collider; cars and other moving bodies are passed through, so a
  // few casts find the first standing thing.
  for (int cast = 0; cast < 8 && travelled < wanted; ++cast) {
    RaycastHit hit;
    if (!world->Raycast(pivot + direction * travelled, direction, wanted - travelled, &hit)) return wanted;
    const Collider* collider = hit.collider;
    if (collider == nullptr || collider->attachedRigidbody() == nullptr)
      return std::max(travelled + hit.distance - wallClearance, 0.0f);
    travelled += hit.distance + 0.05f;
  }
  return wanted;
}

void CarCamera::LateUpdate() {
  const CarSelectionOrbit* orbit = carSelectionOrbit();
  if (orbit != nullptr && orbit->isActiveAndEnabled()) return;
  const CarController* car = target();
  if (car == nullptr) return;
  const Transform& t = car->transform();
  if (bonnetView) {
    transform().setPosition(t.TransformPoint(car->bonnetCameraPoint));
    transform().setRotation(t.rotation() * Quaternion::Euler(bonnetPitch, 0, 0));
    shownDistance_ = -1;
    return;
  }
  // The camera sits on a line from a point over the car back to where it would like to be; a
  // wall or building on that line brings it in at once, and it eases back out once clear.
  const Vector3 look = t.position() + Vector3(0, 1, 0);
  const Vector3 wanted = t.position() + t.forward() * -distance + Vector3(0, height, 0);
  const Vector3 offset = wanted - look;
  const float reach = offset.Magnitude();
  if (reach < 1e-4f) return;
  const Vector3 direction = offset / reach;
  const float free = FreeDistance(look, direction, reach);
  float shown = shownDistance_ < 0 ? free : std::min(free, shownDistance_ + pullOutSpeed * Time::deltaTime());
  shown = std::clamp(shown, 0.0f, reach);
  shownDistance_ = shown;
  transform().setPosition(look + direction * shown);
  if (shown > 0.05f) transform().LookAt(look);
  else transform().setRotation(t.rotation());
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
