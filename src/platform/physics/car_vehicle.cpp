// A car's step: each wheel's ray, the springs' push, the tyres' grip and how far the wheels turned.

#include "platform/physics/internal/car_vehicle.h"

#include <algorithm>

namespace cc {

using namespace physics_detail;

namespace physics_detail {

void CarVehicle::updateVehicle(btScalar step) {
  btRigidBody& chassis = *getRigidBody();
  GatherAlongRays();
  for (int i = 0; i < getNumWheels(); ++i) rayCast(m_wheelInfo[i]);  // places the wheel's hub first
  raycaster_->ForgetNear();
  updateSuspension(step);
  for (int i = 0; i < getNumWheels(); ++i) {
    const btWheelInfo& wheel = m_wheelInfo[i];
    const btScalar force = std::min(wheel.m_wheelsSuspensionForce, wheel.m_maxSuspensionForce);
    chassis.applyImpulse(wheel.m_raycastInfo.m_contactNormalWS * force * step,
                         wheel.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition());
  }
  updateFriction(step);
  const btMatrix3x3& basis = getChassisWorldTransform().getBasis();
  const btVector3 forward(basis[0][getForwardAxis()], basis[1][getForwardAxis()], basis[2][getForwardAxis()]);
  for (int i = 0; i < getNumWheels(); ++i) {
    btWheelInfo& wheel = m_wheelInfo[i];
    if (wheel.m_raycastInfo.m_isInContact) {
      // Rolling: the speed of the hub along the ground, in the car's forward direction.
      const btVector3& normal = wheel.m_raycastInfo.m_contactNormalWS;
      const btVector3 along = forward - normal * forward.dot(normal);
      const btVector3 hub =
          chassis.getVelocityInLocalPoint(wheel.m_raycastInfo.m_hardPointWS - chassis.getCenterOfMassPosition());
      wheel.m_deltaRotation = along.dot(hub) * step / wheel.m_wheelsRadius;
    }
    wheel.m_rotation += wheel.m_deltaRotation;
    wheel.m_deltaRotation *= btScalar(0.99);  // a wheel in the air slowly stops turning
  }
}

// The space every wheel's ray sweeps this step (each from its hub down its travel and radius),
// a little wider, so the raycaster looks up what lies there once for the four.
void CarVehicle::GatherAlongRays() {
  if (getNumWheels() == 0) return;
  const btTransform& chassis = getChassisWorldTransform();
  btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), max = -min;
  for (int i = 0; i < getNumWheels(); ++i) {
    const btWheelInfo& wheel = m_wheelInfo[i];
    const btVector3 from = chassis * wheel.m_chassisConnectionPointCS;
    const btVector3 to = from + chassis.getBasis() * wheel.m_wheelDirectionCS *
                                    (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
    min.setMin(from);
    min.setMin(to);
    max.setMax(from);
    max.setMax(to);
  }
  constexpr btScalar kSpare = 0.01f;
  const btVector3 spare(kSpare, kSpare, kSpare);
  raycaster_->GatherNear(min - spare, max + spare);
}

}  // namespace physics_detail

}  // namespace cc
