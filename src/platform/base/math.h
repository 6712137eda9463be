/*
 * Declares small value types that are passed and returned by copy, so operations yield new values
 * and only += and -= change their left operand. One-line arithmetic is defined inline here, while
 * anything needing a square root, trigonometry or a degenerate-case check is in math.cpp. Angles
 * enter and leave in degrees and are converted to radians only inside the calculations. +X is
 * right, +Y is up and +Z is forward, and the rotation builders depend on those axes.
 */
#pragma once
// Vectors, rotations, colours and the number rules the game relies on.

#include <cmath>
#include <cstdint>

namespace cc {

constexpr float kPi = 3.14159265358979323846f;
// The standard trigonometric functions work in radians: multiply by this before sin or cos, and by
// kRad2Deg after acos, asin or atan2.
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// Approximate float equality: max(1e-6 x the larger magnitude, 8 x the smallest positive float).
bool Approximately(float a, float b);
float Clamp(float value, float min, float max);
// Give all three arguments one type: a mix such as Clamp(1, 0.0f, 2.0f) matches neither overload
// better and does not compile.
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Lerp(float a, float b, float t);          // t clamped to [0, 1]
// Extrapolates outside [0, 1]: from 0 to 10, a t of 1.5 gives 15, where Lerp stops at 10.
float LerpUnclamped(float a, float b, float t);
// The fraction is clamped to [0, 1]; equal ends give 0.
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
// Wraps t into the span from 0 to length, which must be positive: Repeat(-1, 3) is 2.
float Repeat(float t, float length);
float DeltaAngle(float current, float target);   // degrees, in [-180, 180]
// Rounds to the nearest whole number, a value exactly halfway going to the even one.
double RoundHalfToEven(double value);
int RoundToInt(float value);                    // half to even

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  float Magnitude() const;
  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  // Exact comparison of each component, so results of different calculations may differ by
  // rounding; use Approximately where a tolerance is wanted.
  friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Down() { return {0, -1, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Back() { return {0, 0, -1}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Left() { return {-1, 0, 0}; }

  float Magnitude() const;
  // Saves the square root when only comparing lengths, but the limit must be squared as well: (3,
  // 4, 0) gives 25, to be held against 5 * 5.
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const;

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(Vector3 a, Vector3 b);
  static float Distance(Vector3 a, Vector3 b);
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);  // t clamped to [0, 1]
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
  // Multiplies component by component; it is neither the dot nor the cross product.
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Angle(Vector3 from, Vector3 to);  // degrees

  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator*(float s, Vector3 a) { return a * s; }
  // Has no check for a zero divisor. Normalized and MoveTowards test the length before they
  // divide.
  friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  Vector3& operator+=(Vector3 b) { return *this = *this + b; }
  Vector3& operator-=(Vector3 b) { return *this = *this - b; }
  friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

// Unit quaternion. Euler angles are in degrees and apply in the order Z, then X, then Y.
struct Quaternion {
  // The default w of 1 makes a default-constructed value the identity; with all four at zero it
  // would not be a rotation.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);   // normalised, t clamped
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped
  // Negating the vector part inverts unit quaternions only. For length m, the product with q has w
  // = m * m instead of 1, so normalise first if the length may have drifted.
  static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  // For unit quaternions this is the cosine of half the angle between the rotations. A negative
  // result means the two lie on opposite signs, which Lerp and Slerp correct.
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Angle(Quaternion a, Quaternion b);  // degrees

  Vector3 EulerAngles() const;  // degrees, each in [0, 360)
  Quaternion Normalized() const;

  friend Quaternion operator*(Quaternion a, Quaternion b);
  // Rotates v about the origin; q must have unit length, or the result is distorted.
  friend Vector3 operator*(Quaternion q, Vector3 v);
};

struct Color {
  // Alpha defaults to opaque, so Color() equals Black() and not Clear().
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static Color Lerp(Color a, Color b, float t);  // t clamped
  static Color HSVToRGB(float h, float s, float v);
  friend constexpr bool operator==(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
};

}  // namespace cc
