/*
 * Implements the scalar, vector, rotation and colour arithmetic declared in math.h as functions
 * that keep no state, so calls may come in any order. The vector and quaternion code rests on the
 * scalar helpers: Clamp holds rounding error inside the domain of acos and asin, Clamp01 bounds
 * blend factors, and Repeat wraps angles and hues. Degenerate input such as a near-zero vector is
 * caught by a threshold before a division. Rotation builders return quaternions that compose
 * through operator*, and EulerAngles turns one back into degrees.
 */
#include "platform/base/math.h"

#include <algorithm>
#include <limits>

namespace cc {

// The relative term governs ordinary values: 1000000 and 1000000.5 match because the tolerance
// there is 1. The denormal term keeps the tolerance above zero when both inputs are 0, since the
// final test is strict.
bool Approximately(float a, float b) {
  const float larger = std::max(std::fabs(a), std::fabs(b));
  const float tolerance = std::max(1e-6f * larger, 8.0f * std::numeric_limits<float>::denorm_min());
  return std::fabs(b - a) < tolerance;
}

// The lower bound is tested first, so it wins if min exceeds max. NaN fails both tests and comes
// back unchanged.
float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 instead of a division by zero. Descending ranges work too: (10, 0, 7.5) gives
// -2.5 / -10 = 0.25.
float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }

float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself stops the value from overshooting and then oscillating around it.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// floor, unlike truncation, brings negatives up into the range: Repeat(-30, 360) = -30 + 360 =
// 330. The clamp absorbs rounding that lands just outside, so the result can equal length.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

// Takes the shorter way round: from 350 to 10 the difference -340 wraps to 20, and from 10 to 350
// it wraps to 340, then becomes -20.
float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

double RoundHalfToEven(double value) { return std::nearbyint(value); }  // default FP rounding is to nearest-even

// 2.5 gives 2 and 3.5 gives 4. The rounded value must fit an int, as the cast is undefined beyond
// that.
int RoundToInt(float value) { return static_cast<int>(RoundHalfToEven(value)); }

float Vector2::Magnitude() const { return std::sqrt(x * x + y * y); }

float Vector3::Magnitude() const { return std::sqrt(SqrMagnitude()); }

// Vectors no longer than 1e-5 become exactly zero, which LookRotation relies on to recognise a
// missing direction.
Vector3 Vector3::Normalized() const {
  const float m = Magnitude();
  return m > 1e-5f ? *this / m : Vector3::Zero();
}

Vector3 Vector3::Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Clamp01(t); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
  const Vector3 delta = target - current;
  const float distance = delta.Magnitude();
  // The zero test matters when maxDistance is negative: the first test then fails even at the
  // target, and the division below would be by zero.
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta / distance * maxDistance;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns NaN;
  // hence the clamp.
  return std::acos(Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * kRad2Deg;
}

// Hamilton product: the result rotates by b first and then by a, so swapping the operands changes
// the rotation.
Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Expands q * v * inverse(q) into two cross products. It holds for unit quaternions only.
Vector3 operator*(Quaternion q, Vector3 v) {
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 n = axis.Normalized();
  const float half = degrees * kDeg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) * AngleAxis(zDeg, Vector3::Forward());
}

Quaternion Quaternion::Normalized() const {
  const float m = std::sqrt(Dot(*this, *this));
  if (m < 1e-12f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

static float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input, so -30 stays -30 and is lifted to 330. A tiny negative can
  // round up to 360 here, which the next line turns into 0.
  if (wrapped < 0.0f) wrapped += 360.0f;
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

Vector3 Quaternion::EulerAngles() const {
  const Quaternion q = Normalized();
  // This matrix element equals minus the sine of the X angle for the Y * X * Z order that Euler
  // builds; changing that order would invalidate the formulas below.
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  const float sinX = Clamp(-m12, -1.0f, 1.0f);
  float ex, ey, ez;
  if (std::fabs(sinX) < 0.99999f) {
    ex = std::asin(sinX);
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  } else {  // looking straight up or down: fold the roll into the yaw
    ex = sinX > 0 ? kPi / 2 : -kPi / 2;
    // Yaw and roll turn about the same axis here, so only their combination can be recovered:
    // pitch 90, yaw 30, roll 10 comes back as yaw 20, roll 0.
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0.0f;
  }
  return {WrapDegrees(ex * kRad2Deg), WrapDegrees(ey * kRad2Deg), WrapDegrees(ez * kRad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return Identity();
  Vector3 r = Vector3::Cross(up, f);
  // An up vector parallel to f, or a zero one, gives no right axis. The substitute is chosen by
  // f.y so that it cannot be parallel to f as well.
  if (r.SqrMagnitude() < 1e-12f) r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::Up() : Vector3::Forward(), f);
  r = r.Normalized();
  const Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix with columns r, u, f.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  Quaternion q;
  const float trace = m00 + m11 + m22;
  // Each branch divides by four times a component known to be large, which keeps the division
  // stable. Facing (0, 0, -1) gives a diagonal of -1, 1, -1, so the m11 branch runs with s = 4 and
  // y = 1.
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation; flipping b when the dot product is negative blends along the
  // shorter arc.
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  return Quaternion{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                    a.w + (b.w * sign - a.w) * t}
      .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Clamp01(t);
  float cosTheta = Dot(a, b);
  if (cosTheta < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  // sinTheta approaches zero for nearly equal rotations, so dividing by it would lose precision;
  // the normalised linear blend is practically the same there.
  if (cosTheta > 0.9995f) return Lerp(a, b, t);
  const float theta = std::acos(cosTheta);
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value treats q and -q as equal, and the cap keeps acos in its domain.
  const float dot = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
  return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * kRad2Deg;
}

Color Color::Lerp(Color a, Color b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Color::HSVToRGB(float h, float s, float v) {
  h = Repeat(h, 1.0f) * 6.0f;
  // Repeat may return exactly 1, making h 6; the modulo sends that back to sector 0. For h = 0.25,
  // s = v = 1, the scaled hue 1.5 gives sector 1, f = 0.5 and the colour (0.5, 1, 0).
  const int sector = static_cast<int>(std::floor(h)) % 6;
  const float f = h - std::floor(h);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

}  // namespace cc
